#pragma once
// Drawing backend. The null renderer draws nothing, for tests and runs that never
// ask for a picture.
#include <string>

namespace vornix {

class World;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(const World& world) = 0;
  // Draws the current frame and writes it as a PNG; false with a reason when it cannot.
  virtual bool Screenshot(const World& world, const std::string& file, std::string& error) = 0;
};

class NullRenderer : public Renderer {
 public:
  void Draw(const World&) override {}
  bool Screenshot(const World&, const std::string&, std::string& error) override {
    error = "drawing is not available: this run has no renderer";
    return false;
  }
};

}  // namespace vornix
