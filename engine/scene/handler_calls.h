/*
 * Runs a component's handlers behind one exception barrier: each named call wraps the virtual
 * handler in a lambda and passes it with its name to Guard, which hands what was thrown to Report.
 * No call here checks or sets created_, live_ or started_, so the order of calls and running a
 * handler once are the caller's duty.
 */
#pragma once
// The one place that calls component handlers. Each call catches what escapes the handler and
// writes it to the error channel, so a failing component never stops the frame.
#include <string_view>

#include "engine/scene/component.h"

namespace engine {

// Component befriends this class, so the lambdas may call its protected handlers; going through
// Component& also reaches overrides that a derived type declares private.
class HandlerCalls {
 public:
  static void Create(Component& c) {
    Guard(c, "OnCreate", [&] { c.OnCreate(); });
  }
  static void Enable(Component& c) {
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
  }
  static void Start(Component& c) {
    Guard(c, "OnStart", [&] { c.OnStart(); });
  }
  static void FixedUpdate(Component& c) {
    Guard(c, "OnFixedUpdate", [&] { c.OnFixedUpdate(); });
  }
  static void Update(Component& c) {
    Guard(c, "OnUpdate", [&] { c.OnUpdate(); });
  }
  static void LateUpdate(Component& c) {
    Guard(c, "OnLateUpdate", [&] { c.OnLateUpdate(); });
  }
  static void Disable(Component& c) {
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
  static void Destroy(Component& c) {
    Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  static void Quit(Component& c) {
    Guard(c, "OnQuit", [&] { c.OnQuit(); });
  }
  static void ApplicationPause(Component& c, bool paused) {
    Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
  }
  static void ApplicationFocus(Component& c, bool focused) {
    Guard(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
  }
  static void CollisionEnter(Component& c, const Collision& k) {
    Guard(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(k); });
  }
  static void CollisionStay(Component& c, const Collision& k) {
    Guard(c, "OnCollisionStay", [&] { c.OnCollisionStay(k); });
  }
  static void CollisionExit(Component& c, const Collision& k) {
    Guard(c, "OnCollisionExit", [&] { c.OnCollisionExit(k); });
  }
  static void TriggerEnter(Component& c, Collider& o) {
    Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(o); });
  }
  static void TriggerStay(Component& c, Collider& o) {
    Guard(c, "OnTriggerStay", [&] { c.OnTriggerStay(o); });
  }
  static void TriggerExit(Component& c, Collider& o) {
    Guard(c, "OnTriggerExit", [&] { c.OnTriggerExit(o); });
  }
  static void BecameVisible(Component& c) {
    Guard(c, "OnBecameVisible", [&] { c.OnBecameVisible(); });
  }
  static void BecameInvisible(Component& c) {
    Guard(c, "OnBecameInvisible", [&] { c.OnBecameInvisible(); });
  }

  // True when the type has no handler of that kind (learnt on the first call).
  static bool LacksFixedUpdate(const Component& c) { return c.missing_ & Component::kFixedBit; }
  // False before the first call too, so only true is conclusive. Base OnUpdate and OnLateUpdate
  // leave missing_ at 2 | 4 = 6: this gives 6 & 2, true, while LacksFixedUpdate gives 6 & 1,
  // false.
  static bool LacksUpdate(const Component& c) { return c.missing_ & Component::kUpdateBit; }
  static bool LacksLateUpdate(const Component& c) { return c.missing_ & Component::kLateBit; }

  // The rest of a handler that throws is skipped, and what it had already changed stays. The first
  // catch keeps the message; the second takes thrown values not derived from std::exception, which
  // offer no what() to rely on.
  template <class F>
  static void Guard(Component& c, std::string_view handler, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      Report(c, handler, e.what());
    } catch (...) {
      Report(c, handler, "unknown exception");
    }
  }

 private:
  static void Report(Component& c, std::string_view handler, std::string_view what);
};

}  // namespace engine
