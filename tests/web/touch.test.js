// The page on a phone and at every size: the on-screen keys tapped through
// Chromium's touch emulation, the device keyboard's text input, the canvas
// filling its space at 4:3 (crisp at whole factors), the whole-factors
// setting, the break's short delay and the favicon.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support.js');

const { poll, sleep, block, walkParts, walkMs, suiteSetUp } = support;
const hitAnyKey = 'Hit any key to return to system';

const suite = suiteSetUp(test);

// A phone's screen: touch, three device pixels to the CSS pixel.
const phone = (width, height) => (page) =>
  page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });

// Runs `body` on a fresh page of the game at `path`, set up by `prepare`; the
// page must raise no script error.
const withGame = (prepare, body, path = '') =>
  support.withGame(suite.browser, suite.server.url + path, suite.frames, body, prepare);

const tap = (game, name) => game.page.tap(`#touch-keys button[aria-label="${name}"]`);

// Taps the letters of `answer` and Enter on the on-screen keys.
async function tapAnswer(game, answer) {
  for (const letter of answer) await tap(game, letter);
  await tap(game, 'Enter');
}

// Where the canvas is shown and how, with the stage it is laid out in.
const canvasLayout = (game) => game.page.evaluate(() => {
  const screen = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const box = screen.getBoundingClientRect();
  return {
    left: box.left, top: box.top, width: box.width, height: box.height,
    pageWidth: innerWidth, pageHeight: innerHeight, stageWidth: stage.clientWidth, stageHeight: stage.clientHeight,
    pixels: [screen.width, screen.height],
    scaling: screen.dataset.scaling,
  };
});

// The canvas fills the stage's width or height at 4:3, centred, inside it
// (the width a multiple of 4 pixels' worth short of it at most, as the
// window lays it out).
function fillsStage(shown) {
  const fitsWidth = Math.abs(shown.width - shown.stageWidth) < 2;
  const fitsHeight = Math.abs(shown.height - shown.stageHeight) < 2;
  return (fitsWidth || fitsHeight) && shown.width <= shown.stageWidth + 0.5 &&
         shown.height <= shown.stageHeight + 0.5 && Math.abs(shown.width * 3 - shown.height * 4) < 4;
}

test('on a phone, upright and sideways: the picture at full width or full height, the keys below or beside it, ' +
     'the whole hint naming the on-screen keys, no scrolling', async () => {
  for (const [width, height] of [[390, 844], [844, 390]]) {
    await withGame(phone(width, height), async (game) => {
      await game.waitForFrame('title');
      const shown = await canvasLayout(game);
      assert.ok(fillsStage(shown), JSON.stringify(shown));
      if (width < height) assert.ok(Math.abs(shown.width - width) < 1, `upright: ${shown.width} of ${width}`);
      else assert.ok(Math.abs(shown.height - height) < 1, `sideways: ${shown.height} of ${height}`);
      const page = await game.page.evaluate(() => {
        const inView = (element) => {
          const box = element.getBoundingClientRect();
          return box.left >= 0 && box.top >= 0 && box.right <= innerWidth + 0.5 && box.bottom <= innerHeight + 0.5;
        };
        const hint = document.getElementById('hint');
        const keys = document.getElementById('touch-keys');
        const canvas = document.getElementById('screen').getBoundingClientRect();
        const keysBox = keys.getBoundingClientRect();
        window.scrollBy(0, 300);
        const body = getComputedStyle(document.body);
        return {
          keys: keys.hidden ? 0 : keys.querySelectorAll('button').length,
          keysInView: [...keys.querySelectorAll('button')].every(inView),
          hintInView: inView(hint) && [...hint.querySelectorAll('button, label')].every(inView),
          hintCut: hint.scrollWidth > hint.clientWidth || hint.scrollHeight > hint.clientHeight,
          keysPlace: canvas.bottom <= keysBox.top + 0.5 ? 'below' : canvas.right <= keysBox.left + 0.5 ? 'beside' : 'over',
          hintNamesTheKeys: hint.innerText.includes('Tap U or D, then Enter') && !/Ctrl\+Pause|Alt\+Enter/.test(hint.innerText),
          smallestText: Math.min(...[hint, ...keys.querySelectorAll('button')].map(
            (element) => parseFloat(getComputedStyle(element).fontSize))),
          scrolls: document.scrollingElement.scrollHeight > innerHeight ||
                   document.scrollingElement.scrollWidth > innerWidth || window.scrollY !== 0,
          touchAction: body.touchAction,
          userSelect: body.userSelect,
        };
      });
      assert.ok(page.smallestText >= 10, `${width} x ${height}: text of ${page.smallestText} px`);
      delete page.smallestText;
      assert.deepEqual(page, {
        keys: 9, keysInView: true, hintInView: true, hintCut: false, keysPlace: width < height ? 'below' : 'beside',
        hintNamesTheKeys: true, scrolls: false, touchAction: 'manipulation', userSelect: 'none',
      }, `${width} x ${height}`);
      // Sideways the game's text rows are 13 CSS px (30 to the picture's
      // height); upright the full width gives them 390 / 640 of 16 px.
      const rows = (await canvasLayout(game)).height / 30;
      if (width > height) assert.ok(rows >= 10, `sideways rows of ${rows} px`);
    });
  }
});

