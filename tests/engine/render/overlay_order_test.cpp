// The overlay's drawing order: fewer runs of one texture and clip, the same picture (quads that
// share pixels keep their order).
#include "engine/render/overlay_order.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using engine::OverlayQuad;

OverlayQuad Quad(glm::vec2 min, glm::vec2 max, std::shared_ptr<engine::Texture2D> texture = nullptr) {
  OverlayQuad q;
  q.min = min;
  q.max = max;
  q.texture = std::move(texture);
  return q;
}

struct Planned {
  std::vector<std::uint32_t> order;
  std::size_t runs;
};

Planned Plan(const std::vector<OverlayQuad>& quads) {
  engine::OverlayOrder order;
  order.Plan(quads);
  std::uint32_t next = 0;
  for (const auto& run : order.Runs()) {
    EXPECT_EQ(run.first, next) << "runs cover the order one after the other";
    next += run.count;
    for (std::uint32_t i = run.first; i < run.first + run.count; ++i)
      EXPECT_EQ(quads[order.Order()[i]].texture, quads[order.Order()[run.first]].texture);
  }
  EXPECT_EQ(next, quads.size());
  return {order.Order(), order.Runs().size()};
}

TEST(OverlayOrder, TextOnSeparatePanelsTakesOneRunPerTexture) {
  auto font = engine::Texture2D::Create(4, 4), icon = engine::Texture2D::Create(4, 4);
  // Two panels, each with a line of text and an icon on it, queued panel by panel.
  const std::vector<OverlayQuad> quads = {
      Quad({0, 0}, {100, 50}),        Quad({10, 10}, {20, 20}, font), Quad({22, 10}, {32, 20}, font),
      Quad({60, 10}, {80, 30}, icon), Quad({0, 60}, {100, 110}),      Quad({10, 70}, {20, 80}, font),
      Quad({60, 70}, {80, 90}, icon),
  };
  const Planned p = Plan(quads);
  EXPECT_EQ(p.runs, 3u);
  EXPECT_EQ(p.order, (std::vector<std::uint32_t>{0, 4, 1, 2, 5, 3, 6}));
}

TEST(OverlayOrder, AQuadOverAnotherStaysAfterIt) {
  auto font = engine::Texture2D::Create(4, 4);
  // Text, then a panel over it (a dialog), then text on the dialog: nothing may move.
  const std::vector<OverlayQuad> overlapping = {Quad({10, 10}, {20, 20}, font), Quad({0, 0}, {100, 100}),
                                                Quad({30, 30}, {40, 40}, font)};
  EXPECT_EQ(Plan(overlapping).runs, 3u);
  // Touching edges share no pixel.
  std::vector<OverlayQuad> apart = {Quad({10, 10}, {20, 20}, font), Quad({20, 0}, {100, 100}),
                                    Quad({0, 30}, {20, 60}, font)};
  EXPECT_EQ(Plan(apart).runs, 2u);
  // Another clip is another run, even with the same texture.
  apart[0].clip = {0, 0, 20, 200};
  EXPECT_EQ(Plan(apart).runs, 3u);
  // A clip that keeps a wide quad off the panel lets it move.
  apart[2] = Quad({0, 30}, {100, 60}, font);
  apart[2].clip = apart[0].clip;
  EXPECT_EQ(Plan(apart).runs, 2u);
}

// Whatever the queue, every quad is drawn once and any two that share pixels keep their order.
TEST(OverlayOrder, QuadsThatShareAPixelKeepTheirOrder) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> at(0.f, 300.f), size(1.f, 60.f);
  std::vector<std::shared_ptr<engine::Texture2D>> textures = {nullptr, engine::Texture2D::Create(2, 2),
                                                              engine::Texture2D::Create(2, 2)};
  for (int round = 0; round < 20; ++round) {
    std::vector<OverlayQuad> quads;
    for (int i = 0; i < 120; ++i) {
      glm::vec2 min{at(random), at(random)};
      quads.push_back(Quad(min, min + glm::vec2(size(random), size(random)), textures[random() % 3]));
    }
    const Planned p = Plan(quads);
    ASSERT_EQ(p.order.size(), quads.size());
    std::vector<std::size_t> position(quads.size(), SIZE_MAX);
    for (std::size_t i = 0; i < p.order.size(); ++i) position[p.order[i]] = i;
    for (std::size_t a = 0; a < quads.size(); ++a) {
      ASSERT_NE(position[a], SIZE_MAX);
      for (std::size_t b = a + 1; b < quads.size(); ++b) {
        const bool overlap = quads[a].min.x < quads[b].max.x && quads[b].min.x < quads[a].max.x &&
                             quads[a].min.y < quads[b].max.y && quads[b].min.y < quads[a].max.y;
        if (overlap) {
          ASSERT_LT(position[a], position[b]) << "quads " << a << " and " << b;
        }
      }
    }
    EXPECT_LT(p.runs, quads.size());
  }
}

}  // namespace
