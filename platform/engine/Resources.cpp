/*
 * Turns resource paths into shared records of pictures, fonts and sounds, reading sizes and
 * lengths from file headers and leaving pixels and samples undecoded. The constructor reads the
 * list of later files first, because the loads consult it and keep their outcome. A load looks in
 * its own cache, then tries the possible extensions through Resolve, which accepts a file that is
 * on disk or on that list. The outcome is cached even when it is null, so a path that fails is
 * searched for and reported only once.
 */
#include "platform/engine/Resources.h"

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

namespace vornix {
namespace {

// Width and height from a PNG's header chunk; the pixels are decoded by the renderer.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then width
  // at 16 and height at 20. A shorter file fails here.
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (head[i] != signature[i]) return false;
  // PNG numbers are big-endian: the bytes 00 00 04 38 give 4 * 256 + 56 = 1080. A value with its
  // top bit set turns negative and is refused by the check at the end.
  auto be32 = [&](int at) {
    return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 | int(head[at + 3]);
  };
  width = be32(16);
  height = be32(20);
  return width > 0 && height > 0;
}

// Width and height from a WebP file's first chunk: lossy (VP8), lossless (VP8L) or
// extended (VP8X, as a lossy picture with an alpha channel is written).
bool ReadWebpSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[30] = {};
  // 30 bytes reach the last field read below, the height at 27 to 29 (VP8X) or 28 to 29 (VP8).
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBP", 4) != 0) return false;
  // WebP numbers are little-endian, so the loop runs from the last byte to the first: 37 04 00
  // gives 0x0437 = 1079.
  auto le = [&](int at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | head[at + i];
    return value;
  };
  const unsigned char* chunk = head + 12;
  if (std::memcmp(chunk, "VP8X", 4) == 0) {
    // VP8X stores each side less one in 24 bits, so a stored 1079 means 1080 pixels.
    width = int(le(24, 3)) + 1;
    height = int(le(27, 3)) + 1;
  } else if (std::memcmp(chunk, "VP8L", 4) == 0) {
    if (head[20] != 0x2f) return false;
    // After the signature byte, VP8L packs both sides into one number, each less one: the width in
    // the low 14 bits, the height in the next 14.
    const std::uint32_t bits = le(21, 4);
    width = int(bits & 0x3fff) + 1;
    height = int(bits >> 14 & 0x3fff) + 1;
  } else if (std::memcmp(chunk, "VP8 ", 4) == 0) {
    // The three bytes before this start code are the frame tag. Only a key frame has the start
    // code and the size after it.
    if (head[23] != 0x9d || head[24] != 0x01 || head[25] != 0x2a) return false;
    // The low 14 bits are the side itself, with nothing to add; the top two are a scaling hint and
    // are masked off. This is the one case that can yield zero, which the final check refuses.
    width = int(le(26, 2) & 0x3fff);
    height = int(le(28, 2) & 0x3fff);
  } else {
    return false;
  }
  return width > 0 && height > 0;
}

// Seconds of sound as data bytes over bytes per second, both taken from their places in the plain
// 44-byte header: 352800 bytes at 176400 per second give 2. A file that is too short or a byte
// rate of zero gives 0, which stands for an unknown length.
float WavLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[44] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return 0;
  auto le32 = [&](int at) {
    return std::uint32_t(h[at]) | std::uint32_t(h[at + 1]) << 8 | std::uint32_t(h[at + 2]) << 16 |
           std::uint32_t(h[at + 3]) << 24;
  };
  std::uint32_t byteRate = le32(28), dataSize = le32(40);
  return byteRate ? float(dataSize) / float(byteRate) : 0.f;
}

// Resource paths are relative names under the resource root; anything that could
// leave it is treated as unresolved.
bool IsSafeRelative(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  // Compares whole path parts, so "Images/../x" is refused while a name such as "a..b" passes.
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

}  // namespace

Resources::Resources(std::filesystem::path root, Report report)
    : _root(std::move(root)), _report(std::move(report)) {
  ReadLaterFiles();
}

void Resources::ReadLaterFiles() {
  // With no root nothing resolves and Missing stays silent, so an empty Resources can be used
  // without reports.
  if (_root.empty()) return;
  std::ifstream in(_root / "later.json");
  // Having no list is normal and is not reported; only a list that cannot be understood is.
  if (!in) return;
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
  // below.
  auto json = nlohmann::json::parse(in, nullptr, false);
  auto files = json.is_object() ? json.find("files") : json.end();
  if (json.is_discarded() || files == json.end() || !files->is_array()) {
    if (_report)
      _report("the list of later files in " + _root.string() + " is not readable; reinstall the game");
    return;
  }
  for (const auto& entry : *files) {
    if (!entry.is_object()) continue;
    const std::string name = entry.value("name", "");
    if (!IsSafeRelative(name)) continue;
    // A size left out becomes 0, which LoadPicture refuses while the file is awaited. If a name is
    // listed twice, the last entry wins.
    _later[name] = {entry.value("width", 0), entry.value("height", 0), entry.value("seconds", 0.f)};
  }
}

// Turns the full path back into its key in the list; generic_string keeps the slashes forward on
// every platform, as resource paths have them. Once the file exists the answer is null, and
// LoadPicture reads the real header instead.
const Resources::LaterFile* Resources::Awaited(const std::filesystem::path& file) const {
  auto it = _later.find(file.lexically_relative(_root).generic_string());
  if (it == _later.end()) return nullptr;
  std::error_code ec;
  return std::filesystem::exists(file, ec) ? nullptr : &it->second;
}

