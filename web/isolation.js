// The page's service worker: gives each of the page's own files the two
// headers that isolate the page from other origins, which a static server
// seldom sends and without which the browser gives no shared memory, so no
// threads (see worker.js). It fetches nothing but what the page asks for,
// from where the page asks, changes nothing else and keeps nothing.
self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const { request } = event;
  // Only the page's own files; a request the browser answers only from its
  // cache (only-if-cached) cannot be fetched anew from here.
  if (new URL(request.url).origin !== self.location.origin || request.cache === 'only-if-cached') return;
  event.respondWith(fetch(request).then((response) => {
    // A redirect, as a server's from a folder to its name with a slash,
    // comes back opaque, to be followed as it is.
    if (response.type === 'opaqueredirect') return response;
    const headers = new Headers(response.headers);
    headers.set('Cross-Origin-Opener-Policy', 'same-origin');
    headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
    return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
  }));
});
