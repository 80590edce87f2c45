#pragma once
// How the interstitial's prize wheel turns, as a loop: it rests, is flung, makes two
// whole turns slowing to a stop where it started, and rests again. The engine draws
// no rotation, so the wheel is drawn from pictures made when the game is built: its
// face turned by each step of a whole turn, smeared over one step, cross-faded
// between neighbours; at rest, and in the step before and after it, the sharp face.
namespace vornix {

struct WheelTurn {
  static constexpr int kFrames = 24;  // the build makes Images/house_wheel_turning_00..23
  static constexpr float kStep = 360.f / kFrames;
  static constexpr double kLoop = 3.2;       // seconds
  static constexpr double kRestFirst = 0.4;  // before the flick; the rest of the loop after the stop
  static constexpr double kTurning = 2.4;
  static constexpr float kTurns = 2;

  // One of the turned pictures, or the sharp face.
  static constexpr int kSharp = -1;
  struct Pose {
    int picture = kSharp;  // drawn fully at blend 0
    int next = kSharp;     // cross-faded over it by `blend`
    float blend = 0;
  };

  // Degrees turned clockwise since the loop began, 0 .. 720: fastest at the flick
  // (600 degrees a second), slowing evenly to nothing.
  static float Angle(double seconds);
  static Pose PoseAt(double seconds);
};

}  // namespace vornix
