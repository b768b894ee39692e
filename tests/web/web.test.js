// The game in headless Chromium: real key events through the browser's
// input, the canvas read back, and the pictures compared pixel for pixel with
// the headless backend's frames of the same scripted game where the two agree.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support.js');

const { headlessFrames, sleep, poll, block, walkParts, walkMs, suiteSetUp } = support;

const instructions =
  ' A line will be moving up and down. Your goal is to will the line to go to the   top or ' +
  'bottom line. Would you like to will the moving line (U)p or (D)own?';
const replayPrompt = 'Would you like to (P)lay again, or (Q)uit? ';

const suite = suiteSetUp(test);

// Runs `body` on a fresh page of the game, in a browser context of its own
// (no setting a test changes reaches another); the page must raise no
// script error.
const withGame = (body) => withOwnStorage((context) => support.withGame(context, suite.server.url, suite.frames, body));

// From the title to the empty prompt, the title's pause cut short by Shift
// (which types nothing).
async function reachPrompt(game) {
  await game.waitForFrame('title');
  await game.press('Shift');
  await game.waitForFrame('instructions');
}

// One game from the prompt to the replay question, answering `answer`.
async function playToReplay(game, answer) {
  await game.type(answer);
  await game.press('Enter');
  await game.waitForFrame('replay', walkParts, walkMs);
  // The trace may cross the text rows at column 59.
  assert.match(await game.text(13), /^Currently more: (UP|DOWN)( |$)/);
  assert.match(await game.text(14), /^You (Win|Lose)!( |$)/);
  assert.ok((await game.text(15)).startsWith(replayPrompt + block));
}

test('the title, then after its pause the instructions, as the headless frames', () =>
  withGame(async (game) => {
    await game.waitForFrame('title');
    assert.equal(await game.text(10), '   Mind-Nudge: The game that tests');
    await game.waitForFrame('instructions', [], 10000);
    assert.equal(await game.text(1), instructions.slice(0, 80).trimEnd());
    assert.equal(await game.text(3), '>' + block);
  }));

test('a typed answer edited with the editing keys', () =>
  withGame(async (game) => {
    await reachPrompt(game);
    await game.type('hello');
    await game.press('ArrowLeft');
    await game.press('ArrowLeft');
    await game.type('X');
    await game.waitForText(3, '>helX?');  // the cursor's mark over the o
    await game.press('Home');
    await game.press('Insert');
    await game.type('ab');
    await game.waitForText(3, (text) => text.startsWith('>ab') && text.endsWith('elXo'));
    await game.press('End');
    await game.press('Backspace');
    await game.press('Backspace');
    await game.waitForText(3, '>abhel' + block);
    await game.press('Escape');
    await game.type('u');
    await game.waitForText(3, '>u' + block);
    await game.press('Enter');
    await game.waitForFrame('replay', walkParts, walkMs);
  }));

test('a whole game to the replay question, a second game, the end and a fresh start', () =>
  withGame(async (game) => {
    await reachPrompt(game);
    await playToReplay(game, 'u');
    await game.type('p');
    await game.press('Enter');
    await reachPrompt(game);
    await playToReplay(game, 'D');
    await game.type('q');
    await game.press('Enter');
    const stats = await game.waitForEnd();
    assert.equal(stats.exitCode, 0);
    assert.equal(await game.page.$eval('#ended', (element) => element.hidden), false);
    await game.page.click('#again');
    await game.waitForFrame('title');
    assert.equal((await game.stats()).starts, 2);
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'screen');
    await game.press('Shift');
    await game.waitForFrame('instructions');
  }));

for (const key of ['Pause', 'KeyC']) {
  test(`Ctrl+${key} at the prompt shows "*Break*" and waits for a key before the end`, () =>
    withGame(async (game) => {
      await reachPrompt(game);
      await game.type('ab');
      await game.chord('Control', key);
      await game.waitForText(3, '>ab*Break*');
      await game.waitForText(4, 'Hit any key to return to system');
      await sleep(300);
      assert.equal((await game.stats()).exitCode, null, 'the program must wait for the key');
      await game.type('x');
      assert.equal((await game.waitForEnd()).exitCode, 0);
      assert.equal(await game.page.$eval('#ended p', (element) => element.textContent),
                   'Mind-Nudge has ended.');
    }));
}

