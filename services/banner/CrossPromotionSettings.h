#pragma once
// The "crossPromotion" section of the settings: the endpoint's base address, an
// extra certificate authority to trust, and the limits of its requests.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

namespace vornix {

struct CrossPromotionSettings {
  std::string baseUrl;  // "https://host[:port][/path]" without a trailing "/"; empty: never ask
  HttpLimits http;      // caFile included
  // 2048 × 2048: the popup shows a picture at most 1320 units across.
  std::int64_t maxPicturePixels = 2048 * 2048;
};

// Missing entries keep their defaults; an entry of the wrong kind or out of range
// keeps its default too and is named in `problems`.
CrossPromotionSettings ReadCrossPromotionSettings(const nlohmann::json& settings,
                                                  std::vector<std::string>& problems);

}  // namespace vornix
