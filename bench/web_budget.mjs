// The web build's budgets: node bench/web_budget.mjs [BUILD_WEB_DIR] (default build-web/)
//  - what a player's browser downloads: index.html, index.js, index.wasm, index.data, plain and
//    gzipped (aim: 4 MB and 1.5 MB in all);
//  - time from navigation to the first finished frame with the hero on the arena, in headless
//    Chromium on this machine, each load in a fresh page (aim: 1.5 s);
//  - the page's frame intervals over 5 s of play with Chromium's software GL (aim: 16.7 ms).
// A benchmark, not a test: it prints figures and fails only when the page does not run.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { launch, openPage, serve, waitForGame } from '../web/test/page_session.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dir = path.resolve(process.argv[2] || path.join(here, '..', 'build-web'));
const MB = 1024 * 1024;
const mb = (n) => (n / MB).toFixed(2) + ' MB';

let plain = 0, gzipped = 0;
console.log('file         plain      gzipped');
for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
  const bytes = fs.readFileSync(path.join(dir, name));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  plain += bytes.length;
  gzipped += gz;
  console.log(`${name.padEnd(12)} ${mb(bytes.length).padStart(9)}  ${mb(gz).padStart(9)}`);
}
console.log(`${'in all'.padEnd(12)} ${mb(plain).padStart(9)}  ${mb(gzipped).padStart(9)}` +
            `   (aim: 4.00 MB, 1.50 MB)`);

const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};

const server = await serve(dir);
const chromium = await launch();
try {
  const loads = [];
  let frames = [];
  for (let i = 0; i < 3; ++i) {
    const { page } = await openPage(chromium.browser, server.url);
    loads.push(await waitForGame(page));
    if (i === 2) {
      await new Promise((r) => setTimeout(r, 5000));
      frames = await page.evaluate(() => window.shieldrushFrameTimes.slice(5));
    }
    await page.close();
  }
  console.log(`first in-game frame: ${loads.map((t) => (t / 1000).toFixed(2) + ' s').join(', ')}` +
              ` (median ${(quantile(loads, 0.5) / 1000).toFixed(2)} s; aim: 1.5 s)`);
  const over = frames.filter((t) => t > 16.7 * 1.5).length;
  console.log(`frame interval over ${frames.length} frames: median ${quantile(frames, 0.5).toFixed(1)} ms,` +
              ` 95th percentile ${quantile(frames, 0.95).toFixed(1)} ms, ${over} over 25 ms (aim: 16.7 ms)`);
} finally {
  await chromium.close();
  server.close();
}
