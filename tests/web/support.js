// Shared parts of the page's tests: the page served from 127.0.0.1 by
// Python's HTTP server, Debian's Chromium started headless through
// puppeteer-core, the canvas read back (reader.js, in the page), and the
// headless backend's frames of the same scripted game (web_frame_dump).
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.MIND_NUDGE_WEB_DIR || path.join(root, 'build-web/site');
const frameDump = process.env.MIND_NUDGE_FRAME_DUMP || path.join(root, 'build/web_frame_dump');
const chromium = process.env.MIND_NUDGE_CHROMIUM || '/usr/bin/chromium';
const reader = fs.readFileSync(path.join(__dirname, 'reader.js'), 'utf8');

// The headless frames by name ({width, height, hex}) and the glyph tables;
// with `scaled` ([width, height]) each frame scaled to that size too, as
// "NAME@WIDTHxHEIGHT".
function headlessFrames(scaled = null) {
  const frames = {};
  const options = scaled ? [`--scaled=${scaled[0]}x${scaled[1]}`] : [];
  const output = execFileSync(frameDump, options, { maxBuffer: 256 << 20, encoding: 'latin1' });
  for (const line of output.split('\n')) {
    const fields = line.split(' ');
    if (fields.length === 4) frames[fields[0]] = { width: +fields[1], height: +fields[2], hex: fields[3] };
    if (fields.length === 2) frames[fields[0]] = fields[1];
  }
  return frames;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Python's standard server on 127.0.0.1 for `directory` (the built page by
// default), ready once it accepts a connection.
async function serve(directory = site) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', directory,
                                   String(port)], { stdio: 'ignore' });
  for (let tries = 0; tries < 200; tries++) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.once('error', () => resolve(false));
    });
    if (open) return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
    await sleep(50);
  }
  server.kill();
  throw new Error('the HTTP server did not start');
}

function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
    defaultViewport: { width: 800, height: 600 },
  });
}

// Polls `probe` until it gives a value `done` accepts; fails with the last value.
async function poll(what, probe, done, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await probe();
    if (done(last)) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}: last saw ${JSON.stringify(last)}`);
    await sleep(40);
  }
}

// A page of the game in `browser` (or a browser context), its program
// started, with the reader in it; `prepare` sets the page up before it loads
// (a phone's screen and touch, say).
async function openGame(browser, url, frames, prepare = async () => {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await prepare(page);
  await page.goto(url);
  await page.addScriptTag({ content: reader });
  await page.evaluate((g8, g16) => window.testReader.setGlyphs(g8, g16), frames.glyphs8, frames.glyphs16);
  const game = {
    page,
    errors,
    text: (row) => page.evaluate((r) => window.testReader.rowText(r), row),
    size: () => page.evaluate(() => window.testReader.size()),
    stats: () => page.evaluate(() => window.mindNudge.stats),
    // Null when the canvas holds `frame` ({width, height, hex}) pixel for pixel.
    canvasDifferences: (frame) => page.evaluate(
      (w, h, hex) => window.testReader.canvasDifferences(w, h, hex), frame.width, frame.height, frame.hex),
    differences: (name, leftOut = []) => {
      const frame = frames[name];
      return page.evaluate((w, h, hex, boxes) => window.testReader.differences(w, h, hex, boxes),
                           frame.width, frame.height, frame.hex, leftOut);
    },
    // Waits until text row `row` reads `expected` (a string, or a test of the text).
    waitForText: (row, expected, timeoutMs = 10000) => poll(
      `row ${row} to read ${expected}`, () => game.text(row),
      (text) => (typeof expected === 'string' ? text === expected : expected(text)), timeoutMs),
    // Waits until the canvas shows the headless frame `name` outside `leftOut`.
    waitForFrame: (name, leftOut = [], timeoutMs = 10000) => poll(
      `the ${name} frame`, () => game.differences(name, leftOut), (found) => found === null, timeoutMs),
    waitForEnd: (timeoutMs = 10000) => poll(
      'the end of the program', () => game.stats(), (stats) => stats.exitCode !== null, timeoutMs),
    type: (text) => page.keyboard.type(text),
    press: (key) => page.keyboard.press(key),
    // A key with a modifier held: chord('Control', 'Pause').
    chord: async (modifier, key) => {
      await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      await page.keyboard.up(modifier);
    },
  };
  return game;
}

// Runs `body` on a fresh page of the game (openGame's), then closes it; the
// page must raise no script error.
async function withGame(browser, url, frames, body, prepare) {
  const game = await openGame(browser, url, frames, prepare);
  try {
    await body(game);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.page.close();
  }
}

// The overwrite cursor over a blank cell.
const block = String.fromCharCode(219);
// What a walk changes from one game to the next: the trace's column and the
// rows of the last status and the verdict (13 and 14). The marks, the stats
// label and the replay question are the same in every game.
const walkParts = [[470, 470, 40, 440], [0, 639, 192, 223]];
// How long a test waits for a walk to end. Its length is the game's chance:
// at the game's pace 9 walks in 10 end within 17 s and 99 in 100 within
// 45 s, but the longest of 1,000 simulated took 89 s (build/walk_durations),
// and the page may fall behind its pace on a busy machine.
const walkMs = 180000;

// A test file's shared set-up with node:test's `test`: the headless frames,
// the served page (unless `serve` is false, for files that serve pages of
// their own) and the browser, made before its tests and closed after them;
// the suite's fields are there once its tests run.
function suiteSetUp(test, { serve: serveSite = true } = {}) {
  const suite = {};
  test.before(async () => {
    suite.frames = headlessFrames();
    if (serveSite) suite.server = await serve();
    suite.browser = await launch();
  });
  test.after(async () => {
    if (suite.browser) await suite.browser.close();
    if (suite.server) suite.server.close();
  });
  return suite;
}

module.exports = {
  headlessFrames, serve, launch, openGame, withGame, poll, sleep, block, walkParts, walkMs, suiteSetUp,
};
