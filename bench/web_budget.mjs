// The web build's budgets: node bench/web_budget.mjs [BUILD_WEB_DIR] (default build-web/)
//  - what a player's browser downloads: index.html, shell.js, index.js, index.wasm, index.data,
//    plain and gzipped, in megabytes (10^6 bytes, MB) and mebibytes (2^20 bytes, MiB) (aim: 3.0 MB
//    and 1.2 MB in all);
//  - time from navigation to the first finished frame with the hero on the arena, in headless
//    Chromium on this machine, each load in a fresh page (aim: 1.5 s);
//  - the page's frame intervals over 5 s with Chromium's software GL, the game's own work in
//    each frame (its animation-frame callback: simulation and GL calls), and the intervals of an
//    empty WebGL 2 canvas of the same size at the full pixel ratio, which only clears: the
//    game's median interval over the empty canvas's is the figure (aim: at most 1.25), with the
//    drawing buffer the game chose for the device (its density and samples).
// A benchmark, not a test: it prints figures and fails only when the page does not run.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { PHONE, launch, openPage, serve, waitForGame } from '../web/test/page_session.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dir = path.resolve(process.argv[2] || path.join(here, '..', 'build-web'));
// Both units by name: a megabyte is 10^6 bytes, a mebibyte 2^20.
const MB = 1e6, MiB = 1024 * 1024;
const size = (n) => `${(n / MB).toFixed(2)} MB = ${(n / MiB).toFixed(2)} MiB`;

let plain = 0, gzipped = 0;
console.log(`${'file'.padEnd(12)} ${'plain'.padEnd(26)} gzipped`);
const row = (name, a, b) => console.log(`${name.padEnd(12)} ${size(a).padEnd(26)} ${size(b)}`);
for (const name of ['index.html', 'shell.js', 'index.js', 'index.wasm', 'index.data']) {
  const bytes = fs.readFileSync(path.join(dir, name));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  plain += bytes.length;
  gzipped += gz;
  row(name, bytes.length, gz);
}
row('in all', plain, gzipped);
console.log(`(bytes in all: ${plain} plain, ${gzipped} gzipped; aim: 3.00 MB plain, 1.20 MB gzipped)`);

const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};

// Times every animation-frame callback of the page (the game's one and the frame watch's).
const TIME_CALLBACKS = () => {
  window.callbackTimes = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.callbackTimes.push(performance.now() - start);
  });
};

// A canvas of the page's size that clears and does nothing else: the browser's own cost.
const EMPTY_CANVAS = `<!doctype html><body style="margin:0"><canvas id=c></canvas><script>
  const c = document.getElementById('c');
  c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
  c.style.width = innerWidth + 'px'; c.style.height = innerHeight + 'px';
  const gl = c.getContext('webgl2', { antialias: true });
  window.times = []; let last = 0;
  const frame = (t) => { gl.clearColor(0.9, 0.9, 0.85, 1); gl.clear(gl.COLOR_BUFFER_BIT);
    if (last) times.push(t - last); last = t; requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
</script>`;

const ms = (x) => x.toFixed(1) + ' ms';
const server = await serve(dir);
const chromium = await launch();
try {
  const loads = [];
  for (let i = 0; i < 3; ++i) {
    const { page } = await openPage(chromium.browser, server.url);
    loads.push(await waitForGame(page));
    await page.close();
  }
  console.log(`first in-game frame: ${loads.map((t) => (t / 1000).toFixed(2) + ' s').join(', ')}` +
              ` (median ${(quantile(loads, 0.5) / 1000).toFixed(2)} s; aim: 1.5 s)`);

  for (const dpr of [PHONE.deviceScaleFactor, 1]) {
    const viewport = { ...PHONE, deviceScaleFactor: dpr };
    const { page, consoleLines } = await openPage(chromium.browser, server.url, { viewport, beforeLoad: TIME_CALLBACKS });
    await waitForGame(page);
    await new Promise((r) => setTimeout(r, 5000));
    const frames = await page.evaluate(() => window.shieldrushFrameTimes.slice(5));
    const said = consoleLines.map((l) => l.match(/drawing ([\d.]+) pixels a point with (\d+) samples/)).find((m) => m);
    const buffer = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const chosen = said ? `drawn at ${Number(said[1])} pixels a point (${buffer.join('x')}), ${said[2]} samples` : 'no density line';
    // Every other callback is the frame watch's; the larger half is the game's.
    const work = (await page.evaluate(() => window.callbackTimes.slice(20))).sort((a, b) => a - b)
      .slice(-Math.floor(frames.length));
    await page.close();
    const empty = await chromium.browser.newPage();
    await empty.setViewport(viewport);
    await empty.setContent(EMPTY_CANVAS);
    await new Promise((r) => setTimeout(r, 3000));
    const bare = await empty.evaluate(() => window.times.slice(5));
    await empty.close();
    const w = Math.round(PHONE.width * dpr), h = Math.round(PHONE.height * dpr);
    const ratio = quantile(frames, 0.5) / quantile(bare, 0.5);
    console.log(`${w}x${h} pixels (device-pixel ratio ${dpr}), ${frames.length} frames:` +
                ` interval median ${ms(quantile(frames, 0.5))}, 95th percentile ${ms(quantile(frames, 0.95))};` +
                ` the game's work per frame median ${ms(quantile(work, 0.5))}, 95th percentile ${ms(quantile(work, 0.95))};` +
                ` an empty canvas: interval median ${ms(quantile(bare, 0.5))};` +
                ` the game over the empty canvas ${ratio.toFixed(2)} (aim: 1.25); ${chosen}`);
  }
} finally {
  await chromium.close();
  server.close();
}
