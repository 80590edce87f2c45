// Starting the game: checks that this browser can run it, downloads the program and its
// data with a progress bar counting the bytes, then runs vornix.js on them. When the
// game cannot start, the page says why and what to do instead of loading forever.
// Needs `Module` (index.html) defined first.
(function () {
  'use strict';
  var kProgram = 'vornix.js', kList = 'vornix-files.json';
  var kBinaries = ['vornix.wasm', 'vornix.data'];
  // The cache the service worker takes this page's downloads from (sw.js).
  var kHandedOver = 'vornix-from-page';
  var kCurrentBrowsers = 'a current Chrome, Edge, Firefox or Safari';

  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var statusLine = document.getElementById('status');
  // Every report of the bar, for the page's tests: {loaded, total} in bytes.
  window.vornixLoadReports = [];

  // A problem the player must act on: the loading box gives way to what happened and
  // what to do. Only the first is shown (a later one is usually its consequence).
  function showProblem(title, advice) {
    if (window.vornixLoadProblem) return;
    window.vornixLoadProblem = title + ' ' + advice;
    loading.hidden = true;
    document.getElementById('page-buttons').hidden = true;  // there is no game to act on
    document.getElementById('problem-title').textContent = title;
    document.getElementById('problem-advice').textContent = advice;
    document.getElementById('problem').hidden = false;
  }
  window.vornixShowProblem = showProblem;

  var megabytes = new Intl.NumberFormat('en', {minimumFractionDigits: 1, maximumFractionDigits: 1});
  function report(loaded, total) {
    window.vornixLoadReports.push({loaded: loaded, total: total});
    bar.max = total;
    bar.value = loaded;
    statusLine.textContent = 'Loading… ' + megabytes.format(loaded / 1e6) + ' of ' +
                             megabytes.format(total / 1e6) + ' MB';
  }

  // What this page needs beyond WebAssembly itself: the game formats numbers and
  // dates through Intl, keeps its save in IndexedDB and downloads with fetch.
  function missingFeatures() {
    var missing = [];
    if (typeof fetch !== 'function' || typeof Promise !== 'function') missing.push('fetch');
    if (typeof BigInt !== 'function') missing.push('BigInt');
    if (typeof Intl !== 'object' || typeof Intl.ListFormat !== 'function' || typeof Intl.Locale !== 'function')
      missing.push('Intl.ListFormat and Intl.Locale');
    if (typeof indexedDB !== 'object' || !indexedDB) missing.push('IndexedDB');
    if (typeof TextDecoder !== 'function') missing.push('TextDecoder');
    return missing;
  }

  function cannotLoad(name, why) {
    showProblem('Vornix could not be loaded.',
                why + ' Reload the page to try again; if this stays, the game\'s files on this server are ' +
                'incomplete (' + name + ').');
  }

  // One file as bytes, each piece counted as it arrives.
  function download(name, counted) {
    return fetch(name).then(function (response) {
      if (!response.ok) {
        var why = response.status === 404 ? 'The server has no ' + name + ' (HTTP 404).'
                                          : 'The server answered ' + response.status + ' for ' + name + '.';
        cannotLoad(name, why);
        throw new Error(name + ': HTTP ' + response.status);
      }
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (bytes) { counted(bytes.byteLength); return bytes; });
      }
      var reader = response.body.getReader(), pieces = [], length = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) return;
          pieces.push(step.value);
          length += step.value.length;
          counted(step.value.length);
          return next();
        });
      }
      return next().then(function () {
        var bytes = new Uint8Array(length), at = 0;
        pieces.forEach(function (piece) { bytes.set(piece, at); at += piece.length; });
        return bytes.buffer;
      });
    }, function () {
      showProblem('Vornix could not be loaded.',
                  name + ' did not arrive: the connection failed. Check the connection and reload the page.');
      throw new Error(name + ': no connection');
    });
  }

  var hex = function (buffer) {
    return Array.from(new Uint8Array(buffer), function (byte) { return byte.toString(16).padStart(2, '0'); }).join('');
  };

  // The resources the first frame does not draw, fetched once it is drawn: their list
  // (resources/later.json, in the first package) says where each lies in their package,
  // and each is written where the game looks for it. Until then their pictures draw
  // nothing and their sounds are silent; the game looks for them again when asked.
  // A failed download is tried again a little later. `done` gets the package's name
  // and bytes, or nothing when there is none.
  function fetchLaterFiles(done) {
    var list;
    try {
      list = JSON.parse(Module.FS.readFile('/resources/later.json', {encoding: 'utf8'}));
    } catch (error) {
      done();
      return;
    }
    var attempts = 0;
    function attempt() {
      fetch(list.package).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      }).then(function (packed) {
        if (packed.byteLength !== list.size) throw new Error(packed.byteLength + ' bytes instead of ' + list.size);
        var bytes = new Uint8Array(packed);
        list.files.forEach(function (file) {
          var path = '/resources/' + file.name;
          Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          Module.FS.writeFile(path, bytes.subarray(file.start, file.start + file.size));
        });
        window.vornixLaterFiles = list.files.length;
        done(list.package, packed);
      }).catch(function (error) {
        console.warn(list.package + ': ' + error.message);
        if (++attempts < 5) setTimeout(attempt, 2000 * attempts); else done();
      });
    }
    attempt();
  }

  // On a first visit the files this page downloaded go to the service worker, in a
  // cache it copies from by their hash instead of downloading them all once more.
  function handOver(downloads, files, done) {
    if (!('caches' in window) || !window.crypto || !crypto.subtle || !('serviceWorker' in navigator) ||
        navigator.serviceWorker.controller) {
      done();
      return;
    }
    caches.open(kHandedOver).then(function (cache) {
      return Promise.all(files.filter(function (file) { return downloads[file.name]; }).map(function (file) {
        var bytes = downloads[file.name];
        return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
          if (hex(digest) !== file.sha256) return null;
          return cache.put(file.name, new Response(bytes, {headers: {'Content-Type': 'application/octet-stream',
                                                                     'X-Vornix-Sha256': file.sha256}}));
        });
      }));
    }).then(done, function (error) {
      console.warn('handing the download over: ' + error.message);
      done();
    });
  }

  // The service worker (sw.js) keeps the build for the next visit, offline too. It is
  // asked for once the game runs and its later files are in, so that its downloads do
  // not slow the start. A newer build's worker found then takes over at once: this
  // page holds all it needs in memory, and the next visit starts the new build.
  // Registering again does not look for a newer sw.js, and the look Chromium makes by
  // itself after a visit waits for the page's thread to have time to spare, which the
  // game's frames on a slow device may never leave it: a page the worker already serves
  // asks for the look itself (answered within about a minute even then).
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    var served = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      if (served) registration.update().catch(function (error) { console.warn('new build: ' + error.message); });
      function takeOverWhenInstalled(worker) {
        if (!worker) return;
        if (worker.state === 'installed') {
          worker.postMessage('take over');
          return;
        }
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') worker.postMessage('take over');
        });
      }
      takeOverWhenInstalled(registration.waiting || registration.installing);
      registration.addEventListener('updatefound', function () { takeOverWhenInstalled(registration.installing); });
    }, function (error) { console.error('offline copy: ' + error.message); });
  }

  // After the first frame: the later files, then the offline copy, at the earliest
  // 3 s after the game started (the worker still downloads the page's small files).
  function afterFirstFrame(downloads, files, startedAt) {
    if (!Module._vornix_frames || Module._vornix_frames() === 0) {
      requestAnimationFrame(function () { afterFirstFrame(downloads, files, startedAt); });
      return;
    }
    fetchLaterFiles(function (name, packed) {
      if (packed) downloads[name] = packed;
      handOver(downloads, files, function () {
        setTimeout(keepForOffline, Math.max(0, startedAt + 3000 - performance.now()));
      });
    });
  }

  function runProgram(binaries, files) {
    var downloads = {'vornix.wasm': binaries['vornix.wasm'], 'vornix.data': binaries['vornix.data']};
    Module.wasmBinary = binaries['vornix.wasm'];
    Module.getPreloadedPackage = function (name) {
      var bytes = binaries['vornix.data'];
      delete binaries['vornix.data'];  // handed over once; the program keeps its own copy
      return bytes;
    };
    var started = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = function () {
      loading.hidden = true;
      if (started) started();
      afterFirstFrame(downloads, files, performance.now());
    };
    var aborted = Module.onAbort;
    Module.onAbort = function (what) {
      showProblem('Vornix stopped.', 'The game met an error it cannot go on from (' + what +
                  '). Reload the page to start it again.');
      if (aborted) aborted(what);
    };
    statusLine.textContent = 'Starting…';
    var script = document.createElement('script');
    script.src = kProgram;
    script.onerror = function () { cannotLoad(kProgram, 'The server did not send ' + kProgram + '.'); };
    document.body.appendChild(script);
  }

  function start() {
    if (location.protocol === 'file:') {
      showProblem('Vornix must be opened from a web server.',
                  'Browsers do not let a page opened as a file load the game. Serve this folder over HTTP, ' +
                  'for example with python3 -m http.server, and open the address it prints.');
      return;
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      showProblem('This browser cannot run Vornix.',
                  'It has no WebAssembly, or it is turned off. Turn WebAssembly on, or open the game in ' +
                  kCurrentBrowsers + '.');
      return;
    }
    var missing = missingFeatures();
    if (missing.length) {
      showProblem('This browser is too old for Vornix.',
                  'It lacks ' + missing.join(', ') + '. Update it, or open the game in ' + kCurrentBrowsers + '.');
      return;
    }
    // The list (for the bar's total) and the binaries download side by side; the
    // bar counts once the total is known.
    var total = 0, loaded = 0, binaries = {}, files = [];
    var counted = function (bytes) {
      loaded += bytes;
      if (total) report(loaded, Math.max(total, loaded));
    };
    var list = download(kList, function () {}).then(function (listBytes) {
      files = JSON.parse(new TextDecoder().decode(listBytes)).files;
      files.forEach(function (file) {
        if (kBinaries.indexOf(file.name) >= 0) total += file.size;
      });
      report(loaded, Math.max(total, loaded));
    });
    Promise.all([list].concat(kBinaries.map(function (name) {
      return download(name, counted).then(function (bytes) { binaries[name] = bytes; });
    }))).then(function () { runProgram(binaries, files); }).catch(function (error) {
      // Problems with the files are shown where they are found; anything else here
      // is this page's own failure.
      if (!window.vornixLoadProblem) cannotLoad(kList, 'Starting failed: ' + error.message + '.');
    });
  }

  start();
})();
