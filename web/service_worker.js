// The page's files kept in the browser after one visit, so that the game
// loads and plays without the network. The build writes the version, drawn
// from the files themselves: a new build is a new cache, and the old one is
// dropped once the new one is in place. Each place the page is served from
// (the worker's scope) has caches of its own: two builds on one origin, at
// two paths, never drop each other's. Only the page's own origin is ever
// asked for anything.
const Version = '@ZIFFERON_PAGE_VERSION@';
const Files = [@ZIFFERON_PAGE_FILES@];
const Scope = self.registration.scope;
const CacheName = `zifferon-${Version} ${Scope}`;

// Fetched anew, past the browser's own cache, so that a new build keeps
// nothing of the last; all of them or none.
function KeepFiles() {
  const requests = ['./', ...Files].map((file) => new Request(file, { cache: 'reload' }));
  return caches.open(CacheName).then((cache) => cache.addAll(requests));
}

// Another build's cache at this scope. Builds before scopes named their
// caches by the version alone: such a cache is this scope's if it holds
// the page at this scope.
async function EarlierCacheHere(name) {
  if (name === CacheName) return false;
  if (name.startsWith('zifferon-') && name.endsWith(` ${Scope}`)) return true;
  if (!/^zifferon-[0-9a-f]+$/.test(name)) return false;
  return (await (await caches.open(name)).match(Scope)) !== undefined;
}

self.addEventListener('install', (event) => {
  event.waitUntil(KeepFiles().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.map(async (name) => {
        if (await EarlierCacheHere(name)) await caches.delete(name);
      })))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.match(event.request, { cacheName: CacheName, ignoreSearch: true }).then((kept) => {
    if (kept) return kept;
    // A copy thrown away is kept again at the next visit with the network.
    if (event.request.mode === 'navigate') event.waitUntil(KeepFiles().catch(() => {}));
    return fetch(event.request);
  }));
});

// The page found that a kept file does not load or compile: the copy is
// thrown away and fetched afresh. The answer on the message's port says
// whether a fresh copy is kept.
self.addEventListener('message', (event) => {
  if (event.data !== 'renew' || !event.ports[0]) return;
  event.waitUntil(caches.delete(CacheName).then(KeepFiles).then(() => true, () => false)
      .then((renewed) => event.ports[0].postMessage(renewed)));
});
