/*
 * Shows one message in a window with an OK button and blocks until it is dismissed.
 * ShowMessageWindow owns the window and its event loop, DrawMessage paints the whole picture, and
 * DismissesMessage decides which events end the wait. Painting and clicking both take the button's
 * place from MessageButtonBox, once in output pixels and once in window points, so what is drawn
 * and what can be clicked agree on a high-density screen too.
 */
#include "platform/sdl/SdlMessageWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace vornix {
namespace {

// In points of the window at its own size; everything scales with the drawn width.
constexpr int kMargin = 18;
constexpr int kBorder = 2;
constexpr int kTextSize = 20;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 44;

// A popup's dark violet body with its gold border, and a blue dialog button.
constexpr SDL_Color kBody{0x2a, 0x12, 0x50, 0xff};
constexpr SDL_Color kGold{0xff, 0xd5, 0x4a, 0xff};
constexpr SDL_Color kButton{0x1e, 0x88, 0xe5, 0xff};
constexpr SDL_Color kButtonEdge{0x64, 0xb5, 0xf6, 0xff};
constexpr SDL_Color kText{0xff, 0xff, 0xff, 0xff};

int Scaled(int points, float scale) {
  // The floor of 1 keeps thin parts visible: at a width of 84 the scale is 0.2, and a border of 2
  // would round from 0.4 to nothing.
  return std::max(1, int(std::lround(float(points) * scale)));
}

float ScaleOf(int width) {
  return float(width) / float(kMessageWindowWidth);
}

void Fill(SDL_Renderer* renderer, SDL_Color color, const SDL_Rect& rect) {
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(renderer, &rect);
}

// The text, wrapped to the box's width and centred in it.
void DrawText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, const SDL_Rect& box) {
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kText, Uint32(box.w));
  if (!surface) return;
  if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface)) {
    // Text larger than the box is cut at the right and bottom, not shrunk: both rectangles get the
    // same size, so the glyphs are copied one to one.
    const int w = std::min(surface->w, box.w), h = std::min(surface->h, box.h);
    const SDL_Rect from{0, 0, w, h};
    const SDL_Rect to{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
    SDL_RenderCopy(renderer, texture, &from, &to);
    SDL_DestroyTexture(texture);
  }
  SDL_FreeSurface(surface);
}

}  // namespace

MessageBox MessageButtonBox(int width, int height) {
  const float scale = ScaleOf(width);
  const int w = Scaled(kButtonWidth, scale), h = Scaled(kButtonHeight, scale);
  // At 420 by 150 the scale is 1, which gives x = (420 - 120) / 2 = 150 and y = 150 - 18 - 44 =
  // 88.
  return {(width - w) / 2, height - Scaled(kMargin, scale) - h, w, h};
}

bool DismissesMessage(const SDL_Event& event, const MessageBox& button) {
  switch (event.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
        case SDLK_SPACE:
          return true;
        default:
          return false;
      }
    case SDL_MOUSEBUTTONUP:
      // Mouse events come in window points, so the button must have been laid out from the
      // window's size, not from the renderer's output.
      return event.button.button == SDL_BUTTON_LEFT && button.Contains(event.button.x, event.button.y);
    default:
      return false;
  }
}

bool DrawMessage(SDL_Renderer* renderer, const std::filesystem::path& font, const std::string& text) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
  // SDL_ttf counts its inits, so from here on each path must reach the one TTF_Quit below, with
  // the font closed before it.
  if (TTF_Init() != 0) return false;
  const float scale = ScaleOf(width);
  TTF_Font* face = TTF_OpenFont(font.string().c_str(), Scaled(kTextSize, scale));
  if (face) {
    TTF_SetFontWrappedAlign(face, TTF_WRAPPED_ALIGN_CENTER);
    const int border = Scaled(kBorder, scale), margin = Scaled(kMargin, scale);
    Fill(renderer, kGold, {0, 0, width, height});
    // The gold fill covers everything first; this inset body leaves a gold frame as wide as the
    // border.
    Fill(renderer, kBody, {border, border, width - 2 * border, height - 2 * border});
    const MessageBox button = MessageButtonBox(width, height);
    // One margin stays free above the text and one between it and the button: at scale 1 the box
    // starts at 18 and is 88 - 36 = 52 high, so it ends at 70.
    DrawText(renderer, face, text, {margin, margin, width - 2 * margin, button.y - 2 * margin});
    Fill(renderer, kButtonEdge, {button.x, button.y, button.w, button.h});
    // Starts a little lower than the edge colour beneath it, leaving a strip of that along the
    // top: 2 / 2 + 1 = 2 pixels at scale 1.
    Fill(renderer, kButton, {button.x, button.y + border / 2 + 1, button.w, button.h - border / 2 - 1});
    DrawText(renderer, face, "OK", {button.x, button.y, button.w, button.h});
    TTF_CloseFont(face);
  }
  TTF_Quit();
  return face != nullptr;
}

bool ShowMessageWindow(const std::string& title, const std::string& text, const std::filesystem::path& font) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  bool isShown = false;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kMessageWindowWidth, kMessageWindowHeight, SDL_WINDOW_ALLOW_HIGHDPI);
  // Drawn by the processor: a few rectangles and two lines of text need nothing more.
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer && DrawMessage(renderer, font, text)) {
    isShown = true;
    SDL_RenderPresent(renderer);
    SDL_RaiseWindow(window);
    const MessageBox button = MessageButtonBox(kMessageWindowWidth, kMessageWindowHeight);
    // An error from SDL_WaitEvent ends the loop as well, and the message still counts as shown.
    for (SDL_Event event; SDL_WaitEvent(&event) != 0;) {
      if (DismissesMessage(event, button)) break;
      // The window's content may be lost or the wrong size after these events, so the message is
      // drawn again from scratch.
      if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        DrawMessage(renderer, font, text);
        SDL_RenderPresent(renderer);
      }
    }
  } else if (window && !renderer) {
    SDL_SetError("no renderer for the message window");
  } else if (renderer) {
    SDL_SetError("the message window's font %s cannot be loaded", font.string().c_str());
  }
  // The renderer draws into the window, so it goes first.
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return isShown;
}

}  // namespace vornix
