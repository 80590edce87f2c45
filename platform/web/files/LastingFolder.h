#pragma once
// A folder of the browser's in-memory file system kept in the page's IndexedDB, so
// that what the game writes there outlives a reload. Reading it back is
// asynchronous: mount it first, and start using it once it is ready. Writes reach
// IndexedDB when Save() is called (one copy at a time; a save asked for while one
// runs follows it).
#include <string>

namespace vornix {

void MountLastingFolder(const std::string& path);
bool IsLastingFolderReady();
void SaveLastingFolder();
// Saves once more, then never again in this page: the game has stopped and another
// tab may write the folder's IndexedDB from now on.
void CloseLastingFolder();

}  // namespace vornix
