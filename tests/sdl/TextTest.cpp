// Labels: markup, wrapping, best fit, alignment, outline, fallback glyphs and caching.
#include <algorithm>

#include "platform/sdl/FontCache.h"
#include "platform/sdl/RichText.h"
#include "platform/sdl/TextLayout.h"
#include "tests/sdl/DrawFixture.h"

namespace vornix::test {
namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1}, kBlue{0, 0, 1, 1};

TEST(RichText, MarksItalicRunsAndShowsUnpairedTagsAsWritten) {
  auto styles = [](std::string_view text, bool rich) {
    std::string out;
    for (auto c : ParseRichText(text, rich)) {
      if (c.code == 0xFFFD) {
        out += '?';
        continue;
      }
      out += c.italic ? char(std::toupper(int(c.code))) : char(c.code);
    }
    return out;
  };
  struct Case {
    const char* text;
    bool rich;
    const char* expected;  // italic letters in capitals
  };
  const Case cases[] = {
      {"a<i>bc</i>d", true, "aBCd"},
      {"<i>a<i>b</i>c</i>", true, "ABC"},
      {"a<i>b", true, "a<i>b"},         // never closed
      {"a</i>b", true, "a</i>b"},       // never opened
      {"<i>a</i>", false, "<i>a</i>"},  // markup off
      {"a\xff"
       "b\xc3",
       true, "a?b?"},            // a stray byte and a cut sequence
      {"\xc0\xaf", true, "??"},  // an overlong slash
  };
  for (const auto& c : cases) EXPECT_EQ(styles(c.text, c.rich), c.expected) << c.text;
  auto accented = ParseRichText("\xc3\xa9\xe2\x82\xac", true);
  ASSERT_EQ(accented.size(), 2u);
  EXPECT_EQ(accented[0].code, U'\u00e9');
  EXPECT_EQ(accented[1].code, U'\u20ac');
}

// Layout straight from the built fonts, one pixel per unit.
class TextLayoutTest : public DrawTest {
 protected:
  TextFonts Fonts(const std::string& path, bool withFallback = true) {
    TextFonts fonts;
    if (auto f = LoadFont(path)) fonts.regular = f->file;
    if (auto f = resources.LoadFont(path + "-Italic")) fonts.italic = f->file;
    if (withFallback) {
      if (auto f = LoadFont("Fonts/Rambla-Bold")) fonts.fallback = f->file;
      if (auto f = resources.LoadFont("Fonts/Rambla-Bold-Italic")) fonts.fallbackItalic = f->file;
    }
    return fonts;
  }
  TextLayout Lay(const std::string& text, const TextFonts& fonts, TextParams params, Vec2 box) {
    return LayOutText(ParseRichText(text, true), fonts, params, {int(box.x), int(box.y), 1}, cache);
  }
  FontCache cache;
};

