#include "platform/web/files/LastingFolder.h"

#include <emscripten.h>

// Module.vornixStorage.idle() tells the page (and its tests) that every save has
// reached IndexedDB; `error` holds the last failure, also written to the console.
// The folder is read back once the page holds the saved game (Module.vornixTab, when
// the page has one), so that a tab never reads what another is still writing.
// clang-format off
EM_JS(void, vornix_mount_lasting_folder, (const char* path), {
  var dir = UTF8ToString(path);
  var storage = Module.vornixStorage = { ready: false, busy: false, again: false, closed: false, error: "", saves: 0 };
  storage.idle = function() { return storage.ready && !storage.busy && !storage.again; };
  var copy = function() {
    if (storage.busy) { storage.again = true; return; }
    storage.busy = true;
    FS.syncfs(false, function(err) {
      storage.busy = false;
      ++storage.saves;
      if (err) { storage.error = String(err); console.error('vornix: saving to IndexedDB failed: ' + err); }
      if (storage.again) { storage.again = false; copy(); }
    });
  };
  storage.save = function() { if (storage.ready && !storage.closed) copy(); };
  try { FS.mkdir(dir); } catch (e) {}
  FS.mount(IDBFS, {}, dir);
  var readBack = function() {
    FS.syncfs(true, function(err) {
      if (err) { storage.error = String(err); console.error('vornix: reading IndexedDB failed: ' + err); }
      storage.ready = true;
    });
  };
  if (Module.vornixTab) Module.vornixTab.whenHeld(readBack); else readBack();
  // A page being put away saves what it has (the commits of the last frames may still wait).
  window.addEventListener('pagehide', function() { storage.save(); });
  document.addEventListener('visibilitychange', function() { if (document.visibilityState === 'hidden') storage.save(); });
});
EM_JS(int, vornix_lasting_folder_ready, (), { return Module.vornixStorage && Module.vornixStorage.ready ? 1 : 0; });
EM_JS(void, vornix_save_lasting_folder, (), { if (Module.vornixStorage) Module.vornixStorage.save(); });
// The copy asked for last still runs; after it the page's files may belong to another tab.
EM_JS(void, vornix_close_lasting_folder, (), {
  if (Module.vornixStorage) { Module.vornixStorage.save(); Module.vornixStorage.closed = true; }
});
// clang-format on

namespace vornix {

void MountLastingFolder(const std::string& path) {
  vornix_mount_lasting_folder(path.c_str());
}

bool IsLastingFolderReady() {
  return vornix_lasting_folder_ready() != 0;
}

void SaveLastingFolder() {
  vornix_save_lasting_folder();
}

void CloseLastingFolder() {
  vornix_close_lasting_folder();
}

}  // namespace vornix
