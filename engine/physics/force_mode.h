#pragma once
// How a force or torque given to a rigid body turns into motion.

namespace engine {

enum class ForceMode {
  Force,           // newtons (N·m for torque), spread over the next fixed step; mass matters
  Acceleration,    // m/s² (rad/s²), spread over the next fixed step; mass is ignored
  Impulse,         // N·s (N·m·s), applied at once; mass matters
  VelocityChange,  // m/s (rad/s), applied at once; mass is ignored
};

}  // namespace engine
