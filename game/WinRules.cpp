/*
 * Pays a payline by testing rules from the most specific to the loosest, the first match deciding
 * type, win and marks. PaylineWinTable runs EvaluateLine once for each line and bet, so lookups
 * and direct evaluation agree. MergeIdenticals works apart from the pay rules and sees lines only
 * through its callback.
 */
#include "game/WinRules.h"

#include <algorithm>

namespace vornix {
namespace {

constexpr int kWild = 1;

bool AllIn(const std::array<int, 3>& line, std::initializer_list<int> symbols) {
  return std::all_of(line.begin(), line.end(),
                     [&](int s) { return std::find(symbols.begin(), symbols.end(), s) != symbols.end(); });
}

int Count(const std::array<int, 3>& line, int symbol) {
  return int(std::count(line.begin(), line.end(), symbol));
}

// Each wild triples the win, so two give 9.
int WildFactor(int wilds) {
  int factor = 1;
  for (int i = 0; i < wilds; ++i) factor *= 3;
  return factor;
}

}  // namespace

LineResult EvaluateLine(const std::array<int, 3>& line, int bet) {
  LineResult r;
  const int w = Count(line, kWild);
  const int factor = WildFactor(w);
  auto all = [&](int type, int pay) {
    r.winType = type;
    r.win = pay;
    r.marks = {1, 1, 1};
    return r;
  };
  // Must come first: three wilds would also pass the three-of-a-kind test for symbol 2.
  if (w == 3) return all(1, bet == 1 ? 1000 : bet == 2 ? 2500 : 5000);
  // Three of one symbol, wilds standing in; the win type is the symbol id.
  static constexpr int kThreeOfAKind[][2] = {{2, 80}, {3, 40}, {4, 25}, {5, 10}, {6, 10}};
  // {2, 1, 2} at bet 2 pays 80 * 2 * 3 = 480.
  for (const auto& [symbol, pays] : kThreeOfAKind)
    if (AllIn(line, {symbol, kWild})) return all(symbol, pays * bet * factor);
  if (AllIn(line, {3, 4, 5, kWild})) return all(7, 5 * bet * factor);
  const int sixes = Count(line, 6);
  // The third symbol cannot be wild here, since {6, 6, 1} has already paid as three sixes; hence
  // no factor.
  if (sixes == 2) {
    r.winType = 8;
    r.win = 5 * bet;
    for (int i = 0; i < 3; ++i) r.marks[i] = line[i] == 6;
    return r;
  }
  // {6, 1, 0} at bet 1 pays 2 * 3 = 6, and the wild is marked too.
  if (sixes == 1) {
    r.winType = 9;
    r.win = 2 * bet * factor;
    for (int i = 0; i < 3; ++i) r.marks[i] = line[i] == 6 || line[i] == kWild;
    return r;
  }
  return r;
}

PaylineWinTable::PaylineWinTable() {
  for (int bet = 1; bet <= kMaxBet; ++bet)
    for (int a = 0; a < 7; ++a)
      for (int b = 0; b < 7; ++b)
        for (int c = 0; c < 7; ++c) _wins[bet - 1][Index({a, b, c})] = EvaluateLine({a, b, c}, bet).win;
}

const PaylineWinTable& PaylineWins() {
  static const PaylineWinTable table;
  return table;
}

std::vector<std::vector<int>> MergeIdenticals(std::vector<std::vector<int>> groups,
                                              const std::function<bool(int, int)>& sameLine) {
  size_t k = 1;
  while (k < groups.size()) {
    bool merged = false;
    for (size_t j = 0; j < k; ++j) {
      if (sameLine(groups[k].front(), groups[j].front())) {
        groups[j].insert(groups[j].end(), groups[k].begin(), groups[k].end());
        // Erasing moves the next group into slot k, so k advances only when nothing merged.
        groups.erase(groups.begin() + std::ptrdiff_t(k));
        merged = true;
        break;
      }
    }
    if (!merged) ++k;
  }
  std::erase_if(groups, [](const std::vector<int>& g) { return g.size() < 2; });
  return groups;
}

}  // namespace vornix
