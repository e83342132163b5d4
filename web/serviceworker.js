// Keeps the whole page on the player's machine, so that it is installed and works with no
// connection: every file of the site is cached on the first visit and served from the
// cache. A new version of the site (its files' digest below changes with them) is cached
// beside the old one while the page runs and is taken at the next visit.
'use strict';

const version = '@SITE_VERSION@';
const cacheName = `skirma-${version}`;
const files = ['./', 'index.html', 'app.js', 'worker.js', 'style.css', 'chart.umd.js', 'skirma-web.js',
  'skirma-web.wasm', 'skirmish.txt', 'manifest.webmanifest', 'icon-128.png', 'icon-256.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name.startsWith('skirma-') && name !== cacheName).map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName).then(async (cache) =>
    (await cache.match(request, { ignoreSearch: true })) || fetch(request)));
});
