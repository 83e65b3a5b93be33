// The site a player's browser gets (scripts/web --dist), in headless Chromium, served by
// web/serve.py:  node site_test.mjs PLAYER_SITE TESTER_SITE SHOTS_DIR
//  - a link's flags: in the player's page ?reset-save and ?today are refused with a line on the
//    page and the save is untouched, the observing flags pass; in the tester's page ?reset-save
//    sets the save aside, the page offers it back, and the restore brings the gold back;
//  - two tabs: the second one runs no game and writes nothing, says so, and takes over on a tap;
//    the first then stops writing, and the second reads the save the first left (with the Web
//    Locks API, without it, and from a first tab that does not answer);
//  - a storage full at the start: the save is shown as it is, the page says it cannot save, and
//    the run's change is stored once there is room again, and the line goes;
//  - the level won by touch (the shipped winning play, finger by finger);
//  - a phone on its side (a hint to turn it) and a desktop window larger than its screen start;
//  - the manifest, its icons, the theme colour; the files sent compressed with their
//    Content-Encoding; a loading bar that moves on a slow link; a reload without a network
//    plays from the offline copy, and a new build is offered once it is there.
// Writes phone-size screenshots to SHOTS_DIR. Any miss prints the page's console and fails.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { PHONE, launch, openPage, waitForGame } from './page_session.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [playerSite, testerSite, shots] = process.argv.slice(2);
if (!playerSite || !testerSite || !shots) {
  console.error('usage: node site_test.mjs PLAYER_SITE TESTER_SITE SHOTS_DIR');
  process.exit(2);
}
fs.mkdirSync(shots, { recursive: true });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let consoleLines = [];
function fail(why) {
  console.error('site: ' + why + '\n--- the page\'s console ---\n' + consoleLines.slice(-80).join('\n') + '\n---');
  process.exitCode = 1;
  throw new Error(why);
}

// web/serve.py on a free port; `stop` ends it (the network gone, for the offline reload).
async function serveSite(dir, port = 0) {
  const child = spawn('python3', [path.join(here, '..', 'serve.py'), dir, '--port', String(port)],
                      { env: { ...process.env, SR_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      const m = String(d).match(/serve: (http:\S+)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error('serve.py ended with ' + code)));
  });
  return { url, port: Number(new URL(url).port), stop: () => new Promise((r) => {
    if (child.exitCode !== null || child.signalCode !== null) return r();
    child.on('exit', r);
    child.kill();
  }) };
}

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

