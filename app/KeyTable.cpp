/*
 * Formats the shared key rows as aligned text under two headings.
 */
#include "app/KeyTable.h"

namespace vornix {
namespace {

void AppendRows(std::string& out, std::string_view heading, const auto& rows) {
  out += std::string(heading) + ":\n";
  for (const auto& row : rows) {
    std::string keys(row.keys);
    // Pads to 18 columns, or two past a longer text: "Space, Return" (13) gets five spaces.
    keys.resize(std::max<std::size_t>(keys.size() + 2, 18), ' ');
    out += "  " + keys + std::string(row.action) + "\n";
  }
}

}  // namespace

std::string KeyTableText() {
  std::string out;
  AppendRows(out, "Keys", kKeyboardRows);
  AppendRows(out, "Game controller", kControllerRows);
  return out;
}

}  // namespace vornix
