// The offline copy of one build of the page. scripts/web writes the build's version and its
// files in place of the two markers below; a new build is a new sw.js, which the browser installs
// beside the old one: it fetches the new files into a cache of its own, takes over, and removes
// the older caches. Until then, and without a network, the page plays from the cache.
const VERSION = '@SHIELDRUSH_VERSION@';
const FILES = ['@SHIELDRUSH_FILES@'];
const CACHE = 'shieldrush-' + VERSION;

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, so that the cache holds this build's files only.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('shieldrush-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The build's files from the cache (a link's query string names no other file), anything else
// from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(page ? './' : request, { ignoreSearch: true });
    return hit || fetch(request);
  }));
});
