// The page around the game: which of a link's flags reach the game, the one game per browser
// that may write the save, bringing back a save set aside, the loading bar, fullscreen on the
// first tap, the offline copy (sw.js), and the lines the page shows about all of these.
(function () {
  'use strict';
  const PREFIX = 'shieldrush/';
  const ASIDE = 'shieldrush.reset-';
  const LOCK = 'shieldrush-save';

  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
  function show(text) {
    message.textContent = text;
    message.style.display = 'block';
    document.getElementById('canvas').style.display = 'none';
    loading.style.display = 'none';
  }

  // One line per kind on the page; an empty text takes the line away. `actions` are buttons:
  // [['Play here', () => ...]].
  const notices = document.getElementById('notices');
  function notice(kind, text, actions = []) {
    let line = document.getElementById('notice-' + kind);
    if (!text) {
      if (line) line.remove();
      return;
    }
    if (!line) {
      line = document.createElement('div');
      line.id = 'notice-' + kind;
      line.className = 'notice';
      notices.appendChild(line);
    }
    line.textContent = text;
    for (const [label, act] of actions) {
      const button = document.createElement('button');
      button.textContent = label;
      button.addEventListener('click', act);
      line.appendChild(button);
    }
  }
  // The game's own news (engine/platform: the save cannot be written, and when it can again).
  window.shieldrushNotice = (kind, text) => notice(kind, text);

  // The game draws with WebGL 2; without it there is nothing to show but why.
  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    show('Shield Rush needs WebGL 2, which this browser does not offer (or has turned off). ' +
         'Try a current Chrome, Firefox or Safari, with hardware acceleration on.');
    return;
  }

  // A link's query string is the command line's form, ?trace-bus&seed=3 = --trace-bus --seed=3,
  // and comes from whoever wrote the link. In a player's page it may only observe or replay;
  // the flags that reset, hide or date the save (and every other one) are a tester's, which
  // only a tester's build of the page passes on.
  const tester = document.querySelector('meta[name="shieldrush-mode"]').content === 'tester';
  const LINK_SAFE = new Set(['trace-bus', 'stats', 'state-hash', 'state-hash-every', 'record', 'input',
                             'seed', 'fixed-dt']);
  const args = [];
  const refused = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (!tester && !LINK_SAFE.has(key)) {
      refused.push('--' + key);
      continue;
    }
    // A value goes with its flag (--seed=3): a link's value is never a flag of its own
    // (?trace-bus=--reset-save is --trace-bus=--reset-save, which the parser refuses).
    args.push(value === '' ? '--' + key : '--' + key + '=' + value);
  }
  if (refused.length) {
    console.error('shieldrush: the link asked for ' + refused.join(' ') +
                  ', which only a tester\'s page takes; the game starts without');
    notice('link', 'This link asked for ' + refused.join(', ') + ', which only a tester\'s page ' +
           'takes: the game starts without ' + (refused.length > 1 ? 'them' : 'it') +
           ', and your save is untouched.', [['OK', () => notice('link', '')]]);
  }
  if (tester) notice('mode', 'Tester page: a link may reset, move or date this browser\'s save.');

  // ?record=/play.txt: the game records the play into that file of the page's memory. The link
  // in the corner saves it as a download (after a crash too, the page keeps it), and the
  // console reads it: shieldrushRecording().
  const recordFile = new URLSearchParams(location.search).get('record');
  window.shieldrushRecording = () => {
    try {
      return window.Module.FS.readFile(recordFile, { encoding: 'utf8' });
    } catch {
      return '';
    }
  };
  if (recordFile) {
    const link = document.getElementById('recording');
    link.style.display = 'block';
    link.addEventListener('click', () => {
      if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([window.shieldrushRecording()], { type: 'text/plain' }));
      link.download = 'shieldrush-recording.txt';
    });
  }

  // --- Saves set aside (--reset-save in a tester's page, or an older page's link) ---

  const storage = (() => { try { return window.localStorage; } catch { return null; } })();
  const keysUnder = (prefix) => {
    const keys = [];
    for (let i = 0; i < storage.length; ++i) {
      const k = storage.key(i);
      if (k.startsWith(prefix)) keys.push(k);
    }
    return keys;
  };
  // Moves every item under `from` to the same key under `to`, all or nothing: on a full storage
  // whatever moved goes back. Returns how many moved; throws when it could not.
  function movePrefix(from, to) {
    const moved = [];
    try {
      for (const k of keysUnder(from)) {
        const v = storage.getItem(k);
        const target = to + k.substring(from.length);
        storage.removeItem(k);
        moved.push([k, target, v]);
        storage.setItem(target, v);
      }
    } catch (e) {
      for (const [k, target, v] of moved.reverse()) {
        storage.removeItem(target);
        storage.setItem(k, v);
      }
      throw e;
    }
    return moved.length;
  }
  const stamp = () => new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
  // The most recent save set aside: "shieldrush.reset-20270104-074915/", or null.
  function latestAside() {
    if (!storage) return null;
    const names = new Set();
    for (const k of keysUnder(ASIDE)) names.add(k.substring(0, k.indexOf('/') + 1));
    // By name without its slash, so that a second save of the same second ("...-2/") is later.
    const bare = (n) => n.slice(0, -1);
    return [...names].filter((n) => n.endsWith('/'))
                     .sort((a, b) => (bare(a) < bare(b) ? -1 : bare(a) > bare(b) ? 1 : 0)).pop() || null;
  }
  // Puts the most recent save set aside back in place; the save in use now is set aside in its
  // turn (nothing is deleted). Runs before the game reads the save, with the save's lock held.
  function restoreLatest() {
    const aside = latestAside();
    if (!aside) return 'there is no save set aside';
    let current = ASIDE + stamp() + '-replaced/';
    for (let n = 2; keysUnder(current).length > 0; ++n) current = ASIDE + stamp() + '-replaced-' + n + '/';
    movePrefix(PREFIX, current);
    try {
      movePrefix(aside, PREFIX);
    } catch (e) {
      movePrefix(current, PREFIX);
      throw e;
    }
    storage.setItem('shieldrush.aside-offered', current);
    console.log('shieldrush: restored the save set aside under ' + aside +
                '; the one it replaced is under ' + current);
    return 'restored ' + aside;
  }
  // From the console, in one line: shieldrushRestoreSave(). The page opens again and restores
  // before the game starts, so the running game cannot write over it; it opens without the
  // link's flags, which could set the save aside again.
  window.shieldrushRestoreSave = () => {
    if (!latestAside()) return 'there is no save set aside';
    sessionStorage.setItem('shieldrush.restore', '1');
    location.replace(location.pathname);
    return 'restoring after the reload';
  };
  function offerRestore() {
    const aside = latestAside();
    if (!aside || storage.getItem('shieldrush.aside-offered') >= aside) return;
    const when = aside.substring(ASIDE.length, aside.length - 1);
    notice('restore', 'A save was set aside on ' + when.slice(0, 4) + '-' + when.slice(4, 6) + '-' +
           when.slice(6, 8) + '.', [
      ['Restore it', () => window.shieldrushRestoreSave()],
      ['Keep this one', () => {
        try { storage.setItem('shieldrush.aside-offered', aside); } catch { /* full: ask again */ }
        notice('restore', '');
      }],
    ]);
  }

  // --- One game per browser ---
  //
  // Only the page holding the save's lock runs the game; another one says so and offers to take
  // over. Taking over asks the holder to stop (it stops writing, then lets go), and the game then
  // starts here and reads the save afresh. The Web Locks API where there is one; else a
  // heartbeat item in localStorage, watched through the storage event.
  const tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('shieldrush') : null;
  let running = false;   // this page's game has started
  let letGo = null;      // releases the save: stops this page's game from writing, then unlocks
  let lost = false;      // another page took the save over

  function stopWriting() {
    lost = true;
    if (running && !(window.Module && window.Module._shieldrush_release_save)) {
      // Still loading: the game is stopped before it starts (the page opens again, without the
      // save, as a second page does).
      location.reload();
      return;
    }
    if (running) window.Module._shieldrush_release_save();
    running = false;
    notice('tab', 'Shield Rush went on in another tab or window; this one no longer saves.',
           [['Play here', () => { sessionStorage.setItem('shieldrush.takeover', '1'); location.reload(); }]]);
  }

  function lockWithWebLocks(takeOver) {
    return new Promise((granted) => {
      const hold = (lock) => {
        if (!lock) return null;
        granted(true);
        return new Promise((release) => {
          letGo = () => { stopWriting(); release(); };
        });
      };
      // A page whose lock another one stole (it did not answer in time) stops writing at once.
      const stolen = () => { if (letGo) { letGo = null; stopWriting(); } };
      if (!takeOver) {
        navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
          if (!lock) granted(false);
          return hold(lock);
        }).catch(stolen);
        return;
      }
      // Ask the holder to let go; one that does not answer (a frozen page) loses the lock.
      let done = false;
      const waiting = new AbortController();
      let heldFirst = false;
      navigator.locks.request(LOCK, { signal: waiting.signal }, (lock) => {
        done = heldFirst = true;
        return hold(lock);
      }).catch(() => { if (heldFirst) stolen(); });  // a wait given up for the steal is no loss
      if (channel) channel.postMessage({ letGo: tabId });
      setTimeout(() => {
        if (done) return;
        waiting.abort();
        done = true;
        navigator.locks.request(LOCK, { steal: true }, hold).catch(stolen);
      }, 3000);
    });
  }
  if (channel) channel.onmessage = (e) => { if (e.data && e.data.letGo && letGo) letGo(); };

  const TAB_ITEM = 'shieldrush.tab';
  const TAB_REQUEST = 'shieldrush.tab-request';
  function lockWithStorage(takeOver) {
    const now = () => Date.now();
    const read = (key) => { try { return JSON.parse(storage.getItem(key)); } catch { return null; } };
    const write = (key, id) => { try { storage.setItem(key, JSON.stringify({ id, at: now() })); } catch { /* full */ } };
    const hold = () => {
      write(TAB_ITEM, tabId);
      const beat = setInterval(() => write(TAB_ITEM, tabId), 1000);
      // Asked to let go: stop writing first, then hand the item to the asking page.
      const handOver = (to) => {
        if (!letGo) return;
        clearInterval(beat);
        letGo = null;
        stopWriting();
        if (to) write(TAB_ITEM, to);
      };
      letGo = () => handOver(null);
      window.addEventListener('pagehide', () => {
        const h = read(TAB_ITEM);
        if (h && h.id === tabId) storage.removeItem(TAB_ITEM);
      });
      window.addEventListener('storage', (e) => {
        const value = e.newValue ? JSON.parse(e.newValue) : null;
        if (e.key === TAB_REQUEST && value && value.id !== tabId) handOver(value.id);
        if (e.key === TAB_ITEM && value && value.id !== tabId) handOver(null);
      });
    };
    return new Promise((granted) => {
      const h = read(TAB_ITEM);
      if (!h || h.id === tabId || now() - h.at > 3000) {
        hold();
        granted(true);
        return;
      }
      if (!takeOver) {
        granted(false);
        return;
      }
      // The holder answers by naming this page; one that does not (frozen, gone) loses it.
      const answered = (e) => {
        if (e.key !== TAB_ITEM || !e.newValue || JSON.parse(e.newValue).id !== tabId) return;
        take();
      };
      const timer = setTimeout(() => take(), 3000);
      const take = () => {
        clearTimeout(timer);
        window.removeEventListener('storage', answered);
        hold();
        granted(true);
      };
      window.addEventListener('storage', answered);
      write(TAB_REQUEST, tabId);
    });
  }

  async function takeTheSave(takeOver) {
    if (!storage) return true;  // no storage, nothing to guard
    if (navigator.locks && navigator.locks.request) return lockWithWebLocks(takeOver);
    return lockWithStorage(takeOver);
  }

  // --- Loading: index.wasm and index.data fetched here, with one bar over both ---

  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  async function fetchAll(names) {
    // The build's list (sw.js's, written with it) has the sizes; without it the bar follows the
    // servers' lengths as they come.
    let sizes = {};
    try { sizes = (await (await fetch('build.json')).json()).sizes || {}; } catch { /* none */ }
    const got = names.map(() => 0);
    const total = names.map((n) => sizes[n] || 0);
    const update = () => {
      const all = total.reduce((a, b) => a + b, 0);
      const have = got.reduce((a, b) => a + b, 0);
      if (all > 0) fill.style.width = Math.min(100, (100 * have) / all).toFixed(1) + '%';
      loadingText.textContent = 'Loading Shield Rush… ' + (have / 1048576).toFixed(1) + ' MB' +
        (all > 0 ? ' of ' + (all / 1048576).toFixed(1) + ' MB' : '');
    };
    return Promise.all(names.map(async (name, i) => {
      const response = await fetch(name);
      if (!response.ok) throw new Error(name + ': ' + response.status);
      if (!total[i]) total[i] = Number(response.headers.get('Content-Length')) || 0;
      const reader = response.body.getReader();
      const parts = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        got[i] += value.length;
        update();
      }
      const bytes = new Uint8Array(got[i]);
      let at = 0;
      for (const p of parts) { bytes.set(p, at); at += p.length; }
      return bytes.buffer;
    }));
  }

  function startGame(wasm, data) {
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: args,
      print: (text) => console.log(text),
      printErr: (text) => {
        console.error(text);
        if (text.startsWith('shieldrush: ')) show(text.substring(12));
      },
      instantiateWasm: (imports, done) => {
        WebAssembly.instantiate(wasm, imports).then((r) => done(r.instance, r.module))
          .catch((e) => show('Shield Rush could not be started: ' + e));
        return {};
      },
      getPreloadedPackage: (name) => (name.endsWith('index.data') ? data : null),
      // Files the page's host puts in place before the game starts (the browser test's input
      // scripts): window.shieldrushFiles = { '/path': 'text' }.
      preRun: [() => {
        const files = window.shieldrushFiles || {};
        for (const path of Object.keys(files)) {
          const dir = path.substring(0, path.lastIndexOf('/'));
          if (dir) window.Module.FS.mkdirTree(dir);
          window.Module.FS.writeFile(path, files[path]);
        }
      }],
      onAbort: (what) => show('Shield Rush stopped: ' + what),
    };
    running = true;
    // The bar goes once the first frame is drawn.
    const firstFrame = () => {
      const m = window.Module;
      if (m.calledRun && m._shieldrush_frames && m._shieldrush_frames() >= 1) {
        loading.style.display = 'none';
        return;
      }
      requestAnimationFrame(firstFrame);
    };
    requestAnimationFrame(firstFrame);
    const script = document.createElement('script');
    script.src = 'index.js';
    script.onerror = () => show('Shield Rush could not be loaded (index.js).');
    document.body.appendChild(script);
  }

  // A hidden page runs no frames, so the game hears of it only when it shows again; the sound
  // must stop at once, as an app's does when it goes to the background.
  document.addEventListener('visibilitychange', () => {
    const audio = window.Module && window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (!audio) return;
    // Before the first touch the browser may refuse to resume: the first touch does it then.
    (document.hidden ? audio.suspend() : audio.resume()).catch(() => {});
  });
  // Browsers allow sound (and fullscreen) only after the player has touched the page, and count
  // a touch when the finger lifts (touchend, pointerup), not when it lands: they start then. On
  // a touch screen the game takes the whole screen at the first tap, upright where it may.
  let askedFullscreen = false;
  for (const kind of ['touchend', 'pointerup', 'mouseup', 'keydown']) {
    document.addEventListener(kind, () => {
      const audio = window.Module && window.Module.SDL2 && window.Module.SDL2.audioContext;
      if (audio && audio.state === 'suspended' && !document.hidden) audio.resume().catch(() => {});
      const root = document.documentElement;
      if (!askedFullscreen && kind === 'touchend' && root.requestFullscreen && !document.fullscreenElement) {
        askedFullscreen = true;
        root.requestFullscreen({ navigationUI: 'hide' })
          .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
          .catch(() => {});
      }
    }, { capture: true, passive: true });
  }

  // Upright on a touch screen: a turned phone gets a hint (the CSS one, where the browser tells
  // touch screens apart by their pointer, and this one otherwise).
  const turn = document.getElementById('turn');
  const orient = () => {
    const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
    turn.style.display = touch && innerWidth > innerHeight ? 'block' : 'none';
  };
  addEventListener('resize', orient);
  orient();

  // The offline copy: sw.js keeps the build it came with and serves it when the network cannot.
  // A new build installs beside the running one and is offered here.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    // A page the offline copy already served sees a new build take over (sw.js claims its
    // pages once its files are in); the first install has no page of its own to tell.
    const hadCopy = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadCopy) notice('update', 'A new version of Shield Rush is ready.', [['Reload', () => location.reload()]]);
    });
    // Asked at every load whether there is a new build (one small request, sw.js itself).
    navigator.serviceWorker.register('sw.js')
      .then((registration) => registration.update())
      .catch(() => { /* offline, or served without sw.js (build-web/ itself): the copy there is */ });
  }

  (async () => {
    const takeOver = sessionStorage.getItem('shieldrush.takeover') === '1';
    sessionStorage.removeItem('shieldrush.takeover');
    const downloads = fetchAll(['index.wasm', 'index.data']);
    downloads.catch(() => {});
    let holds = await takeTheSave(takeOver);
    while (!holds) {
      loading.style.display = 'none';
      await new Promise((resume) => notice('tab',
        'Shield Rush is open in another tab or window, which keeps the save.',
        [['Play here', () => { notice('tab', 'Taking over…'); resume(); }]]));
      holds = await takeTheSave(true);
    }
    notice('tab', '');
    loading.style.display = 'flex';
    if (sessionStorage.getItem('shieldrush.restore') === '1') {
      sessionStorage.removeItem('shieldrush.restore');
      try {
        notice('restore', 'Shield Rush: ' + restoreLatest() + '.', [['OK', () => notice('restore', '')]]);
      } catch (e) {
        notice('restore', 'The save set aside could not be restored (' + e.message + ').');
      }
    } else if (storage) {
      offerRestore();
    }
    let wasm, data;
    try {
      [wasm, data] = await downloads;
    } catch (e) {
      show('Shield Rush could not be loaded (' + e.message + ').');
      return;
    }
    if (!lost) startGame(wasm, data);
  })();
})();
