// The game's service worker, so that a second visit starts from the cache and plays
// with no network. The build writes `kBuild` above this: its version and every file
// of the build with its size and SHA-256; a new build is therefore a new worker.
//
// Installing fills one cache for the build, each file checked against its hash (a
// file of another build, published meanwhile, fails the install and nothing is
// kept); a file whose content an older build's cache holds, or the cache the first
// visit's page put its own downloads in (loader.js), is copied from there instead of
// downloaded again. Activating deletes every other build's cache. The
// build's own files are answered from the cache; everything else (the game's web
// requests) goes to the network as if there were no worker.
'use strict';
const kCachePrefix = 'vornix-';
const kCacheName = kCachePrefix + kBuild.version;
const kHashHeader = 'X-Vornix-Sha256';
const kListName = 'vornix-files.json';
const kScope = new URL(self.registration.scope).pathname;
const kNames = new Set(kBuild.files.map(file => file.name).concat([kListName]));

const hex = buffer => Array.from(new Uint8Array(buffer), byte => byte.toString(16).padStart(2, '0')).join('');

// The responses of older builds' caches and of the page's by their content's hash.
async function olderCopies() {
  const copies = new Map();
  for (const name of await caches.keys()) {
    if (!name.startsWith(kCachePrefix) || name === kCacheName) continue;
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const response = await cache.match(request);
      const hash = response && response.headers.get(kHashHeader);
      if (hash) copies.set(hash, response);
    }
  }
  return copies;
}

// The file as the page got it, when the browser's HTTP cache still holds this build's
// copy (the first visit downloaded it moments ago); else from the server, the hash in
// the address keeping any cache from answering with another build's file.
async function download(file) {
  for (const [address, mode] of [[file.name, 'force-cache'], [`${file.name}?sha256=${file.sha256}`, 'no-store']]) {
    const response = await fetch(address, {cache: mode});
    if (!response.ok) throw new Error(`${file.name}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    const hash = hex(await crypto.subtle.digest('SHA-256', body));
    if (hash === file.sha256)
      return new Response(body, {headers: {'Content-Type': response.headers.get('Content-Type') || '',
                                           [kHashHeader]: hash}});
  }
  throw new Error(`${file.name} is not the file of build ${kBuild.version}`);
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    try {
      const older = await olderCopies();
      const cache = await caches.open(kCacheName);
      for (const file of kBuild.files) {
        const copy = older.get(file.sha256);
        await cache.put(file.name, copy ? copy.clone() : await download(file));
      }
      await cache.put(kListName, new Response(JSON.stringify(kBuild), {headers: {'Content-Type': 'application/json'}}));
    } catch (error) {
      await caches.delete(kCacheName);
      throw error;
    }
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(kCachePrefix) && name !== kCacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// A page that has everything it needs in memory lets a new build take over at once
// (the next visit then starts the new build); one still loading would mix two builds.
self.addEventListener('message', event => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(kScope)) return;
  const name = url.pathname.slice(kScope.length) || 'index.html';
  if (!kNames.has(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCacheName);
    return (await cache.match(name)) || fetch(request);
  })());
});
