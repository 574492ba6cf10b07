#pragma once
// Small helpers the model builders share: paints and posed boxes.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace content::models {

using PaintRef = std::shared_ptr<engine::Material>;

// The rim light's strength on the characters' paints (heroes, weapons, skeletons, the mage), so
// they stand out from any chapter's track.
inline constexpr float kCharacterRim = 0.55f;

// A flat colour carried by a one-pixel texture under a white base colour, so a tint of the base
// colour (KoCharacter's darkening of heroes the player does not own) multiplies it instead of
// replacing it. Heroes and weapons use these; they carry the characters' rim light.
PaintRef TintablePaint(const std::string& name, engine::Color color);
// A plain flat colour with the characters' rim light (skeletons, the mage).
PaintRef CharacterPaint(const std::string& name, engine::Color color);
// A flat colour that glows: `glow` is added after lighting (0 none, about 0.6 for a bright pickup).
PaintRef GlowPaint(const std::string& name, engine::Color color, float glow);

// A box of `size` at `position` under `parent`, turned by `eulerDegrees`, its own object and mesh.
engine::SceneObject* Box(const std::string& name, engine::Transform& parent, glm::vec3 position,
                         glm::vec3 size, const PaintRef& paint, glm::vec3 eulerDegrees = glm::vec3(0.f));
// An empty object at `position` under `parent` (a joint or a holder).
engine::SceneObject* Empty(const std::string& name, engine::Transform& parent, glm::vec3 position,
                           glm::vec3 eulerDegrees = glm::vec3(0.f));
// Gives `piece` a rigid body of `kilograms` and a box collider around its own mesh.
void MakeLoosePiece(engine::SceneObject& piece, float kilograms);
// The same with the collider's box given (local centre and half size), for a piece without a mesh.
void MakeLoosePiece(engine::SceneObject& piece, float kilograms, const engine::Bounds& box);

}  // namespace content::models
