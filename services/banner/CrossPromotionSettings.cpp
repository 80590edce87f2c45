/*
 * Turns the "crossPromotion" section of the settings into limits and a base address for the fetch.
 * The result starts with the defaults, and SectionReader overwrites a value only when the entry
 * has the right kind and range. A bad entry adds a line to `problems` and reading goes on, so one
 * pass reports them all.
 */
#include "services/banner/CrossPromotionSettings.h"

#include <sstream>

namespace vornix {
namespace {

constexpr const char* kSection = "crossPromotion";

bool IsHttpsWithHost(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  if (url.rfind(kScheme, 0) != 0) return false;
  const auto host = url.substr(kScheme.size(), url.find_first_of("/?#", kScheme.size()) - kScheme.size());
  return !host.empty() && url.find_first_of(" \t\r\n?#") == std::string::npos;
}

class SectionReader {
 public:
  SectionReader(const nlohmann::json& section, std::vector<std::string>& problems)
      : _section(section), _problems(problems) {}

  void Text(const char* name, std::string& out) {
    const auto* value = Find(name);
    if (!value) return;
    if (value->is_string())
      out = value->get<std::string>();
    else
      Problem(name, "a text");
  }

  // Both bounds are allowed. A number written as 3.0 is refused, since JSON reads it as a float
  // and not as an integer.
  template <typename T>
  void Number(const char* name, T& out, T low, T high) {
    const auto* value = Find(name);
    if (!value) return;
    if (value->is_number_integer() && value->get<std::int64_t>() >= std::int64_t(low) &&
        value->get<std::int64_t>() <= std::int64_t(high))
      out = static_cast<T>(value->get<std::int64_t>());
    else
      Problem(name, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }

  // Seconds in the settings, milliseconds for the client.
  void Seconds(const char* name, long& outMs, double low, double high) {
    const auto* value = Find(name);
    if (!value) return;
    // The cast cuts to whole milliseconds: 1.2345 seconds becomes 1234.
    if (value->is_number() && value->get<double>() >= low && value->get<double>() <= high)
      outMs = static_cast<long>(value->get<double>() * 1000);
    else
      Problem(name, (std::ostringstream() << "seconds from " << low << " to " << high).str());
  }

  void Problem(const std::string& name, const std::string& wanted) {
    _problems.push_back(std::string(kSection) + "." + name + " must be " + wanted + "; the default is used");
  }

 private:
  // A missing entry and an explicit null look the same to the callers: the default stays and no
  // problem is noted. A section that is no object has no entries at all, so it is reported once
  // and not for every name.
  const nlohmann::json* Find(const char* name) const {
    if (!_section.is_object()) return nullptr;
    auto it = _section.find(name);
    return it == _section.end() || it->is_null() ? nullptr : &*it;
  }

  const nlohmann::json& _section;
  std::vector<std::string>& _problems;
};

}  // namespace

CrossPromotionSettings ReadCrossPromotionSettings(const nlohmann::json& settings,
                                                  std::vector<std::string>& problems) {
  CrossPromotionSettings out;
  static const nlohmann::json kNone = nlohmann::json::object();
  // An absent section reads as an empty object, which is no problem. `kNone` is static, so the
  // reference stays valid.
  const nlohmann::json& section =
      settings.is_object() && settings.contains(kSection) ? settings.at(kSection) : kNone;
  SectionReader read(section, problems);
  if (!section.is_object()) read.Problem("", "an object");

  std::string base;
  read.Text("baseUrl", base);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!base.empty() && !IsHttpsWithHost(base))
    read.Problem("baseUrl", "an https:// address with a host and no query");
  else
    out.baseUrl = base;
  read.Text("caFile", out.http.caFile);
  read.Seconds("connectTimeoutSeconds", out.http.connectTimeoutMs, 0.1, 60);
  read.Seconds("timeoutSeconds", out.http.totalTimeoutMs, 0.1, 120);
  read.Number("maxRedirects", out.http.maxRedirects, 0, 3);
  read.Number<std::size_t>("maxBodyBytes", out.http.maxBodyBytes, 16, 1024 * 1024);
  read.Number<std::size_t>("maxPictureBytes", out.http.maxPictureBytes, 1024, 64 * 1024 * 1024);
  read.Number<std::int64_t>("maxPicturePixels", out.maxPicturePixels, 1, 8192 * 8192);
  return out;
}

}  // namespace vornix