TEST_F(TextLayoutTest, WordsWrapToTheBoxWidthAndLinesFollowTheSpacing) {
  TextFonts fonts = Fonts("Fonts/Rambla-Bold");
  TextParams params;
  params.fontSize = 20;
  auto wide = Lay("aaa bbb ccc", fonts, params, {400, 200});
  EXPECT_EQ(wide.lineCount, 1);
  auto narrow = Lay("aaa bbb ccc", fonts, params, {60, 200});
  EXPECT_EQ(narrow.lineCount, 3);
  ASSERT_EQ(narrow.runs.size(), 3u);
  EXPECT_EQ(narrow.runs[1].utf8, "bbb");  // the space that broke the line is not drawn
  EXPECT_EQ(narrow.runs[0].x, 0);
  EXPECT_EQ(narrow.runs[1].x, 0);
  params.lineSpacing = 2;
  auto spaced = Lay("aaa bbb ccc", fonts, params, {60, 200});
  ASSERT_EQ(spaced.runs.size(), 3u);
  EXPECT_EQ(spaced.runs[2].y - spaced.runs[0].y, 2 * (narrow.runs[2].y - narrow.runs[0].y));
  // A no-break space holds its neighbours on one line ("5.54 %").
  const float twoWords = float(std::max(Lay("aaa bbb", fonts, params, {400, 200}).width,
                                        Lay("bbb ccc", fonts, params, {400, 200}).width));
  auto held = Lay("aaa bbb\u00a0ccc", fonts, params, {twoWords + 2, 200});
  ASSERT_EQ(held.lineCount, 2);
  EXPECT_EQ(held.runs[0].utf8, "aaa");
  EXPECT_EQ(Lay("aaa bbb ccc", fonts, params, {twoWords + 2, 200}).runs[0].utf8, "aaa bbb");
  auto lines = Lay("one\n\nthree", fonts, params, {400, 200});
  EXPECT_EQ(lines.lineCount, 3);  // an empty line keeps its place

  // A word wider than the box is split, and the layout says it does not fit.
  auto split = Lay("wwwwwwwwww", fonts, params, {40, 200});
  EXPECT_GT(split.lineCount, 1);
  EXPECT_FALSE(split.fits);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFitsWithinItsRange) {
  TextFonts fonts = Fonts("Fonts/Rambla-Bold");
  TextParams params;
  params.bestFit = true;
  params.bestFitMinSize = 10;
  params.bestFitMaxSize = 40;
  auto shortText = Lay("Hi", fonts, params, {200, 60});
  EXPECT_EQ(shortText.fontSize, 40);  // never above the maximum
  auto longText = Lay("WWWWWWWWWWWW", fonts, params, {200, 60});
  EXPECT_LT(longText.fontSize, 40);
  EXPECT_GE(longText.fontSize, 10);
  EXPECT_TRUE(longText.fits);
  EXPECT_EQ(longText.lineCount, 1);
  auto oneSizeUp = params;
  oneSizeUp.bestFit = false;
  oneSizeUp.fontSize = longText.fontSize + 1;
  EXPECT_FALSE(Lay("WWWWWWWWWWWW", fonts, oneSizeUp, {200, 60}).fits);
  auto hopeless = Lay(std::string(200, 'W'), fonts, params, {200, 60});
  EXPECT_EQ(hopeless.fontSize, 10);  // nothing fits: the minimum
}

TEST_F(TextLayoutTest, GlyphsTheFontLacksComeFromTheFallbackAndItalicsFromTheItalicFont) {
  TextFonts digits = Fonts("Fonts/Digital-7MonoA");
  TextParams params;
  params.fontSize = 30;
  auto number = Lay("1#0", digits, params, {400, 100});
  ASSERT_EQ(number.runs.size(), 3u);  // the seven-segment font has no number sign
  EXPECT_EQ(number.runs[1].utf8, "#");
  EXPECT_EQ(number.runs[1].font, cache.Get(digits.fallback, 30, false));
  EXPECT_EQ(number.runs[0].font, number.runs[2].font);
  EXPECT_EQ(Lay("1#0", Fonts("Fonts/Digital-7MonoA", false), params, {400, 100}).runs.size(), 1u);

  TextFonts words = Fonts("Fonts/Rambla-Bold");
  ASSERT_FALSE(words.italic.empty());
  auto mixed = Lay("<i>so</i> far", words, params, {400, 100});
  ASSERT_EQ(mixed.runs.size(), 2u);
  EXPECT_EQ(mixed.runs[0].font, cache.Get(words.italic, 30, false));
  EXPECT_EQ(mixed.runs[1].font, cache.Get(words.regular, 30, false));
  words.italic.clear();  // no italic file: the regular font slanted
  EXPECT_EQ(Lay("<i>so</i>", words, params, {400, 100}).runs[0].font, cache.Get(words.regular, 30, true));
}

// Amounts in every culture's grouping and sign need no other face, and every cell of
// the number face has one width.
TEST_F(TextLayoutTest, TheNumberFaceHasEveryCharacterOfAnAmountInCellsOfOneWidth) {
  TextFonts digits = Fonts("Fonts/Digital-7MonoA");
  TextParams params;
  params.fontSize = 45;
  // "\u22127" is U+2212 (minus sign) followed by 7.
  for (const char* amount : {"123,456,789", "1.234.567", "-7", "\u22127", "1\u00a0000", "1\u202f000",
                             "1\u2019000", "1'000", " 0"}) {
    auto laid = Lay(amount, digits, params, {1000, 100});
    ASSERT_EQ(laid.runs.size(), 1u) << amount;
    EXPECT_EQ(laid.runs[0].font, cache.Get(digits.regular, 45, false)) << amount;
  }
  // A laid-out run is as wide as its advances (plus a fixed margin), not its ink.
  const int eight = Lay("8", digits, params, {1000, 100}).width;
  for (const char* one : {"1", ",", ".", "-"})
    EXPECT_EQ(Lay(one, digits, params, {1000, 100}).width, eight) << one;
  EXPECT_EQ(Lay("0 0", digits, params, {1000, 100}).width, Lay("000", digits, params, {1000, 100}).width);
}

