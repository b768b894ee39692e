// Each test serves the page on a port of its own: a fresh origin, with no
// worker, caches or storage from another.
//
// The page kept by its service worker and played with no network, its
// record panel and all, the page in one file opened from the disk, and the
// record kept in the browser's storage, summed up by the program and read
// back by the desktop's reader.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { serve, openGame, poll, walkMs, suiteSetUp } = require('./support.js');

const root = path.resolve(__dirname, '../..');
const site = process.env.MIND_NUDGE_WEB_DIR || path.join(root, 'build-web/site');
const program = process.env.MIND_NUDGE_PROGRAM || path.join(root, 'build/mind-nudge');
const replayPrompt = 'Would you like to (P)lay again, or (Q)uit? ';
const header = 'version,local_time,kind,chosen,end,verdict,steps,walk_seconds,pace,source,session,' +
               'session_length,session_game,start_tick,start_phase,seed_low,rereads,seed,generator';

const suite = suiteSetUp(test, { serve: false });

function temporaryFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'mind-nudge-web-'));
}

// A copy of the built site's own files (what its service worker keeps), to
// serve, change and rebuild without touching the build. The copy is dated an
// hour back, as a build before the test's own would be: the server answers a
// check of a file's date to the second.
function copySite() {
  const folder = temporaryFolder();
  const earlier = new Date(Date.now() - 3600 * 1000);
  for (const name of keptFiles(site).concat('service_worker.js')) {
    const file = name === './' ? 'index.html' : name;
    fs.copyFileSync(path.join(site, file), path.join(folder, file));
    fs.utimesSync(path.join(folder, file), earlier, earlier);
  }
  return folder;
}

function keptFiles(folder) {
  const worker = fs.readFileSync(path.join(folder, 'service_worker.js'), 'utf8');
  return JSON.parse(worker.match(/^const files = (.*);$/m)[1]);
}

// The build's own stamp of the service worker, run again on the copy.
function restampWorker(folder) {
  const page = path.join(root, 'platform/web/page');
  execFileSync('python3', [path.join(page, 'stamp_service_worker.py'),
                           path.join(page, 'service_worker.js.in'), folder,
                           path.join(folder, 'service_worker.js'), ...keptFiles(folder)]);
}

// From the title to the empty prompt (Shift cuts the title's pause short).
async function reachPrompt(game) {
  await game.waitForFrame('title');
  await game.press('Shift');
  await game.waitForFrame('instructions');
}

// One game from the prompt to the replay question; then `next` ('p' or 'q').
async function playGame(game, answer, next) {
  await game.type(answer);
  await game.press('Enter');
  await game.waitForText(15, (text) => text.startsWith(replayPrompt), walkMs);
  if (!next) return;
  await game.type(next);
  await game.press('Enter');
  if (next === 'p') await reachPrompt(game);
}

const summary = (game) => game.page.$eval('#record-summary', (element) => element.textContent);
const waitForSummary = (game, pattern) =>
  poll(`the summary to match ${pattern}`, () => summary(game), (text) => pattern.test(text), 20000);

async function openPanel(game) {
  await game.page.click('#record-toggle');
  assert.equal(await game.page.$eval('#record', (element) => element.hidden), false);
}

// The requests of `page` that fail, from now on: with the server closed,
// every one that goes past the service worker.
function failedRequests(page) {
  const failed = [];
  page.on('requestfailed', (request) => failed.push(request.url()));
  return failed;
}

test('after one visit the page is installable, starts and plays with no network, record panel and all',
  async () => {
    const folder = copySite();
    const server = await serve(folder);
    try {
      const first = await openGame(suite.browser, server.url, suite.frames);
      await poll('the service worker to keep the page',
                 () => first.page.evaluate(() => Boolean(navigator.serviceWorker.controller)),
                 (controlled) => controlled, 20000);
      const session = await first.page.target().createCDPSession();
      assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      const manifest = await first.page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
      assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192']);
      await first.page.close();

      // The record panel was never opened online: what it needs is kept all the same.
      server.close();  // no network from here on
      let failed;
      const game = await openGame(suite.browser, server.url, suite.frames, async (page) => {
        failed = failedRequests(page);
      });
      await reachPrompt(game);
      await playGame(game, 'u');
      await openPanel(game);
      await waitForSummary(game, /^The record kept in this browser:\n(.|\n)*Games: 1,/);
      assert.equal(await game.page.$eval('#record-chart', (chart) => chart.hidden), false);
      assert.deepEqual(failed, []);
      assert.deepEqual(game.errors, []);
      await game.page.close();
    } finally {
      server.close();
    }
  });