test('the Pause key holds the title until a letter, which the hold takes', () =>
  withGame(async (game) => {
    await game.waitForFrame('title');
    await game.press('Pause');
    await sleep(4500);  // past the title's three seconds
    assert.equal(await game.differences('title'), null, 'the title went while held');
    await game.type('a');
    await game.waitForFrame('instructions');  // nothing typed at the prompt
  }));

// (At the title, Ctrl going down already ends its pause.)
test('Ctrl+Num Lock holds the prompt until a letter, which the hold takes', () =>
  withGame(async (game) => {
    await reachPrompt(game);
    await game.chord('Control', 'NumLock');
    await game.type('x');
    await game.type('y');
    await game.waitForText(3, '>y' + block);
  }));

test('a waiting program asks for no suite.frames, and a key\'s echo is in the first frame after it', () =>
  withGame(async (game) => {
    await reachPrompt(game);
    const before = await game.stats();
    await sleep(1000);
    const idle = await game.stats();
    assert.equal(idle.framesAsked, before.framesAsked, 'frames asked for while waiting');
    await game.type('u');
    await game.page.waitForFunction((n) => window.mindNudge.stats.framesDrawn > n, { polling: 5 },
                                    idle.framesDrawn);
    assert.equal(await game.text(3), '>u' + block);
    const after = await game.stats();
    assert.equal(after.framesDrawn, idle.framesDrawn + 1);
    assert.equal(after.framesAsked, idle.framesAsked + 1);
  }));

test('the keys the game takes do not act in the browser', () =>
  withGame(async (game) => {
    await reachPrompt(game);
    await game.page.evaluate(() => {
      window.prevented = [];
      document.addEventListener('keydown', (event) => window.prevented.push(event.defaultPrevented));
    });
    for (const key of ['Tab', 'Backspace', 'ArrowDown', 'Space']) await game.press(key);
    await game.chord('Control', 'KeyA');
    assert.deepEqual(await game.page.evaluate(() => window.prevented),
                     [true, true, true, true, true, true]);  // Control itself too
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'screen');
  }));

test('the line editor\'s bell plays through Web Audio', () =>
  withGame(async (game) => {
    await reachPrompt(game);
    assert.equal((await game.stats()).beeps, 0);
    await game.press('ArrowUp');
    await game.page.waitForFunction(() => window.mindNudge.stats.beeps === 1, { polling: 50 });
    await game.type('u');
    await game.waitForText(3, '>u' + block);  // the key after the bell is typed as ever
  }));

