#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/World.h"
#include "platform/sdl/DamageTracker.h"
#include "platform/sdl/PngEncoder.h"
#include "platform/sdl/SliceGeometry.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Tint.h"

namespace vornix {

// What every node of one frame is drawn against.
struct SdlRenderer::Frame {
  const World& world;
  Viewport viewport;
  float unitsToOutput;  // output pixels per design unit
  int outputWidth, outputHeight;

  // A design-space rectangle in output pixels, top-left origin.
  PixelRect ToOutput(const Rect& r) const {
    Vec2 topLeft = viewport.ToOutput(
        world.camera.WorldToScreen(world.screen, {std::fmin(r.xMin, r.xMax), std::fmax(r.yMin, r.yMax)}));
    return {topLeft.x, topLeft.y, std::fabs(r.Width()) * unitsToOutput,
            std::fabs(r.Height()) * unitsToOutput};
  }
};

namespace {

constexpr int kMaxOffscreenSide = 16384;

Uint8 Byte(float v) {
  return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Whole-pixel edges: pieces that meet at a float edge would otherwise leave a seam
// (a gap or a doubled column) where each is rounded on its own.
SDL_Rect Snapped(const PixelRect& r, Vec2 by) {
  int x0 = int(std::lround(r.x + by.x)), y0 = int(std::lround(r.y + by.y));
  int x1 = int(std::lround(r.x + by.x + r.w)), y1 = int(std::lround(r.y + by.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

std::uint32_t Bytes(Color c) {
  return std::uint32_t(Byte(c.r)) << 24 | std::uint32_t(Byte(c.g)) << 16 | std::uint32_t(Byte(c.b)) << 8 |
         std::uint32_t(Byte(c.a));
}

SDL_FRect Floats(const SDL_Rect& r) {
  return {float(r.x), float(r.y), float(r.w), float(r.h)};
}

// One white pixel drawn as the pictures are (blended, filtered), for filled rectangles
// on a graphics card; nullptr when it cannot be made.
SDL_Texture* MakeWhitePixel(SDL_Renderer* renderer) {
  SDL_Texture* white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  const Uint32 pixel = 0xffffffff;
  if (white && SDL_UpdateTexture(white, nullptr, &pixel, 4) != 0) {
    SDL_DestroyTexture(white);
    return nullptr;
  }
  if (white) {
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(white, SDL_ScaleModeLinear);
  }
  return white;
}

// One written-down draw, as SDL is asked for it, under a clip. With `whitePixel` a
// filled rectangle is that pixel stretched and tinted: the same colours as SDL's own
// fill, through the program every picture uses, so the first shade on the screen
// makes no new one (in SwiftShader, a browser's software graphics, a new program held
// the frame that opened the cross-promotion popup 12-33 ms longer).
void Replay(SDL_Renderer* renderer, const DrawItem& item, const SDL_Rect& clip, SDL_Texture* whitePixel) {
  SDL_RenderSetClipRect(renderer, &clip);
  const Uint8 r = Uint8(item.color >> 24), g = Uint8(item.color >> 16), b = Uint8(item.color >> 8),
              a = Uint8(item.color);
  if (SDL_Texture* texture = item.texture ? item.texture : whitePixel) {
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_RenderCopyF(renderer, texture, item.texture ? &item.source : nullptr, &item.dest);
  } else {
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_RenderFillRectF(renderer, &item.dest);
  }
}

// Draws that cannot show: each wholly under a later one that lets nothing through
// (the cabinet over most of the tiled pattern). Leaving them out changes no pixel.
std::vector<char> HiddenDraws(const std::vector<DrawItem>& items) {
  constexpr int kSmallest = 64 * 64;  // smaller covers hide too little to look for
  std::vector<char> hidden(items.size(), 0);
  std::vector<SDL_Rect> covers;
  for (size_t i = items.size(); i-- > 0;) {
    const DrawItem& item = items[i];
    const SDL_Rect& a = item.area;
    for (const SDL_Rect& c : covers)
      if (a.x >= c.x && a.y >= c.y && a.x + a.w <= c.x + c.w && a.y + a.h <= c.y + c.h) {
        hidden[i] = 1;
        break;
      }
    const SDL_FRect& d = item.dest;
    const bool wholePixels =
        d.x == std::floor(d.x) && d.y == std::floor(d.y) && d.w == std::floor(d.w) && d.h == std::floor(d.h);
    if (hidden[i] || !item.opaque || item.scaled || !wholePixels || a.w * a.h < kSmallest) continue;
    // Pieces of one picture that meet edge to edge (a sliced one's nine) cover as one.
    SDL_Rect joined = a;
    for (bool grew = true; grew;) {
      grew = false;
      for (auto c = covers.begin(); c != covers.end(); ++c) {
        const bool column =
            c->x == joined.x && c->w == joined.w && (c->y + c->h == joined.y || joined.y + joined.h == c->y);
        const bool row =
            c->y == joined.y && c->h == joined.h && (c->x + c->w == joined.x || joined.x + joined.w == c->x);
        if (!column && !row) continue;
        SDL_UnionRect(&joined, &*c, &joined);
        covers.erase(c);
        grew = true;
        break;
      }
    }
    covers.push_back(joined);
  }
  return hidden;
}

// Black, where nothing is drawn (the bars around a letterboxed screen).
void Blank(SDL_Renderer* renderer, const SDL_Rect* area) {
  SDL_RenderSetClipRect(renderer, area);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  if (area)
    SDL_RenderFillRect(renderer, area);
  else
    SDL_RenderClear(renderer);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// The colour an image is drawn with and the picture it shows, after its button's
// transition (the button's target graphic is the image of its own node).
struct ImageLook {
  std::shared_ptr<const Picture> sprite;
  Color color;
};

ImageLook LookOf(const Node& node, const Image& image) {
  ImageLook look{image.sprite, image.color};
  const Button* button = node.GetButton();
  if (!button) return look;
  if (button->transition == Transition::ColorTint) {
    look.color = look.color * (!button->interactable ? button->colors.disabled
                               : button->isPressed   ? button->colors.pressed
                                                     : button->colors.normal);
  } else if (!button->interactable) {
    if (button->disabledSprite) look.sprite = button->disabledSprite;
  } else if (button->isPressed) {
    if (button->pressedSprite) look.sprite = button->pressedSprite;
  }
  return look;
}

// Outline copies take the outline's colour, faded with the graphic itself.
Color OutlineColor(const Outline& outline, const Color& graphic) {
  Color c = outline.effectColor;
  c.a *= graphic.a;
  return c;
}

// The four offsets of an outline in output pixels (design y up, output y down).
std::vector<Vec2> OutlineOffsets(const Node& node, const Outline* outline, float unitsToOutput) {
  if (!outline || !outline->enabled) return {};
  Vec2 scale = node.WorldScale();
  float dx = outline->effectDistance.x * scale.x * unitsToOutput;
  float dy = -outline->effectDistance.y * scale.y * unitsToOutput;
  return {{dx, dy}, {dx, -dy}, {-dx, dy}, {-dx, -dy}};
}

// Whole source pixels keep neighbouring slices from bleeding into each other.
SDL_Rect SourcePixels(const PixelRect& r) {
  int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
  return {x0, y0, int(std::lround(r.x + r.w)) - x0, int(std::lround(r.y + r.h)) - y0};
}

// The pieces a picture is drawn from: the whole of a simple one, the nine parts of a
// sliced one, the repeated tiles of a tiled one.
std::vector<Patch> PatchesOf(const Picture& picture, ImageType type, const PixelRect& dest, int texW,
                             int texH, Vec2 outputPerUnit) {
  const float nativeW = picture.nativeSize.x > 0 ? picture.nativeSize.x : float(texW);
  const float nativeH = picture.nativeSize.y > 0 ? picture.nativeSize.y : float(texH);
  if (type == ImageType::Sliced && !picture.border.IsZero()) {
    // Borders are in design units; the texture is a larger rendering of them.
    const Border& b = picture.border;
    Edges source{b.left * float(texW) / nativeW, b.top * float(texH) / nativeH,
                 b.right * float(texW) / nativeW, b.bottom * float(texH) / nativeH};
    Edges border{b.left * outputPerUnit.x, b.top * outputPerUnit.y, b.right * outputPerUnit.x,
                 b.bottom * outputPerUnit.y};
    return NineSlice(dest, float(texW), float(texH), source, border);
  }
  if (type == ImageType::Tiled)
    return Tile(dest, float(texW), float(texH), nativeW * outputPerUnit.x, nativeH * outputPerUnit.y);
  return {{{0, 0, float(texW), float(texH)}, dest}};
}

}  // namespace

Color FrameCapture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

SdlRenderer::SdlRenderer() : _damage(std::make_unique<DamageTracker>()) {}

std::shared_ptr<SdlRenderer> SdlRenderer::Offscreen(PictureScaling scaling, Redrawing redrawing) {
  std::shared_ptr<SdlRenderer> r(new SdlRenderer);
  r->_offscreen = true;
  r->_scaling = scaling;
  r->_redrawing = redrawing;
  return r;
}

std::shared_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Renderer* renderer) {
  std::shared_ptr<SdlRenderer> r(new SdlRenderer);
  r->_renderer = renderer;
  // A graphics card scales for free; only the software renderer gains from pieces.
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  r->_scaling = software ? PictureScaling::KeepAtSize : PictureScaling::AtDraw;
  // The software renderer draws into the window's own pixels, which stay from one
  // frame to the next; a graphics card's back buffer does not keep them.
  r->_redrawing = software ? Redrawing::Changed : Redrawing::WholeWhenChanged;
  r->_fillsWithPictures = !software;
  r->_textures = std::make_unique<TextureCache>(renderer);
  r->_texts = std::make_unique<TextRenderer>(renderer);
  return r;
}

SdlRenderer::~SdlRenderer() {
  Release();
}

void SdlRenderer::Detach() {
  Release();
  _renderer = nullptr;
}

void SdlRenderer::Release() {
  // Textures belong to their renderer: free them first.
  if (_whitePixel) SDL_DestroyTexture(_whitePixel);
  _whitePixel = nullptr;
  _texts.reset();
  _textures.reset();
  _tintsNow.clear();
  _tintsBefore.clear();
  _damage->Forget();
  if (_offscreen) {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
  }
}

bool SdlRenderer::EnsureTarget(const Screen& screen, std::string& error) {
  if (!_offscreen) {
    if (!_renderer) error = "the window has no renderer";
    return _renderer != nullptr;
  }
  if (screen.width <= 0 || screen.height <= 0 || screen.width > kMaxOffscreenSide ||
      screen.height > kMaxOffscreenSide) {
    error = "cannot draw a screen of " + std::to_string(screen.width) + "x" + std::to_string(screen.height) +
            " pixels";
    return false;
  }
  if (_surface && _surface->w == screen.width && _surface->h == screen.height) return true;
  Release();
  // The pictures' own format, so blending them needs no conversion.
  _surface = SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) {
    error = std::string("cannot make an offscreen renderer: ") + SDL_GetError();
    Release();
    return false;
  }
  _textures = std::make_unique<TextureCache>(_renderer);
  _texts = std::make_unique<TextRenderer>(_renderer);
  return true;
}

Viewport SdlRenderer::ViewportFor(const Screen& screen) const {
  int w = 0, h = 0;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
  if (w <= 0 || h <= 0) return {};
  return Viewport::Fit(screen.width, screen.height, w, h);
}

size_t SdlRenderer::CachedTextures() const {
  return _textures ? _textures->Size() : 0;
}
size_t SdlRenderer::CachedPieces() const {
  return _textures ? _textures->PieceCount() : 0;
}
size_t SdlRenderer::CachedTexts() const {
  return _texts ? _texts->Size() : 0;
}

void SdlRenderer::Draw(const World& world) {
  std::string error;
  if (!EnsureTarget(world.screen, error)) return;
  Viewport viewport = ViewportFor(world.screen);
  int outputW = 0, outputH = 0;
  SDL_GetRendererOutputSize(_renderer, &outputW, &outputH);
  Frame frame{world, viewport, viewport.scale / world.camera.UnitsPerPixel(world.screen), outputW, outputH};

  // The frame is written down first, then drawn: whole, where it differs from the
  // last one, or (on a graphics card) not at all when it stood still.
  _damage->Begin(outputW, outputH);
  if (_redrawing == Redrawing::Whole) _damage->Forget();
  // Nothing draws into the bars around a letterboxed screen.
  Clip screen{int(viewport.x), int(viewport.y),
              int(std::lround(viewport.x + float(world.screen.width) * viewport.scale)),
              int(std::lround(viewport.y + float(world.screen.height) * viewport.scale))};
  for (const auto& root : world.Roots()) DrawNode(frame, *root, screen);
  const Damage& damage = _damage->Finish(_redrawing == Redrawing::WholeWhenChanged);
  const auto& items = _damage->Items();
  const bool still = !damage.whole && damage.areas.empty();
  const std::vector<char> hidden = still ? std::vector<char>() : HiddenDraws(items);
  if (_fillsWithPictures && !_whitePixel) _whitePixel = MakeWhitePixel(_renderer);
  if (damage.whole) {
    Blank(_renderer, nullptr);
    for (size_t i = 0; i < items.size(); ++i)
      if (!hidden[i]) Replay(_renderer, items[i], items[i].clip, _whitePixel);
  }
  for (const SDL_Rect& area : damage.areas) {
    Blank(_renderer, &area);
    for (size_t i = 0; i < items.size(); ++i) {
      const DrawItem& item = items[i];
      SDL_Rect clip;
      if (!hidden[i] && SDL_HasIntersection(&item.area, &area) && SDL_IntersectRect(&item.clip, &area, &clip))
        Replay(_renderer, item, clip, _whitePixel);
    }
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  _texts->EndFrame();
  _textures->EndFrame();
  std::swap(_tintsBefore, _tintsNow);
  _tintsNow.clear();
}

void SdlRenderer::DrawNode(const Frame& frame, const Node& node, const Clip& clip) {
  if (!node.activeSelf()) return;
  Clip inner = clip;
  const Mask* mask = node.GetMask();
  const bool masking = mask && mask->enabled;
  if (masking) {
    PixelRect r = frame.ToOutput(node.DrawnWorldRect());
    inner.x0 = std::max(clip.x0, int(std::lround(r.x)));
    inner.y0 = std::max(clip.y0, int(std::lround(r.y)));
    inner.x1 = std::min(clip.x1, int(std::lround(r.x + r.w)));
    inner.y1 = std::min(clip.y1, int(std::lround(r.y + r.h)));
  }
  if (inner.Empty()) return;  // nothing of the node or its children can show
  for (const auto& child : node.Children())
    if (child->drawsUnderParent) DrawNode(frame, *child, inner);
  if (!masking || mask->showMaskGraphic) {
    _clip = inner;
    DrawImage(frame, node, inner);
    DrawText(frame, node);
  }
  for (const auto& child : node.Children())
    if (!child->drawsUnderParent) DrawNode(frame, *child, inner);
}

void SdlRenderer::DrawImage(const Frame& frame, const Node& node, const Clip& clip) {
  const Image* image = node.GetImage();
  if (!image || !image->enabled) return;
  ImageLook look = LookOf(node, *image);
  // A cross-fade: the picture fades out as the blended one fades in over it.
  const float blend = image->blendSprite ? std::clamp(image->blend, 0.f, 1.f) : 0.f;
  const Rect rect = node.DrawnWorldRect();
  if (blend < 1) {
    Color color = look.color;
    color.a *= 1 - blend;
    DrawPicture(frame, node, look.sprite, color, image->type, rect, clip, image);
  }
  if (blend > 0) {
    Color color = look.color;
    color.a *= blend;
    const Rect blended =
        Rect::Centred(node.DrawnWorldPosition(), image->blendSprite->nativeSize * node.WorldScale());
    DrawPicture(frame, node, image->blendSprite, color, ImageType::Simple, blended, clip,
                &image->blendSprite);
  }
}

void SdlRenderer::DrawPicture(const Frame& frame, const Node& node,
                              const std::shared_ptr<const Picture>& sprite, Color color, ImageType type,
                              const Rect& rect, const Clip& clip, const void* tintKey) {
  PixelRect dest = frame.ToOutput(rect);
  if (dest.w <= 0 || dest.h <= 0) return;
  auto offsets = OutlineOffsets(node, node.GetOutline(), frame.unitsToOutput);
  // A symbol scrolled out of its reel window shows nothing: no piece is made for it.
  float reach = 1;  // a pixel of rounding
  for (Vec2 o : offsets) reach = std::fmax(reach, std::fmax(std::fabs(o.x), std::fabs(o.y)) + 1);
  if (dest.x - reach >= float(clip.x1) || dest.y - reach >= float(clip.y1) ||
      dest.x + dest.w + reach <= float(clip.x0) || dest.y + dest.h + reach <= float(clip.y0))
    return;
  Color outline = offsets.empty() ? Color{} : OutlineColor(*node.GetOutline(), color);
  if (!sprite) {
    auto fill = [&](Color c, Vec2 offset) { Record(nullptr, nullptr, Floats(Snapped(dest, offset)), c); };
    for (Vec2 o : offsets) fill(outline, o);
    fill(color, {});
    return;
  }
  int texW = 0, texH = 0;
  if (!_textures->PixelSize(sprite, texW, texH)) return;
  Vec2 scale = node.WorldScale();
  Vec2 perUnit{std::fabs(scale.x) * frame.unitsToOutput, std::fabs(scale.y) * frame.unitsToOutput};
  const auto patches = PatchesOf(*sprite, type, dest, texW, texH, perUnit);
  const bool fading = TintChanged(tintKey, color);
  for (Vec2 o : offsets) DrawPatches(frame, sprite, patches, outline, o, fading);
  DrawPatches(frame, sprite, patches, color, {}, fading);
}

bool SdlRenderer::TintChanged(const void* element, Color color) {
  _tintsNow[element] = color;
  auto before = _tintsBefore.find(element);
  return before != _tintsBefore.end() && !(before->second == color);
}

void SdlRenderer::DrawPatches(const Frame& frame, const std::shared_ptr<const Picture>& picture,
                              const std::vector<Patch>& patches, Color color, Vec2 offset, bool fading) {
  for (const auto& p : patches) {
    SDL_Rect s = SourcePixels(p.source);
    SDL_Rect d = Snapped(p.dest, offset);
    if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
    // A piece far larger than the output is mostly cut away: scale just what shows.
    const bool huge = d.w > 2 * frame.outputWidth || d.h > 2 * frame.outputHeight;
    if (_scaling == PictureScaling::AtDraw || huge) {
      SDL_Texture* whole = _textures->Whole(picture);
      if (!whole) return;
      Record(whole, &s, Floats(d), color);
      continue;
    }
    // A tint that changes from frame to frame (a fade) is applied when drawing rather
    // than making a piece for every step of it.
    PieceKey key{s.x, s.y, s.w, s.h, d.w, d.h, fading ? kNoTint : PackedTint(color)};
    SDL_Texture* piece = _textures->Piece(picture, key);
    if (!piece) continue;
    Record(piece, nullptr, Floats(d), fading ? color : Color::White());
  }
}

void SdlRenderer::Record(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, Color color) {
  DrawItem item;
  item.texture = texture;
  if (source)
    item.source = *source;
  else if (texture)
    SDL_QueryTexture(texture, nullptr, nullptr, &item.source.w, &item.source.h);
  item.dest = dest;
  item.clip = {_clip.x0, _clip.y0, _clip.x1 - _clip.x0, _clip.y1 - _clip.y0};
  item.color = Bytes(color);
  item.opaque = texture && !source && (item.color & 0xff) == 0xff && _textures->Opaque(texture);
  _damage->Add(item);
}

const Damage& SdlRenderer::LastDamage() const {
  return _damage->Last();
}

void SdlRenderer::RedrawWhole() {
  _damage->Forget();
}

void SdlRenderer::DrawText(const Frame& frame, const Node& node) {
  const Text* text = node.GetText();
  if (!text || !text->enabled) return;
  Vec2 scale = node.WorldScale();
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  if (sx <= 0 || sy <= 0) return;
  // Laid out as if scaled by the vertical scale alone, then stretched sideways, so a
  // text scaled unevenly keeps its line breaks.
  const float stretch = sx / sy;
  const float perUnit = sy * frame.unitsToOutput;
  PixelRect dest = frame.ToOutput(node.DrawnWorldRect());
  TextBox box{int(std::lround(node.size.x * perUnit)), int(std::lround(node.size.y * perUnit)), perUnit};
  const TextRendering* r = _texts->Get(*text, box);
  if (!r) return;
  // Whole output pixels keep the glyphs as sharp as they were rendered.
  const float x = std::round(dest.x), y = std::round(dest.y);
  SDL_FRect at{x + float(r->left) * stretch, y + float(r->top), float(r->width) * stretch, float(r->height)};
  // As with pictures: a fixed tint is applied once, a changing one while drawing.
  const bool baked = _scaling == PictureScaling::KeepAtSize && !TintChanged(text, text->color);
  auto draw = [&](Color color, const SDL_FRect& where) {
    SDL_Texture* texture = baked ? _texts->Tinted(*r, PackedTint(color)) : nullptr;
    if (texture)
      color = Color::White();
    else
      texture = r->texture;
    Record(texture, nullptr, where, color);
  };
  auto offsets = OutlineOffsets(node, node.GetOutline(), frame.unitsToOutput);
  const Color outline = offsets.empty() ? Color{} : OutlineColor(*node.GetOutline(), text->color);
  if (baked && !offsets.empty() && stretch == 1 && _texts->Settled(*r)) {
    // A text that stays: its outline and itself as one picture, each copy where SDL
    // puts it (it cuts a position to whole pixels).
    const int x0 = int(at.x), y0 = int(at.y);
    std::vector<std::pair<int, int>> moved;
    int span = 0;
    for (Vec2 o : offsets) {
      moved.emplace_back(int(at.x + o.x) - x0, int(at.y + o.y) - y0);
      span = std::max({span, std::abs(moved.back().first), std::abs(moved.back().second)});
    }
    if (SDL_Texture* both = _texts->Outlined(*r, PackedTint(text->color), PackedTint(outline), moved, span)) {
      const auto grown = float(2 * span);
      Record(both, nullptr, {float(x0 - span), float(y0 - span), at.w + grown, at.h + grown}, Color::White());
      return;
    }
  }
  for (Vec2 o : offsets) draw(outline, {at.x + o.x, at.y + o.y, at.w, at.h});
  draw(text->color, at);
}

bool SdlRenderer::Capture(const World& world, FrameCapture& out, std::string& error) {
  if (!EnsureTarget(world.screen, error)) return false;
  // A frame that stood still is not drawn, and a graphics card's back buffer holds
  // nothing of the last one.
  if (_redrawing == Redrawing::WholeWhenChanged) _damage->Forget();
  Draw(world);
  Viewport viewport = ViewportFor(world.screen);
  SDL_Rect area{int(viewport.x), int(viewport.y),
                int(std::lround(float(world.screen.width) * viewport.scale)),
                int(std::lround(float(world.screen.height) * viewport.scale))};
  if (area.w <= 0 || area.h <= 0) {
    error = "nothing to read: the output has no size";
    return false;
  }
  std::vector<std::uint8_t> pixels(size_t(area.w) * size_t(area.h) * 4);
  if (SDL_RenderReadPixels(_renderer, &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), area.w * 4) != 0) {
    error = std::string("cannot read the frame back: ") + SDL_GetError();
    return false;
  }
  out.width = world.screen.width;
  out.height = world.screen.height;
  if (area.w == out.width && area.h == out.height) {
    out.rgba = std::move(pixels);
    return true;
  }
  // A resized window shows the screen scaled: bring it back to the screen's size.
  SDL_Surface* read = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), area.w, area.h, 32, area.w * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = read && sized;
  if (ok) {
    SDL_SetSurfaceBlendMode(read, SDL_BLENDMODE_NONE);
    ok = SDL_BlitScaled(read, nullptr, sized, nullptr) == 0;
  }
  if (ok) {
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int row = 0; row < out.height; ++row)
      std::memcpy(&out.rgba[size_t(row) * size_t(out.width) * 4],
                  static_cast<const std::uint8_t*>(sized->pixels) + size_t(row) * size_t(sized->pitch),
                  size_t(out.width) * 4);
  } else {
    error = std::string("cannot scale the frame: ") + SDL_GetError();
  }
  if (read) SDL_FreeSurface(read);
  if (sized) SDL_FreeSurface(sized);
  return ok;
}

bool SdlRenderer::Screenshot(const World& world, const std::string& file, std::string& error) {
  if (_offscreen && SDL_BYTEORDER == SDL_LIL_ENDIAN) {
    // The target surface is the screen itself: encode it where it lies.
    if (!EnsureTarget(world.screen, error)) return false;
    Draw(world);
    const auto* bytes = static_cast<const std::uint8_t*>(_surface->pixels);
    const PngPixels pixels{_surface->w,
                           _surface->h,
                           {bytes, size_t(_surface->pitch) * size_t(_surface->h)},
                           size_t(_surface->pitch),
                           true};
    return WritePngFile(file, pixels, kFastPng, error);
  }
  FrameCapture capture;
  if (!Capture(world, capture, error)) return false;
  return WritePngFile(file, {capture.width, capture.height, capture.rgba}, kFastPng, error);
}

}  // namespace vornix
