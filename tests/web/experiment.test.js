// The page served by the real mind-nudge-server: it says "shared experiment"
// beside the hint, a game played in it is committed on the server before its
// walk is shown (its seed in the page's own record and in /games.csv), and
// /results in the same browser shows it.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openGame, poll, walkParts, walkMs, suiteSetUp } = require('./support.js');

const root = path.resolve(__dirname, '../..');
const site = process.env.MIND_NUDGE_WEB_DIR || path.join(root, 'build-web/site');
const serverProgram = process.env.MIND_NUDGE_SERVER || path.join(root, 'build/mind-nudge-server');

const suite = suiteSetUp(test, { serve: false });

// The site's own files (what its service worker keeps) in a folder of their own.
function siteCopy(folder) {
  const worker = fs.readFileSync(path.join(site, 'service_worker.js'), 'utf8');
  const kept = JSON.parse(worker.match(/^const files = (.*);$/m)[1]).concat('service_worker.js');
  fs.mkdirSync(path.join(folder, 'site'));
  for (const name of kept) {
    const file = name === './' ? 'index.html' : name;
    fs.copyFileSync(path.join(site, file), path.join(folder, 'site', file));
  }
  return path.join(folder, 'site');
}

// The real server on a free port, its log in SQLite in `folder`.
function startServer(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn(serverProgram, ['--listen=127.0.0.1:0', `--site=${siteCopy(folder)}`,
                                         `--database=sqlite:${path.join(folder, 'games.sqlite')}`],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.once('error', reject);
    server.stdout.once('data', (data) => {
      const found = /serving (http:\/\/\S+\/) /.exec(String(data));
      if (!found) {
        server.kill();
        reject(new Error(`the server did not start: ${data}`));
        return;
      }
      resolve({ url: found[1], close: () => server.kill('SIGTERM') });
    });
  });
}

test('a game in the page served by the server is logged before its walk, and /results shows it',
  async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'mind-nudge-experiment-'));
    const server = await startServer(folder);
    // The test's reader goes into the page as a script of its own, which the
    // server's Content-Security-Policy would refuse: the browser lets it.
    const game = await openGame(suite.browser, server.url, suite.frames, (page) => page.setBypassCSP(true));
    try {
      const status = () => game.page.$eval('#experiment-status', (element) => element.textContent);
      await poll('"Shared experiment" beside the hint', status, (text) => text.includes('Shared experiment'),
                 10000);
      await game.waitForFrame('title');
      await game.press('Shift');
      await game.waitForFrame('instructions');
      await game.type('d');
      await game.press('Enter');
      // Committed at the answer: on the server before the walk has ended.
      const log = () => fetch(`${server.url}games.csv`).then((answer) => answer.text());
      const rows = await poll('the game in /games.csv', log, (text) => text.trim().split('\n').length === 2,
                              10000);
      const row = rows.trim().split('\n')[1].split(',');
      assert.equal(row[0], '1');
      assert.equal(row[3], 'down');
      await game.waitForFrame('replay', walkParts, walkMs);
      // The trace may cross the text rows at column 59.
      assert.match(await game.text(14), new RegExp(`^You ${row[8] === 'win' ? 'Win' : 'Lose'}!( |$)`));
      const kept = await game.page.evaluate(() => window.mindNudgeStorage.read('mind-nudge.record'));
      assert.ok(kept.includes(`,${row[4]},chacha20-24`), 'the page keeps the server\'s seed in its record');
      assert.match(await status(), /Shared experiment$/);
      // The player's own result in the shared experiment, in the record panel.
      await game.page.click('#record-toggle');
      const own = () => game.page.$eval('#experiment-result', (element) => element.textContent)
        .catch(() => '');
      const ownWords = await poll('the player\'s own result', own, (text) => text.includes('you won'), 10000);
      assert.match(ownWords, new RegExp(`^In the shared experiment you won ${row[8] === 'win' ? 1 : 0} of 1;`));

      await game.page.goto(`${server.url}results`);
      const summary = () => game.page.$eval('#summary', (element) => element.textContent);
      const words = await poll('the result of the game', summary, (text) => text.includes('players won'), 10000);
      assert.match(words, new RegExp(`^In the shared experiment, players won ${row[8] === 'win' ? 1 : 0} of 1;`));
      assert.match(await game.page.$eval('#players', (element) => element.textContent), /^1 player\./);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.page.close();
      server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
