// Opens the web build in Debian's headless Chromium, in a phone's viewport with touch, through
// the DevTools protocol (puppeteer-core; no browser is downloaded). Serves the build folder
// itself on 127.0.0.1 and keeps every console line of the page.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

// A phone held upright: 412x915 CSS pixels at a device-pixel ratio of 2.625.
export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

// A static server for `dir` on a free loopback port; no path leaves the folder.
export async function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.resolve(root, '.' + decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  return null;
}

export async function launch() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('chromium is not installed (scripts/setup-web installs it)');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'shieldrush-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync',
                // WebGL 2 on the CPU: Chromium's software GL, which --disable-gpu leaves as the one.
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, headless: true, userDataDir, args });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Marks, inside the page, the moment of the first frame the game finished with its hero on
// the arena (window.shieldrushFirstFrame, ms after navigation started), and the page's frame
// intervals after it (window.shieldrushFrameTimes).
const FRAME_WATCH = () => {
  window.shieldrushFrameTimes = [];
  let last = 0;
  const watch = (now) => {
    const m = window.Module;
    if (window.shieldrushFirstFrame === undefined && m && m.calledRun &&
        m._shieldrush_frames() >= 1 && m.UTF8ToString && m.UTF8ToString(m._shieldrush_hero_position()) !== '') {
      window.shieldrushFirstFrame = performance.now();
    }
    if (window.shieldrushFirstFrame !== undefined) {
      if (last) window.shieldrushFrameTimes.push(now - last);
      last = now;
    }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
};

// `beforeLoad`: a function run in the page before any of its scripts.
export async function openPage(browser, url, { files, beforeLoad, viewport = PHONE } = {}) {
  const page = await browser.newPage();
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push('pageerror: ' + e.message));
  await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  if (files) await page.evaluateOnNewDocument((f) => { window.shieldrushFiles = f; }, files);
  await page.evaluateOnNewDocument(FRAME_WATCH);
  await page.goto(url);
  return { page, consoleLines };
}

export async function waitForGame(page, timeoutMs = 30000) {
  await page.waitForFunction(() => window.shieldrushFirstFrame !== undefined, { timeout: timeoutMs, polling: 50 });
  return page.evaluate(() => window.shieldrushFirstFrame);
}

export async function heroPosition(page) {
  return page.evaluate(() => window.Module.UTF8ToString(window.Module._shieldrush_hero_position()));
}
