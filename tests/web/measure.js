// The page's figures, printed (no pass or fail): what it downloads, gzip -9
// (with its service worker's files, record panel and all); page load to the
// title on the canvas, on a first visit, with the CPU throttled 4x, and from
// the service worker; the record panel's click to its summary; key to pixel;
// the picture and its text rows on a phone upright and sideways; the
// renderers' CPU, wake-ups and animation frames over 20 s at the prompt;
// and over paced walks at twice 640 x 480, beside their floor measured in the
// same browser: a page that only puts a few rows on a canvas of that size at
// every animation frame. Run by script/test after the tests.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve, launch, sleep } = require('./support.js');

const site = process.env.MIND_NUDGE_WEB_DIR || path.resolve(__dirname, '../../build-web/site');
const loads = 7;
const keys = 20;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// CPU seconds and times run on a processor (each wake-up is one) of every
// thread of every renderer process under the browser's, from each thread's
// schedstat, to the nanosecond; and each thread's by "process/thread".
function rendererUsage(browserPid) {
  const usage = { cpu: 0, runs: 0, threads: new Map() };
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      if (!command.includes('--type=renderer')) continue;
      if (!isDescendant(Number(entry), browserPid)) continue;
      for (const thread of fs.readdirSync(`/proc/${entry}/task`)) {
        const fields = fs.readFileSync(`/proc/${entry}/task/${thread}/schedstat`, 'utf8').split(' ');
        usage.cpu += Number(fields[0]) / 1e9;
        usage.runs += Number(fields[2]);
        usage.threads.set(`${entry}/${thread}`, { cpu: Number(fields[0]) / 1e9, runs: Number(fields[2]) });
      }
    } catch (error) {
      // the process or thread went away meanwhile
    }
  }
  return usage;
}

