/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, which work in whole
 * groups of three bytes and four characters. The code around them sizes the buffers, checks the
 * text and cuts off what padding adds.
 */
#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

namespace vornix {

namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(ByteView data) {
  // Four characters per three bytes must still fit the int that EVP_EncodeBlock returns.
  if (data.size() > static_cast<std::size_t>(INT_MAX / 4 * 3))
    throw std::length_error("data too long to encode");
  // The extra byte is for the NUL that EVP_EncodeBlock appends: 4 bytes need 8 characters plus 1,
  // and the resize drops the last.
  std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                      static_cast<int>(data.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  if (text.empty()) return Bytes{};
  // EVP_DecodeBlock skips white space and does not check where "=" stands,
  // so the shape is checked here first.
  std::size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i)
    if (!IsAlphabet(text[i])) return std::nullopt;

  Bytes out(text.size() / 4 * 3);
  const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0 || static_cast<std::size_t>(written) != out.size()) return std::nullopt;
  // EVP_DecodeBlock turns each "=" into zero bits and counts it, so "TQ==" yields 3 bytes, of
  // which 2 are cut.
  out.resize(out.size() - padding);
  return out;
}

}  // namespace vornix
