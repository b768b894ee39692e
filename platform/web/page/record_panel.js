// The record panel: the summary and the chart's figures that the program
// computes from the record the page keeps (storage.js holds it, the same
// lines as a record file, as the program wrote them), in an instance of its
// own that plays no game, started when the panel first needs it; the chart
// drawn here from those figures; the record downloaded as a file and loaded
// from one.
'use strict';

(() => {
  const storage = window.mindNudgeStorage;
  // Where the program keeps its record in the page (its state directory's record.csv).
  const recordName = 'mind-nudge.record';
  const fileName = 'mind-nudge-record.csv';
  // Larger than any record that play in a page makes; the storage holds about 5 MB.
  const largestLoad = 4 << 20;
  const kept = 0;  // what storage.js answers when it keeps a text

  let recordInstance = null;  // the program's instance for the record once asked for: a promise of it
  let shown = 0;  // the showings of the record asked for so far; only the latest shows

  const panel = document.createElement('aside');
  panel.id = 'record';
  panel.hidden = true;
  // Its own Close: on a phone the panel covers the hint's Record button.
  panel.innerHTML = `<h2>Your record <button id="record-close" type="button">Close</button></h2>
<pre id="record-summary">The record is being read.</pre>
<canvas id="record-chart" width="320" height="200" aria-label="Wins above or below half, against games played"></canvas>
<p><button id="record-download" type="button">Download the record</button>
<label class="button">Load a record<input id="record-load" type="file" accept=".csv,text/csv,text/plain"></label></p>
<p id="record-note" role="status"></p>`;
  const toggle = document.createElement('button');
  toggle.id = 'record-toggle';
  toggle.type = 'button';
  toggle.textContent = 'Record';
  document.body.append(panel);
  document.getElementById('hint').append(' \u00b7 ', toggle);
  const summary = panel.querySelector('#record-summary');
  const chart = panel.querySelector('#record-chart');
  const note = panel.querySelector('#record-note');

  const storedText = () => storage.read(recordName) || '';

  // --- What the program tells of a record ---

  // The program's instance that reads records, started on first use, that
  // runs no game. One that could not start is tried again at the next use.
  function recordProgram() {
    if (!recordInstance) {
      recordInstance = window.mindNudge.newInstance({ noInitialRun: true });
      recordInstance.catch(() => { recordInstance = null; });
    }
    return recordInstance;
  }

  function cString(instance, at) {
    const bytes = instance.HEAPU8;
    let end = at;
    while (bytes[end] !== 0) end += 1;
    return new TextDecoder().decode(bytes.subarray(at, end));
  }

  // Has the program read `text`; the games in it.
  function readRecord(instance, text) {
    const bytes = new TextEncoder().encode(text);
    const at = instance._mn_record_text(bytes.length);
    instance.HEAPU8.set(bytes, at);
    return { games: instance._mn_record_read() };
  }

  function chartPoints(instance, columns) {
    const at = instance._mn_record_chart(columns) >> 3;
    const count = instance.HEAPF64[at];
    const figures = instance.HEAPF64.subarray(at + 1, at + 1 + count * 4);
    const points = [];
    for (let i = 0; i < count; i++) {
      const [games, wins, low, high] = figures.subarray(i * 4, i * 4 + 4);
      points.push({ games, wins, low, high });
    }
    return points;
  }

  // --- The panel ---

  const margin = { left: 34, right: 8, top: 8, bottom: 22 };

  // The path of wins above or below half over the band where at least 95%
  // of guessers' paths are at each game, as --chart draws it (the result's
  // games, or without a result the practice played last); every figure is the
  // program's, shifted by half the games to show the deviation from chance.
  function drawChart(points) {
    const ratio = window.devicePixelRatio || 1;
    const width = 320;
    const height = 200;
    chart.width = width * ratio;
    chart.height = height * ratio;
    chart.style.width = `${width}px`;
    chart.style.height = `${height}px`;
    const context = chart.getContext('2d');
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.fillStyle = '#fff';
    context.fillRect(0, 0, width, height);
    const last = points[points.length - 1];
    const deviation = (point, wins) => wins - point.games / 2;
    const most = Math.max(1, ...points.map((point) => Math.max(
      Math.abs(deviation(point, point.high)), Math.abs(deviation(point, point.low)),
      Math.abs(deviation(point, point.wins))))) * 1.1;
    const x = (games) => margin.left + (width - margin.left - margin.right) * games / last.games;
    const middle = (margin.top + height - margin.bottom) / 2;
    const y = (offset) => middle - (height - margin.top - margin.bottom) / 2 * offset / most;
    context.beginPath();
    for (const point of points) context.lineTo(x(point.games), y(deviation(point, point.high)));
    for (const point of [...points].reverse()) {
      context.lineTo(x(point.games), y(deviation(point, point.low)));
    }
    context.fillStyle = '#c7dbf5';
    context.fill();
    context.setLineDash([6, 4]);
    context.strokeStyle = '#738cb3';
    context.beginPath();
    context.moveTo(x(0), y(0));
    context.lineTo(x(last.games), y(0));
    context.stroke();
    context.setLineDash([]);
    context.strokeStyle = '#bf1a1a';
    context.lineWidth = 2;
    context.beginPath();
    for (const point of points) context.lineTo(x(point.games), y(deviation(point, point.wins)));
    context.stroke();
    context.fillStyle = '#262626';
    context.font = '11px sans-serif';
    context.textAlign = 'right';
    context.fillText(`+${Math.floor(most)}`, margin.left - 4, margin.top + 8);
    context.fillText('0', margin.left - 4, middle + 4);
    context.fillText(`-${Math.floor(most)}`, margin.left - 4, height - margin.bottom);
    context.textAlign = 'center';
    const games = `${last.games} ${last.games === 1 ? 'game' : 'games'}`;
    // Narrowed to fit the canvas where it is longer.
    context.fillText(`${games}: wins above or below half in red, band of 95% or more of guessers in blue`,
                     width / 2, height - 6, width - 8);
  }

  // Shows what the program tells of the stored record; when several
  // showings wait for the program, only the last one asked for shows.
  async function showRecord() {
    const asked = ++shown;
    let instance;
    try {
      instance = await recordProgram();
    } catch (error) {
      if (asked !== shown) return;
      summary.textContent = `The summary could not be computed: ${error.message || error}.`;
      chart.hidden = true;
      return;
    }
    if (asked !== shown) return;
    const read = readRecord(instance, storedText());
    summary.textContent = cString(instance, instance._mn_record_summary());
    chart.hidden = read.games === 0;
    if (read.games > 0) drawChart(chartPoints(instance, 320 - margin.left - margin.right));
  }

  function download() {
    const text = storedText();
    if (text === '') {
      note.textContent = 'There is no record yet: it begins with the first finished game.';
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/csv' }));
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    note.textContent = `The record is downloaded as ${fileName}.`;
  }

  // A record file with games in it replaces the one kept here, once the
  // program has read it and the player has agreed.
  async function load(file) {
    if (file.size > largestLoad) {
      note.textContent = `${file.name} is too large for a record: nothing was loaded.`;
      return;
    }
    const text = await file.text();
    let instance;
    try {
      instance = await recordProgram();
    } catch (error) {
      note.textContent = `${file.name} could not be read (${error.message || error}): nothing was loaded.`;
      return;
    }
    const read = readRecord(instance, text);
    if (read.games === 0) {
      note.textContent = `${file.name} holds no games that can be read: nothing was loaded.`;
    } else if (readRecord(instance, storedText()).games > 0 &&
               !window.confirm(`Replace the record kept here with ${file.name}?`)) {
      note.textContent = 'Nothing was loaded.';
    } else if (storage.replace(recordName, text) === kept) {
      note.textContent = `The record of ${file.name} is kept here now (${read.games} games).`;
    } else {
      note.textContent = `${file.name} could not be kept here: the browser's storage would not take it.`;
    }
    await showRecord();
  }

  function showPanel(shown) {
    panel.hidden = !shown;
    if (shown) showRecord();
    document.getElementById('screen').focus();
  }

  toggle.addEventListener('click', () => showPanel(panel.hidden));
  panel.querySelector('#record-close').addEventListener('click', () => showPanel(false));
  panel.querySelector('#record-download').addEventListener('click', download);
  panel.querySelector('#record-load').addEventListener('change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) load(file).finally(() => document.getElementById('screen').focus());
  });
  // A game finished here or in another tab: shown at once while the panel is open.
  storage.onChange(recordName, () => { if (!panel.hidden) showRecord(); });
})();
