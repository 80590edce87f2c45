/*
 * Turns the command line into LaunchOptions, or into an exit code when the program should stop.
 * CLI11 handles the syntax and the fixed choices; the code after it checks what needs parsing or
 * depends on several options, such as a safe area against the screen. The data folder comes last,
 * so a bad option is refused before a folder is created. Each refusal prints one line to stderr
 * and gives 2.
 */
#include "app/Options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <regex>

#include "app/KeyTable.h"
#include "platform/clock/LocalCalendar.h"
#include "platform/files/PlayerFolders.h"
#include "platform/text/Utf8.h"

namespace vornix {
namespace {
template <class T>
bool ToNumber(const std::string& s, T& out) {
  // The whole text must be used up: "12x" stops at the x and fails, as do an empty text, a value
  // too large for T and a minus sign on an unsigned type.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// "1080x1920@480" sets the size and the dpi; without "@480" the dpi already in `out` stays. The
// safe area is reset to the whole screen. A dpi of 0 fails after the size is written, so pass a
// scratch Screen, as ParseLaunchOptions does.
bool ParseDevice(const std::string& text, Screen& out) {
  static const std::regex form(R"((\d{1,5})x(\d{1,5})(?:@(\d{1,4}(?:\.\d+)?))?)");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return false;
  int w = 0, h = 0;
  if (!ToNumber(m[1].str(), w) || !ToNumber(m[2].str(), h) || w <= 0 || h <= 0) return false;
  out.width = w;
  out.height = h;
  if (m[3].matched) {
    out.dpi = std::stof(m[3].str());
    if (!(out.dpi > 0)) return false;
  }
  out.safeArea = {0, 0, float(w), float(h)};
  return true;
}

// The offsets may be 0, but the width and height may not. `out` is written only on success.
// Whether the area fits a screen is left to the caller, since no screen is known here.
bool ParseSafeArea(const std::string& text, SafeArea& out) {
  static const std::regex form(R"((\d{1,5}),(\d{1,5}),(\d{1,5}),(\d{1,5}))");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return false;
  int v[4];
  for (int i = 0; i < 4; ++i)
    if (!ToNumber(m[i + 1].str(), v[i])) return false;
  if (v[2] <= 0 || v[3] <= 0) return false;
  out = {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
  return true;
}

// An empty result means go on with `out`; a number is the exit code to stop with. On a refusal
// `out` may be partly filled.
std::optional<int> ParseLaunchOptions(int argc, char** argv, LaunchOptions& out) {
  CLI::App app{"Vornix: six slot machines on one screen."};
  app.footer("\n" + KeyTableText());
  app.set_version_flag("--version", std::string("vornix 1.1"));
  // These three are taken as text and converted after the parse, so a bad value gets a message
  // showing the expected form.
  std::string device, safeArea, seed;
  app.add_flag("--headless", out.headless,
               "Run without a window: offscreen drawing, silent audio, simulated time");
  app.add_option("--data-dir", out.dataDir,
                 "Folder for saved state and caches (default $XDG_DATA_HOME/vornix, else "
                 "~/.local/share/vornix)");
  app.add_option("--device", device, "Screen as WxH[@DPI] in pixels (headless default 1080x1920@480)");
  app.add_option("--safe-area", safeArea, "Safe area as X,Y,W,H in pixels, lower-left origin");
  app.add_option("--seed", seed, "Seed of the random generator, 0 to 18446744073709551615");
  app.add_option("--now", out.now,
                 "Start of the UTC clock of a headless run, e.g. 2026-12-31T10:00:00Z (the window keeps "
                 "the system clock)");
  app.add_option("--locale", out.locale, "Device culture, e.g. de_DE");
  app.add_option("--language", out.language, "System language, e.g. ja");
  app.add_option("--platform", out.platform, "Runtime platform")->check(CLI::IsMember({"android", "ios"}));
  app.add_option("--settings", out.settings, "Settings file overriding assets/settings.json")
      ->check(CLI::ExistingFile);
  app.add_option("--ads", out.ads, "Ads: house (the local house-ad network, as the settings say) or none")
      ->check(CLI::IsMember({"none", "house"}));
  app.add_flag("--reduced-motion", out.reducedMotion,
               "Short reel spins, steady highlights and no pop-in (as the setting comfort.reducedMotion)");
  app.add_option("--script", out.script, "Automation script, one command a line")->check(CLI::ExistingFile);
  app.add_flag("--notifications", out.listNotifications,
               "Print the pending notifications (id, local fire time, title, text) and exit");
  app.add_flag("--deliver-notifications", out.deliverNotifications,
               "Show the notifications that came due while no game ran, then exit (the systemd timer's job)");
  app.add_option("--notification-permission", out.notificationPermission,
                 "Answer to the notification permission, overriding the setting")
      ->check(CLI::IsMember({"granted", "denied", "ask"}));
  try {
    // CLI11 reports --help and --version by throwing Success, which derives from ParseError, so it
    // has to be caught first or both would end as errors.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    // One line in our own words' form, whatever the parser's own exit code would be.
    std::cerr << "vornix: " << Printable(e.what(), 300) << "\n";
    return 2;
  }
  if (!device.empty()) {
    Screen screen;
    if (!ParseDevice(device, screen)) {
      std::cerr << "vornix: --device must look like 1080x1920 or 1080x1920@480, not '" << Printable(device)
                << "'\n";
      return 2;
    }
    out.device = screen;
  }
  if (!safeArea.empty()) {
    SafeArea area;
    if (!ParseSafeArea(safeArea, area)) {
      std::cerr << "vornix: --safe-area must look like X,Y,W,H in pixels, not '" << Printable(safeArea)
                << "'\n";
      return 2;
    }
    // Where the screen's size is known here (--device, or a headless run's default),
    // a safe area past its edge would put the game off the screen.
    const bool isHeadless = out.headless || !out.script.empty();
    if (out.device || isHeadless) {
      const Screen screen = out.device.value_or(Screen{});
      // The far edges are compared, and touching them is allowed: on 1080x1920, "0,100,1080,1820"
      // ends at 1920 and passes, while a height of 1900 ends at 2000 and is refused.
      if (area.x + area.width > float(screen.width) || area.y + area.height > float(screen.height)) {
        std::cerr << "vornix: --safe-area must lie within the " << screen.width << "x" << screen.height
                  << " screen, not '" << Printable(safeArea) << "'\n";
        return 2;
      }
    }
    out.safeArea = area;
  }
  if (!seed.empty()) {
    std::uint64_t value = 0;
    if (!ToNumber(seed, value)) {
      std::cerr << "vornix: --seed must be a whole number from 0 to 18446744073709551615, not '"
                << Printable(seed) << "'\n";
      return 2;
    }
    out.seed = value;
  }
  if (!out.now.empty()) {
    bool isOutOfRange = false;
    // Only a check: out.now stays text and is parsed again where it is used. The notification code
    // falls back to the system clock when that parse fails, so a typo has to be stopped here.
    if (!ParseIsoUtc(out.now, &isOutOfRange)) {
      if (isOutOfRange)
        std::cerr << "vornix: --now must lie in the years " << kFirstYear << " to " << kLastYear << ", not '"
                  << Printable(out.now) << "'\n";
      else
        std::cerr << "vornix: --now must be a UTC time like 2026-12-31T10:00:00Z, not '" << Printable(out.now)
                  << "'\n";
      return 2;
    }
  }
  // An empty value (an unset variable in a script) would quietly mean the default: the
  // player's own folder, the system clock, an unseeded game.
  for (const CLI::Option* option : app.get_options()) {
    // Flags take no value and have a type size of 0; options that were not given have no results
    // to look at.
    if (option->get_type_size() == 0 || option->count() == 0) continue;
    const auto& values = option->results();
    // The checks above skip empty texts as if the option were absent, so `--seed ""` gets this far
    // and is refused here.
    if (std::find(values.begin(), values.end(), std::string()) == values.end()) continue;
    const std::string name = option->get_name();
    if (name == "--data-dir")
      std::cerr << "vornix: --data-dir must name a folder, not be empty\n";
    else
      std::cerr << "vornix: " << name << " must not be empty\n";
    return 2;
  }
  // Both notification modes need a folder that already exists; neither may create one.
  const bool isOnlyReading = out.listNotifications || out.deliverNotifications;
  if (!out.dataDir.empty()) {
    if (const std::string problem = FolderLengthProblem(out.dataDir); !problem.empty()) {
      std::cerr << "vornix: --data-dir " << problem << ": '" << Printable(out.dataDir) << "'\n";
      return 2;
    }
    // Listing the schedule only reads: a folder that is not there is named, never made.
    std::error_code missing;
    if (isOnlyReading && !std::filesystem::is_directory(out.dataDir, missing)) {
      std::cerr << "vornix: --data-dir " << Printable(out.dataDir)
                << " does not exist, so it holds no notifications\n";
      return 2;
    }
    std::error_code error;
    // The result of creating the folder is not looked at: the test below decides by what is there
    // afterwards, so an existing folder passes too. X_OK on a folder is the right to reach the
    // files inside it.
    if (!isOnlyReading) std::filesystem::create_directories(out.dataDir, error);
    // A folder that cannot be written (a read-only file system) still shows the saved
    // game: the store then only reads it.
    if (!isOnlyReading &&
        (!std::filesystem::is_directory(out.dataDir, error) || ::access(out.dataDir.c_str(), X_OK) != 0)) {
      std::cerr << "vornix: --data-dir must be a folder, not '" << Printable(out.dataDir) << "'\n";
      return 2;
    }
  } else if (const auto folder = GameDataFolder(); !folder) {
    // Never a shared temporary folder, where anyone could plant files or links.
    std::cerr << "vornix: found no folder for the saved game: HOME names no absolute folder and the password "
                 "database has no home for this user; name one with --data-dir\n";
    return 2;
  } else if (const std::string problem = FolderLengthProblem(folder->string()); !problem.empty()) {
    // `folder` is still in scope and holds a value: a name declared in an if's condition lasts
    // through its else branches, and the branch before this one took the empty case.
    std::cerr << "vornix: the saved game's folder " << problem << ": '" << Printable(folder->string())
              << "'; name another with --data-dir or XDG_DATA_HOME\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace vornix
