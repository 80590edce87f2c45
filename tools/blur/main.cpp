// vornix-blur: makes the motion-blurred picture of a symbol from its rendering.
//   vornix-blur IN.png OUT
// reads IN.png and IN.meta.json (its native size) and writes OUT.png and
// OUT.meta.json: the picture smeared vertically over the distance a cell moves in one
// frame at full speed, taller by half that distance above and below.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "reels/MotionBlur.h"
#include "tools/blur/Smear.h"

namespace {

using vornix::blur::Rgba;

// The first libpng call fills in the size; setting the format before the second makes libpng
// convert any kind of PNG to 8-bit RGBA. The buffer must be sized between the two, because its
// size depends on both.
bool ReadPng(const std::string& file, Rgba& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out.width = int(image.width);
  out.height = int(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// The pixels must hold width * height * 4 bytes; a row stride of 0 tells libpng that the rows are
// packed without gaps.
bool WritePng(const std::string& file, const Rgba& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage exits with 2, a file that cannot be used with 1.
  if (argc != 3) {
    std::fputs("usage: vornix-blur IN.png OUT   (writes OUT.png and OUT.meta.json)\n", stderr);
    return 2;
  }
  const std::filesystem::path in = argv[1];
  const std::string out = argv[2];
  Rgba sharp;
  if (!ReadPng(in.string(), sharp)) {
    std::fprintf(stderr, "vornix-blur: cannot read %s as a PNG\n", in.c_str());
    return 1;
  }
  std::filesystem::path metaFile = in;
  // For a/b.png this gives a/b.meta.json.
  metaFile.replace_extension(".meta.json");
  std::ifstream metaIn(metaFile);
  // With exceptions off, bad JSON comes back as a discarded value. A missing file reads as empty
  // input and ends the same way.
  const auto meta = nlohmann::json::parse(metaIn, nullptr, false);
  // The order matters: contains must come before the lookups, since a const lookup of an absent
  // key is undefined. The width must be above zero because it is a divisor below.
  if (meta.is_discarded() || !meta.contains("width") || !meta.contains("height") ||
      !meta["width"].is_number() || !meta["height"].is_number() || meta["width"].get<double>() <= 0) {
    std::fprintf(stderr, "vornix-blur: %s has no native size\n", metaFile.c_str());
    return 1;
  }
  const double width = meta["width"].get<double>(), height = meta["height"].get<double>();
  // A picture 512 pixels wide with a native width of 256 has 2 pixels to a unit.
  const double pixelsPerUnit = double(sharp.width) / width;
  // Rounded up to whole units, and used for both the pixel padding and the height written below,
  // so that the two grow together. A pad of 10 units at 2 pixels to a unit adds 20 rows above and
  // below, and 20 units to the height.
  const double padUnits = std::ceil(vornix::MotionBlur::kSmear / 2);
  const Rgba blurred =
      vornix::blur::SmearVertically(sharp, int(std::lround(vornix::MotionBlur::kSmear * pixelsPerUnit)),
                                    int(std::lround(padUnits * pixelsPerUnit)));
  if (!WritePng(out + ".png", blurred)) {
    std::fprintf(stderr, "vornix-blur: cannot write %s.png\n", out.c_str());
    return 1;
  }
  nlohmann::json outMeta = {{"width", width},
                            {"height", height + 2 * padUnits},
                            {"border", {{"left", 0}, {"bottom", 0}, {"right", 0}, {"top", 0}}}};
  std::ofstream(out + ".meta.json") << outMeta.dump() << "\n";
  return 0;
}
