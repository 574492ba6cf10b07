/*
 * Builds UI trees out of scene objects. A UiNode is a light handle of two raw pointers that owns
 * nothing: copying it copies the handle, and it must not be used once its object is destroyed. The
 * element factories go through Child, which creates and parents the object, then add components
 * and return a new handle. The setters change those components in place and return the same node,
 * so calls can be chained.
 */
#include "engine/ui/ui_builder.h"

#include <stdexcept>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

UiNode::UiNode(SceneObject* object) : object_(object) {
  if (object_ == nullptr) throw std::invalid_argument("a UI node needs an object");
  rect_ = object_->GetComponent<RectTransform>();
  if (rect_ == nullptr) rect_ = object_->AddComponent<RectTransform>();
}

UiNode UiNode::Canvas(std::string name, int sortingOrder, RenderMode mode) {
  SceneObject* object = SceneObject::Create(std::move(name));
  UiNode node(object);
  auto* canvas = object->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->renderMode = mode;
  node.Stretch();
  return node;
}

UiNode& UiNode::Anchors(glm::vec2 min, glm::vec2 max) {
  // Keep the size and position the caller set before: only the reference changes.
  glm::vec2 size = rect_->SizeDelta(), at = rect_->AnchoredPosition();
  rect_->SetAnchors(min, max);
  // The corners are rebuilt around the pivot point. With size (100, 40), position (10, 0) and
  // pivot (0.5, 0.5) the offsets become (-40, -20) and (60, 20).
  rect_->offsetMin = at - size * rect_->pivot;
  rect_->offsetMax = at + size * (glm::vec2(1.f) - rect_->pivot);
  return *this;
}
UiNode& UiNode::Pivot(glm::vec2 pivot) {
  // Read before the pivot is replaced, so the same size and position are applied about the new
  // pivot and the rectangle moves instead. A height of 100 at y 0 with pivot y 1 gets offsets -100
  // and 0, so it hangs below its anchored point.
  glm::vec2 size = rect_->SizeDelta(), at = rect_->AnchoredPosition();
  rect_->pivot = pivot;
  rect_->offsetMin = at - size * pivot;
  rect_->offsetMax = at + size * (glm::vec2(1.f) - pivot);
  return *this;
}
UiNode& UiNode::Size(float width, float height) {
  rect_->SetSizeDelta({width, height});
  return *this;
}
UiNode& UiNode::At(float x, float y) {
  rect_->SetAnchoredPosition({x, y});
  return *this;
}
UiNode& UiNode::Stretch(float margin) {
  rect_->Stretch(margin);
  return *this;
}
UiNode& UiNode::Active(bool active) {
  object_->SetActive(active);
  return *this;
}

UiNode& UiNode::Color(glm::vec4 rgba) {
  if (auto* g = object_->GetComponent<Graphic>()) g->color = rgba;
  return *this;
}
UiNode& UiNode::Align(TextAlign align) {
  Text* text = object_->GetComponent<Text>();
  // A button node holds its text on a child, so the search goes down when the node has none of its
  // own. With no text at all the call changes nothing.
  if (text == nullptr) text = object_->GetComponentInChildren<Text>(true);
  if (text != nullptr) text->style.align = align;
  return *this;
}
UiNode& UiNode::OnClick(std::function<void()> listener) {
  auto* button = object_->GetComponent<engine::Button>();
  if (button == nullptr)
    throw std::logic_error("OnClick needs a button node: '" + object_->Name() + "' has no button");
  button->AddListener(std::move(listener));
  return *this;
}
UiNode& UiNode::Group(float alpha, bool interactable, bool blocksRaycasts) {
  // An existing group is reused because the tree walk applies every CanvasGroup on an object; a
  // second one would act on top of the first.
  auto* group = object_->GetComponent<CanvasGroup>();
  if (group == nullptr) group = object_->AddComponent<CanvasGroup>();
  group->alpha = alpha;
  group->interactable = interactable;
  group->blocksRaycasts = blocksRaycasts;
  return *this;
}

UiNode UiNode::Child(std::string name) {
  SceneObject* child = SceneObject::Create(std::move(name), object_->GetScene());
  child->GetTransform().SetParent(&object_->GetTransform(), false);
  return UiNode(child);
}

UiNode UiNode::Empty(std::string name) {
  return Child(std::move(name));
}

UiNode UiNode::Panel(std::string name, glm::vec4 rgba) {
  UiNode node = Child(std::move(name));
  node.object_->AddComponent<Image>()->color = rgba;
  return node;
}

UiNode UiNode::RawImage(std::string name) {
  UiNode node = Child(std::move(name));
  node.object_->AddComponent<engine::RawImage>();
  return node;
}

UiNode UiNode::Label(std::string name, std::string text, float size, glm::vec4 rgba) {
  UiNode node = Child(std::move(name));
  auto* t = node.object_->AddComponent<Text>();
  t->text = std::move(text);
  t->style.size = size;
  t->color = rgba;
  return node;
}

UiNode UiNode::Button(std::string name, std::string label, std::function<void()> onClick) {
  // Built before name is moved into Panel, after which its content can no longer be relied on.
  std::string labelName = name + "Label";
  UiNode node = Panel(std::move(name), {0.95f, 0.75f, 0.25f, 1.f});
  node.Size(300.f, 100.f);
  auto* button = node.object_->AddComponent<engine::Button>();
  // The default argument is an empty function, which is not registered; listeners can still be
  // added later with OnClick.
  if (onClick) button->AddListener(std::move(onClick));
  UiNode text = node.Label(std::move(labelName), std::move(label), 44.f, {0.1f, 0.1f, 0.1f, 1.f});
  text.Stretch(8.f);
  text.Get<Text>()->style.align = TextAlign::MiddleCenter;
  text.Get<Text>()->style.wrap = false;
  return node;
}

UiNode UiNode::Slider(std::string name, float value, glm::vec4 fill) {
  std::string fillName = name + "Fill";
  UiNode node = Panel(std::move(name), {0.15f, 0.15f, 0.15f, 1.f});
  node.Size(400.f, 40.f);
  UiNode bar = node.Panel(std::move(fillName), fill);
  auto* slider = node.object_->AddComponent<engine::Slider>();
  // The slider is given the component on the child object, not the local handle, so it does not
  // matter that bar goes out of scope.
  slider->fill = &bar.Rect();
  slider->SetValue(value);
  return node;
}

UiNode UiNode::ScrollList(std::string name, ScrollLayout layout) {
  std::string contentName = name + "Content";
  UiNode node = Panel(std::move(name), {0.f, 0.f, 0.f, 0.25f});
  node.Size(600.f, 800.f);
  UiNode content = node.Empty(std::move(contentName));
  auto* list = node.object_->AddComponent<engine::ScrollList>();
  list->layout = layout;
  list->content = &content.Rect();
  list->Layout();
  return node;
}

UiNode UiNode::Content() const {
  auto* list = object_->GetComponent<engine::ScrollList>();
  // Covers both a node without a scroll list and a list whose content is not set.
  if (list == nullptr || !list->content)
    throw std::logic_error("Content needs a scroll list node: '" + object_->Name() + "' has none");
  return UiNode(&list->content->GetSceneObject());
}

}  // namespace engine
