/*
 * Decodes hex text for test vectors: spaces are dropped first, then each pair of digits becomes
 * one byte, so "6b c1" gives 0x6b, 0xc1.
 */
#include "HexBytes.h"

#include <stdexcept>
#include <string>

namespace vornix::test {

Bytes HexBytes(std::string_view hex) {
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits += c;
  if (digits.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
  Bytes bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

}  // namespace vornix::test
