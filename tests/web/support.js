// Shared parts of the page's tests: the page served from 127.0.0.1 by
// Python's HTTP server, Debian's Chromium started headless through
// puppeteer-core, and the canvas read back as the program's picture.
'use strict';

const { spawn } = require('node:child_process');
const net = require('node:net');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const site = process.env.MIND_NUDGE_WEB_DIR || path.resolve(__dirname, '../../build-web');
const chromium = process.env.MIND_NUDGE_CHROMIUM || '/usr/bin/chromium';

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

// Python's standard server on 127.0.0.1, ready once it accepts a connection.
async function serve() {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', site,
                                   String(port)], { stdio: 'ignore' });
  for (let tries = 0; tries < 100; tries++) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.once('error', () => resolve(false));
    });
    if (open) return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  server.kill();
  throw new Error('the HTTP server did not start');
}

async function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--window-size=800,600'],
    defaultViewport: { width: 800, height: 600 },
  });
}

// One page of the game, fresh: served, opened, and its program started.
async function openGame() {
  const server = await serve();
  const browser = await launch();
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  return {
    server, browser, page, errors,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// The picture on the canvas at the program's own size: one RGB triple a
// pixel, read at the centre of each prescaled pixel.
async function readPicture(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const scaleX = Number(screen.dataset.scaleX);
    const scaleY = Number(screen.dataset.scaleY);
    const width = screen.width / scaleX;
    const height = screen.height / scaleY;
    const data = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    const rgb = new Array(width * height * 3);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const from = ((y * scaleY) * screen.width + x * scaleX) * 4;
        const to = (y * width + x) * 3;
        rgb[to] = data[from];
        rgb[to + 1] = data[from + 1];
        rgb[to + 2] = data[from + 2];
      }
    }
    return { width, height, rgb };
  });
}

module.exports = { serve, launch, openGame, readPicture };
