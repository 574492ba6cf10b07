#pragma once
// A small way to build screens in code. Every element gets an object name, so tests and
// automation scripts find controls by name ("click PlayButton").
//
//   UiNode root = UiNode::Canvas("Demo Canvas");
//   UiNode panel = root.Panel("MainPanel", {0.1f, 0.1f, 0.2f, 1.f}).Stretch();
//   panel.Label("Title", "Vorrin Dash", 72).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 120);
//   panel.Button("PlayButton", "Play", [] { ... }).Size(320, 110).At(0, -100);
//
// Sizes and positions are canvas units of the 720 x 1280 reference layout.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text_layout.h"

namespace engine {

class UiNode {
 public:
  explicit UiNode(SceneObject* object);

  // A new root canvas (screen-space overlay unless told) in the scene being built.
  static UiNode Canvas(std::string name, int sortingOrder = 0,
                       RenderMode mode = RenderMode::ScreenSpaceOverlay);

  SceneObject& Object() const { return *object_; }
  RectTransform& Rect() const { return *rect_; }
  template <class T>
  T* Get() const {
    return object_->GetComponent<T>();
  }

  // ---- placement (canvas units)
  UiNode& Anchors(glm::vec2 min, glm::vec2 max);
  UiNode& Pivot(glm::vec2 pivot);
  UiNode& Size(float width, float height);  // the size beyond the anchors' span
  UiNode& At(float x, float y);             // the anchored position of the pivot
  UiNode& Stretch(float margin = 0.f);      // fill the parent
  UiNode& Active(bool active);

  // ---- looks and behaviour of what the node holds
  UiNode& Color(glm::vec4 rgba);                    // of its image, raw image or text
  UiNode& Align(TextAlign align);                   // of its text (or its button's label)
  UiNode& OnClick(std::function<void()> listener);  // adds a click listener to its button
  UiNode& Group(float alpha = 1.f, bool interactable = true,
                bool blocksRaycasts = true);  // adds a canvas group

  // ---- children
  UiNode Empty(std::string name);
  UiNode Panel(std::string name, glm::vec4 rgba = {1.f, 1.f, 1.f, 1.f});  // an image
  UiNode RawImage(std::string name);
  UiNode Label(std::string name, std::string text, float size = 36.f, glm::vec4 rgba = {1.f, 1.f, 1.f, 1.f});
  // An image with a button and a centred label child named "<name>Label".
  UiNode Button(std::string name, std::string label, std::function<void()> onClick = {});
  // A bar with a child fill image named "<name>Fill".
  UiNode Slider(std::string name, float value = 0.f, glm::vec4 fill = {0.2f, 0.8f, 0.3f, 1.f});
  // A viewport with a content child named "<name>Content"; add items with Content().
  UiNode ScrollList(std::string name, ScrollLayout layout);
  // The content of a scroll list node.
  UiNode Content() const;

 private:
  UiNode Child(std::string name);
  SceneObject* object_;
  RectTransform* rect_;
};

}  // namespace engine
