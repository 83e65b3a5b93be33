// The browser test of the web build: node browser_test.mjs BUILD_WEB_DIR SCREENSHOT.png
//  - the page opens in a phone's viewport with touch and reaches the in-game screen; the first
//    tap takes the whole screen;
//  - a touch press, drag and release on the arena show CtrlDown, CtrlDrag, CtrlUp in the bus
//    trace on the console, in that order;
//  - a screenshot of the arena is written for the colour check (the desktop smoke check's);
//  - two fingers are two pointers and a mouse is pointer 0, at their places in screen pixels
//    from the bottom-left; only the finger that raised the shield steers the hero (the second
//    one's release starts no rush), and a touch the system cancels ends without a rush;
//  - the page hidden and shown again is reported as the app's activation, a JSON line;
//  - a few rushes by touch move the hero;
//  - the music switch set before a reload is still set after it;
//  - the canvas follows a change of the page's size and pixel ratio, at the density the game
//    chose for this device (its log line);
//  - ?record keeps the play in the page: a touch's press, drags and release as pointer 1, and a
//    time for every frame, offered by the link in the corner;
//  - a query string the parser refuses, and a browser without WebGL 2, show a message; a flag
//    a link may not give is left out with a line on the page.
// Any miss prints the page's console and fails.
import { PHONE, launch, openPage, serve, waitForGame, heroPosition } from './page_session.mjs';

const [dir, shot] = process.argv.slice(2);
if (!dir || !shot) {
  console.error('usage: node browser_test.mjs BUILD_WEB_DIR SCREENSHOT.png');
  process.exit(2);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let consoleLines = [];
function fail(why) {
  console.error('browser: ' + why + '\n--- the page\'s console ---\n' + consoleLines.join('\n') + '\n---');
  process.exitCode = 1;
  throw new Error(why);
}

async function touchDrag(page, from, to, steps = 4) {
  await page.touchscreen.touchStart(from[0], from[1]);
  await sleep(120);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(from[0] + ((to[0] - from[0]) * i) / steps,
                                     from[1] + ((to[1] - from[1]) * i) / steps);
    await sleep(50);
  }
  await page.touchscreen.touchEnd();
}

// The index of the first line at or after `from` naming `message` in the bus trace.
function traced(lines, message, from) {
  for (let i = from; i < lines.length; ++i)
    if (lines[i].startsWith('[info] bus ') && lines[i].includes(' ' + message + ' ')) return i;
  return -1;
}

