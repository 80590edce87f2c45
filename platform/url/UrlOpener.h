#pragma once
// Opens store pages and links outside the game (the system browser or store app).

#include <string>

namespace vornix {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // False when the address was refused or could not be handed on.
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace vornix
