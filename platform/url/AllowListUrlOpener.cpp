#include "platform/url/AllowListUrlOpener.h"

#include <utility>

#include "platform/text/Utf8.h"

namespace vornix {
namespace {

constexpr std::string_view kStoreDetails = "//details?";
constexpr std::string_view kStoreSearch = "//search?";

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// What makes the text unfit to hand to the system, or "" when nothing does: spaces,
// controls, direction marks and separators could end or bend the address on its way,
// or make it read as another one.
std::string UnfitText(std::string_view url) {
  if (url.size() > AllowListUrlOpener::kMaxLength)
    return "it is longer than " + std::to_string(AllowListUrlOpener::kMaxLength) + " bytes";
  std::size_t pos = 0;
  while (pos < url.size()) {
    const auto c = NextCodePoint(url, pos);
    if (!c) return "it is not UTF-8";
    if (*c == ' ' || IsControlOrDirection(*c)) return "it holds a space, control or direction character";
  }
  return "";
}

// The scheme in lower case, or "" when the address does not start with one.
std::string Scheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return "";
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return "";
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

// A web address needs a host; "https:foo" or "https:///x" is not a page.
bool HasHost(std::string_view rest) {
  if (rest.substr(0, 2) != "//") return false;
  const auto host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  return !host.empty();
}

// The store's details or search address whose query starts with a non-empty id or
// search text.
bool IsStoreForm(std::string_view rest, std::string_view path, std::string_view field) {
  if (!StartsWith(rest, path) || !StartsWith(rest.substr(path.size()), field)) return false;
  const auto value = rest.substr(path.size() + field.size());
  return !value.empty() && value[0] != '&' && value[0] != '#';
}

// The store's web pages take the same query; the search also needs the apps section.
std::string StoreWebPage(std::string_view rest) {
  if (StartsWith(rest, kStoreDetails))
    return "https://play.google.com/store/apps/details?" + std::string(rest.substr(kStoreDetails.size()));
  auto query = rest.substr(kStoreSearch.size());
  const auto hash = query.find('#');
  const auto fragment = hash == std::string_view::npos ? std::string_view{} : query.substr(hash);
  query = query.substr(0, hash);
  return "https://play.google.com/store/search?" + std::string(query) + "&c=apps" + std::string(fragment);
}

}  // namespace

AllowListUrlOpener::AllowListUrlOpener(std::function<bool(const std::string&)> open,
                                       std::function<void(std::string_view)> log, bool isDesktop)
    : _open(std::move(open)), _log(std::move(log)), _isDesktop(isDesktop) {}

bool AllowListUrlOpener::Open(const std::string& url) {
  std::string reason;
  const auto target = Resolve(url, &reason);
  if (!target) {
    if (_log) _log("refused to open the address '" + Printable(url) + "': " + reason);
    return false;
  }
  if (!_open) return false;
  return _open(_isDesktop ? *target : url);
}

std::optional<std::string> AllowListUrlOpener::Resolve(const std::string& url, std::string* reason) {
  auto refuse = [reason](std::string why) -> std::optional<std::string> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  if (url.empty()) return refuse("it is empty");
  if (std::string unfit = UnfitText(url); !unfit.empty()) return refuse(unfit);
  const std::string scheme = Scheme(url);
  const std::string_view rest = std::string_view(url).substr(scheme.size() + 1);
  if (scheme == "https") {
    if (!HasHost(rest)) return refuse("a web address needs a host");
    return url;
  }
  if (scheme == "market") {
    if (!IsStoreForm(rest, kStoreDetails, "id=") && !IsStoreForm(rest, kStoreSearch, "q="))
      return refuse("only the store's details?id= and search?q= addresses are opened");
    return StoreWebPage(rest);
  }
  return refuse("only https and store addresses are opened");
}

}  // namespace vornix
