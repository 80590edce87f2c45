#include "platform/url/AllowListUrlOpener.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vornix {
namespace {

constexpr std::array<std::string_view, 3> kAllowedSchemes{"market", "https", "http"};
constexpr std::string_view kStoreDetails = "//details?";
constexpr std::string_view kStoreSearch = "//search?";

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// C0 controls, space and DEL as bytes, and C1 controls as UTF-8 (C2 80..C2 9F):
// any of these could end or bend the address on its way to the system.
bool HasControlOrSpace(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c <= 0x20 || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < url.size()) {
      const auto next = static_cast<unsigned char>(url[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;
    }
  }
  return false;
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

// A web address needs a host; "https:foo" or "http:///x" is not a page.
bool HasHost(std::string_view rest) {
  if (rest.substr(0, 2) != "//") return false;
  const auto host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  return !host.empty();
}

// The store's web pages take the same query; the search also needs the apps section.
std::string StoreWebPage(std::string_view rest, std::string url) {
  if (rest.substr(0, kStoreDetails.size()) == kStoreDetails)
    return "https://play.google.com/store/apps/details?" + std::string(rest.substr(kStoreDetails.size()));
  if (rest.substr(0, kStoreSearch.size()) == kStoreSearch) {
    auto query = rest.substr(kStoreSearch.size());
    const auto hash = query.find('#');
    const auto fragment = hash == std::string_view::npos ? std::string_view{} : query.substr(hash);
    query = query.substr(0, hash);
    return "https://play.google.com/store/search?" + std::string(query) + "&c=apps" + std::string(fragment);
  }
  return url;  // another store address: the system may still know what to do with it
}

}  // namespace

AllowListUrlOpener::AllowListUrlOpener(std::function<bool(const std::string&)> open)
    : _open(std::move(open)) {}

bool AllowListUrlOpener::Open(const std::string& url) {
  const auto target = Resolve(url);
  if (!target || !_open) return false;
  return _open(*target);
}

std::optional<std::string> AllowListUrlOpener::Resolve(const std::string& url) {
  if (url.empty() || HasControlOrSpace(url)) return std::nullopt;
  const std::string scheme = Scheme(url);
  if (std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) == kAllowedSchemes.end())
    return std::nullopt;
  const std::string_view rest = std::string_view(url).substr(scheme.size() + 1);
  if (scheme == "market") return StoreWebPage(rest, url);
  if (!HasHost(rest)) return std::nullopt;
  return url;
}

}  // namespace vornix