const server = await serve(dir);
const chromium = await launch();
let passed = 0;
try {
  const opened = await openPage(chromium.browser, server.url + '?trace-bus');
  const { page } = opened;
  consoleLines = opened.consoleLines;
  try {
    await waitForGame(page);
  } catch {
    fail('the in-game screen never showed');
  }
  const start = await heroPosition(page);
  await page.screenshot({ path: shot });

  // Press, drag and release on open ground between the hero and the enemies.
  const before = consoleLines.length;
  await touchDrag(page, [150, 480], [175, 455]);
  await sleep(400);
  const down = traced(consoleLines, 'CtrlDown', before);
  const drag = down < 0 ? -1 : traced(consoleLines, 'CtrlDrag', down + 1);
  const up = drag < 0 ? -1 : traced(consoleLines, 'CtrlUp', drag + 1);
  if (down < 0 || drag < 0 || up < 0)
    fail(`touch did not give CtrlDown, CtrlDrag, CtrlUp in order (at lines ${down}, ${drag}, ${up})`);
  if (!consoleLines[down].includes('pointer 1 '))
    fail('the touch is not pointer 1: ' + consoleLines[down]);
  // The first tap on a touch screen takes the whole screen.
  if (!(await page.evaluate(() => !!document.fullscreenElement)))
    fail('the first tap did not ask for fullscreen');
  ++passed;

  // Two fingers at once: each is its own pointer (1, then 2), in screen pixels from the
  // bottom-left with Y up, as on the desktop, at the density the game draws at.
  const chosen = consoleLines.map((l) => l.match(/drawing ([\d.]+) pixels a point/)).find((m) => m);
  if (!chosen) fail('the game did not say at which density it draws');
  const scale = Number(chosen[1]);
  const cdp = await page.target().createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const state = () => page.evaluate(() => window.Module._shieldrush_hero_state());
  const [IDLE, RUN, DEFEND, DEAD] = [0, 2, 3, 4];
  let fingers = -1, seen = [];
  // Only the first finger steers: the second one's release starts no rush, and the system
  // cancelling the first one's touch lowers the shield where the hero stands. A bullet may kill
  // the hero meanwhile; then the level starts over and the fingers try again.
  for (let attempt = 0; attempt < 4; ++attempt) {
    await page.evaluate(() => window.Module._shieldrush_restart());
    await sleep(300);
    fingers = consoleLines.length;
    await touch('touchStart', [{ x: 150, y: 480, id: 7 }]);
    await sleep(150);
    await touch('touchStart', [{ x: 150, y: 480, id: 7 }, { x: 300, y: 300, id: 9 }]);
    await sleep(150);
    await touch('touchEnd', [{ x: 300, y: 300, id: 9 }]);
    await sleep(200);
    const held = await state();
    await touch('touchCancel', []);  // every touch still down: the first finger's
    await sleep(200);
    seen = [held, await state()];
    if (!seen.includes(DEAD)) break;
  }
  if (seen[0] !== DEFEND) fail(`the second finger's release left the hero in state ${seen[0]}, not defending`);
  if (seen[1] !== IDLE) fail(`a cancelled touch left the hero in state ${seen[1]}${seen[1] === RUN ? ' (a rush)' : ''}`);
  await sleep(200);
  const downs = consoleLines.slice(fingers).filter((l) => l.includes(' CtrlDown '));
  const at = (line) => (line.match(/pointer (\d+) at \(([-\d.]+), ([-\d.]+)\)/) || []).slice(1).map(Number);
  const near = (p, id, x, y) => p.length === 3 && p[0] === id && Math.abs(p[1] - x * scale) < 3 &&
                                Math.abs(p[2] - (PHONE.height - y) * scale) < 3;
  if (downs.length !== 2 || !near(at(downs[0]), 1, 150, 480) || !near(at(downs[1]), 2, 300, 300))
    fail('two fingers did not give pointers 1 and 2 at their places: ' + downs.join(' | '));
  // A mouse is pointer 0, as on the desktop.
  const mouse = consoleLines.length;
  await page.mouse.move(200, 520);
  await page.mouse.down();
  await sleep(250);
  await page.mouse.up();
  await sleep(400);
  const pressed = consoleLines.slice(mouse).filter((l) => l.includes(' CtrlDown '));
  if (pressed.length !== 1 || !near(at(pressed[0]), 0, 200, 520))
    fail('a mouse press did not give pointer 0 at its place: ' + pressed.join(' | '));
  ++passed;

  // The page hidden behind another tab and shown again: the app lost its focus and regained it,
  // which the app-events service reports as an activation, one JSON line on the console.
  const activations = () => consoleLines.filter((l) => {
    try { return JSON.parse(l).report === 'activation'; } catch { return false; }
  }).length;
  const activated = activations();
  if (activated < 1) fail('no activation report (a JSON line) on the console at the start');
  const sound = () => page.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext &&
                                          window.Module.SDL2.audioContext.state);
  const playing = await sound();
  const other = await chromium.browser.newPage();  // a new tab in front hides this page
  await other.bringToFront();
  await sleep(500);
  const hidden = await sound();
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => document.visibilityState === 'visible');
  for (let i = 0; i < 20 && activations() === activated; ++i) await sleep(100);
  if (activations() !== activated + 1) fail('showing the page again was not reported as an activation');
  // The touches above started the sound; a hidden page keeps silent.
  if (playing !== 'running' || hidden !== 'suspended')
    fail(`the sound was ${playing} after the first touch and ${hidden} while the page was hidden`);
  ++passed;

  // A short fight: rushes toward the enemies until the hero has left its place.
  let moved = false;
  for (const target of [[300, 250], [120, 300], [330, 430], [206, 200]]) {
    await touchDrag(page, target, [target[0] + 5, target[1] + 5], 2);
    await sleep(700);
    if ((await heroPosition(page)) !== start) {
      moved = true;
      break;
    }
  }
  if (!moved) fail(`the hero never moved from ${start}`);
  ++passed;

  // A save survives a reload: the music switch, turned the other way through the page's hook.
  const music = await page.evaluate(() => window.Module._shieldrush_music_on());
  await page.evaluate((on) => window.Module._shieldrush_set_music(on), music ? 0 : 1);
  const stored = await page.evaluate(() => localStorage.getItem('shieldrush/OpenMusic'));
  if (stored !== (music ? 'i:0' : 'i:1')) fail('the music switch is not in localStorage: ' + stored);
  consoleLines.length = 0;
  await page.reload();
  try {
    await waitForGame(page);
  } catch {
    fail('the in-game screen never showed after the reload');
  }
  const after = await page.evaluate(() => window.Module._shieldrush_music_on());
  if (after !== (music ? 0 : 1)) fail(`the music switch was ${music ? 0 : 1} before the reload, ${after} after`);
  ++passed;

  // Another phone (or the same one turned): the canvas follows the page's size and pixel ratio.
  await page.setViewport({ ...PHONE, width: 360, height: 780, deviceScaleFactor: 3 });
  await sleep(800);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height];
  });
  const density = scale;
  const expected = [Math.round(360 * density), Math.round(780 * density), 360, 780].join();
  if (canvas.join() !== expected)
    fail(`the canvas did not follow the page to 360x780 CSS pixels at ${density} pixels a point: ` + canvas.join());

  const errors = consoleLines.filter((l) => l.startsWith('pageerror'));
  if (errors.length) fail('the page threw: ' + errors[0]);
  ++passed;
  await page.close();

  // A recorded play stays in the page, line by line, for the link to save.
  const recording = await openPage(chromium.browser, server.url + '?record=/play.txt');
  consoleLines = recording.consoleLines;
  await waitForGame(recording.page).catch(() => fail('the recorded page never showed the game'));
  await touchDrag(recording.page, [150, 480], [175, 455]);
  await sleep(300);
  const recorded = await recording.page.evaluate(() => window.shieldrushRecording());
  for (const line of [/^run seed \d+ step wall size \d+x\d+$/m, /^\d+ dt [0-9.e-]+$/m,
                      /^\d+ down [0-9.]+ [0-9.]+ 1$/m, /^\d+ drag [0-9.]+ [0-9.]+ 1$/m,
                      /^\d+ up [0-9.]+ [0-9.]+ 1$/m])
    if (!line.test(recorded)) fail(`the recording has no line like ${line}:\n${recorded.slice(0, 2000)}`);
  const offered = await recording.page.evaluate(() => getComputedStyle(document.getElementById('recording')).display);
  if (offered === 'none') fail('the page does not offer the recording');
  ++passed;
  await recording.page.close();

  // A query string the game's parser refuses, and a browser without WebGL 2: a message on the
  // page, never a blank canvas.
  const shown = async (p) => {
    await p.waitForFunction(() => document.getElementById('message').style.display === 'block',
                            { timeout: 15000 });
    return p.evaluate(() => document.getElementById('message').textContent);
  };
  const bad = await openPage(chromium.browser, server.url + '?seed=abc');
  consoleLines = bad.consoleLines;
  const said = await shown(bad.page).catch(() => fail('a bad query string left no message'));
  if (!said.includes('--seed')) fail('the message for ?seed=abc does not name it: ' + said);
  await bad.page.close();
  // A flag a link may not give (here one the game does not know) is left out, with a line.
  const unknown = await openPage(chromium.browser, server.url + '?no-such-option');
  consoleLines = unknown.consoleLines;
  await waitForGame(unknown.page).catch(() => fail('a link with a refused flag did not start the game'));
  const line = await unknown.page.evaluate(() => document.getElementById('notice-link').textContent);
  if (!line.includes('--no-such-option')) fail('the line for ?no-such-option does not name it: ' + line);
  await unknown.page.close();
  const noGl = await chromium.browser.newPage();
  await noGl.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  await noGl.goto(server.url);
  const told = await shown(noGl).catch(() => fail('a browser without WebGL 2 got no message'));
  if (!told.includes('WebGL 2')) fail('the message without WebGL 2 does not say so: ' + told);
  ++passed;
} catch (e) {
  if (!process.exitCode) {
    console.error('browser: ' + e.message + '\n' + consoleLines.join('\n'));
    process.exitCode = 1;
  }
} finally {
  await chromium.close();
  server.close();
}
console.log(`browser: ${passed} passed, ${process.exitCode ? 1 : 0} failed`);
