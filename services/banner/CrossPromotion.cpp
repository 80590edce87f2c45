/*
 * Fetches a promotional picture in two coroutine steps. Info asks the endpoint, splits the answer
 * into a picture address and a link, and shows the cached picture if it decodes; otherwise it
 * hands both to `startImage`. Image downloads the picture and passes it on. Both steps decode
 * through StartDecode on the background work, wait for the job, and only then build the texture.
 * ShowIn has to come before either step, because Get and StartDecode use `_world` unchecked.
 */
#include "services/banner/CrossPromotion.h"

#include <vector>

#include "platform/engine/World.h"
#include "services/Logger.h"

namespace vornix {
namespace {

constexpr std::size_t kMinNameLength = 3;

// Empty fields are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty field, so
// the result has at least one entry.
std::vector<std::string> SplitAtBar(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    // After the last bar `bar` is npos, and the count npos - start still reaches past the end, so
    // the last field takes all the rest.
    fields.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

// Compares the last three letters without the dot, ignoring ASCII case, so "a.PNG" counts as well.
bool EndsInPng(std::string_view name) {
  if (name.size() < 3) return false;
  std::string ext(name.substr(name.size() - 3));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == "png";
}

}  // namespace

// CROSS_URL is declared before `_services` and so is built first, while `services` still holds its
// settings; with the declarations swapped it would read a moved-from object.
CrossPromotion::CrossPromotion(CrossPromotionServices services)
    : CROSS_URL(services.settings.baseUrl + "/cross/?title=vornix"), _services(std::move(services)) {}

bool CrossPromotion::IsConfigured() const {
  return _services.http && _services.codec && _services.work && !_services.settings.baseUrl.empty();
}

std::string CrossPromotion::RequestUrl(const std::string& platform, const std::string& language) const {
  return CROSS_URL + "&platform=" + platform + "&lang=" + language;
}

std::string_view CrossPromotion::LastSegment(std::string_view url) {
  const std::size_t slash = url.rfind('/');
  return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

// Fields after the second are ignored and the link may be empty: "u|" gives the address "u" and an
// empty link.
std::optional<BannerAnswer> CrossPromotion::ParseAnswer(const std::string& body) {
  std::vector<std::string> fields = SplitAtBar(body);
  if (fields.size() < 2 || fields[0].empty()) return std::nullopt;
  return BannerAnswer{std::move(fields[0]), std::move(fields[1])};
}

std::shared_ptr<HttpRequest> CrossPromotion::Get(const std::string& url, HttpGetOptions options) {
  _world->services.Record("http", "Get", {{"url", url}});
  return _services.http->Get(url, std::move(options));
}

// The caller keeps `job`, waits until it is done and only then reads the returned result.
std::shared_ptr<PreparedPicture> CrossPromotion::StartDecode(
    std::vector<std::uint8_t> bytes, std::string cacheName, std::shared_ptr<const BackgroundJob>& job) const {
  // More pixels than the screen has are never shown: drawing would shrink them on the
  // main thread at the popup's first frame, so they are shrunk with the decode.
  const Screen& screen = _world->screen;
  PictureOrder order{std::move(bytes), _services.settings.maxPicturePixels, screen.width, screen.height};
  if (!cacheName.empty()) {
    order.keepAs = EndsInPng(cacheName) ? PictureFormat::Png : PictureFormat::Jpeg;
    // The lambda holds its own copies of the cache folder and the name, so the background write
    // does not reach back into this object.
    order.keep = [cache = _services.cache, cacheName](const std::vector<std::uint8_t>& encoded) {
      return cache.Write(cacheName, encoded);
    };
  }
  auto out = std::make_shared<PreparedPicture>();
  job = _services.codec->Prepare(*_services.work, std::move(order), out);
  return out;
}

// Moves the pixels out of `prepared`, so it works once for each result and only when `picture` is
// set. The native size goes along because the decoded picture may be smaller.
std::shared_ptr<const Picture> CrossPromotion::Texture(PreparedPicture& prepared, const std::string& source) {
  DecodedPicture& picture = *prepared.picture;
  return Resources::PictureFromPixels(source, picture.width, picture.height, std::move(picture.rgba),
                                      {float(prepared.nativeWidth), float(prepared.nativeHeight)});
}

// The parameters are taken by value because the coroutine goes on after the caller's arguments are
// gone.
Task CrossPromotion::Info(std::string requestUrl, StartImageFn startImage, ShowBannerFn show) {
  if (!IsConfigured()) co_return;
  auto request = Get(requestUrl, {});
  // GCC 12 destroys what a lambda inside co_await captures twice: capture no owner.
  co_await Until([r = request.get()] { return r->IsDone(); });
  if (!request->Succeeded()) {
    Logger::Log("cross-promotion request failed: " + request->Error(), requestUrl);
    co_return;
  }
  const auto answer = ParseAnswer(request->BodyText());
  if (!answer) co_return;
  const std::string imageUrl = answer->imageUrl;
  const std::string bannerLink = answer->bannerLink;

  const std::string name(LastSegment(imageUrl));
  if (_services.cache.Exists(name)) {
    if (auto bytes = _services.cache.Read(name, _services.settings.http.maxPictureBytes)) {
      std::shared_ptr<const BackgroundJob> job;
      // No cache name is passed: the file is on disk already and needs no second encoding.
      auto decoded = StartDecode(std::move(*bytes), "", job);
      co_await Until([j = job.get()] { return j->IsDone(); });
      if (decoded->picture) {
        show(Texture(*decoded, imageUrl), bannerLink);
        co_return;
      }
      Logger::Log("cached cross-promotion picture refused: " + decoded->error, name);
    }
    // A cached file that does not decode, or is over the pixel cap, is of no use:
    // fetch the picture again.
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
        // Multiplied in 64 bits: 65536 × 65536 would not fit in 32.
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
  const bool isCacheable = CacheFolder::IsPlainName(name);
  if (!isCacheable)
    Logger::Log("cross-promotion picture shown uncached: its name is not a plain file name", imageUrl);
  std::shared_ptr<const BackgroundJob> job;
  auto decoded = StartDecode(request->Body(), isCacheable ? name : "", job);
  // Lets go of the request before the wait, as its body is not needed here during the decode.
  request.reset();
  co_await Until([j = job.get()] { return j->IsDone(); });
  if (!decoded->picture) {
    Logger::Log("cross-promotion picture refused: " + decoded->error, imageUrl);
    co_return;
  }
  // A failed cache write is only logged; the picture is shown all the same and a later fetch
  // downloads it again.
  if (isCacheable && !decoded->isKept) Logger::Log("cross-promotion picture not cached", name);
  show(Texture(*decoded, imageUrl), bannerLink);
}

}  // namespace vornix
