/*
 * Builds small UI trees and compares the resulting rectangles, scroll offsets and draw lists with
 * numbers worked out by hand. Unless a test sets another screen size, the canvas is 720 x 1280
 * units at scale 1 with y pointing up, so an element given just a size is centred on (360, 640).
 * CanvasRect answers in canvas units and ScreenRect in pixels. Scroll lists get their items and
 * settings first and are then placed by Layout; BuildDrawList turns the tree into quads and texts,
 * back to front.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

namespace {

using engine::UiNode;
using engine::UiRect;

class UiLayout : public ui_test::UiFixture {};

TEST_F(UiLayout, AnchorsOffsetsAndPivotPlaceElementsInTheirParent) {
  UiNode canvas = UiNode::Canvas("Canvas");
  UiNode panel = canvas.Panel("Panel").Anchors({0.f, 0.f}, {1.f, 0.5f});
  // The anchors span x 0..720 and y 0..640; moving each edge in by 20 gives (20, 20)-(700, 620).
  panel.Rect().offsetMin = {20, 20};
  panel.Rect().offsetMax = {-20, -20};
  EXPECT_EQ(panel.Rect().CanvasRect(), (UiRect{{20, 20}, {700, 620}}));

  // A fixed 100 x 50 box hung from the panel's top-right corner by its own top-right corner.
  UiNode box = panel.Empty("Box").Anchors({1, 1}, {1, 1}).Pivot({1, 1}).Size(100, 50).At(-10, -10);
  EXPECT_EQ(box.Rect().CanvasRect(), (UiRect{{590, 560}, {690, 610}}));
  box.Size(200, 50);  // grows to the left: the pivot stays put
  EXPECT_EQ(box.Rect().CanvasRect(), (UiRect{{490, 560}, {690, 610}}));

  // Zero offsets with stretched anchors fill the parent exactly (a panel centred on start).
  panel.Rect().offsetMin = panel.Rect().offsetMax = glm::vec2(0.f);
  EXPECT_EQ(panel.Rect().CanvasRect(), (UiRect{{0, 0}, {720, 640}}));
}

TEST_F(UiLayout, TheReferenceResolutionScalesToTheScreen) {
  UiNode canvas = UiNode::Canvas("Canvas");
  UiNode button = canvas.Button("Button", "ok").Size(300, 100);
  auto* c = canvas.Get<engine::Canvas>();
  struct Case {
    glm::ivec2 screen;
    // 0 takes the width ratio, 1 the height ratio and 0.5 their geometric mean: 1440 x 1280 has
    // the ratios 2 and 1, so the scale is sqrt(2 * 1), not the average 1.5.
    float match;
    float scale;
  };
  for (const Case& k :
       {Case{{720, 1280}, 0.5f, 1.f}, Case{{1080, 1920}, 0.5f, 1.5f}, Case{{1440, 1280}, 0.f, 2.f},
        Case{{1440, 1280}, 1.f, 1.f}, Case{{1440, 1280}, 0.5f, std::sqrt(2.f)}}) {
    engine::Input::SetScreenSize(k.screen);
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-5f);
    UiRect r = button.Rect().ScreenRect();
    EXPECT_NEAR(r.Center().x, k.screen.x / 2.f, 1e-3f);
    EXPECT_NEAR(r.Size().x, 300 * k.scale, 1e-3f);
  }
}

TEST_F(UiLayout, ScrollListsLayOutColumnsRowsAndGrids) {
  UiNode canvas = UiNode::Canvas("Canvas");
  UiNode list = canvas.ScrollList("List", engine::ScrollLayout::Vertical).Size(400, 500);
  auto* scroll = list.Get<engine::ScrollList>();
  scroll->spacing = 10;
  scroll->padding = {20, 20, 30, 30};
  // The column sets the width itself, whatever the item asks for: 400 - 20 - 20 = 360.
  for (int i = 0; i < 5; ++i) list.Content().Panel("Item" + std::to_string(i)).Size(0, 100);
  // Inactive children take no room. Counted, this one would make the content 710 high and the
  // scroll range 210 instead of 100.
  list.Content().Panel("Hidden").Size(0, 100).Active(false);
  scroll->Layout();
  // Viewport: x 160..560, y 390..890. Items: 360 wide, 100 tall, 10 apart, 30 below the top.
  auto rectOf = [&](const char* name) {
    return engine::FindObjectByName(name)->GetComponent<engine::RectTransform>()->CanvasRect();
  };
  EXPECT_EQ(rectOf("Item0"), (UiRect{{180, 760}, {540, 860}}));
  EXPECT_EQ(rectOf("Item1"), (UiRect{{180, 650}, {540, 750}}));
  // Content: 5 * 100 + 4 * 10 + 30 + 30 = 600, so 100 units to scroll.
  EXPECT_FLOAT_EQ(scroll->MaxScrollOffset(), 100.f);
  // Clamped to the range of 100. The items move up at once, without another Layout call, and Item0
  // ends up partly above the viewport's top at 890.
  scroll->SetScrollOffset(500);
  EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 100.f);
  EXPECT_EQ(rectOf("Item0"), (UiRect{{180, 860}, {540, 960}}));

  scroll->layout = engine::ScrollLayout::Grid;
  scroll->cellSize = {100, 100};
  scroll->SetScrollOffset(0);
  scroll->Layout();  // 360 wide fits 3 cells of 100 with 10 between
  // Three cells need 3 * 100 + 2 * 10 = 320 and a fourth would need 430. Item2 starts at 180 + 2 *
  // 110 = 400, and Item3 wraps to the second row at x 180.
  EXPECT_EQ(rectOf("Item2"), (UiRect{{400, 760}, {500, 860}}));
  EXPECT_EQ(rectOf("Item3"), (UiRect{{180, 650}, {280, 750}}));
  EXPECT_FLOAT_EQ(scroll->MaxScrollOffset(), 0.f) << "two rows of 110 plus padding fit in 500";

  scroll->layout = engine::ScrollLayout::Horizontal;
  // A row keeps each item's own width and sets the height: 500 - 30 - 30 = 440, hence y 420..860.
  // Item1 starts at 180 + 150 + 10 = 340.
  for (int i = 0; i < 5; ++i)
    engine::FindObjectByName("Item" + std::to_string(i))
        ->GetComponent<engine::RectTransform>()
        ->SetSizeDelta({150, 0});
  scroll->Layout();
  EXPECT_EQ(rectOf("Item1"), (UiRect{{340, 420}, {490, 860}}));
  EXPECT_FLOAT_EQ(scroll->MaxScrollOffset(), 5 * 150 + 4 * 10 + 40 - 400.f);
}

TEST_F(UiLayout, DraggingScrollsTheListInsteadOfClickingTheItem) {
  UiNode canvas = UiNode::Canvas("Canvas");
  UiNode list = canvas.ScrollList("List", engine::ScrollLayout::Vertical).Size(400, 500);
  int clicks = 0;
  for (int i = 0; i < 10; ++i)
    list.Content().Button("Item" + std::to_string(i), "item", [&] { ++clicks; }).Size(0, 100);
  auto* scroll = list.Get<engine::ScrollList>();
  scroll->Layout();
  auto* first = engine::FindObjectByName("Item0")->GetComponent<engine::Button>();

  glm::vec2 onItem0 = first->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  Press(onItem0);
  Move(onItem0 + glm::vec2(0, 4));  // under the threshold: still a press
  EXPECT_TRUE(first->IsPressed());
  Move(onItem0 + glm::vec2(0, 60));
  EXPECT_FALSE(first->IsPressed()) << "the drag takes the press away from the button";
  Move(onItem0 + glm::vec2(0, 160));
  Release(onItem0 + glm::vec2(0, 160));
  EXPECT_EQ(clicks, 0);
  // The whole distance since the press counts, including the part before the drag began: 160, not
  // 160 less the threshold.
  EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 160.f);

  // Dragging far past the end stops at the end.
  Press(onItem0);
  Move(onItem0 + glm::vec2(0, 5000));
  Release(onItem0 + glm::vec2(0, 5000));
  EXPECT_FLOAT_EQ(scroll->ScrollOffset(), scroll->MaxScrollOffset());

  // Items scrolled out of the viewport cannot be clicked through its edge.
  UiRect viewport = list.Rect().ScreenRect();
  EXPECT_EQ(engine::UiSystem::Get().Raycast({viewport.Center().x, viewport.max.y + 20}), nullptr);
  // At the end of the scroll range the last item is inside the viewport, so this tap is the one
  // click counted; the drags added none.
  Tap(engine::FindObjectByName("Item9")->GetComponent<engine::RectTransform>()->ScreenRect().Center());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiLayout, ASliderShowsItsValueAsAFill) {
  UiNode canvas = UiNode::Canvas("Canvas");
  UiNode bar = canvas.Slider("Timer", 0.25f).Size(400, 40);
  auto* slider = bar.Get<engine::Slider>();
  auto fillRect = [&] { return slider->fill->CanvasRect(); };
  // The bar spans x 160..560, so a quarter of its 400 units ends at 260. The taps below hit that
  // same x, which is why the value returns to 0.25.
  EXPECT_EQ(fillRect(), (UiRect{{160, 620}, {260, 660}}));
  slider->SetValue(2.f);
  EXPECT_FLOAT_EQ(slider->Value(), 1.f);
  EXPECT_EQ(fillRect().max.x, 560.f);

  float seen = -1;
  slider->valueChanged.Subscribe([&](float v) { seen = v; });
  Tap({260, 640});  // a display by default: the pointer does not move it
  EXPECT_FLOAT_EQ(slider->Value(), 1.f);
  slider->interactable = true;
  Tap({260, 640});
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
  EXPECT_FLOAT_EQ(seen, 0.25f);
}

TEST_F(UiLayout, TheDrawListFollowsGroupsClipsAndVisibility) {
  UiNode canvas = UiNode::Canvas("Canvas");
  UiNode faded = canvas.Panel("Faded", {1, 0, 0, 0.5f}).Size(100, 100).Group(0.5f);
  faded.Panel("Inner", {0, 1, 0, 1}).Size(50, 50).Group(0.5f);
  // Neither this panel nor the next reaches the draw list: one is inactive, the other has a group
  // alpha of 0. That leaves three quads.
  canvas.Panel("Gone").Active(false);
  canvas.Panel("Invisible").Group(0.f);
  UiNode list = canvas.ScrollList("List", engine::ScrollLayout::Vertical).Size(400, 200).At(0, 400);
  list.Content().Label("Row", "Строка", 40);
  list.Get<engine::ScrollList>()->Layout();

  engine::UiDrawList draw;
  engine::UiSystem::Get().BuildDrawList(draw);
  std::vector<float> alphas;
  for (const auto& item : draw.items)
    if (auto* q = std::get_if<engine::UiDrawQuad>(&item.what)) alphas.push_back(q->color.a);
  EXPECT_EQ(alphas, (std::vector<float>{0.25f, 0.25f, 0.25f}))
      << "faded 0.5 * 0.5, inner 1 * 0.25, the list's backing 0.25";
  const auto* text = std::get_if<engine::UiDrawText>(&draw.items.back().what);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->glyphs.size(), 6u);
  EXPECT_EQ(draw.items.back().clip, list.Rect().ScreenRect()) << "a list clips its content to its viewport";
}

TEST_F(UiLayout, AWideParentUsesTheWidePlacementAndExpandKeepsTheReferenceWhole) {
  UiNode canvas = UiNode::Canvas("Canvas");
  auto* c = canvas.Get<engine::Canvas>();
  c->expand = true;
  UiNode box = canvas.Empty("Box").Anchors({0.5f, 0}, {0.5f, 0}).Size(200, 100).At(0, 100);
  // Takes over from the normal placement on a wide canvas. The box lies 220 to 20 left of the
  // right edge and 20 to 120 above the bottom, again 200 x 100. Of the screens below only the
  // landscape one uses it.
  box.Rect().wide = engine::RectTransform::Placement{{1, 0}, {1, 0}, {-220, 20}, {-20, 120}};
  struct Case {
    glm::ivec2 screen;
    float scale;
    UiRect canvasRect, box;
  };
  // With expand the smaller of the two ratios is the scale. For 1280 x 720 they are 1.78 and
  // 0.5625, so the canvas is 1280 high and about 2275.6 wide; for 720 x 1600 they are 1 and 1.25,
  // so the width stays 720 and the height becomes 1600.
  for (const Case& k : {Case{{720, 1280}, 1.f, {{0, 0}, {720, 1280}}, {{260, 50}, {460, 150}}},
                        Case{{1440, 2560}, 2.f, {{0, 0}, {720, 1280}}, {{260, 50}, {460, 150}}},
                        // A landscape window: the height decides, the width grows; the wide placement holds.
                        Case{{1280, 720},
                             0.5625f,
                             {{0, 0}, {1280 / 0.5625f, 1280}},
                             {{1280 / 0.5625f - 220, 20}, {1280 / 0.5625f - 20, 120}}},
                        // A 20:9 phone: the width decides, the height grows.
                        Case{{720, 1600}, 1.f, {{0, 0}, {720, 1600}}, {{260, 50}, {460, 150}}}}) {
    engine::Input::SetScreenSize(k.screen);
    EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-5f) << k.screen.x << "x" << k.screen.y;
    const UiRect r = c->Rect();
    EXPECT_NEAR(r.max.x, k.canvasRect.max.x, 1e-2f);
    EXPECT_NEAR(r.max.y, k.canvasRect.max.y, 1e-2f);
    const UiRect b = box.Rect().CanvasRect();
    EXPECT_NEAR(b.min.x, k.box.min.x, 1e-2f) << k.screen.x << "x" << k.screen.y;
    EXPECT_NEAR(b.min.y, k.box.min.y, 1e-2f);
    EXPECT_NEAR(b.max.x, k.box.max.x, 1e-2f);
  }
}

TEST_F(UiLayout, AHeldButtonIsDrawnSmallerAndDarkerAndSpringsBackOnRelease) {
  UiNode canvas = UiNode::Canvas("Canvas");
  UiNode button = canvas.Button("Button", "ok").Size(200, 100).At(0, 0);  // centred at (360, 640)
  auto* b = button.Get<engine::Button>();
  b->pressedScale = 0.9f;
  int clicks = 0;
  b->AddListener([&] { ++clicks; });
  // Rebuilds the draw list at each call, so it shows the button as it is at that moment.
  // Rectangles and colours are copied out because the list ends with the call.
  auto rects = [] {
    engine::UiDrawList draw;
    engine::UiSystem::Get().BuildDrawList(draw);
    std::vector<std::pair<UiRect, glm::vec4>> quads;
    for (const auto& item : draw.items)
      if (auto* q = std::get_if<engine::UiDrawQuad>(&item.what)) quads.push_back({q->rect, q->color});
    return quads;
  };
  ASSERT_EQ(rects().size(), 1u);
  EXPECT_EQ(rects()[0].first, (UiRect{{260, 590}, {460, 690}}));

  Press({455, 685});  // near the corner: still on the button, though the drawn button shrinks
  auto held = rects();
  ASSERT_EQ(held.size(), 1u);
  // 0.9 of 200 x 100 about the centre is 180 x 90, or (270, 595)-(450, 685). The pointer at x 455
  // is beside the drawn button but inside the full one, which reaches 460.
  EXPECT_NEAR(held[0].first.min.x, 270, 1e-3f);
  EXPECT_NEAR(held[0].first.max.y, 685, 1e-3f);
  EXPECT_LT(held[0].second.r, 1.f) << "darker while held";
  Release({455, 685});
  EXPECT_EQ(clicks, 1) << "the full rectangle still takes the press";
  EXPECT_EQ(rects()[0].first, (UiRect{{260, 590}, {460, 690}})) << "back on release";
}

TEST_F(UiLayout, ACardIsARoundedBoxWithItsBorderInsideAndItsShadowBehind) {
  UiNode canvas = UiNode::Canvas("Canvas");
  UiNode card = canvas.Panel("Card", {1, 1, 1, 1}).Size(300, 200).At(0, 0);  // (210, 540)-(510, 740)
  auto* image = card.Get<engine::Image>();
  image->cornerRadius = 500;  // more than the card can take: half its height
  image->borderWidth = 4;
  image->borderColor = {0.5f, 0.4f, 0.3f, 1};
  image->shadowColor = {0, 0, 0, 0.3f};
  image->shadowSoftness = 10;
  image->shadowOffset = {0, -8};

  engine::UiDrawList draw;
  engine::UiSystem::Get().BuildDrawList(draw);
  // Points into draw.items, so draw has to stay unchanged while these are in use.
  std::vector<const engine::UiDrawQuad*> quads;
  for (const auto& item : draw.items)
    if (auto* q = std::get_if<engine::UiDrawQuad>(&item.what)) quads.push_back(q);
  // Three rounded boxes back to front (shadow, border, fill); a radius of half the height leaves
  // no middle row, so each has six parts.
  ASSERT_EQ(quads.size(), 18u);
  // Joins the six quads starting at index from into one box; the three shapes start at 0, 6 and
  // 12.
  auto bounds = [&](int from) {
    UiRect r = quads[from]->rect;
    for (int i = from; i < from + 6; ++i)
      r = {glm::min(r.min, quads[i]->rect.min), glm::max(r.max, quads[i]->rect.max)};
    return r;
  };
  // 10 more on each side, then 8 lower: y runs from 540 - 10 - 8 = 522 to 740 + 10 - 8 = 742.
  EXPECT_EQ(bounds(0), (UiRect{{200, 522}, {520, 742}})) << "the shadow: grown by its softness, moved down";
  EXPECT_EQ(quads[0]->color, (glm::vec4{0, 0, 0, 0.3f}));
  EXPECT_EQ(bounds(6), (UiRect{{210, 540}, {510, 740}}));
  EXPECT_EQ(quads[6]->color, (glm::vec4{0.5f, 0.4f, 0.3f, 1}));
  EXPECT_EQ(bounds(12), (UiRect{{214, 544}, {506, 736}})) << "the fill inside the border";
  EXPECT_EQ(quads[12]->color, (glm::vec4{1, 1, 1, 1}));
  EXPECT_NEAR(quads[6]->rect.Size().x, 100, 1e-3f) << "corners of half the height";
  for (const auto* q : quads) {
    ASSERT_NE(q->texture, nullptr);
    const float u = (q->uv.min.x + q->uv.max.x) * 0.5f, v = (q->uv.min.y + q->uv.max.y) * 0.5f;
    EXPECT_TRUE(u >= 0.f && u <= 1.f && v >= 0.f && v <= 1.f);
  }
  // The pointer sees the card's own rectangle only, not its shadow.
  EXPECT_EQ(engine::UiSystem::Get().Raycast({360, 530}), nullptr);
  // y = 530 above lies within the shadow, which starts at 522, but below the card's edge at 540;
  // 545 is on the card.
  EXPECT_EQ(engine::UiSystem::Get().Raycast({360, 545}), &card.Object());
}

}  // namespace
