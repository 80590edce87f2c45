#pragma once
// The engine's time, read by components. In headless runs every field advances
// only with simulated frames.

namespace vornix {

struct Time {
  float frameDuration = 0;   // seconds of the current frame
  float fixedStep = 0.005f;  // seconds of one fixed step
  double gameTime = 0;       // seconds since start, summed frame durations
  double realTime = 0;       // wall seconds since start
  long frameCount = 0;       // 1 during the first frame
  int targetFrameRate = 60;
  // After this frame's fixed steps, the share of a step left in the accumulator:
  // drawing places what moves on the fixed step between its last two steps by it.
  float stepFraction = 0;
  bool inFixedStep = false;
  // The frame's duration, or the fixed step inside fixed-step hooks.
  float DeltaTime() const { return inFixedStep ? fixedStep : frameDuration; }
};

}  // namespace vornix
