#include "services/banner/CrossPromotion.h"

#include <vector>

#include "platform/engine/World.h"
#include "services/Logger.h"

namespace vornix {
namespace {

constexpr std::size_t kMinNameLength = 3;

std::vector<std::string> SplitAtBar(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    fields.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

bool EndsInPng(std::string_view name) {
  if (name.size() < 3) return false;
  std::string ext(name.substr(name.size() - 3));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == "png";
}

}  // namespace

CrossPromotion::CrossPromotion(CrossPromotionServices services)
    : CROSS_URL(services.settings.baseUrl + "/cross/?title=vornix"), _services(std::move(services)) {}

bool CrossPromotion::IsConfigured() const {
  return _services.http && _services.codec && !_services.settings.baseUrl.empty();
}

std::string CrossPromotion::RequestUrl(const std::string& platform, const std::string& language) const {
  return CROSS_URL + "&platform=" + platform + "&lang=" + language;
}

std::string_view CrossPromotion::LastSegment(std::string_view url) {
  const std::size_t slash = url.rfind('/');
  return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

std::shared_ptr<HttpRequest> CrossPromotion::Get(const std::string& url, HttpGetOptions options) {
  CurrentWorld().services.Record("http", "Get", {{"url", url}});
  return _services.http->Get(url, std::move(options));
}

std::optional<DecodedPicture> CrossPromotion::Decode(const std::vector<std::uint8_t>& bytes,
                                                     const std::string& source) const {
  std::string error;
  auto picture = _services.codec->Decode(bytes, _services.settings.maxPicturePixels, error);
  if (!picture) Logger::Log("cross-promotion picture refused: " + error, source);
  return picture;
}

std::shared_ptr<const Picture> CrossPromotion::Texture(DecodedPicture picture, const std::string& source) {
  return Resources::PictureFromPixels(source, picture.width, picture.height, std::move(picture.rgba));
}

Task CrossPromotion::Info(std::string requestUrl, StartImageFn startImage, ShowBannerFn show) {
  if (!IsConfigured()) co_return;
  auto request = Get(requestUrl, {});
  // GCC 12 destroys what a lambda inside co_await captures twice: capture no owner.
  co_await Until([r = request.get()] { return r->IsDone(); });
  if (!request->Succeeded()) {
    Logger::Log("cross-promotion request failed: " + request->Error(), requestUrl);
    co_return;
  }
  const std::vector<std::string> fields = SplitAtBar(request->BodyText());
  if (fields.size() < 2 || fields[0].empty()) co_return;
  const std::string& imageUrl = fields[0];
  const std::string& bannerLink = fields[1];

  const std::string name(LastSegment(imageUrl));
  if (_services.cache.Exists(name)) {
    if (auto bytes = _services.cache.Read(name, _services.settings.http.maxPictureBytes)) {
      if (auto picture = Decode(*bytes, imageUrl)) {
        show(Texture(std::move(*picture), imageUrl), bannerLink);
        co_return;
      }
    }
    // A cached file that does not decode is of no use: fetch the picture again.
    _services.cache.Remove(name);
  }
  startImage(imageUrl, bannerLink);
}

Task CrossPromotion::Image(std::string imageUrl, std::string bannerLink, ShowBannerFn show) {
  const std::string name(LastSegment(imageUrl));
  // Too short a name to tell the format by: nothing is fetched, shown or cached.
  if (name.size() < kMinNameLength || !IsConfigured()) co_return;

  HttpGetOptions options;
  options.maxBytes = _services.settings.http.maxPictureBytes;
  // Refused as soon as the first bytes show it is no PNG or JPEG, or too large.
  options.acceptSoFar = [maxPixels =
                             _services.settings.maxPicturePixels](std::span<const std::uint8_t> soFar) {
    PictureHeader header{};
    switch (SniffPicture(soFar, header)) {
      case SniffResult::NeedMore:
        return true;
      case SniffResult::NotAPicture:
        return false;
      case SniffResult::Found:
        return std::int64_t(header.width) * header.height <= maxPixels;
    }
    return false;
  };
  auto request = Get(imageUrl, std::move(options));
  co_await Until([r = request.get()] { return r->IsDone(); });
  if (!request->Succeeded()) {
    Logger::Log("cross-promotion picture failed: " + request->Error(), imageUrl);
    co_return;
  }
  auto picture = Decode(request->Body(), imageUrl);
  if (!picture) co_return;

  if (CacheFolder::IsPlainName(name)) {
    const auto bytes =
        EndsInPng(name) ? _services.codec->EncodePng(*picture) : _services.codec->EncodeJpeg(*picture);
    if (bytes.empty() || !_services.cache.Write(name, bytes))
      Logger::Log("cross-promotion picture not cached", name);
  } else {
    Logger::Log("cross-promotion picture shown uncached: its name is not a plain file name", imageUrl);
  }
  show(Texture(std::move(*picture), imageUrl), bannerLink);
}

}  // namespace vornix