// What Chromium's accessibility tree gives a screen reader: the canvas's
// node, and the live region with the text it holds.
async function readerView(page) {
  const cdp = await page.target().createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => (node.properties || []).find((found) => found.name === name)?.value.value;
  const text = (node) => (node.role?.value === 'StaticText' ? node.name.value
    : (node.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(text).join(''));
  const canvas = nodes.find((node) => node.role?.value === 'application');
  const live = nodes.find((node) => !node.ignored && property(node, 'live') === 'polite');
  return {
    canvas: canvas && { name: canvas.name.value, focused: property(canvas, 'focused') === true },
    live: live && { atomic: property(live, 'atomic'), text: text(live) },
  };
}

// Each text the live region is given, with when.
const logSayings = (page) => page.evaluateOnNewDocument(() => {
  window.sayings = [];
  document.addEventListener('DOMContentLoaded', () => {
    const region = document.getElementById('spoken');
    new MutationObserver(() => window.sayings.push({ at: performance.now(), text: region.textContent }))
      .observe(region, { childList: true, characterData: true, subtree: true });
  });
});

test('a screen reader is told the screens, what is typed, the walk and a break, at a reader\'s pace', () =>
  support.withGame(suite.browser, suite.server.url, suite.frames, async (game) => {
    const hears = (what, pattern) => poll(what, () => readerView(game.page),
                                          (seen) => seen.live && pattern.test(seen.live.text), 60000);
    const first = await hears('the title', /^Mind-Nudge: The game that tests your psi ability$/);
    assert.deepEqual(first.canvas,
                     { name: 'Mind-Nudge, the game: type here; what its screen shows is read out', focused: true });
    assert.equal(first.live.atomic, true);
    await hears('the instructions',
                /^A line will be moving up and down\. Your goal is to will the line to go to the top or bottom line\. (.*)\(U\)p or \(D\)own\? >$/);
    await game.type('u');
    await hears('the answer typed', /^>u$/);
    await game.press('Enter');
    await hears('the verdict and the replay question', new RegExp(
      '^The line is at the (top|bottom)\\. ((Mind-Nudge Stats: )?Currently more: (UP|DOWN) )?You (Win|Lose)! ' +
      'Would you like to \\(P\\)lay again, or \\(Q\\)uit\\?$'));
    await game.chord('Control', 'Pause');
    await hears('the break', /\*Break\* Hit any key to return to system$/);

    const sayings = await game.page.evaluate(() => window.sayings);
    assert.ok(sayings.some((said) => /Mind-Nudge Stats: Currently more: (UP|DOWN)/.test(said.text)));
    for (const said of sayings) {
      const words = said.text.match(/^The line is ([^.]*)\./);
      if (words) assert.match(words[1], /^(at the (top|bottom|middle)|1 pixel (above|below) the middle|([2-9]|\d\d+) pixels (above|below) the middle)$/);
    }
    // Each saying is given its time at 14 characters a second, and at least a second.
    for (let i = 1; i < sayings.length; i++) {
      const given = Math.max(1000, sayings[i - 1].text.length / 14 * 1000);
      assert.ok(sayings[i].at - sayings[i - 1].at >= given - 50, JSON.stringify(sayings.slice(i - 1, i + 1)));
    }
  }, logSayings));

// `body` with a browser context of its own: storage (the settings, the
// record) that no other test shares.
async function withOwnStorage(body) {
  const context = await suite.browser.createBrowserContext();
  try {
    await body(context);
  } finally {
    await context.close();
  }
}

const notice = (game) => game.page.$eval('#notice', (element) => ({ hidden: element.hidden, text: element.textContent }));
const muted = (game) => game.page.$eval('#mute', (button) => button.getAttribute('aria-pressed'));
// Waits until `played` bells have been played.
const bells = (game, played) => game.page.waitForFunction(
  (p) => window.mindNudge.stats.beeps === p, { polling: 50 }, played);

test('the mute button silences the bell, says so for a moment, types nothing, and is kept', () =>
  withOwnStorage(async (context) => {
    await support.withGame(context, suite.server.url, suite.frames, async (game) => {
      await reachPrompt(game);
      assert.equal(await muted(game), 'false');
      await game.page.click('#mute');
      assert.equal(await muted(game), 'true');
      assert.deepEqual(await notice(game), { hidden: false, text: 'Sound off' });
      assert.equal(await game.page.evaluate(() => document.activeElement.id), 'screen');
      // The key after the bell's is drawn once the bell has had its turn.
      await game.press('ArrowUp');
      await game.type('u');
      await game.waitForText(3, '>u' + block);  // the click typed nothing
      assert.equal((await game.stats()).beeps, 0);
      await poll('the notice to go', () => notice(game), (shown) => shown.hidden, 5000);
    });
    await support.withGame(context, suite.server.url, suite.frames, async (game) => {
      await reachPrompt(game);
      assert.equal(await muted(game), 'true');
      await game.press('ArrowUp');
      await game.type('d');
      await game.waitForText(3, '>d' + block);
      assert.equal((await game.stats()).beeps, 0);
      await game.page.click('#mute');
      assert.deepEqual(await notice(game), { hidden: false, text: 'Sound on' });
      await game.press('ArrowUp');
      await bells(game, 1);
    });
  }));

// The canvas's shown size, its own pixels and how the picture was scaled into them.
const shownScale = (game) => game.page.$eval('#screen', (screen) => ({
  width: screen.style.width,
  height: screen.style.height,
  pixels: `${screen.width}x${screen.height}`,
  scaling: screen.dataset.scaling,
}));

// Waits for the page to lay the canvas out for a new size (its resize event).
const laidOut = (game, height) => game.page.waitForFunction(
  (h) => Math.abs(parseFloat(document.getElementById('screen').style.height) - h) < 1,
  { polling: 20 }, height);

test('with the whole-factors setting the picture is shown at the largest whole factor that fits', () =>
  withGame(async (game) => {
    await game.waitForFrame('title');
    await game.press('Pause');  // held: the title stays for as long as the checks take
    await game.page.click('#whole');
    await game.page.setViewport({ width: 1400, height: 1100 });
    await laidOut(game, 960);
    // Mode 7 at 1280 x 960: 4 x 4.8, so a 4 x 4 prescale and one linear step.
    assert.deepEqual(await shownScale(game),
                     { width: '1280px', height: '960px', pixels: '1280x960', scaling: 'sharp bilinear' });
    await game.waitForFrame('title');  // the picture is redrawn at the new size
    await game.type('a');  // ends the hold
    await game.waitForFrame('instructions');
    // Mode 12 at twice its size: crisp.
    assert.deepEqual(await shownScale(game),
                     { width: '1280px', height: '960px', pixels: '1280x960', scaling: 'nearest' });
    // Too small for 640 x 480: the largest 4:3 that fits, below the hint's line.
    await game.page.setViewport({ width: 500, height: 400 });
    await game.page.waitForFunction(
      () => parseFloat(document.getElementById('screen').style.height) < 400, { polling: 20 });
    const small = await shownScale(game);
    assert.equal(small.scaling, 'sharp bilinear', JSON.stringify(small));
    assert.ok(Math.abs(parseFloat(small.width) / parseFloat(small.height) - 4 / 3) < 0.01);
    await game.waitForFrame('instructions');
  }));

// The canvas has the picture's own device pixels, scaled by the same code as
// the window's and Windows': the title and the instructions at a size between
// whole factors (the default 800 x 600 page) and at twice 640 x 480 (the
// whole-factors setting in a larger page).
test('the canvas holds the picture scaled exactly as the window scales it', async () => {
  for (const [viewport, scaling] of [[null, 'sharp bilinear'], [{ width: 1400, height: 1100 }, 'nearest']]) {
    await withGame(async (game) => {
      await game.waitForFrame('title');
      await game.press('Pause');  // held: the title stays for as long as the checks take
      if (viewport) {
        await game.page.click('#whole');
        await game.page.setViewport(viewport);
      }
      const minimum = viewport ? 1280 : 600;
      const shown = await poll('the canvas laid out', () => shownScale(game),
                               (seen) => parseFloat(seen.width) >= minimum, 5000);
      const size = shown.pixels.split('x').map(Number);
      const scaled = headlessFrames(size);
      for (const name of ['title', 'instructions']) {
        if (name === 'instructions') {
          await game.type('a');  // ends the hold
          await game.waitForFrame('instructions');
        }
        const frame = scaled[`${name}@${size[0]}x${size[1]}`];
        await poll(`the canvas to hold the ${name} at ${shown.pixels}`, () => game.canvasDifferences(frame),
                   (found) => found === null, 5000);
      }
      assert.equal((await shownScale(game)).scaling, scaling);
    });
  }
});

test('Alt+Enter toggles full screen and never reaches the game', () =>
  withGame(async (game) => {
    await reachPrompt(game);
    await game.type('u');
    await game.chord('Alt', 'Enter');
    await game.page.waitForFunction(() => document.fullscreenElement?.id === 'stage', { polling: 50 });
    await game.chord('Alt', 'Enter');
    await game.page.waitForFunction(() => document.fullscreenElement === null, { polling: 50 });
    assert.equal(await game.text(3), '>u' + block);  // no answer was entered
  }));

test('a page whose program cannot load says so', async () => {
  const page = await suite.browser.newPage();
  try {
    await page.setBypassServiceWorker(true);  // its kept files would load the program
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.url().endsWith('.wasm')) request.abort();
      else request.continue();
    });
    await page.goto(suite.server.url);
    await page.waitForFunction(() => window.mindNudge.stats.problem !== null, { polling: 50 });
    assert.match(await page.$eval('#ended p', (element) => element.textContent),
                 /^Mind-Nudge could not start: /);
    assert.equal(await page.$eval('#ended', (element) => element.hidden), false);
  } finally {
    await page.close();
  }
});
