/*
 * Holds points, colours and rectangles as plain floats with componentwise arithmetic, so scales
 * and tints combine by multiplying. Equality is exact, with no tolerance for rounding. An
 * intersection may come out inverted, so its result needs a check with Empty before it is used as
 * an area.
 */
#pragma once
// Small value types of the design space: y up, origin at the screen centre.
#include <cmath>

namespace vornix {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Componentwise, not a dot product: a parent's scale is applied to a child's offset this way.
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr bool operator==(const Vec3&) const = default;
};

struct Color {
  // Opaque white by default, which leaves another colour unchanged when multiplied.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle by its lower-left and upper-right corners.
struct Rect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  static Rect Centred(Vec2 centre, Vec2 size) {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f,
            centre.y + size.y * 0.5f};
  }
  // All four edges count as inside, so a point on a border shared by two rectangles is in both.
  bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  // Rectangles apart give inverted corners: x 0..10 with 20..30 yields xMin 20 and xMax 10, a
  // width of -10.
  Rect Intersect(const Rect& o) const {
    return {std::fmax(xMin, o.xMin), std::fmax(yMin, o.yMin), std::fmin(xMax, o.xMax),
            std::fmin(yMax, o.yMax)};
  }
  bool Empty() const { return xMax <= xMin || yMax <= yMin; }
  float Width() const { return xMax - xMin; }
  float Height() const { return yMax - yMin; }
};

}  // namespace vornix