test('a page with a keyboard and a mouse names the keyboard\'s keys in its hint', () =>
  withGame(async () => {}, async (game) => {
    const hint = await game.page.$eval('#hint', (element) => element.innerText);
    assert.match(hint, /Ctrl\+Pause: break/);
    assert.match(hint, /Alt\+Enter: full screen/);
    assert.doesNotMatch(hint, /Tap U or D/);
  }));

test('a whole game played by tapping the on-screen keys, a second game and the end', () =>
  withGame(phone(390, 844), async (game) => {
    await game.waitForFrame('instructions');  // after the title's pause
    await tap(game, 'U');
    await game.waitForText(3, '>U' + block);
    await tap(game, 'Backspace');
    await game.waitForText(3, '>' + block);
    await tapAnswer(game, 'D');
    await game.waitForFrame('replay', walkParts, walkMs);
    assert.match(await game.text(14), /^You (Win|Lose)!( |$)/);
    // The taps leave the focus where it was.
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'screen');
    await tapAnswer(game, 'P');
    await game.waitForFrame('title');
    await game.waitForFrame('instructions');
    await tapAnswer(game, 'U');
    await game.waitForFrame('replay', walkParts, walkMs);
    await tapAnswer(game, 'Q');
    assert.equal((await game.waitForEnd()).exitCode, 0);
  }));

test('on a phone, the record panel over the keys closes from inside it, and the keys play on', () =>
  withGame(phone(390, 844), async (game) => {
    await game.waitForFrame('instructions');
    // What a tap at the middle of the on-screen Q lands on: the key, or the panel over it.
    const atQ = () => game.page.evaluate(() => {
      const box = document.querySelector('#touch-keys button[aria-label="Q"]').getBoundingClientRect();
      const found = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return found.closest('#record') ? 'panel' : found.getAttribute('aria-label');
    });
    await game.page.tap('#record-toggle');
    assert.equal(await game.page.$eval('#record', (panel) => panel.hidden), false);
    assert.equal(await atQ(), 'panel');
    await game.page.tap('#record-close');
    assert.equal(await game.page.$eval('#record', (panel) => panel.hidden), true);
    assert.equal(await atQ(), 'Q');
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'screen');
    await tap(game, 'Q');
    await game.waitForText(3, '>Q' + block);
  }));

test('the on-screen hold takes the next letter, and the on-screen Ctrl+Break stops the game', () =>
  withGame(phone(844, 390), async (game) => {
    await game.waitForFrame('instructions');
    await tap(game, 'Hold (Pause)');
    await tap(game, 'U');  // ends the hold, typing nothing
    await tap(game, 'D');
    await game.waitForText(3, '>D' + block);
    await tap(game, 'Ctrl+Break');
    await game.waitForText(3, '>D*Break*');
    await game.waitForText(4, hitAnyKey);
    // Keys in the key wait's first moments are thrown away: tap until one ends it.
    const stats = await poll('the end after a tap', async () => {
      await tap(game, 'Q');
      return game.stats();
    }, (seen) => seen.exitCode !== null, 10000);
    assert.equal(stats.exitCode, 0);
  }));

