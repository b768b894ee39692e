// The page's figures, printed (no pass or fail): what it downloads, gzip -9;
// page load to the title on the canvas; key to pixel; the renderers' CPU,
// wake-ups and animation frames over 20 s at the prompt. Run by script/test
// after the tests.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve, launch, sleep } = require('./support.js');

const site = process.env.MIND_NUDGE_WEB_DIR || path.resolve(__dirname, '../../build-web');
const loads = 7;
const keys = 20;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// CPU seconds and times run on a processor (each wake-up is one) of every
// thread of every renderer process under the browser's, from each thread's
// schedstat, to the nanosecond.
function rendererUsage(browserPid) {
  const usage = { cpu: 0, runs: 0 };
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

async function openPage(browser, url, downloaded) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);  // every load fetches every file
  if (downloaded) {
    page.on('response', (response) => {
      if (response.ok() && response.url().startsWith('http')) downloaded.add(new URL(response.url()).pathname);
    });
  }
  await page.goto(url);
  return page;
}

const stats = (page) => page.evaluate(() => window.mindNudge.stats);

async function main() {
  const server = await serve();
  const browser = await launch();
  try {
    // Everything the page downloads, each file gzip -9.
    const downloaded = new Set();
    let page = await openPage(browser, server.url, downloaded);
    await page.waitForFunction(() => window.mindNudge.stats.firstPictureAt > 0, { polling: 20 });
    let compressed = 0;
    for (const name of downloaded) {
      const file = path.join(site, name === '/' ? 'index.html' : name);
      const size = zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
      console.log(`  ${path.basename(file)}: ${fs.statSync(file).size} bytes, ${size} gzip -9`);
      compressed += size;
    }
    console.log(`download, gzip -9: ${(compressed / 1024).toFixed(1)} KB in ${downloaded.size} files`);
    await page.close();

    // Page load (navigation start, nothing cached) to the title's first frame on the canvas.
    const titleTimes = [];
    for (let i = 0; i < loads; i++) {
      page = await openPage(browser, server.url);
      await page.waitForFunction(() => window.mindNudge.stats.firstPictureAt > 0, { polling: 20 });
      titleTimes.push((await stats(page)).firstPictureAt);
      if (i < loads - 1) await page.close();
    }
    console.log(`page load to title: median ${median(titleTimes).toFixed(0)} ms, ` +
                `max ${Math.max(...titleTimes).toFixed(0)} ms over ${loads} loads`);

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

    // Idle at the prompt: the renderers' CPU, wake-ups and frames drawn over
    // 20 s. The frame count is read before and after, outside the stretch.
    await sleep(1000);
    const pid = browser.process().pid;
    const framesBefore = (await stats(page)).framesDrawn;
    const before = rendererUsage(pid);
    const seconds = 20;
    await sleep(seconds * 1000);
    const after = rendererUsage(pid);
    const cpu = after.cpu - before.cpu;
    const frames = (await stats(page)).framesDrawn - framesBefore;
    console.log(`idle at the prompt, ${seconds} s: renderer CPU ${(cpu * 1000).toFixed(1)} ms ` +
                `(${(cpu / seconds * 100).toFixed(3)} % of a core), ` +
                `${((after.runs - before.runs) / seconds).toFixed(1)} wake-ups a second, ` +
                `${frames} frames drawn`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