const storageOf = (page) => page.evaluate(() => {
  const all = {};
  for (let i = 0; i < localStorage.length; ++i) all[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
  return all;
});
const noticeOf = (page, kind) => page.evaluate((k) => {
  const line = document.getElementById('notice-' + k);
  return line ? line.textContent : '';
}, kind);
const argumentsOf = (page) => page.evaluate(() => (window.Module && window.Module.arguments) || []);

// A page of the site with its storage set first (through a document of the same origin, so the
// page's own scripts find it at their start).
async function inOrigin(browser, site, ...evaluate) {
  const prep = await browser.newPage();
  await prep.goto(site.url + 'build.json');
  await prep.evaluate(...evaluate);
  await prep.close();
}
const putSave = (it) => {
  localStorage.clear();
  for (const [k, v] of Object.entries(it)) localStorage.setItem(k, v);
};
async function withSave(browser, site, items, { query = '', viewport = PHONE, beforeLoad } = {}) {
  await inOrigin(browser, site, putSave, items);
  const opened = await openPage(browser, site.url + query, { viewport, beforeLoad });
  consoleLines = opened.consoleLines;
  return opened.page;
}

const SAVE = { 'shieldrush/Gold': 'i:1650', 'shieldrush/OpenMusic': 'i:0' };
const player = await serveSite(playerSite);
const tester = await serveSite(testerSite);
const chromium = await launch();
const browser = chromium.browser;
let passed = 0;
try {
  // --- A link's flags ---
  for (const c of [
    { query: '?reset-save', refused: ['--reset-save'], passed: [] },
    { query: '?today=2031-05-06&trace-bus', refused: ['--today'], passed: ['--trace-bus'] },
    { query: '?data-dir=&frames=1&seed=3', refused: ['--data-dir', '--frames'], passed: ['--seed=3'] },
  ]) {
    const page = await withSave(browser, player, SAVE, { query: c.query });
    await waitForGame(page).catch(() => fail(c.query + ': the game did not start in the player\'s page'));
    const line = await noticeOf(page, 'link');
    for (const flag of c.refused)
      if (!line.includes(flag)) fail(`${c.query}: the page's line does not name ${flag}: "${line}"`);
    const args = await argumentsOf(page);
    if (c.refused.some((f) => args.includes(f)) || c.passed.some((f) => !args.includes(f)))
      fail(`${c.query}: the game was given ${JSON.stringify(args)}`);
    const after = await storageOf(page);
    if (after['shieldrush/Gold'] !== 'i:1650' || Object.keys(after).some((k) => k.startsWith('shieldrush.reset-')))
      fail(`${c.query}: the player's save changed: ${JSON.stringify(after)}`);
    if (c.query.includes('today') && (after['shieldrush/LastSignedTime'] || '').includes('2031'))
      fail('?today dated the save: ' + after['shieldrush/LastSignedTime']);
    await page.close();
  }
  // A value is never a flag of its own: the parser refuses the pair, and the save stays.
  {
    const page = await withSave(browser, player, SAVE, { query: '?trace-bus=--reset-save' });
    await page.waitForFunction(() => document.getElementById('message').style.display === 'block', { timeout: 20000 })
      .catch(() => fail('?trace-bus=--reset-save was not refused'));
    const said = await page.evaluate(() => document.getElementById('message').textContent);
    if (!said.includes('--trace-bus')) fail('the refusal of ?trace-bus=--reset-save does not name it: ' + said);
    const after = await storageOf(page);
    if (after['shieldrush/Gold'] !== 'i:1650' || Object.keys(after).some((k) => k.startsWith('shieldrush.reset-')))
      fail('?trace-bus=--reset-save changed the save: ' + JSON.stringify(after));
    await page.close();
  }
  ++passed;

  // The tester's page takes ?reset-save: the save goes aside, the page offers it back, and the
  // restore (the console's one line) brings the gold back.
  {
    const page = await withSave(browser, tester, SAVE, { query: '?reset-save' });
    await waitForGame(page).catch(() => fail('the tester\'s page did not start'));
    const after = await storageOf(page);
    const aside = Object.keys(after).find((k) => k.startsWith('shieldrush.reset-') && k.endsWith('/Gold'));
    if (after['shieldrush/Gold'] === 'i:1650' || !aside || after[aside] !== 'i:1650')
      fail('?reset-save in the tester\'s page did not set the save aside: ' + JSON.stringify(after));
    // Opened again by another link (?reset-save again would set the fresh save aside in its
    // turn); the restore leaves the link's flags behind.
    await page.goto(new URL(page.url()).origin + new URL(page.url()).pathname + '?trace-bus');
    await waitForGame(page);
    if (!(await noticeOf(page, 'restore')).includes('set aside'))
      fail('the page does not offer the save set aside: ' + await noticeOf(page, 'restore'));
    await Promise.all([page.waitForNavigation(), page.evaluate(() => window.shieldrushRestoreSave())]);
    await waitForGame(page);
    const restored = await storageOf(page);
    if (restored['shieldrush/Gold'] !== 'i:1650' || restored['shieldrush/OpenMusic'] !== 'i:0')
      fail('the restore did not bring the save back: ' + JSON.stringify(restored));
    if (await page.evaluate(() => window.Module._shieldrush_music_on()) !== 0)
      fail('the restored save is in the storage but the game does not read it');
    if (new URL(page.url()).search !== '') fail('the restore kept the link\'s flags: ' + page.url());
    await page.close();
  }
  ++passed;

  // --- Two tabs, with the Web Locks API and with the storage event alone ---
  // The third: a first tab that never hears the request (frozen), whose lock is taken from it.
  const noLocks = () => { delete Navigator.prototype.locks; };
  const deaf = () => { delete window.BroadcastChannel; };
  for (const [how, beforeLoad, beforeFirst] of [['Web Locks', undefined, undefined],
                                                ['storage events', noLocks, noLocks],
                                                ['a tab that does not answer', undefined, deaf]]) {
    const a = await withSave(browser, player, SAVE, { beforeLoad: beforeFirst });
    await waitForGame(a).catch(() => fail(how + ': the first tab did not start'));
    const second = await openPage(browser, player.url, { beforeLoad });
    const b = second.page;
    await b.waitForFunction(() => document.getElementById('notice-tab'), { timeout: 15000 })
      .catch(() => fail(how + ': the second tab did not say the game is open elsewhere'));
    await sleep(1500);
    if (await b.evaluate(() => window.Module !== undefined))
      fail(how + ': the second tab started a game beside the first');
    // The first tab changes the save; the second takes over and must read that change.
    await a.bringToFront();
    await a.evaluate(() => window.Module._shieldrush_set_music(1));
    await b.bringToFront();
    await b.evaluate(() => document.querySelector('#notice-tab button').click());
    await waitForGame(b).catch(() => fail(how + ': taking over did not start the game in the second tab'));
    if (await b.evaluate(() => window.Module._shieldrush_music_on()) !== 1)
      fail(how + ': the tab that took over did not read the save the other one left');
    await a.waitForFunction(() => (document.getElementById('notice-tab') || {}).textContent, { timeout: 10000 })
      .catch(() => fail(how + ': the first tab did not say the game went on elsewhere'));
    // The first tab no longer writes, whatever its game is asked.
    await a.evaluate(() => window.Module._shieldrush_set_music(0));
    const frames = await a.evaluate(() => window.Module._shieldrush_frames());
    await sleep(500);
    if ((await storageOf(b))['shieldrush/OpenMusic'] !== 'i:1')
      fail(how + ': the tab that handed over still wrote the save');
    if (await a.evaluate(() => window.Module._shieldrush_frames()) !== frames)
      fail(how + ': the tab that handed over still runs its game');
    if (how === 'Web Locks') await a.screenshot({ path: path.join(shots, 'other-tab.png') });
    await a.close();
    await b.close();
  }
  ++passed;

  // --- A storage full at the start ---
  {
    // Large items first (removed later to make room), then ever smaller ones to the last byte.
    const fillUp = () => {
      const chunk = 'x'.repeat(256 * 1024);
      try {
        for (let i = 0; i < 200; ++i) localStorage.setItem('filler' + i, chunk);
      } catch { /* full */ }
      let n = 0;
      for (const size of [4096, 256, 16, 0]) {
        try { for (;;) localStorage.setItem('f' + n++, 'y'.repeat(size)); } catch { /* full */ }
      }
    };
    await inOrigin(browser, player, putSave, SAVE);
    await inOrigin(browser, player, fillUp);
    const opened = await openPage(browser, player.url);
    consoleLines = opened.consoleLines;
    const page = opened.page;
    await waitForGame(page).catch(() => fail('the game did not start on a full storage'));
    if (await page.evaluate(() => window.Module._shieldrush_music_on()) !== 0)
      fail('on a full storage the game does not show the save it can read');
    const line = await noticeOf(page, 'save');
    if (!line.includes('cannot be saved')) fail('a full storage got no line on the page: "' + line + '"');
    await page.screenshot({ path: path.join(shots, 'storage-full.png') });
    await page.evaluate(() => window.Module._shieldrush_set_music(1));
    if ((await storageOf(page))['shieldrush/OpenMusic'] !== 'i:0') fail('a write went through a full storage?');
    if (await page.evaluate(() => window.Module._shieldrush_music_on()) !== 1)
      fail('the run lost its change while the storage is full');
    // Room again: the change reaches the storage within the retry's period, and the line goes.
    await page.evaluate(() => {
      for (let i = 0; i < 200; ++i) localStorage.removeItem('filler' + i);
    });
    await page.waitForFunction(() => localStorage.getItem('shieldrush/OpenMusic') === 'i:1' &&
                                      !document.getElementById('notice-save'), { timeout: 10000 })
      .catch(() => fail('with room again the change was not stored, or the line stayed'));
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
  ++passed;

  // --- The level won by touch: the shipped winning play, each press and release a finger at
  // its frame, on a screen of the play's size ---
  {
    const play = fs.readFileSync(path.join(here, '..', '..', 'app', 'plays', 'win.txt'), 'utf8');
    const steps = [];
    for (const line of play.split('\n')) {
      const m = line.match(/^(\d+) (down|up) ([\d.]+) ([\d.]+)$/);
      if (m) steps.push({ frame: Number(m[1]), kind: m[2], x: Number(m[3]), y: 960 - Number(m[4]) });
      if (/^\d+ click/.test(line)) break;  // the level is won before the end button
    }
    const viewport = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
    // The game's frames held from its first one: the test steps them, each touch at its frame.
    const holdFromTheStart = () => {
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (m) => {
          module = m;
          (m.postRun = m.postRun || []).push(() => m._shieldrush_hold_frames(1));
        },
      });
    };
    const page = await withSave(browser, player, {}, { query: '?fixed-dt=0.0333333&trace-bus', viewport,
                                                      beforeLoad: holdFromTheStart });
    await page.waitForFunction(() => window.Module && window.Module.calledRun, { timeout: 30000 });
    const cdp = await page.target().createCDPSession();
    const stepTo = (f) => page.evaluate((to) => {
      while (window.Module._shieldrush_frames() < to) window.Module._shieldrush_step_frame();
    }, f);
    for (const s of steps) {
      await stepTo(s.frame);
      // A release lands where the play released: the finger moves there first.
      const at = [{ x: s.x, y: s.y, id: 1 }];
      if (s.kind === 'up') await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at });
      await cdp.send('Input.dispatchTouchEvent', { type: s.kind === 'down' ? 'touchStart' : 'touchEnd', touchPoints: at });
    }
    await stepTo(steps[steps.length - 1].frame + 40);
    const won = () => consoleLines.some((l) => l.startsWith('[info] bus ') && l.includes(' LevelComplete '));
    if (!won()) fail('the winning play by touch did not win the level');
    await page.screenshot({ path: path.join(shots, 'won.png') });
    await page.close();
  }
  ++passed;

  // --- A phone on its side, and a desktop window larger than its screen ---
  {
    const landscape = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
    const page = await withSave(browser, player, {}, { viewport: landscape });
    await waitForGame(page).catch(() => fail('a phone on its side did not start the game'));
    if (await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display) === 'none')
      fail('a phone on its side gets no hint to turn it');
    await page.screenshot({ path: path.join(shots, 'landscape.png') });
    await page.close();
    const smallScreen = () => {
      for (const [k, v] of [['width', 800], ['height', 600], ['availWidth', 800], ['availHeight', 600]])
        Object.defineProperty(Screen.prototype, k, { get: () => v });
    };
    const desktop = await withSave(browser, player, {}, {
      viewport: { width: 1280, height: 800, deviceScaleFactor: 1 }, beforeLoad: smallScreen });
    await waitForGame(desktop).catch(() => fail('a 1280x800 page on an 800x600 screen did not start'));
    const seen = await desktop.evaluate(() => [document.getElementById('message').textContent,
      getComputedStyle(document.getElementById('turn')).display]);
    if (seen[0] !== '') fail('the desktop window got a message: ' + seen[0]);
    if (seen[1] !== 'none') fail('a desktop window without touch got the hint to turn a phone');
    await desktop.screenshot({ path: path.join(shots, 'desktop.png') });
    await desktop.close();
  }
  ++passed;

  // --- A web app: manifest, icons, theme colour, compressed files ---
  {
    const manifest = JSON.parse((await get(player.url + 'manifest.webmanifest')).body);
    if (!manifest.theme_color || !manifest.icons || manifest.icons.length < 2) fail('the manifest lacks icons or a theme colour');
    for (const icon of manifest.icons) {
      const png = (await get(player.url + icon.src)).body;
      const side = Number(icon.sizes.split('x')[0]);
      if (png.toString('latin1', 1, 4) !== 'PNG' || png.readUInt32BE(16) !== side || png.readUInt32BE(20) !== side)
        fail(`the icon ${icon.src} is not a ${icon.sizes} PNG`);
    }
    for (const [accept, expected] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['', undefined]]) {
      const r = await get(player.url + 'index.wasm', accept ? { 'Accept-Encoding': accept } : {});
      if (r.headers['content-encoding'] !== expected || r.headers['content-type'] !== 'application/wasm')
        fail(`index.wasm asked with "${accept}" came as ${r.headers['content-encoding']} ${r.headers['content-type']}`);
    }
  }
  ++passed;

  // --- The loading bar on a slow link, then offline play and a new build ---
  {
    // A first visit: no offline copy yet (the pages above installed one).
    await inOrigin(browser, player, async () => {
      localStorage.clear();
      for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
      for (const k of await caches.keys()) await caches.delete(k);
    });
    const page = await browser.newPage();
    consoleLines = [];
    page.on('console', (m) => consoleLines.push(m.text()));
    await page.setViewport(PHONE);
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 50, downloadThroughput: 1024 * 1024, uploadThroughput: 1024 * 1024 });
    await page.goto(player.url);
    const widths = new Set();
    for (let i = 0; i < 100; ++i) {
      const w = await page.evaluate(() => document.getElementById('loading').style.display !== 'none' &&
                                          document.getElementById('loading-fill').style.width);
      if (w) widths.add(w);
      if (w === '100.0%' || (widths.size && !w)) break;
      await sleep(100);
    }
    if ([...widths].filter((w) => w !== '0%' && w !== '100.0%').length < 2)
      fail('the loading bar did not move on a slow link: ' + [...widths].join(' '));
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const running = () => page.waitForFunction(() => window.Module && window.Module.calledRun &&
                                                     window.Module._shieldrush_frames() > 1, { timeout: 30000 });
    await running().catch(() => fail('the game did not start after the slow load'));
    if (await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display) !== 'none')
      fail('the loading bar stayed over the game');
    // No network at all: the reload plays from the offline copy.
    await player.stop();
    await page.reload();
    await running().catch(() => fail('without a network the reload did not play from the offline copy'));
    // A new build at the same address: its sw.js differs, and the page offers it once it is in.
    const site = fs.mkdtempSync(path.join(path.dirname(playerSite), 'site-next-'));
    fs.cpSync(playerSite, site, { recursive: true });
    for (const name of ['sw.js.gz', 'sw.js.br']) fs.rmSync(path.join(site, name), { force: true });
    const sw = path.join(site, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'"));
    const next = await serveSite(site, player.port);
    await page.reload();
    await running().catch(() => fail('the page did not start once the new build was served'));
    await page.waitForFunction(() => document.getElementById('notice-update'), { timeout: 20000 })
      .catch(async () => fail('a new build was not offered: ' + JSON.stringify(await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return [await caches.keys(), r && r.active && r.active.scriptURL, r && !!r.installing, r && !!r.waiting,
                !!navigator.serviceWorker.controller];
      }))));
    // The old build's copy goes once the new one has taken over.
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0].endsWith('-next');
    }, { timeout: 10000 }).catch(async () => fail('the caches after the new build: ' +
                                                   (await page.evaluate(() => caches.keys())).join(', ')));
    await next.stop();
    fs.rmSync(site, { recursive: true, force: true });
    await page.close();
  }
  ++passed;
} catch (e) {
  if (!process.exitCode) {
    console.error('site: ' + e.message + '\n' + consoleLines.slice(-80).join('\n'));
    process.exitCode = 1;
  }
} finally {
  await chromium.close();
  await tester.stop();
  await player.stop().catch(() => {});
}
console.log(`site: ${passed} passed, ${process.exitCode ? 1 : 0} failed`);
