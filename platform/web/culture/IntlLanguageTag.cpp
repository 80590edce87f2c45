// Language tags in the browser: Intl.Locale with its likely subtags, as ICU reads them.
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/culture/LanguageTag.h"

// "language|script|region", or "" when the browser reads no locale from the tag.
// clang-format off
EM_JS(char*, vornix_intl_language_tag, (const char* name), {
  var text = "";
  try {
    var likely = new Intl.Locale(UTF8ToString(name)).maximize();
    text = [likely.language || "", likely.script || "", likely.region || ""].join('|');
  } catch (e) {
    text = "";
  }
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

namespace vornix {

LanguageTag ReadLanguageTag(std::string_view localeName) {
  const std::string name = LocaleNameStem(localeName, '-');
  if (name.empty()) return {};
  std::unique_ptr<char, decltype(&std::free)> text(vornix_intl_language_tag(name.c_str()), &std::free);
  const std::string_view fields = text ? text.get() : "";
  const std::size_t first = fields.find('|');
  const std::size_t second = first == std::string_view::npos ? first : fields.find('|', first + 1);
  if (second == std::string_view::npos) return {};
  return {std::string(fields.substr(0, first)), std::string(fields.substr(first + 1, second - first - 1)),
          std::string(fields.substr(second + 1))};
}

}  // namespace vornix