test('an answer typed through the device keyboard\'s text input', () =>
  withGame(phone(390, 844), async (game) => {
    await game.waitForFrame('instructions');
    await tap(game, 'Device keyboard');
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'typing');
    // A phone's keyboard sends its letters as text, with no key code.
    await game.page.keyboard.sendCharacter('u');
    await game.waitForText(3, '>u' + block);
    await game.page.$eval('#typing', (field) => field.dispatchEvent(
      new KeyboardEvent('keydown', { key: 'Unidentified', keyCode: 229, bubbles: true })));
    await game.page.keyboard.sendCharacter('d');
    await game.waitForText(3, '>ud' + block);  // the key without a code typed nothing
    await game.page.keyboard.sendCharacter('P q');
    await game.waitForText(3, '>udP q' + block);
    // A word it composes is typed once, when it is committed.
    const ime = await game.page.createCDPSession();
    await ime.send('Input.imeSetComposition', { text: 'w', selectionStart: 1, selectionEnd: 1 });
    await ime.send('Input.imeSetComposition', { text: 'wo', selectionStart: 2, selectionEnd: 2 });
    await sleep(200);
    assert.equal(await game.text(3), '>udP q' + block, 'typed while still composing');
    await ime.send('Input.insertText', { text: 'wo' });
    await game.waitForText(3, '>udP qwo' + block);
    // Its Backspace and Enter come as keys.
    for (let i = 0; i < 6; i++) await game.page.keyboard.press('Backspace');
    await game.waitForText(3, '>u' + block);
    assert.equal(await game.page.$eval('#typing', (field) => field.value), '');
    await game.page.keyboard.press('Enter');
    await game.waitForFrame('replay', walkParts, walkMs);
    await tap(game, 'Device keyboard');  // and away again
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'screen');
  }));

// Ctrl+Pause, then "x" `delay` ms later, both from the page's own timers so
// that the delay holds under load; the "x" comes within the end's short pause.
for (const delay of [0, 25, 50]) {
  test(`a key ${delay} ms after Ctrl+Pause is thrown away and the key wait goes on`, () =>
    withGame(async () => {}, async (game) => {
      await game.waitForFrame('title');
      await game.press('Shift');
      await game.waitForFrame('instructions');
      await game.type('ab');
      await game.waitForText(3, '>ab' + block);
      await game.page.evaluate((ms) => new Promise((resolve) => {
        const screen = document.getElementById('screen');
        screen.dispatchEvent(new KeyboardEvent('keydown', { code: 'Pause', key: 'Pause', ctrlKey: true }));
        setTimeout(() => {
          screen.dispatchEvent(new KeyboardEvent('keydown', { code: 'KeyX', key: 'x' }));
          resolve();
        }, ms);
      }), delay);
      await game.waitForText(3, '>ab*Break*');
      await game.waitForText(4, hitAnyKey);
      await sleep(300);
      assert.equal((await game.stats()).exitCode, null, 'the key behind the break ended the page');
      await game.type('y');
      assert.equal((await game.waitForEnd()).exitCode, 0);
    }));
}

