// The same simulation on the desktop and in the browser:
//   node replay_test.mjs BUILD_WEB_DIR DESKTOP_SHIELDRUSH PLAYS_DIR [SITE_DIR]
// The page is served from SITE_DIR (default BUILD_WEB_DIR): the tester's site (scripts/web
// --tester), since a player's page takes no ?headless from a link.
//  - every input file of PLAYS_DIR at 30 frames a second (as written) and at 120 (every frame
//    number times four, as scripts/plays does), replayed headless by the desktop's program, by
//    the web build's under Node and by the page itself in headless Chromium: the same state hash
//    and the same bus trace;
//  - a play made by touch in the page (?record): the live page's state at the recording's last
//    frame is the state its replays reach on the desktop, under Node and in the page.
// Any difference fails, naming the run and the first frame where the two runs part (from
// --state-hash-every 1 of both).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { launch, openPage, serve, waitForGame } from './page_session.mjs';

const [dir, desktop, plays, siteDir] = process.argv.slice(2);
if (!dir || !desktop || !plays) {
  console.error('usage: node replay_test.mjs BUILD_WEB_DIR DESKTOP_SHIELDRUSH PLAYS_DIR');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const node = path.join(path.resolve(dir), 'shieldrush-node.js');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shieldrush-replay-'));
const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let failures = 0;
function fail(why) {
  console.error('replay: ' + why);
  ++failures;
}

// What a run printed: its final state hash, the hash after each frame (with
// --state-hash-every 1) and the bus trace.
function parse(text) {
  const lines = text.split('\n');
  const final = lines.map((l) => l.match(/^state hash: ([0-9a-f]+)$/)).filter(Boolean).pop();
  const frames = new Map();
  for (const l of lines) {
    const m = l.match(/^state hash at frame (\d+): ([0-9a-f]+)$/);
    if (m) frames.set(Number(m[1]), m[2]);
  }
  return { hash: final ? final[1] : null, frames, bus: lines.filter((l) => l.startsWith('[info] bus ')) };
}

let runs = 0;
async function headless(program, args) {
  const data = path.join(work, `data-${++runs}`);
  const argv = [...args, '--headless', '--trace-bus', '--state-hash', '--state-hash-every', '1', '--data-dir', data];
  const [cmd, pre] = program === 'node'
    ? [process.execPath, ['--no-experimental-fetch', node, '--assets', path.join(root, 'assets')]]
    : [desktop, []];
  const { stdout } = await run(cmd, [...pre, ...argv], { maxBuffer: 256 << 20 });
  return parse(stdout);
}

// The page, headless, in a browser context of its own (an empty save), its frames one after the
// other as fast as they come rather than at the display's rate.
const FAST_FRAMES = () => {
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => { const f = waiting.shift(); if (f) f(performance.now()); };
  window.requestAnimationFrame = (f) => { waiting.push(f); channel.port2.postMessage(0); return 0; };
};
async function inPage(browser, url, text, query) {
  const context = await browser.createBrowserContext();
  try {
    const { page, consoleLines } = await openPage(context, `${url}?headless&trace-bus&state-hash&state-hash-every=1&input=/play.txt${query}`,
                                                  { files: { '/play.txt': text }, beforeLoad: FAST_FRAMES });
    // The final hash comes when the file's last frame has run.
    for (let i = 0; i < 1800 && !consoleLines.some((l) => l.startsWith('state hash: ')); ++i) await sleep(100);
    return parse(consoleLines.join('\n'));
  } finally {
    await context.close();
  }
}

function firstParting(a, b) {
  for (const [frame, hash] of a.frames) if (b.frames.get(frame) !== hash) return frame;
  return null;
}

function compare(what, reference, other, name) {
  if (!other.hash) return fail(`${what}: ${name} printed no state hash`);
  if (other.hash !== reference.hash) {
    const frame = firstParting(reference, other);
    return fail(`${what}: state hash ${reference.hash} on the desktop, ${other.hash} ${name}` +
                (frame === null ? '' : `; the runs part at frame ${frame}`));
  }
  if (reference.bus.join('\n') !== other.bus.join('\n'))
    return fail(`${what}: the bus trace ${name} is not the desktop's`);
  console.log(`replay: ${what}: ${reference.hash} on the desktop and ${name}`);
}

const server = await serve(siteDir || dir);
const chromium = await launch();
try {
  for (const file of fs.readdirSync(plays).filter((f) => f.endsWith('.txt')).sort()) {
    const text = fs.readFileSync(path.join(plays, file), 'utf8');
    for (const [fps, dt] of [[30, '0.0333333'], [120, '0.0083333']]) {
      const scaled = path.join(work, `${fps}-${file}`);
      const k = fps / 30;
      fs.writeFileSync(scaled, text.split('\n').map((l) => l.replace(/^(\d+)/, (n) => String(Number(n) * k))).join('\n'));
      const what = `${file} at ${fps} frames a second`;
      const reference = await headless('desktop', ['--fixed-dt', dt, '--input', scaled]);
      if (!reference.hash) {
        fail(`${what}: the desktop's run printed no state hash`);
        continue;
      }
      compare(what, reference, await headless('node', ['--fixed-dt', dt, '--input', scaled]), 'under Node');
      compare(what, reference, await inPage(chromium.browser, server.url, fs.readFileSync(scaled, 'utf8'), `&fixed-dt=${dt}`),
              'in the page');
    }
  }

  // A play by touch in the page, recorded there, its state after every frame on the console.
  const context = await chromium.browser.createBrowserContext();
  const { page, consoleLines } = await openPage(context, server.url + '?record=/play.txt&state-hash-every=1');
  await waitForGame(page);
  for (const [from, to] of [[[150, 480], [175, 455]], [[300, 250], [305, 255]], [[120, 300], [140, 320]]]) {
    await page.touchscreen.touchStart(from[0], from[1]);
    await sleep(150);
    for (let i = 1; i <= 4; ++i) {
      await page.touchscreen.touchMove(from[0] + ((to[0] - from[0]) * i) / 4, from[1] + ((to[1] - from[1]) * i) / 4);
      await sleep(40);
    }
    await page.touchscreen.touchEnd();
    await sleep(600);
  }
  const recording = await page.evaluate(() => window.shieldrushRecording());
  await sleep(300);
  await context.close();
  const frames = recording.split('\n').map((l) => l.match(/^(\d+) /)).filter(Boolean).map((m) => Number(m[1]));
  const last = frames.length ? Math.max(...frames) : -1;
  const live = parse(consoleLines.join('\n'));
  const touches = recording.split('\n').filter((l) => / (down|drag|up) .* [1-9]\d*$/.test(l)).length;
  if (last < 0 || touches < 6) {
    fail(`the page's recording holds ${touches} touch lines and ends at frame ${last}:\n${recording.slice(0, 1500)}`);
  } else if (!live.frames.get(last)) {
    fail(`the recording page printed no state hash for its frame ${last}`);
  } else {
    const file = path.join(work, 'touch-recording.txt');
    fs.writeFileSync(file, recording);
    const reference = { ...live, hash: live.frames.get(last), bus: null };
    for (const [name, replay] of [['on the desktop', await headless('desktop', ['--input', file])],
                                  ['under Node', await headless('node', ['--input', file])],
                                  ['replayed in the page', await inPage(chromium.browser, server.url, recording, '')]]) {
      if (replay.hash !== reference.hash) {
        const frame = firstParting(reference, replay);
        fail(`a touch play recorded in the page (${last + 1} frames, ${touches} touch lines): state hash ` +
             `${reference.hash} live, ${replay.hash} ${name}` + (frame === null ? '' : `; the runs part at frame ${frame}`));
      } else {
        console.log(`replay: a touch play recorded in the page: ${reference.hash} live and ${name}`);
      }
    }
  }
} finally {
  await chromium.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`replay: ${failures ? failures + ' difference(s)' : 'the same state everywhere'}`);
process.exitCode = failures ? 1 : 0;
