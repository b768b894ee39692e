// script/web's command line and --serve: every argument read or refused,
// the site served from a folder that holds the site alone, and a port that
// is taken said in one line with exit code 1. The page is built already
// (script/test builds it first), so each run only checks the build.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { poll } = require('./support.js');

const root = path.resolve(__dirname, '../..');
const site = path.join(root, 'build-web/site');

// Runs script/web with `args`; its output and exit code once it ends, or
// while it serves, the address it printed and a way to stop it.
function scriptWeb(args, port) {
  const child = spawn(path.join(root, 'script/web'), args, {
    env: { ...process.env, ...(port ? { MIND_NUDGE_WEB_PORT: String(port) } : {}) },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const run = { stdout: '', stderr: '', code: undefined, stop: () => child.kill('SIGINT') };
  child.stdout.on('data', (data) => { run.stdout += data; });
  child.stderr.on('data', (data) => { run.stderr += data; });
  run.ended = new Promise((resolve) => child.on('exit', (code) => {
    run.code = code;
    resolve(run);
  }));
  return run;
}

// A port on 127.0.0.1 held by a server of the test's own, and its release.
function holdPort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({ port: server.address().port, release: () => server.close() }));
  });
}

test('an unknown argument is refused before anything is built, whatever comes with it', { timeout: 120000 }, async () => {
  for (const args of [['--bogus'], ['--serve', '--bogus'], ['--single-file', 'extra']]) {
    const run = await scriptWeb(args).ended;
    assert.equal(run.code, 2, args.join(' '));
    assert.match(run.stderr, new RegExp(`^script/web: unknown argument '${args[args.length - 1]}' \\(usage: `));
    assert.equal(run.stdout, '');
  }
});

test('a port that is taken is said in one line, with exit code 1 and no traceback', { timeout: 120000 }, async () => {
  const held = await holdPort();
  try {
    const run = await scriptWeb(['--serve'], held.port).ended;
    assert.equal(run.code, 1);
    const said = run.stderr.trim().split('\n').filter((line) => line.startsWith('script/web:'));
    assert.deepEqual(said, [`script/web: cannot serve on 127.0.0.1:${held.port}: another program is using it; ` +
                            'MIND_NUDGE_WEB_PORT chooses another']);
    assert.doesNotMatch(run.stderr, /Traceback/);
    assert.doesNotMatch(run.stdout, /is served at/);
  } finally {
    held.release();
  }
  const badPort = await scriptWeb(['--serve'], 'eighty').ended;
  assert.equal(badPort.code, 2);
  assert.match(badPort.stderr, /MIND_NUDGE_WEB_PORT is 'eighty', not a port from 1 to 65535/);
});

test('--serve with --single-file builds both and serves the site folder, which holds the site alone', { timeout: 300000 }, async () => {
  const held = await holdPort();
  const port = held.port;
  held.release();
  const run = scriptWeb(['--serve', '--single-file'], port);
  try {
    await poll('the address', () => run.stdout, (text) => text.includes('is served at'), 120000);
    assert.match(run.stdout, new RegExp(`Mind-Nudge is served at http://127\\.0\\.0\\.1:${port}/ \\(Ctrl\\+C stops\\)`));
    assert.match(run.stdout, /The page in one file: build-web\/mind-nudge\.html/);
    const get = (name) => fetch(`http://127.0.0.1:${port}/${name}`).then((response) => response.status);
    assert.equal(await get(''), 200);
    assert.equal(await get('mind-nudge.wasm'), 200);
    assert.equal(await get('CMakeCache.txt'), 404);
    assert.equal(await get('mind-nudge.html'), 404);
  } finally {
    run.stop();
    await run.ended;
  }
  assert.equal(run.code, 0);
  // The site's folder holds what its service worker keeps, and the worker.
  const worker = fs.readFileSync(path.join(site, 'service_worker.js'), 'utf8');
  const kept = JSON.parse(worker.match(/^const files = (.*);$/m)[1]).map((name) => (name === './' ? 'index.html' : name));
  assert.deepEqual(fs.readdirSync(site).sort(), [...kept, 'service_worker.js'].sort());
});
