// The page offline. As it installs, this worker keeps every file of the page, from
// the network (past the browser's own cache), in a cache named for the release; it
// answers the page's requests for them from there, and lets every other request go by.
// Once active it deletes the caches of other releases and takes the open pages over, so
// that the next visit after a release runs the new one, every file of one release.
// Limits: the page's own origin and files alone; nothing it has not kept is kept.
// Depends on: the page's files, which the build lists here; the browser's Cache API.
const release = 'quarnelle-@PAGE_VERSION@';
const files = ['@PAGE_FILES@'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(release)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('quarnelle-') && name !== release)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's files from the cache (the page's query, as ?embed, set aside); all else,
// and any file not kept, from the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(release)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
