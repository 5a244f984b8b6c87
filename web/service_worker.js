// The page's files kept in the browser after one visit, so that the game
// loads and plays without the network. The build writes the version, drawn
// from the files themselves: a new build is a new cache, and the old one is
// dropped once the new one is in place. Only the page's own origin is ever
// asked for anything.
const Version = '@ZIFFERON_PAGE_VERSION@';
const CacheName = `zifferon-${Version}`;
const Files = [@ZIFFERON_PAGE_FILES@];

self.addEventListener('install', (event) => {
  // Fetched anew, past the browser's own cache, so that a new build keeps
  // nothing of the last.
  const requests = ['./', ...Files].map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('zifferon-') && name !== CacheName)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.match(event.request, { cacheName: CacheName, ignoreSearch: true })
      .then((kept) => kept || fetch(event.request)));
});