function isDescendant(pid, ancestor) {
  for (let current = pid; current > 1;) {
    if (current === ancestor) return true;
    current = Number(fs.readFileSync(`/proc/${current}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
  }
  return false;
}

// A page of `browser` (or a browser context) at `url`, the CPU slowed
// `throttle` times.
async function openPage(browser, url, downloaded, throttle = 1) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);  // every load fetches every file
  if (throttle !== 1) {
    const session = await page.target().createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  if (downloaded) {
    page.on('response', (response) => {
      if (response.ok() && response.url().startsWith('http')) downloaded.add(new URL(response.url()).pathname);
    });
  }
  await page.goto(url);
  return page;
}

const stats = (page) => page.evaluate(() => window.mindNudge.stats);

const gzipSize = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;

// From a click on the Record button to the summary in the panel, in ms.
async function recordPanelMs(page) {
  await page.evaluate(() => {
    window.panelClickedAt = performance.now();
    document.getElementById('record-toggle').click();
  });
  await page.waitForFunction(
    () => document.getElementById('record-summary').textContent.startsWith('The record kept'), { polling: 5 });
  return page.evaluate(() => performance.now() - window.panelClickedAt);
}

async function main() {
  const server = await serve();
  const browser = await launch();
  try {
    // Everything the page downloads, each file gzip -9: what it asks for,
    // the record panel opened, and what its service worker keeps. The record
    // panel's click to its summary on its first opening (which starts the
    // program's instance for the record), then on the next visit.
    const downloaded = new Set();
    let context = await browser.createBrowserContext();
    let page = await openPage(context, server.url, downloaded);
    await page.waitForFunction(() => window.mindNudge.stats.firstPictureAt > 0, { polling: 20 });
    await page.waitForFunction(() => Boolean(navigator.serviceWorker.controller), { polling: 50 });
    const fetchedMs = await recordPanelMs(page);
    const worker = fs.readFileSync(path.join(site, 'service_worker.js'), 'utf8');
    for (const name of JSON.parse(worker.match(/^const files = (.*);$/m)[1]))
      downloaded.add(name === './' ? '/' : `/${name}`);
    downloaded.add('/service_worker.js');
    let compressed = 0;
    let brotli = 0;
    for (const name of [...downloaded].sort()) {
      const file = path.join(site, name === '/' ? 'index.html' : name);
      const bytes = fs.readFileSync(file);
      const size = gzipSize(file);
      console.log(`  ${path.basename(file)}: ${bytes.length} bytes, ${size} gzip -9`);
      compressed += size;
      brotli += zlib.brotliCompressSync(bytes).length;
    }
    console.log(`download, record panel and all, gzip -9: ${(compressed / 1024).toFixed(1)} KB in ` +
                `${downloaded.size} files ` +
                `(brotli: ${(brotli / 1024).toFixed(1)} KB)`);

    await page.close();
    page = await openPage(context, server.url);
    await page.waitForFunction(() => window.mindNudge.stats.firstPictureAt > 0, { polling: 20 });
    const keptMs = await recordPanelMs(page);
    console.log(`record panel, click to summary: ${fetchedMs.toFixed(0)} ms on its first opening, ` +
                `${keptMs.toFixed(0)} ms on the next visit`);

    // Page load to the title's first frame on the canvas: from the service
    // worker (the context above), and on first visits (nothing cached, no
    // worker yet), as they come and with the CPU throttled 4x.
    const loadTimes = async (fresh, throttle) => {
      const times = [];
      for (let i = 0; i < loads; i++) {
        const where = fresh ? await browser.createBrowserContext() : context;
        const loaded = await openPage(where, server.url, null, throttle);
        await loaded.waitForFunction(() => window.mindNudge.stats.firstPictureAt > 0, { polling: 20 });
        times.push((await stats(loaded)).firstPictureAt);
        if (fresh) await where.close();
        else await loaded.close();
      }
      return `median ${median(times).toFixed(0)} ms, max ${Math.max(...times).toFixed(0)} ms`;
    };
    await page.close();
    console.log(`page load to title, from the service worker: ${await loadTimes(false, 1)} over ${loads} loads`);
    await context.close();
    console.log(`page load to title, first visit: ${await loadTimes(true, 1)} over ${loads} loads`);
    console.log(`page load to title, first visit, CPU throttled 4x: ${await loadTimes(true, 4)} ` +
                `over ${loads} loads`);
    context = await browser.createBrowserContext();
    page = await openPage(context, server.url);
    await page.waitForFunction(() => window.mindNudge.stats.firstPictureAt > 0, { polling: 20 });

    // Key to pixel at the prompt: each echo is in the first frame after its key.
    const atTitle = (await stats(page)).framesDrawn;
    await page.keyboard.press('Shift');
    await page.waitForFunction((n) => window.mindNudge.stats.framesDrawn > n, { polling: 20 }, atTitle);
    await sleep(300);
    const frameMs = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const step = (time) => {
        times.push(time);
        if (times.length < 31) requestAnimationFrame(step);
        else resolve((times[30] - times[0]) / 30);
      };
      requestAnimationFrame(step);
    }));
    const delays = [];
    let inFirstFrame = 0;
    for (let i = 0; i < keys; i++) {
      const before = await stats(page);
      await page.keyboard.type(i % 2 ? 'a' : 'b');
      await page.waitForFunction((n) => window.mindNudge.stats.framesDrawn > n, { polling: 5 },
                                 before.framesDrawn);
      const after = await stats(page);
      delays.push(after.keyToPixelMs);
      if (after.keyToPixelMs <= frameMs * 1.5) inFirstFrame += 1;
    }
    console.log(`key to pixel: median ${median(delays).toFixed(1)} ms, max ` +
                `${Math.max(...delays).toFixed(1)} ms (animation frame ${frameMs.toFixed(1)} ms; ` +
                `${inFirstFrame} of ${keys} keys drawn within one frame)`);
    await page.keyboard.press('Escape');

    // A phone's screen, upright and sideways (three device pixels to the
    // CSS pixel, touch): the picture's size, its text rows (30 to its height,
    // the title's 25) and where the on-screen keys are.
    for (const [width, height] of [[390, 844], [844, 390]]) {
      const phone = await context.newPage();
      await phone.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await phone.goto(server.url);
      await phone.waitForFunction(() => window.mindNudge.stats.firstPictureAt > 0, { polling: 20 });
      const shown = await phone.evaluate(() => {
        const canvas = document.getElementById('screen').getBoundingClientRect();
        const keys = document.getElementById('touch-keys').getBoundingClientRect();
        const sizes = [...document.querySelectorAll('#hint, #touch-keys button')].map(
          (element) => parseFloat(getComputedStyle(element).fontSize));
        return { width: canvas.width, height: canvas.height, keys: canvas.bottom <= keys.top ? 'below' : 'beside',
                 smallest: Math.min(...sizes) };
      });
      console.log(`phone ${width} x ${height}: picture ${shown.width.toFixed(1)} x ${shown.height.toFixed(1)} CSS px, ` +
                  `text rows ${(shown.height / 30).toFixed(2)} px (the title's ${(shown.height / 25).toFixed(2)} px), ` +
                  `keys ${shown.keys} it, the page's own text at least ${shown.smallest} px`);
      await phone.close();
    }

    // Idle at the prompt: the renderers' CPU, wake-ups and frames drawn over
    // 20 s, in a browser of its own that has done nothing else (the loads
    // above leave work behind in theirs), once the service worker has kept
    // the page's files. The frame count is read before and after, outside
    // the stretch.
    const idleBrowser = await launch();
    try {
      const idle = await openPage(idleBrowser, server.url);
      await idle.waitForFunction(() => window.mindNudge.stats.firstPictureAt > 0, { polling: 20 });
      await idle.evaluate(() => navigator.serviceWorker.ready);
      await sleep(5000);
      const pid = idleBrowser.process().pid;
      const framesBefore = (await stats(idle)).framesDrawn;
      const before = rendererUsage(pid);
      const seconds = 20;
      await sleep(seconds * 1000);
      const after = rendererUsage(pid);
      const cpu = after.cpu - before.cpu;
      const frames = (await stats(idle)).framesDrawn - framesBefore;
      console.log(`idle at the prompt, ${seconds} s: renderer CPU ${(cpu * 1000).toFixed(1)} ms ` +
                  `(${(cpu / seconds * 100).toFixed(3)} % of a core), ` +
                  `${((after.runs - before.runs) / seconds).toFixed(1)} wake-ups a second, ` +
                  `${frames} frames drawn`);
    } finally {
      await idleBrowser.close();
    }
    await measureWalks(server);
  } finally {
    await browser.close();
    server.close();
  }
}

// The renderers' CPU and wake-ups over the stretch of `during`, thread by
// thread: a renderer that ends meanwhile (a closed page's) counts for nothing.
async function rendererStretch(browser, during) {
  const pid = browser.process().pid;
  const before = rendererUsage(pid);
  const started = performance.now();
  await during();
  const seconds = (performance.now() - started) / 1000;
  const usage = { seconds, cpu: 0, runs: 0 };
  for (const [thread, after] of rendererUsage(pid).threads) {
    const earlier = before.threads.get(thread) || { cpu: 0, runs: 0 };
    usage.cpu += after.cpu - earlier.cpu;
    usage.runs += after.runs - earlier.runs;
  }
  return usage;
}

const share = (usage) => `${(usage.cpu / usage.seconds * 100).toFixed(2)} % of a core, ` +
  `${(usage.runs / usage.seconds).toFixed(1)} wake-ups a second`;

// Paced walks at twice 640 x 480 (the whole-factors setting in a page that
// holds 1280 x 960), each from its first frames to the last frame before the
// replay question, which asks for none; then the floor in the same browser.
async function measureWalks(server) {
  const walks = 3;
  const walkBrowser = await launch();
  try {
    const page = await walkBrowser.newPage();
    await page.setViewport({ width: 1400, height: 1100 });
    await page.goto(`${server.url}?whole-factors`);
    await page.waitForFunction(() => window.mindNudge.stats.firstPictureAt > 0, { polling: 20 });
    await sleep(4000);  // the title's pause, then the prompt
    const size = await page.$eval('#screen', (screen) => `${screen.width} x ${screen.height}`);
    const framesDrawn = async () => (await stats(page)).framesDrawn;
    const total = { seconds: 0, cpu: 0, runs: 0 };
    for (let walk = 0; walk < walks; walk++) {
      await page.keyboard.type(walk === 0 ? 'd\n' : 'p\nd\n');
      // The walk has begun once frames come one after another.
      for (let last = await framesDrawn(); ;) {
        await sleep(250);
        const now = await framesDrawn();
        if (now - last > 10) break;
        last = now;
      }
      const usage = await rendererStretch(walkBrowser, async () => {
        for (let last = await framesDrawn(); ;) {
          await sleep(250);
          const now = await framesDrawn();
          if (now === last) return;
          last = now;
        }
      });
      console.log(`paced walk ${walk + 1} in a ${size} canvas: ${usage.seconds.toFixed(1)} s, ${share(usage)}`);
      for (const key of Object.keys(total)) total[key] += usage[key];
    }
    console.log(`paced walks at 9,000 steps a second, ${size}: ${share(total)} over ${total.seconds.toFixed(1)} s`);
    await page.close();
    const floor = await walkBrowser.newPage();
    await floor.setViewport({ width: 1400, height: 1100 });
    await floor.setContent(`<body style="margin:0"><canvas width="1280" height="960"></canvas><script>
      const context = document.querySelector('canvas').getContext('2d', { alpha: false });
      const rows = new ImageData(1280, 8);
      let frame = 0;
      const draw = () => {
        rows.data.fill(frame & 255);
        context.putImageData(rows, 0, (frame++ * 8) % 960);
        requestAnimationFrame(draw);
      };
      requestAnimationFrame(draw);
    </script></body>`);
    await sleep(1000);
    const usage = await rendererStretch(walkBrowser, () => sleep(10000));
    console.log(`the floor, 8 rows put on a 1280 x 960 canvas at every animation frame: ${share(usage)}`);
  } finally {
    await walkBrowser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