test('after a rebuild the new files are served, and only the new build is kept', async () => {
  const folder = copySite();
  const server = await serve(folder);
  try {
    const page = await suite.browser.newPage();
    await page.goto(server.url);
    await poll('the service worker to keep the page',
               () => page.evaluate(() => Boolean(navigator.serviceWorker.controller)), (found) => found,
               20000);
    const before = await page.evaluate(() => caches.keys());
    assert.equal(before.length, 1);

    fs.appendFileSync(path.join(folder, 'page.css'), '\n#rebuilt { color: red; }\n');
    restampWorker(folder);
    await page.reload();
    // The new worker takes over and the page, no key pressed yet, starts
    // again on its files. (A probe that meets that restart reads nothing;
    // the probe asks the worker for no file, which would keep the old one
    // busy as the new one takes over.)
    const now = () => page.evaluate(async () => ({
      caches: await caches.keys(),
      shown: [...document.styleSheets].some(
        (sheet) => [...sheet.cssRules].some((rule) => rule.selectorText === '#rebuilt')),
    })).catch(() => null);
    const after = await poll('the rebuilt page', now, (found) => found && found.shown, 20000);
    assert.ok(await page.evaluate(async () => (await (await fetch('page.css')).text()).includes('#rebuilt')));
    assert.equal(after.caches.length, 1);
    assert.notEqual(after.caches[0], before[0]);
    await page.close();
  } finally {
    server.close();
  }
});

// Whether `page` shows the rebuilt site's style (false while it loads).
const showsRebuilt = (page) => page.evaluate(() => [...document.styleSheets].some(
  (sheet) => [...sheet.cssRules].some((rule) => rule.selectorText === '#rebuilt'))).catch(() => false);