void Resources::Missing(const std::string& what, const std::string& file, const char* why) const {
  if (_report && !_root.empty())
    _report("the " + what + " " + file + " in " + _root.string() + " " + why + "; reinstall the game");
}

// Gives an empty path when nothing is found. A path that is returned may belong to a later file
// that is not on disk yet, so callers must not count on opening it.
std::filesystem::path Resources::Resolve(const std::string& path, const char* extension) const {
  if (_root.empty() || !IsSafeRelative(path)) return {};
  auto file = _root / (path + extension);
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec) || _later.contains(path + extension)) return file;
  return {};
}

std::shared_ptr<const Picture> Resources::LoadPicture(const std::string& path) {
  // A hit may be a null from an earlier failure, which is returned without another report.
  if (auto it = _pictures.find(path); it != _pictures.end()) return it->second;
  std::shared_ptr<Picture> picture;
  // The desktop's pictures are PNG; the browser's are PNG or WebP, whichever is smaller.
  const char* extension = ".png";
  auto readSize = ReadPngSize;
  const char* notReadable = "is not a PNG file";
  auto file = Resolve(path, extension);
  // PNG wins when both exist. The extension, the reader and the message change together, so that
  // the check and the report below fit the file that was found.
  if (file.empty() && !(file = Resolve(path, ".webp")).empty()) {
    extension = ".webp";
    readSize = ReadWebpSize;
    notReadable = "is not a WebP file";
  }
  if (!file.empty()) {
    picture = std::make_shared<Picture>();
    picture->path = path;
    picture->file = file;
    const LaterFile* later = Awaited(file);
    if (later) {
      picture->pixelWidth = later->pixelWidth;
      picture->pixelHeight = later->pixelHeight;
    }
    // An awaited file has no header to read, so its listed size must be positive; a file that is
    // there must have a readable header.
    if (later ? picture->pixelWidth <= 0 || picture->pixelHeight <= 0
              : !readSize(file, picture->pixelWidth, picture->pixelHeight)) {
      Missing("picture", path + extension, notReadable);
      picture.reset();
    } else {
      // The build renders pictures at a scale of its own (three times their native
      // size for the desktop) and writes the native size and nine-slice borders
      // beside them.
      picture->nativeSize = {picture->pixelWidth / 3.f, picture->pixelHeight / 3.f};
      // The division above is the fallback: 1080 pixels count as 360 units. A missing or
      // unreadable meta file leaves it in place, and so does a width or height missing from it,
      // each on its own.
      std::ifstream meta(_root / (path + ".meta.json"));
      auto json = nlohmann::json::parse(meta, nullptr, false);
      if (!json.is_discarded() && json.is_object()) {
        picture->nativeSize = {json.value("width", picture->nativeSize.x),
                               json.value("height", picture->nativeSize.y)};
        if (auto b = json.find("border"); b != json.end() && b->is_object())
          picture->border = {b->value("left", 0.f), b->value("bottom", 0.f), b->value("right", 0.f),
                             b->value("top", 0.f)};
      }
    }
  } else {
    Missing("picture", path + ".png", "is missing");
  }
  // The picture is kept as first loaded: one that was awaited retains its listed size after the
  // file arrives.
  _pictures[path] = picture;
  return picture;
}

std::shared_ptr<const Font> Resources::LoadFont(const std::string& path) {
  if (auto it = _fonts.find(path); it != _fonts.end()) return it->second;
  std::shared_ptr<Font> font;
  // The first extension that resolves wins. The font's content is not looked at here, and a report
  // names the .ttf even though both were tried.
  for (const char* ext : {".ttf", ".otf"}) {
    if (auto file = Resolve(path, ext); !file.empty()) {
      font = std::make_shared<Font>(Font{path, file});
      break;
    }
  }
  if (!font) Missing("font", path + ".ttf", "is missing");
  _fonts[path] = font;
  return font;
}

std::shared_ptr<const AudioClip> Resources::LoadClip(const std::string& path) {
  if (auto it = _clips.find(path); it != _clips.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  // The desktop's sounds are WAV; the browser's Ogg Vorbis, smaller to download.
  for (const char* extension : {".wav", ".ogg"}) {
    auto file = Resolve(path, extension);
    if (file.empty()) continue;
    auto later = _later.find(path + extension);
    // A listed length is preferred even when the file has arrived, unlike a picture's size. An Ogg
    // file outside the list gets 0, since only WAV headers are read.
    const float length = later != _later.end()              ? later->second.seconds
                         : std::string(extension) == ".wav" ? WavLength(file)
                                                            : 0.f;
    clip = std::make_shared<AudioClip>(AudioClip{path, file, length, {file}});
    // Takes are numbered from 2 without gaps and share the first file's extension: with
    // "name.2.wav" and "name.4.wav" but no 3, only the second take is added.
    for (int take = 2;; ++take) {
      auto next = Resolve(path + "." + std::to_string(take), extension);
      if (next.empty()) break;
      clip->takes.push_back(std::move(next));
    }
    break;
  }
  if (!clip) Missing("sound", path + ".wav", "is missing");
  _clips[path] = clip;
  return clip;
}

// The result does not enter the cache, so every call makes a new picture, alive as long as someone
// holds it. Its `file` stays empty, which marks it as made from pixels.
std::shared_ptr<const Picture> Resources::PictureFromPixels(std::string description, int width, int height,
                                                            std::vector<std::uint8_t> rgba, Vec2 nativeSize) {
  auto picture = std::make_shared<Picture>();
  picture->path = std::move(description);
  picture->pixelWidth = width;
  picture->pixelHeight = height;
  picture->nativeSize = nativeSize;
  picture->rgba = std::move(rgba);
  return picture;
}

}  // namespace vornix
