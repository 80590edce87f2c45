#pragma once
// A world with the scripted ads SDK and video-ad network; each test attaches the
// component it drives and delivers every answer itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdSettings.h"
#include "platform/adsdk/ScriptedAdsSdk.h"
#include "platform/engine/World.h"
#include "platform/videoads/ScriptedVideoAdNetwork.h"

namespace vornix::test {

class AdsTest : public ::testing::Test {
 protected:
  static AdSettings Settings() {
    AdSettings s;
    s.bannerAdUnitId = "ca-app-pub-1111111111111111/1111111111";
    s.interstitialAdUnitId = "ca-app-pub-2222222222222222/2222222222";
    s.rewardedAdUnitId = "ca-app-pub-3333333333333333/3333333333";
    s.consentTestDevices = {"TEST-DEVICE-HASHED-ID", "0123456789abcdef0123456789abcdef"};
    s.testDevices = {"fedcba9876543210fedcba9876543210"};
    s.androidGameId = "1234567";
    s.iOsGameId = "7654321";
    return s;
  }
  // The names of the calls the ads SDK or the network was asked for, in order.
  std::vector<std::string> Calls(const std::string& service) const {
    std::vector<std::string> names;
    for (auto& call : world.services.Calls(service)) names.push_back(call.call);
    return names;
  }
  int Count(const std::string& service, const std::string& call) const {
    int n = 0;
    for (auto& c : world.services.Calls(service)) n += c.call == call;
    return n;
  }

  World world;
  ScriptedAdsSdk sdk;
  ScriptedVideoAdNetwork network;
};

}  // namespace vornix::test
