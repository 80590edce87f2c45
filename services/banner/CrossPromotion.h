#pragma once
// The cross-promotion fetch: asks the maker's endpoint for a banner, takes its
// picture from the cache or downloads it, and hands it on to be shown. Every step
// may fail silently; a fetch ends in at most one call of `show`.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/BackgroundWork.h"
#include "platform/engine/PictureCodec.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Task.h"
#include "platform/files/CacheFolder.h"
#include "platform/http/HttpClient.h"
#include "services/banner/CrossPromotionSettings.h"

namespace vornix {

class World;

using ShowBannerFn =
    std::function<void(std::shared_ptr<const Picture> texture, const std::string& bannerLink)>;
using StartImageFn = std::function<void(std::string imageUrl, std::string bannerLink)>;

struct CrossPromotionServices {
  HttpClient* http = nullptr;
  PictureCodec* codec = nullptr;
  // Decoding and encoding run there, never inside a frame.
  BackgroundWork* work = nullptr;
  CacheFolder cache{""};
  CrossPromotionSettings settings;
};

// The fields of the endpoint's answer the banner uses.
struct BannerAnswer {
  std::string imageUrl;
  std::string bannerLink;
};

class CrossPromotion {
 public:
  explicit CrossPromotion(CrossPromotionServices services);
  // The world whose service log records the requests and whose screen bounds the
  // pictures; set by the host before the first request.
  void ShowIn(World& world) { _world = &world; }

  // A base address is set and there is a client to ask with.
  bool IsConfigured() const;
  // The endpoint's base address (a setting) followed by "/cross/?title=vornix".
  const std::string CROSS_URL;
  // CROSS_URL with "&platform=" and "&lang=".
  std::string RequestUrl(const std::string& platform, const std::string& language) const;

  // Asks `requestUrl`; the picture comes from the cache, or `startImage` starts the
  // image task.
  Task Info(std::string requestUrl, StartImageFn startImage, ShowBannerFn show);
  // Downloads the picture, caches it under its plain name and shows it.
  Task Image(std::string imageUrl, std::string bannerLink, ShowBannerFn show);

  // The part of an address after its last "/".
  static std::string_view LastSegment(std::string_view url);
  // The body's fields split at "|"; nothing for fewer than two or an empty first one.
  static std::optional<BannerAnswer> ParseAnswer(const std::string& body);

  const CacheFolder& cache() const { return _services.cache; }

 private:
  // Every request shows in the dump's services.
  std::shared_ptr<HttpRequest> Get(const std::string& url, HttpGetOptions options);
  // Decodes away from the main thread; with `cacheName`, also encodes the picture and
  // writes it to the cache there.
  std::shared_ptr<PreparedPicture> StartDecode(std::vector<std::uint8_t> bytes, std::string cacheName,
                                               std::shared_ptr<const BackgroundJob>& job) const;
  static std::shared_ptr<const Picture> Texture(PreparedPicture& prepared, const std::string& source);

  CrossPromotionServices _services;
  World* _world = nullptr;
};

}  // namespace vornix