class LabelTest : public DrawTest {
 protected:
  LabelTest() : DrawTest(400, 400) {}
  Node& Label(const std::string& text, Vec2 size, int fontSize,
              TextAnchor anchor = TextAnchor::MiddleCenter) {
    Node& n = Add(Root(), "Label", {0, 0}, size);
    Text& t = n.AddText();
    t.font = LoadFont("Fonts/Rambla-Bold");
    t.text = text;
    t.fontSize = fontSize;
    t.color = Color::White();
    t.alignment = anchor;
    return n;
  }
};

TEST_F(LabelTest, AlignmentPlacesTheTextInTheMatchingThirdOfItsBox) {
  for (int anchor = 0; anchor < 9; ++anchor) {
    Node& n = Label("Hi", {300, 300}, 30, TextAnchor(anchor));  // pixels 50..350
    Shoot();
    auto ink = InkOf();
    ASSERT_TRUE(ink.Any()) << anchor;
    EXPECT_EQ(int((ink.CentreX() - 50) / 100), anchor % 3) << "anchor " << anchor;
    EXPECT_EQ(int((ink.CentreY() - 50) / 100), anchor / 3) << "anchor " << anchor;
    world.DestroyImmediate(&n);
  }
}

TEST_F(LabelTest, BestFitShrinksALongTextToItsBox) {
  struct Rendered {
    int width, height;
  };
  auto render = [&](const std::string& text, bool bestFit) {
    Node& n = Label(text, {200, 60}, 40);
    n.GetText()->bestFit = bestFit;
    n.GetText()->bestFitMaxSize = 40;
    Shoot();
    auto ink = InkOf();
    world.DestroyImmediate(&n);
    return Rendered{ink.Width(), ink.Height()};
  };
  Rendered shortFixed = render("WW", false), shortFit = render("WW", true);
  Rendered longFixed = render("WWWWWWWWWWWW", false), longFit = render("WWWWWWWWWWWW", true);
  EXPECT_EQ(shortFit.height, shortFixed.height);  // it fits: best fit keeps the maximum
  EXPECT_LT(longFit.height, shortFit.height);
  EXPECT_LE(longFit.width, 200);
  EXPECT_GT(longFixed.height, 60);  // without best fit the word is split over several lines
}

TEST_F(LabelTest, FontSizesAreDesignUnitsRenderedAtTheScreensPixels) {
  Label("H", {300, 300}, 40);
  Shoot();
  int oneToOne = InkOf().Height();
  world.camera.orthographicSize = 100;  // two pixels per unit
  Shoot();
  EXPECT_NEAR(InkOf().Height(), 2 * oneToOne, 2);
}

TEST_F(LabelTest, TheOutlineSitsUnderTheText) {
  Rect(Root(), "Backdrop", {0, 0}, {400, 400}, kGrey);
  Node& n = Label("I", {300, 300}, 120);
  Shoot();
  int y = shot.height / 2, left = -1, right = -1;
  for (int x = 0; x < shot.width; ++x)
    if (Near(shot.At(x, y), Color::White())) {
      if (left < 0) left = x;
      right = x;
    }
  ASSERT_GE(right - left, 8) << "no solid glyph on the middle row";
  EXPECT_TRUE(Near(shot.At(left - 2, y), kGrey));

  Outline& outline = n.AddOutline();
  outline.effectColor = kBlue;
  outline.effectDistance = {4, -4};
  Shoot();
  EXPECT_TRUE(Near(shot.At(left - 2, y), kBlue));   // a copy shifted left shows beside the glyph
  EXPECT_TRUE(Near(shot.At(right + 2, y), kBlue));  // and one shifted right
  EXPECT_TRUE(Near(shot.At((left + right) / 2, y), Color::White()));  // the text covers its outline
  EXPECT_TRUE(Near(shot.At(left - 8, y), kGrey));                     // no further than the distance
}

TEST_F(LabelTest, AStillFrameReusesItsRenderingsAndOldOnesAreFreed) {
  Node& n = Label("0", {300, 100}, 30);
  Shoot();
  Shoot();
  EXPECT_EQ(renderer->CachedTexts(), 1u);
  for (int i = 0; i < 300; ++i) {  // a counter running for five seconds
    n.GetText()->text = std::to_string(i);
    renderer->Draw(world);
  }
  EXPECT_LT(renderer->CachedTexts(), 100u);
}

}  // namespace
}  // namespace vornix::test
