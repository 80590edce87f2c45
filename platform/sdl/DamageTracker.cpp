#include "platform/sdl/DamageTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vornix {
namespace {

// Areas closer than this (in pixels a merge would add) are drawn as one: each area
// costs a pass over the frame's draws and a push to the window.
constexpr long long kMergeSlack = 64 * 64;
constexpr size_t kMaxAreas = 16;
// Past this share of the output, one whole redraw costs less than many areas.
constexpr double kWholeShare = 0.75;

long long AreaOf(const SDL_Rect& r) {
  return (long long)r.w * r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// What merging two areas would add beyond their own pixels.
long long Waste(const SDL_Rect& a, const SDL_Rect& b) {
  return AreaOf(Union(a, b)) - AreaOf(a) - AreaOf(b);
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

std::uint64_t HashOf(const DrawItem& d) {
  std::uint64_t h = Mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(d.texture)), d.serial);
  for (int v : {d.source.x, d.source.y, d.source.w, d.source.h, d.clip.x, d.clip.y, d.clip.w, d.clip.h})
    h = Mix(h, std::uint64_t(std::uint32_t(v)));
  for (float v : {d.dest.x, d.dest.y, d.dest.w, d.dest.h}) h = Mix(h, Bits(v));
  return Mix(h, d.color);
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

bool DrawItem::SameDraw(const DrawItem& o) const {
  return texture == o.texture && serial == o.serial && color == o.color && SameRect(source, o.source) &&
         SameRect(clip, o.clip) && dest.x == o.dest.x && dest.y == o.dest.y && dest.w == o.dest.w &&
         dest.h == o.dest.h;
}

void DamageTracker::Begin(int outputWidth, int outputHeight) {
  if (outputWidth != _width || outputHeight != _height) _known = false;
  _width = outputWidth;
  _height = outputHeight;
  std::swap(_before, _now);
  std::swap(_hashesBefore, _hashesNow);
  _now.clear();
}

void DamageTracker::Forget() {
  _known = false;
}

void DamageTracker::Add(DrawItem item) {
  // Whole pixels a draw can touch: SDL's software renderer truncates a float
  // rectangle, which never reaches past these.
  const int x0 = int(std::floor(item.dest.x)), y0 = int(std::floor(item.dest.y));
  const int x1 = int(std::ceil(item.dest.x + item.dest.w)), y1 = int(std::ceil(item.dest.y + item.dest.h));
  const SDL_Rect bounds{x0, y0, x1 - x0, y1 - y0};
  const SDL_Rect output{0, 0, _width, _height};
  SDL_Rect clipped;
  if (!SDL_IntersectRect(&bounds, &item.clip, &clipped) || !SDL_IntersectRect(&clipped, &output, &item.area))
    return;
  if (item.texture) {
    // A texture freed and another made at the same address must not pass for the
    // old one: each is numbered the first time it is drawn.
    auto serial = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(item.texture));
    if (!serial) {
      static std::uintptr_t next = 0;
      serial = ++next;
      // SDL keeps the number in the texture's user-data pointer; it is never followed.
      SDL_SetTextureUserData(item.texture,
                             reinterpret_cast<void*>(serial));  // NOLINT(performance-no-int-to-ptr)
    }
    item.serial = serial;
    item.scaled = item.source.w != int(item.dest.w) || item.source.h != int(item.dest.h);
  }
  _now.push_back(item);
}

const Damage& DamageTracker::Finish(bool anyChangeIsWhole) {
  _damage.areas.clear();
  auto& hashes = _hashesNow;
  hashes.resize(_now.size());
  for (size_t i = 0; i < _now.size(); ++i) hashes[i] = HashOf(_now[i]);
  _damage.whole = !_known;
  if (_known) {
    // Draws kept from the last frame, in the same order, leave their pixels as they
    // were; every other draw, added or gone, marks what it touches. The kept ones
    // are found greedily in order: each draw of this frame takes the earliest equal
    // draw of the last frame after the one taken before it.
    const int before = int(_before.size());
    _firstSame.clear();
    _nextSame.assign(size_t(before), -1);
    for (int i = before - 1; i >= 0; --i) {
      auto [it, fresh] = _firstSame.try_emplace(_hashesBefore[size_t(i)], i);
      if (!fresh) {
        _nextSame[size_t(i)] = it->second;
        it->second = i;
      }
    }
    std::vector<bool> kept(size_t(before), false);
    int last = -1;
    for (size_t j = 0; j < _now.size(); ++j) {
      auto it = _firstSame.find(hashes[j]);
      if (it != _firstSame.end()) {
        int c = it->second;
        while (c != -1 && c <= last) c = _nextSame[size_t(c)];
        it->second = c;
        if (c != -1 && _before[size_t(c)].SameDraw(_now[j])) {
          kept[size_t(c)] = true;
          last = c;
          it->second = _nextSame[size_t(c)];
          continue;
        }
      }
      Mark(_now[j].area);
    }
    for (int i = 0; i < before; ++i)
      if (!kept[size_t(i)]) Mark(_before[size_t(i)].area);
    while (CoverScaledDraws()) {
    }
    long long changed = 0;
    for (const auto& a : _damage.areas) changed += AreaOf(a);
    if (anyChangeIsWhole ? changed > 0 : double(changed) >= kWholeShare * double(_width) * double(_height)) {
      _damage.whole = true;
      _damage.areas.clear();
    }
  }
  _known = true;
  return _damage;
}

// Adds an area, keeping the areas disjoint and few: it swallows every area it
// overlaps or nearly meets, and past the limit the two cheapest to join are joined.
void DamageTracker::Mark(const SDL_Rect& area) {
  auto& areas = _damage.areas;
  SDL_Rect r = area;
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < areas.size(); ++i) {
      if (SDL_HasIntersection(&areas[i], &r) || Waste(areas[i], r) <= kMergeSlack) {
        r = Union(areas[i], r);
        areas[i] = areas.back();
        areas.pop_back();
        grew = true;
        break;
      }
    }
  }
  areas.push_back(r);
  if (areas.size() <= kMaxAreas) return;
  size_t best0 = 0, best1 = 1;
  long long least = -1;
  for (size_t i = 0; i < areas.size(); ++i)
    for (size_t j = i + 1; j < areas.size(); ++j) {
      const long long w = Waste(areas[i], areas[j]);
      if (least < 0 || w < least) {
        least = w;
        best0 = i;
        best1 = j;
      }
    }
  const SDL_Rect joined = Union(areas[best0], areas[best1]);
  areas.erase(areas.begin() + long(best1));
  areas.erase(areas.begin() + long(best0));
  Mark(joined);
}

// A scaled draw redrawn under a smaller clip than its whole frame's would come out
// a little different (SDL derives the source from the part that shows), so an area
// that reaches part of one grows to take it all. True when an area grew.
bool DamageTracker::CoverScaledDraws() {
  bool grew = false;
  for (const auto& item : _now) {
    if (!item.scaled) continue;
    bool touched = false, inside = false;
    for (const auto& a : _damage.areas) {
      if (!SDL_HasIntersection(&a, &item.area)) continue;
      touched = true;
      inside = Contains(a, item.area);
      break;  // the areas are disjoint: the one it meets must hold it all
    }
    if (touched && !inside) {
      Mark(item.area);
      grew = true;
    }
  }
  return grew;
}

}  // namespace vornix
