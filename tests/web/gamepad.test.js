// A game controller in the page: navigator.getGamepads scripted by the test
// (a controller of the standard mapping, connected and taken away by the
// test, its buttons and stick set by it), played as in the window: the d-pad
// and the stick type U and D, B is Backspace, A Enter, Start the hold, Back
// with Start Ctrl+Break.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support.js');

const { poll, block, walkParts, walkMs } = support;
const hitAnyKey = 'Hit any key to return to system';

const suite = support.suiteSetUp(test);

// Before the page loads: a controller that the test plugs in and out and
// presses through window.testPad.
function scriptedGamepads(page) {
  return page.evaluateOnNewDocument(() => {
    const pad = {
      id: 'Mind-Nudge test controller', index: 0, mapping: 'standard', connected: false,
      timestamp: 0, axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    const announce = (type) => {
      const event = new Event(type);
      event.gamepad = pad;
      window.dispatchEvent(event);
    };
    Object.defineProperty(Navigator.prototype, 'getGamepads', {
      value: () => [pad.connected ? pad : null, null, null, null], configurable: true,
    });
    window.testPad = {
      plug() { pad.connected = true; announce('gamepadconnected'); },
      unplug() { pad.connected = false; announce('gamepaddisconnected'); },
      set(button, down) { Object.assign(pad.buttons[button], { pressed: down, value: down ? 1 : 0 }); },
      stick(y) { pad.axes[1] = y; },
    };
  });
}

const withGame = (body) =>
  support.withGame(suite.browser, suite.server.url, suite.frames, body, scriptedGamepads);

// The standard mapping's buttons.
const A = 0, B = 1, back = 8, start = 9, up = 12, down = 13;

const pad = (game, call, ...values) =>
  game.page.evaluate((name, args) => window.testPad[name](...args), call, values);

const presses = (game) => game.page.evaluate(() => window.mindNudgeGamepad.stats.presses);

const nextFrames = (game) =>
  game.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// Puts `button` down and keeps it there, once the page has read it (once an
// animation frame).
async function hold(game, button) {
  const before = await presses(game);
  await pad(game, 'set', button, true);
  await poll('the press read', () => presses(game), (count) => count > before, 5000);
}

// Lets `button` go, once the page has seen it up, so that the next press is new.
async function letGo(game, button) {
  await pad(game, 'set', button, false);
  await nextFrames(game);
}

async function press(game, button) {
  await hold(game, button);
  await letGo(game, button);
}

test('a whole game answered on a controller plugged in while the page plays', () =>
  withGame(async (game) => {
    await game.waitForFrame('instructions');  // after the title's pause
    await pad(game, 'plug');
    await press(game, down);
    await game.waitForText(3, '>D' + block);
    await press(game, B);
    await game.waitForText(3, '>' + block);
    await pad(game, 'stick', -1);
    await game.waitForText(3, '>U' + block);
    await pad(game, 'stick', 0);
    await press(game, A);
    await game.waitForFrame('replay', walkParts, walkMs);
    assert.match(await game.text(14), /^You (Win|Lose)!( |$)/);
    // Enter alone at the replay question ends the program.
    await press(game, A);
    assert.equal((await game.waitForEnd()).exitCode, 0);
  }));

test('Start holds, Back with Start breaks, and the controller comes and goes', () =>
  withGame(async (game) => {
    await game.waitForFrame('instructions');
    await pad(game, 'plug');
    // The hold swallows the key that ends it: the first U.
    await press(game, start);
    await press(game, up);
    await press(game, up);
    await game.waitForText(3, '>U' + block);
    await pad(game, 'unplug');
    await pad(game, 'plug');
    await press(game, down);
    await game.waitForText(3, '>UD' + block);
    await hold(game, back);
    await press(game, start);
    await letGo(game, back);
    await game.waitForText(3, '>UD*Break*');
    await game.waitForText(4, hitAnyKey);
    // Keys in the key wait's first moments are thrown away: press until one ends it.
    const stats = await poll('the end after a press', async () => {
      await press(game, A);
      return game.stats();
    }, (seen) => seen.exitCode !== null, 10000);
    assert.equal(stats.exitCode, 0);
  }));