test('the picture fills the page at 4:3 at every size in its own pixels, crisp where the factor is whole', () =>
  withGame(async () => {}, async (game) => {
    await game.waitForFrame('title');
    await game.press('Shift');
    await game.waitForFrame('instructions');
    // The hint's height in a page 1400 wide, for a stage of 1400 x 960 below.
    await game.page.setViewport({ width: 1400, height: 1000 });
    const hint = await game.page.$eval('#hint', (element) => element.offsetHeight);
    const sizes = [
      { width: 1366, height: 768, scaling: 'sharp bilinear' },
      { width: 1001, height: 701, scaling: 'sharp bilinear' },
      { width: 500, height: 400, scaling: 'sharp bilinear' },
      // Twice 640 x 480, drawn crisp.
      { width: 1400, height: 960 + hint, scaling: 'nearest', shown: [1280, 960] },
    ];
    for (const size of sizes) {
      await game.page.setViewport({ width: size.width, height: size.height });
      const shown = await poll(`the layout at ${size.width} x ${size.height}`, () => canvasLayout(game),
                               (seen) => seen.pageWidth === size.width && seen.pageHeight === size.height &&
                                         fillsStage(seen), 5000);
      assert.equal(shown.scaling, size.scaling, JSON.stringify(shown));
      // The canvas's own pixels are the ones shown: the browser scales nothing.
      assert.deepEqual(shown.pixels, [Math.round(shown.width), Math.round(shown.height)]);
      if (size.shown) assert.deepEqual([shown.width, shown.height], size.shown);
      await game.waitForFrame('instructions');  // redrawn at the new size
    }
  }));

test('the whole-factors setting, asked for in the address, keeps whole factors', () =>
  withGame(async (page) => page.setViewport({ width: 1366, height: 768 }), async (game) => {
    await game.waitForFrame('title');
    await game.press('Shift');
    await game.waitForFrame('instructions');
    assert.equal(await game.page.$eval('#whole', (box) => box.checked), true);
    const whole = await canvasLayout(game);
    assert.deepEqual([whole.width, whole.height, whole.scaling], [640, 480, 'nearest']);
    await game.page.click('#whole');
    const filled = await poll('the picture to fill', () => canvasLayout(game), fillsStage, 5000);
    assert.ok(filled.width > 640 && filled.scaling === 'sharp bilinear', JSON.stringify(filled));
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'screen');
  }, '?whole-factors'));

// The page's settings as it shows them.
const settings = (game) => game.page.evaluate(() => ({
  whole: document.getElementById('whole').checked,
  keys: !document.getElementById('touch-keys').hidden,
}));

test('the whole-factors setting and the on-screen keys are kept for the next visits', async () => {
  const context = await suite.browser.createBrowserContext();
  try {
    const desktop = async (page) => page.setViewport({ width: 1366, height: 768 });
    await support.withGame(context, suite.server.url, suite.frames, async (game) => {
      assert.deepEqual(await settings(game), { whole: false, keys: false });
      await game.page.click('#whole');
      await game.page.click('#touch-toggle');
    }, desktop);
    await support.withGame(context, suite.server.url, suite.frames, async (game) => {
      assert.deepEqual(await settings(game), { whole: true, keys: true });
      await game.waitForFrame('instructions');
      const whole = await canvasLayout(game);
      assert.deepEqual([whole.width, whole.height, whole.scaling], [640, 480, 'nearest']);
      await game.page.click('#whole');
      await game.page.click('#touch-toggle');
    }, desktop);
    await support.withGame(context, suite.server.url, suite.frames, async (game) => {
      assert.deepEqual(await settings(game), { whole: false, keys: false });
    }, desktop);
  } finally {
    await context.close();
  }
  // A phone shows the keys until they are hidden, then keeps them hidden.
  const phoneContext = await suite.browser.createBrowserContext();
  try {
    await support.withGame(phoneContext, suite.server.url, suite.frames, async (game) => {
      assert.deepEqual(await settings(game), { whole: false, keys: true });
      await game.page.tap('#touch-toggle');
    }, phone(390, 844));
    await support.withGame(phoneContext, suite.server.url, suite.frames, async (game) => {
      assert.deepEqual(await settings(game), { whole: false, keys: false });
    }, phone(390, 844));
  } finally {
    await phoneContext.close();
  }
});

test('the favicon is the game\'s icon, 32 x 32', () =>
  withGame(async () => {}, async (game) => {
    const icon = await game.page.evaluate(async () => {
      const link = document.querySelector('link[rel="icon"]');
      const response = await fetch(link.href);
      const image = await createImageBitmap(await response.blob());
      return { type: response.headers.get('content-type'), width: image.width, height: image.height };
    });
    assert.deepEqual(icon, { type: 'image/png', width: 32, height: 32 });
  }));
