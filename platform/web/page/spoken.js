// A screen reader's way in: a polite live region that says the text the
// picture shows as it changes (the title, the instructions and the prompt
// with what is typed, the verdict, the replay question, a break's
// messages), which the program reads back from its picture
// (mn_screen_text), and during a walk where the line is, in a few words.
// It speaks no faster than a reader can: a saying waits until the last one
// has had its time at a reader's pace, and then says what is new since.
'use strict';

(() => {
  const region = document.getElementById('spoken');
  const charactersASecond = 14;  // about 170 words a minute, a screen reader's usual pace
  const shortest = 1000;         // ms: the least time a saying is given
  const gathering = 400;         // ms from a change to the look: keys typed together are said together
  const walkEvery = 3000;        // ms between the line's reports while it moves
  const ends = 200;              // the line's height at the top, and below the middle at the bottom

  let program = null;
  let said = [];         // the rows as last looked at
  let saidPosition = 0;  // where the line was when last said (the start is the middle)
  let positionAt = 0;    // when that was
  let nextAt = 0;        // when the next saying may come
  let timer = 0;

  function rows() {
    const at = program._mn_screen_text();
    let end = at;
    while (program.HEAPU8[end] !== 0) end += 1;
    return new TextDecoder().decode(program.HEAPU8.subarray(at, end)).split('\n').slice(0, -1);
  }

  function lineWords(position) {
    if (position === ends) return 'The line is at the top.';
    if (position === -ends) return 'The line is at the bottom.';
    if (position === 0) return 'The line is at the middle.';
    const pixels = Math.abs(position) === 1 ? 'pixel' : 'pixels';
    return `The line is ${Math.abs(position)} ${pixels} ${position > 0 ? 'above' : 'below'} the middle.`;
  }

  // The rows that changed since the last look, each after the one above it
  // with a blank, or without one where that row ran to the screen's edge
  // (the text wrapped there).
  function newText(now) {
    const columns = now.length === 25 ? 40 : 80;
    let text = '';
    let follows = false;
    now.forEach((row, i) => {
      const taken = row !== said[i] && row !== '';
      if (taken) text += (text === '' || follows ? '' : ' ') + row;
      follows = taken && [...row].length === columns;
    });
    return text.replace(/ {2,}/g, ' ').trim();
  }

  function look() {
    timer = 0;
    if (!program) return;
    const now = rows();
    let text = newText(now);
    said = now;
    const position = program._mn_line_position();
    const time = performance.now();
    if (position !== saidPosition && (time - positionAt >= walkEvery || Math.abs(position) === ends)) {
      text = `${lineWords(position)} ${text}`.trim();
      saidPosition = position;
      positionAt = time;
    }
    if (text === '') return;
    region.textContent = text;
    nextAt = time + Math.max(shortest, text.length / charactersASecond * 1000);
  }

  // page.js: the program's picture changed (a frame was drawn).
  function pictureChanged(instance) {
    program = instance;
    if (!timer) timer = setTimeout(look, Math.max(gathering, nextAt - performance.now()));
  }

  window.mindNudgeSpoken = { pictureChanged };
})();
