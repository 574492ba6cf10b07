/*
 * Walks the active canvases in drawing order and builds hit testing, the draw list and pointer
 * dispatch on that one traversal. Because Raycast and BuildDrawList share Walk, what is drawn last
 * is also what the pointer hits first. HandlePointer keeps one Press per pointer id from Pressed
 * to Released and decides whether it ends as a click or a drag. The constructor subscribes to
 * pointer events and Shutdown ends that subscription.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <unordered_map>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"

namespace engine {

namespace {

std::vector<const Canvas*> RootCanvasesInOrder() {
  std::vector<const Canvas*> roots;
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (c->IsActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
  // Pairs compare by first member, then second: an overlay with order -5 still comes after a
  // camera canvas with order 100. The stable sort leaves equal keys in the order they were found.
  auto key = [](const Canvas* c) {
    return std::pair{c->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0, c->sortingOrder};
  };
  std::stable_sort(roots.begin(), roots.end(),
                   [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
  return roots;
}

// Visits an object before its children, which gives back-to-front order. An inactive object cuts
// off its whole branch. The group effect is passed by value, so a CanvasGroup affects its own
// object and descendants but not siblings.
void WalkObject(SceneObject& object, const Canvas& canvas, const UiRect& parentRect, const UiRect& clip,
                GroupEffect group, const std::function<void(const UiVisit&)>& visit, bool isRoot) {
  if (!object.ActiveInHierarchy()) return;
  UiRect rect = parentRect;
  if (!isRoot)
    if (auto* r = object.GetComponent<RectTransform>()) rect = r->RectIn(parentRect);
  for (auto* g : object.GetComponents<CanvasGroup>()) group = group.Under(*g);
  visit({&object, &canvas, rect, clip, group});
  // The list's own graphics keep the outer clip; its viewport limits just what lies below it.
  UiRect childClip = clip;
  if (auto* list = object.GetComponent<ScrollList>(); list != nullptr && list->IsActiveAndEnabled())
    childClip = clip.Intersect(rect);
  for (Transform* child : object.GetTransform().Children())
    WalkObject(child->GetSceneObject(), canvas, rect, childClip, group, visit, false);
}

// The pointer's position in a canvas's units, or nothing when it cannot reach that canvas.
std::optional<glm::vec2> ToCanvas(const Canvas& canvas, glm::vec2 screen) {
  // A canvas's own mapping takes precedence, which is how a world-space canvas can receive the
  // pointer at all.
  if (canvas.screenToCanvas) return canvas.screenToCanvas(screen);
  if (canvas.renderMode == RenderMode::WorldSpace) return std::nullopt;
  return screen / canvas.ScaleFactor();
}

PointerTarget* AsTarget(Component* c) {
  return c != nullptr ? dynamic_cast<PointerTarget*>(c) : nullptr;
}

// The nearest target at or above `object` that wants drags and takes input now.
Component* DragTargetOf(SceneObject* object) {
  // Starts at the object itself, so a slider that was hit takes the drag before a list around it.
  // A target that refuses drags or input is passed over and the climb goes on.
  for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr; t = t->Parent())
    for (const auto& c : t->GetSceneObject().Components())
      if (auto* target = dynamic_cast<PointerTarget*>(c.get());
          target != nullptr && c->IsActiveAndEnabled() && target->WantsDrag() && target->AcceptsInput())
        return c.get();
  return nullptr;
}

}  // namespace

// Does not ask AcceptsInput, so a target that refuses input still ends the search and the press
// does not fall through to one above it.
Component* PointerTargetOf(SceneObject* object) {
  for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr; t = t->Parent())
    for (const auto& c : t->GetSceneObject().Components())
      if (dynamic_cast<PointerTarget*>(c.get()) != nullptr && c->IsActiveAndEnabled()) return c.get();
  return nullptr;
}

UiSystem& UiSystem::Get() {
  return Engine::Current().Ui();
}

UiSystem* UiSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<UiSystem>() : nullptr;
}

UiSystem::UiSystem() : overlay_(std::make_unique<UiOverlay>()) {
  subscription_ = Input::PointerEvents().Subscribe([this](const PointerEvent& e) { HandlePointer(e); });
}

UiSystem::~UiSystem() {
  Shutdown();
}

// Safe to repeat, as the destructor calls it again: the zeroed id skips a second Unsubscribe. The
// subscribed lambda holds this, so it must be gone before the object is.
void UiSystem::Shutdown() {
  if (subscription_ != 0) Input::PointerEvents().Unsubscribe(subscription_);
  subscription_ = 0;
  presses_.clear();
  overlay_.reset();
}

void UiSystem::Walk(const std::function<void(const UiVisit&)>& visit) const {
  for (const Canvas* canvas : RootCanvasesInOrder()) {
    UiRect root = canvas->Rect();
    WalkObject(canvas->GetSceneObject(), *canvas, root, root, GroupEffect{}, visit, true);
  }
}

SceneObject* UiSystem::Raycast(glm::vec2 screenPixels) const {
  // Walk in drawing order and keep the last hit: the one drawn on top.
  SceneObject* top = nullptr;
  const Canvas* lastCanvas = nullptr;
  std::optional<glm::vec2> point;
  Walk([&](const UiVisit& v) {
    // The walk finishes one canvas before the next, so the pointer is converted once per canvas.
    if (v.canvas != lastCanvas) {
      lastCanvas = v.canvas;
      point = ToCanvas(*v.canvas, screenPixels);
    }
    // Group alpha plays no part here: a fully faded element still takes the pointer unless its
    // group stops blocking.
    if (!point || !v.group.blocksRaycasts || !v.rect.Contains(*point) || !v.clip.Contains(*point)) return;
    for (auto* g : v.object->GetComponents<Graphic>()) {
      if (g->raycastTarget && g->Enabled()) {
        top = v.object;
        return;
      }
    }
  });
  return top;
}

bool UiSystem::IsPointerOverUI(int pointerId) const {
  const auto& events = Input::PointerEventsThisFrame();
  // Searches backwards so the newest event of this pointer decides. Without one this frame, the
  // last recorded position is tested, and a pointer never seen counts as not over the UI.
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->pointer.inputId == pointerId) return Raycast(it->pointer.position) != nullptr;
  auto known = lastPositions_.find(pointerId);
  return known != lastPositions_.end() && Raycast(known->second) != nullptr;
}

void UiSystem::BuildDrawList(UiDrawList& list) const {
  // Held buttons shrink with everything on them: their centres and scales, by object.
  std::unordered_map<const SceneObject*, std::pair<glm::vec2, float>> held;
  // Relies on parents being visited first: a held button is in the map before its children look
  // for it.
  Walk([&](const UiVisit& v) {
    auto* button = v.object->GetComponent<Button>();
    if (button != nullptr && button->IsPressed() && button->pressedScale != 1.f)
      held[v.object] = {v.rect.Center(), button->pressedScale};
    if (v.group.alpha <= 0.f) return;
    float scale = v.canvas->renderMode == RenderMode::WorldSpace ? 1.f : v.canvas->ScaleFactor();
    // The button's tint reaches graphics on its own object; children such as the label get just
    // the group alpha.
    glm::vec4 tint = button != nullptr ? button->Tint() : glm::vec4(1.f);
    tint.a *= v.group.alpha;
    UiRect rect = v.rect;
    if (!held.empty())
      for (const Transform* t = &v.object->GetTransform(); t != nullptr; t = t->Parent())
        if (auto it = held.find(&t->GetSceneObject()); it != held.end()) {
          // Scales about the button's centre: with centre x 200 and scale 0.9, an edge at 100
          // moves to 110. The nearest held ancestor is used and nested scales are not multiplied.
          const auto [centre, s] = it->second;
          rect = {centre + (rect.min - centre) * s, centre + (rect.max - centre) * s};
          break;
        }
    UiDrawItem base;
    base.canvas = v.canvas;
    base.clip = v.clip.Scaled(scale);
    for (auto* g : v.object->GetComponents<Graphic>())
      if (g->Enabled()) g->AppendTo(list, base, rect.Scaled(scale), scale, tint);
  });
}

void UiSystem::HandlePointer(const PointerEvent& event) {
  const int id = event.pointer.inputId;
  const glm::vec2 position = event.pointer.position;
  lastPositions_[id] = position;
  switch (event.phase) {
    case PointerPhase::Pressed: {
      Press press;
      press.pressPosition = press.lastPosition = position;
      SceneObject* hit = Raycast(position);
      press.hit = hit;
      Component* target = PointerTargetOf(hit);
      // The press is stored even when no target takes it, so a later drag can still find a list
      // above what was hit.
      if (auto* t = AsTarget(target); t != nullptr && t->AcceptsInput()) {
        press.target = target;
        t->OnPointerDown({id, position, position, {0.f, 0.f}, event.time});
      }
      presses_[id] = press;
      break;
    }
    case PointerPhase::Dragged: {
      auto it = presses_.find(id);
      if (it == presses_.end()) break;
      Press& press = it->second;
      PointerData data{id, position, press.pressPosition, position - press.lastPosition, event.time};
      press.lastPosition = position;
      if (press.dragging) {
        if (auto* t = AsTarget(press.dragging.Get()); t != nullptr && press.dragging) t->OnDrag(data);
        break;
      }
      // With the default threshold of 10, a move of (6, 8) pixels has length 10 and already counts
      // as a drag.
      if (glm::length(position - press.pressPosition) >= dragThresholdPixels) {
        if (Component* dragTarget = DragTargetOf(press.hit.Get())) {
          // A button inside a scroll list gets OnPointerUp with true and is dropped, so the
          // release does not click it. A slider that is its own drag target stays as target.
          if (press.target && press.target.Get() != dragTarget)
            AsTarget(press.target.Get())->OnPointerUp(data, true);
          if (press.target.Get() != dragTarget) press.target.Reset();
          press.dragging = dragTarget;
          auto* t = AsTarget(dragTarget);
          t->OnBeginDrag(data);
          // The first step carries the whole way from the press, so no movement is lost.
          PointerData first = data;
          // After two moves of 6 pixels each, data.delta is 6 but this first step reports 12.
          first.delta = position - press.pressPosition;
          t->OnDrag(first);
          break;
        }
      }
      // Reached below the threshold, or when nothing above wants the drag; the press then goes on
      // and can still end in a click.
      if (press.target)
        AsTarget(press.target.Get())
            ->OnPressedMove(data, PointerTargetOf(Raycast(position)) == press.target.Get());
      break;
    }
    case PointerPhase::Released: {
      auto it = presses_.find(id);
      if (it == presses_.end()) break;
      // Copied and erased before any handler runs, so the handlers find the press already ended.
      Press press = it->second;
      presses_.erase(it);
      PointerData data{id, position, press.pressPosition, position - press.lastPosition, event.time};
      if (press.dragging) {
        if (auto* t = AsTarget(press.dragging.Get()); t != nullptr && press.dragging) t->OnEndDrag(data);
        if (press.target && press.target == press.dragging)
          AsTarget(press.target.Get())->OnPointerUp(data, true);
        break;
      }
      if (!press.target) break;
      // Measured before OnPointerUp, so changes made by that handler do not alter the outcome. The
      // target is tested again before the click in case the handler removed it.
      bool over = PointerTargetOf(Raycast(position)) == press.target.Get();
      auto* t = AsTarget(press.target.Get());
      t->OnPointerUp(data, false);
      if (over && press.target) t->OnPointerClick(data);
      break;
    }
  }
}

bool IsPointerOverUI(int pointerId) {
  UiSystem* system = UiSystem::Find();
  return system != nullptr && system->IsPointerOverUI(pointerId);
}

}  // namespace engine