test('a page in play keeps its own build when a new one takes over, and its Play again starts the new one',
  { timeout: walkMs + 120000 }, async () => {
    const folder = copySite();
    const server = await serve(folder);
    try {
      const game = await openGame(suite.browser, server.url, suite.frames);
      await poll('the service worker to keep the page',
                 () => game.page.evaluate(() => Boolean(navigator.serviceWorker.controller)), (found) => found,
                 20000);
      await reachPrompt(game);
      await game.type('u');
      const before = await game.page.evaluate(() => caches.keys());

      // A new build whose program this page's script cannot run (an empty
      // module, exporting nothing), and a style to tell its page by.
      fs.writeFileSync(path.join(folder, 'mind-nudge.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
      fs.appendFileSync(path.join(folder, 'page.css'), '\n#rebuilt { color: red; }\n');
      restampWorker(folder);
      // A second tab finds the new build, whose worker takes over both; that
      // tab, with no key pressed, starts again on the new build.
      const other = await suite.browser.newPage();
      await other.goto(server.url);
      await poll('the new build to take over', () => game.page.evaluate(() => caches.keys()),
                 (names) => names.length === 1 && names[0] !== before[0], 20000);
      await poll('the second tab on the new build', () => showsRebuilt(other), (found) => found, 20000);
      await other.close();

      // The page in play asks for none of the new files and plays on with its own.
      const asked = [];
      game.page.on('request', (request) => asked.push(new URL(request.url()).pathname));
      await game.press('Enter');
      await game.waitForText(15, (text) => text.startsWith(replayPrompt), walkMs);
      await openPanel(game);
      await waitForSummary(game, /Games: 1,/);
      await game.type('q');
      await game.press('Enter');
      await game.waitForEnd();
      assert.deepEqual(asked, []);
      assert.deepEqual(game.errors, []);

      // Its Play again loads the new build.
      await game.page.click('#again');
      await poll('the new build\'s page', () => showsRebuilt(game.page), (found) => found, 20000);
      await game.page.close();
    } finally {
      server.close();
    }
  });

test('the page in one file opens from the disk and plays, with nothing else loaded', async () => {
  const file = path.join(root, 'build-web/mind-nudge.html');
  const requests = [];
  const game = await openGame(suite.browser, `file://${file}`, suite.frames, async (page) => {
    page.on('request', (request) => requests.push(request.url()));
  });
  try {
    await reachPrompt(game);
    await playGame(game, 'd');
    assert.match(await game.page.title(), /^Mind-Nudge - [01] of 1 won$/);
    await openPanel(game);
    await waitForSummary(game, /Games: 1,/);
    assert.deepEqual(requests.filter((url) => !url.startsWith('data:')), [`file://${file}`]);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.page.close();
  }
});

test('two games are kept through a reload, summed up, downloaded for the desktop and loaded back',
  async () => {
    const server = await serve();
      const downloads = temporaryFolder();
    try {
      const game = await openGame(suite.browser, server.url, suite.frames);
      await reachPrompt(game);
      await playGame(game, 'u', 'p');
      await playGame(game, 'd', 'q');
      const title = await game.page.title();
      assert.match(title, /^Mind-Nudge - [012] of 2 won$/);
      const wins = Number(title.match(/ (\d) of/)[1]);
      await game.page.close();

      const again = await openGame(suite.browser, server.url, suite.frames);
      await openPanel(again);
      const kept = await waitForSummary(again, /Games: 2,/);
      assert.match(kept, /^The record kept in this browser:\n/);
      assert.match(kept, new RegExp(`Games: 2, won ${wins},`));
      assert.match(kept, /Choosing up: [01] of 1 won/);
      assert.match(kept, /Choosing down: [01] of 1 won/);
      assert.equal(await again.page.$eval('#record-chart', (chart) => chart.hidden), false);
      assert.equal(await again.page.title(), 'Mind-Nudge');  // the tally is the session's

      const session = await again.page.target().createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await again.page.click('#record-download');
      const downloaded = path.join(downloads, 'mind-nudge-record.csv');
      await poll('the downloaded record', () => fs.existsSync(downloaded) && fs.readFileSync(downloaded, 'utf8'),
                 (text) => text && text.split('\n').length === 4, 20000);
      assert.ok(fs.readFileSync(downloaded, 'utf8').startsWith(header + '\n'));
      const stats = execFileSync(program, ['--stats', `--record=${downloaded}`], { encoding: 'utf8' });
      assert.match(stats, new RegExp(`^ *Games: 2, won ${wins},`, 'm'));
      assert.doesNotMatch(stats, /skipped/);
      // The same summary as the desktop's, but for the record's name.
      const afterName = (text) => text.slice(text.indexOf('\n'));
      assert.equal(afterName(kept), afterName(stats));

      // A desktop record of three games, loaded in place of the two.
      const lines = fs.readFileSync(downloaded, 'utf8').trimEnd().split('\n');
      const three = path.join(downloads, 'three.csv');
      fs.writeFileSync(three, [...lines, lines[1]].join('\n') + '\n');
      again.page.once('dialog', (dialog) => dialog.accept());
      await (await again.page.$('#record-load')).uploadFile(three);
      await waitForSummary(again, /Games: 3,/);
      assert.match(await again.page.$eval('#record-note', (note) => note.textContent), /\(3 games\)/);

      // What is not a record is refused, and the record kept stays.
      const junk = path.join(downloads, 'junk.csv');
      fs.writeFileSync(junk, 'not,a,record\nat all\n');
      await (await again.page.$('#record-load')).uploadFile(junk);
      await poll('the refusal', () => again.page.$eval('#record-note', (note) => note.textContent),
                 (text) => text.includes('holds no games that can be read'), 20000);
      assert.match(await summary(again), /Games: 3,/);
      assert.deepEqual(again.errors, []);
      await again.page.close();
    } finally {
      server.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });

test('a session declared in the record panel: its games kept at their answers, drawn from seeds, ' +
     'its progress beside the hint', async () => {
  const server = await serve();
  try {
    const game = await openGame(suite.browser, server.url, suite.frames);
    await reachPrompt(game);
    await openPanel(game);
    await game.page.$eval('#session-games', (input) => { input.value = '2'; });
    await game.page.click('#session-declare');
    assert.match(await game.page.$eval('#session-note', (note) => note.textContent),
                 /^A session of 2 games is declared/);
    const progress = () => game.page.$eval('#session-progress', (span) => span.textContent);
    assert.equal(await progress(), ' \u00b7 Session: 0 of 2 played');
    await game.page.click('#session-declare');  // one at a time
    assert.match(await game.page.$eval('#session-note', (note) => note.textContent),
                 /^A session is under way/);
    await game.page.click('#record-close');
    await playGame(game, 'u', 'p');
    await poll('the progress', progress, (text) => text === ' \u00b7 Session: 1 of 2 played', 20000);
    const stored = await game.page.evaluate(() => window.mindNudgeStorage.read('mind-nudge.record'));
    const lines = stored.trimEnd().split('\n');
    assert.equal(lines[0], header);
    assert.match(lines[1], /^3,[-0-9 :]+,session,,,,,,9000,seed,[-0-9a-zA-Z]+,2,,,,,,,chacha20-24$/);
    const id = lines[1].split(',')[10];
    assert.match(lines[2], new RegExp(`^3,[-0-9 :]+,game,up,-?200,(win|lose),\\d+,[.0-9]+,9000,seed,${id},2,1,,,\\d+,,[0-9a-f]{64},chacha20-24$`));
    await playGame(game, 'd', 'q');
    await poll('the progress', progress, (text) => text === '', 20000);
    assert.deepEqual(game.errors, []);
    await game.page.close();
  } finally {
    server.close();
  }
});

for (const [refusal, said] of [['QuotaExceededError', 'its storage is full'],
                               ['SecurityError', 'it refuses the page its storage']]) {
  test(`storage that throws ${refusal} is warned of once, and the game plays on`, async () => {
    const server = await serve();
      try {
      const warnings = [];
      const game = await openGame(suite.browser, server.url, suite.frames, async (page) => {
        page.on('console', (message) => {
          if (message.text().includes('could not be recorded')) warnings.push(message.text());
        });
        await page.evaluateOnNewDocument((name) => {
          Storage.prototype.setItem = () => { throw new DOMException('no room', name); };
        }, refusal);
      });
      await reachPrompt(game);
      await playGame(game, 'u', 'p');
      await playGame(game, 'd', 'q');
      assert.match(await game.page.title(), /^Mind-Nudge - [012] of 2 won$/);
      const warning = await game.page.$eval('#record-warning', (element) =>
        ({ hidden: element.hidden, text: element.textContent }));
      assert.equal(warning.hidden, false);
      assert.ok(warning.text.includes(`(${said})`), warning.text);
      assert.equal(warnings.length, 1, warnings.join('\n'));
      assert.equal((await game.waitForEnd()).exitCode, 0);
      assert.deepEqual(game.errors, []);
    } finally {
      server.close();
    }
  });
}

test('a record kept whole by an earlier page, its last line unended, is read and played on after', async () => {
  const server = await serve();
  try {
    const setUp = await suite.browser.newPage();
    await setUp.goto(server.url);
    const earlier = `${header}\n1,2024-03-05 10:11:12,up,200,win,4000,12.345,9000`;
    await setUp.evaluate((text) => localStorage.setItem('mind-nudge.record', text), earlier);
    await setUp.close();
    const game = await openGame(suite.browser, server.url, suite.frames);
    await reachPrompt(game);
    await playGame(game, 'd');
    await openPanel(game);
    await waitForSummary(game, /Games: 2,/);
    const text = await game.page.evaluate(() => window.mindNudgeStorage.read('mind-nudge.record'));
    assert.match(text.slice(earlier.length), /^\n\d+,[^\n]*,game,down,/, text);
    assert.equal(text.split(header).length, 2);  // one header
    assert.doesNotMatch(await summary(game), /skipped/);
    assert.deepEqual(game.errors, []);
    await game.page.close();
  } finally {
    server.close();
  }
});

test('two tabs appending to the record at once lose no line', { timeout: 120000 }, async () => {
  const server = await serve();
  try {
    const tabs = [await suite.browser.newPage(), await suite.browser.newPage()];
    await Promise.all(tabs.map((tab) => tab.goto(server.url)));
    // Each tab appends 100 lines, one a millisecond, both at the same time.
    await Promise.all(tabs.map((tab, i) => tab.evaluate((name) => new Promise((resolve) => {
      let written = 0;
      const timer = setInterval(() => {
        window.mindNudgeStorage.append('mind-nudge.record', `${name} ${written}\n`);
        written += 1;
        if (written === 100) {
          clearInterval(timer);
          resolve();
        }
      }, 1);
    }), `tab${i}`)));
    // Read in a third tab, once the other tabs' writes have reached it.
    const reader = await suite.browser.newPage();
    await reader.goto(server.url);
    const read = () => reader.evaluate(() => window.mindNudgeStorage.read('mind-nudge.record') || '');
    await poll('both tabs\' lines', read, (text) => text.split('\n').length > 200, 5000).catch(() => {});
    const lines = (await read()).trimEnd().split('\n');
    assert.equal(lines.length, 200);
    for (const name of ['tab0', 'tab1']) {
      const own = lines.filter((line) => line.startsWith(`${name} `));
      assert.deepEqual(own, Array.from({ length: 100 }, (_, i) => `${name} ${i}`), `${name}'s lines in order`);
    }
    for (const page of [...tabs, reader]) await page.close();
  } finally {
    server.close();
  }
});
