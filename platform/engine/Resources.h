#pragma once
// Pictures, fonts and sounds by resource path ("Images/bg", "Fonts/Rambla-Bold",
// "Sounds/button"). A path that does not resolve gives nullptr, never an error;
// the optional report hears of it once, in one line naming the file.
//
// Files that arrive after the start (the browser's, fetched once the first frame is
// drawn) are named in "later.json" at the root with what must be known before they
// are there: a picture's pixel size, a sound's length. Such a file resolves from the
// start; its picture draws nothing and its sound is silent until the file is written,
// and the renderer and the mixer look for it again each time it is asked for.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace vornix {

// Nine-slice borders in design units.
struct Border {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Picture {
  std::string path;            // resource path, or a description for downloaded pictures
  Vec2 nativeSize;             // design units
  Border border;               // design units
  std::filesystem::path file;  // PNG or WebP (perhaps still to come); empty when made from pixels
  int pixelWidth = 0, pixelHeight = 0;
  std::vector<std::uint8_t> rgba;  // pixels of a picture made in memory (downloads)
};

struct Font {
  std::string path;
  std::filesystem::path file;
};

struct AudioClip {
  std::string path;
  std::filesystem::path file;
  float length = 0;  // seconds, from the WAV header or the list of later files when known
  // Every take of the sound: `file` first, then the files the sound tools made beside
  // it as "name.2.wav", "name.3.wav" ... (only `file` when there are none). A mixer may
  // play any one of them for the clip; the clip's path stays the same.
  std::vector<std::filesystem::path> takes;
};

class Resources {
 public:
  using Report = std::function<void(const std::string& line)>;
  explicit Resources(std::filesystem::path root = {}, Report report = {});

  const std::filesystem::path& Root() const { return _root; }
  std::shared_ptr<const Picture> LoadPicture(const std::string& path);
  std::shared_ptr<const Font> LoadFont(const std::string& path);
  std::shared_ptr<const AudioClip> LoadClip(const std::string& path);

  // A picture decoded from memory (a download). Its native size is `nativeSize`: the
  // picture's own size, when its pixels were shrunk to what the screen can show.
  static std::shared_ptr<const Picture> PictureFromPixels(std::string description, int width, int height,
                                                          std::vector<std::uint8_t> rgba, Vec2 nativeSize);

 private:
  // What the list of later files says of one of them.
  struct LaterFile {
    int pixelWidth = 0, pixelHeight = 0;  // pictures
    float seconds = 0;                    // sounds
  };
  void ReadLaterFiles();
  std::filesystem::path Resolve(const std::string& path, const char* extension) const;
  // The later file's entry while the file is not there yet, else nullptr.
  const LaterFile* Awaited(const std::filesystem::path& file) const;
  void Missing(const std::string& what, const std::string& file, const char* why) const;

  std::filesystem::path _root;
  Report _report;
  std::map<std::string, LaterFile> _later;  // by file name under the root ("Images/paytable.webp")
  std::map<std::string, std::shared_ptr<const Picture>> _pictures;
  std::map<std::string, std::shared_ptr<const Font>> _fonts;
  std::map<std::string, std::shared_ptr<const AudioClip>> _clips;
};

}  // namespace vornix
