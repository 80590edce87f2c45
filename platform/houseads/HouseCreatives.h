#pragma once
// The maker's other games that the house ads show, with their pictures and store pages.
namespace vornix {

struct HouseGame {
  const char* title;
  const char* storeUrl;
  const char* banner;  // 480 x 120
  const char* poster;  // 640 x 1136
};

inline constexpr HouseGame kHouseGames[] = {
    {"Gem Cascade", "market://details?id=com.quillmere.gemcascade", "Images/house_banner_gems",
     "Images/house_gems"},
    {"Golden Wheel", "market://details?id=com.quillmere.goldenwheel", "Images/house_banner_wheel",
     "Images/house_wheel"},
};
inline constexpr int kHouseGameCount = 2;
inline constexpr int kVideoGame = 0;         // the videos show the falling gems
inline constexpr int kInterstitialGame = 1;  // the interstitial turns the prize wheel

}  // namespace vornix
