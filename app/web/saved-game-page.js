// The page's side of the saved game, run before the program starts.
//
// One tab at a time: the saved game lives in the origin's IndexedDB, which every tab
// of the game shares, so a tab plays only while it holds the Web Lock "vornix-saved-game"
// (the counterpart of the desktop's data-folder lock). A second tab shows that the game
// is open in another one, with a button to play here instead: it reloads, asks the
// holder over a BroadcastChannel to let go, and waits for the lock. The holder saves,
// copies its files to IndexedDB, stops and lets go; only then does the new tab read
// them back. A browser without Web Locks plays as before, in every tab.
//
// After the first spin the page asks the browser to keep its storage
// (navigator.storage.persist()), and two buttons beside the canvas save the game as
// one file and load such a file back (checked by the program first; a file it refuses
// leaves everything as it was).
(function () {
  'use strict';
  var kLock = 'vornix-saved-game';
  var kChannel = 'vornix-saved-game';
  var kTakeOverRequest = 'vornix-take-over';  // sessionStorage: this tab asked to play here
  var kOtherTab = 'Vornix is open in another tab.';
  var kLargestSave = 64 * 1024 * 1024;

  // state: 'waiting' (for the lock), 'held', 'elsewhere' (another tab plays).
  var tab = Module.vornixTab = {state: 'waiting', persisted: undefined, message: '', queue: []};
  window.vornixTab = tab;

  // The lasting folder reads its files back through this, once the lock is held.
  tab.whenHeld = function (readBack) {
    if (tab.state === 'held') readBack(); else tab.queue.push(readBack);
  };

  function element(tag, properties, parent) {
    var made = document.createElement(tag);
    Object.keys(properties).forEach(function (name) { made[name] = properties[name]; });
    if (parent) parent.appendChild(made);
    return made;
  }

  // Waits until every save asked for has reached IndexedDB (nothing is saved before
  // the files are read back).
  function whenSaved(then) {
    var storage = Module.vornixStorage;
    if (!storage || !storage.ready || storage.idle()) then(); else setTimeout(function () { whenSaved(then); }, 20);
  }

  // ---- One tab at a time ----

  var cover = null;
  function showElsewhere() {
    tab.state = 'elsewhere';
    if (!cover) {
      cover = element('div', {id: 'other-tab'});
      cover.setAttribute('role', 'alertdialog');
      element('p', {textContent: kOtherTab}, cover);
      element('button', {id: 'play-here', type: 'button', textContent: 'Play here', onclick: playHere}, cover);
      document.body.appendChild(cover);
    }
    cover.hidden = false;
    var loading = document.getElementById('loading') || document.getElementById('status');
    if (loading) loading.hidden = true;
    showButtons();
  }

  function playHere() {
    try { sessionStorage.setItem(kTakeOverRequest, '1'); } catch (e) {}
    location.reload();
  }

  function hold(lock) {
    if (!lock) {
      showElsewhere();
      return undefined;
    }
    tab.state = 'held';
    if (cover) cover.hidden = true;
    var waiting = tab.queue;
    tab.queue = [];
    waiting.forEach(function (readBack) { readBack(); });
    showButtons();
    return new Promise(function (release) { tab.release = release; });
  }

  // Asked by another tab: save, stop and let go.
  function letGo() {
    if (tab.state !== 'held') return;
    if (Module._vornix_stop) Module._vornix_stop();
    whenSaved(function () {
      showElsewhere();
      if (tab.release) tab.release();
      tab.release = null;
    });
  }

  if (navigator.locks && typeof BroadcastChannel === 'function') {
    var channel = new BroadcastChannel(kChannel);
    channel.onmessage = function (event) { if (event.data === 'take over') letGo(); };
    var takingOver = false;
    try {
      takingOver = sessionStorage.getItem(kTakeOverRequest) === '1';
      sessionStorage.removeItem(kTakeOverRequest);
    } catch (e) {}
    if (takingOver) {
      // Queued behind the tab that plays, which lets go once it has saved.
      navigator.locks.request(kLock, hold);
      channel.postMessage('take over');
    } else {
      navigator.locks.request(kLock, {ifAvailable: true}, hold);
    }
  } else {
    console.warn('vornix: this browser cannot keep the game to one tab; play it in one tab only');
    hold(true);
  }

  // ---- Keeping the storage ----

  Module.vornixAfterFirstSpin = function () {
    if (!navigator.storage || !navigator.storage.persist) {
      tab.persisted = false;
      return;
    }
    navigator.storage.persisted()
        .then(function (already) { return already || navigator.storage.persist(); })
        .then(function (granted) { tab.persisted = granted; }, function () { tab.persisted = false; });
  };

  // ---- The save as a file ----

  var buttons = null, note = null, picker = null, noteTimer = 0;
  // A line under the buttons, gone after a while.
  function say(text) {
    tab.message = text;
    note.textContent = text;
    note.hidden = !text;
    clearTimeout(noteTimer);
    if (text) noteTimer = setTimeout(function () { note.hidden = true; }, 12000);
  }

  function running() { return !!(Module._vornix_is_running && Module._vornix_is_running()); }

  function saveFile() {
    say('');
    var path = running() ? Module.UTF8ToString(Module._vornix_save_file()) : '';
    if (!path) {
      say('There is no saved game to save yet.');
      return;
    }
    var blob = new Blob([FS.readFile(path)], {type: 'application/octet-stream'});
    var link = element('a', {href: URL.createObjectURL(blob), download: 'vornix-save.sqlite'});
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  function loadSave() {
    var file = picker.files && picker.files[0];
    picker.value = '';
    if (!file) return;
    say('');
    if (!running()) {
      say('Save not loaded: the game has not started here. Your game is as it was.');
      return;
    }
    if (file.size > kLargestSave) {
      say('Save not loaded: the file is too large to be a Vornix save. Your game is as it was.');
      return;
    }
    file.arrayBuffer().then(function (contents) {
      var incoming = Module.UTF8ToString(Module._vornix_incoming_save());
      var folder = incoming.substring(0, incoming.lastIndexOf('/'));
      try { FS.mkdir(folder); } catch (e) {}
      FS.writeFile(incoming, new Uint8Array(contents));
      var refusal = Module.UTF8ToString(Module._vornix_load_save());
      if (refusal) say(refusal);
      // The game stopped for the new save: the page starts again with it.
      if (!running()) whenSaved(function () { location.reload(); });
    }, function () {
      say('Save not loaded: the file cannot be read. Your game is as it was.');
    });
  }

  function showButtons() {
    if (!buttons) {
      element('style', {textContent:
          // Under the page's own row of buttons (full screen) at the top left.
          '#saved-game { position: fixed; left: 8px; top: 62px; z-index: 2; display: flex; flex-direction: column;' +
          '  align-items: flex-start; gap: 4px; }' +
          '#saved-game button, #other-tab button { font: 600 12px sans-serif; color: #ffd866; background: rgba(20, 8, 40, 0.78);' +
          '  border: 1px solid #c9a227; border-radius: 6px; min-height: 32px; padding: 0 8px; cursor: pointer; }' +
          '#saved-game p { max-width: 240px; margin: 0; padding: 6px 8px; font: 13px sans-serif; color: #fff;' +
          '  background: rgba(20, 8, 40, 0.9); border-radius: 6px; }' +
          '#other-tab { position: fixed; inset: 0; z-index: 3; display: flex; flex-direction: column; align-items: center;' +
          '  justify-content: center; gap: 16px; background: rgba(0, 0, 0, 0.82); color: #fff; font: 18px sans-serif; }' +
          '#other-tab[hidden], #saved-game[hidden], #saved-game [hidden] { display: none; }' +
          '#other-tab button { font-size: 16px; min-height: 44px; padding: 0 20px; }'}, document.head);
      buttons = element('div', {id: 'saved-game'});
      element('button', {id: 'save-file', type: 'button', textContent: 'Save file', onclick: saveFile}, buttons);
      picker = element('input', {id: 'save-picker', type: 'file', hidden: true, onchange: loadSave}, buttons);
      element('button', {id: 'load-save', type: 'button', textContent: 'Load save',
                         onclick: function () { picker.click(); }}, buttons);
      note = element('p', {id: 'save-message', hidden: true}, buttons);
      note.setAttribute('role', 'status');
      document.body.appendChild(buttons);
    }
    buttons.hidden = tab.state !== 'held';
  }
})();
