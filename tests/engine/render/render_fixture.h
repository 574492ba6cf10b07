#pragma once
// A headless engine that really draws: SDL's offscreen video driver and Mesa's software
// rasteriser behind the OpenGL device, at a small screen size so tests stay quick.
#include <dlfcn.h>

#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/gl_window.h"
#include "engine/render/material.h"
#include "engine/render/null_render_device.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "support/engine_fixture.h"

namespace testing_support {

inline bool Near(const engine::Color& a, const engine::Color& b, float tolerance = 2.f / 255.f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(const engine::Color& c) {
  return fmt::format("({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

// Keeps Mesa's libraries mapped after their last context closes. Its driver keeps a few small
// allocations in its globals; unloaded, the sanitizer build's leak checker sees them as leaks.
inline void PinGraphicsDrivers() {
  for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                          "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
}

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 90, kHeight = 160;

  // With gl false the engine gets the null device (what headless runs use).
  void Start(bool gl = true) {
    engine::RenderSettings::Reset();
    harness_ = std::make_unique<EngineHarness>();
    std::unique_ptr<engine::RenderDevice> device;
    if (gl) {
      PinGraphicsDrivers();
      engine::GlWindow::Options options;
      options.width = kWidth;
      options.height = kHeight;
      options.offscreen = true;
      std::string error;
      window_ = engine::GlWindow::Open(options, &error);
      ASSERT_TRUE(window_) << error;
      device = std::make_unique<engine::GlRenderDevice>(*window_);
    } else {
      engine::Input::SetScreenSize({kWidth, kHeight});  // the null screen is the input's
      device = std::make_unique<engine::NullRenderDevice>();
    }
    engine::Input::SetScreenSize(device->ScreenSize());
    harness_->Engine().AddSystem(std::make_unique<engine::RenderSystem>(std::move(device)));
  }

  void TearDown() override {
    harness_.reset();  // the engine (and the device) before the window
    window_.reset();
    engine::RenderSettings::Reset();
    engine::Input::SetScreenSize({720, 1280});
  }

  // A camera at the origin looking along +z, clearing to `background`.
  engine::Camera* AddCamera(engine::Color background) {
    auto* o = engine::SceneObject::Create("Camera");
    o->SetTag("MainCamera");
    auto* cam = o->AddComponent<engine::Camera>();
    cam->clearFlags = engine::Camera::ClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
  }

  // A unit box `z` units ahead of the origin with one material.
  engine::MeshRenderer* AddBox(float z, std::shared_ptr<engine::Material> material,
                               glm::vec3 size = glm::vec3(1.f)) {
    auto* o = engine::SceneObject::Create("Box");
    o->GetTransform().SetPosition({0, 0, z});
    o->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box(size);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
  }

  static std::shared_ptr<engine::Material> Colored(engine::Color c, bool unlit = true) {
    auto m = std::make_shared<engine::Material>("Test");
    m->SetBaseColor(c);
    m->unlit = unlit;
    return m;
  }

  void RunFrame() { harness_->RunFrame(); }
  EngineHarness& Harness() { return *harness_; }

  std::unique_ptr<engine::GlWindow> window_;
  std::unique_ptr<EngineHarness> harness_;
};

}  // namespace testing_support
