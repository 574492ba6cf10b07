#pragma once
// Low-poly figures built from boxes, each body part its own object and mesh, so a figure can later
// be posed by an animator and broken into its parts. Used by the hero rig, the lobby and the
// levels (mage, skeleton warriors).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/material.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace content {

std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color);

// A box of `size` units centred at local `position` under `parent` (top of the scene when null).
engine::SceneObject* Block(const std::string& name, glm::vec3 position, glm::vec3 size,
                           const std::shared_ptr<engine::Material>& paint, engine::Transform* parent);

// The six heroes' body colours, by hero key 0-5 (knight, ranger, monk, viking, rogue, paladin).
// Keys outside 0-5 give key 0's.
engine::Color HeroColor(int heroKey);

// A standing hero about 1 wide and 2 tall, feet at the parent's origin, facing +z: body, head,
// legs, arms and a sword in the right hand. Returns the figure's root ("HeroModel").
engine::SceneObject* BuildHeroFigure(engine::Transform& parent, int heroKey);
// Recolours a figure made by BuildHeroFigure for another hero key.
void PaintHeroFigure(engine::SceneObject& figure, int heroKey);

// A robed mage with a hat and a staff, about 2.3 tall (the tutorial markers' guide).
engine::SceneObject* BuildMageFigure(engine::Transform& parent);

// A bone-white skeleton warrior with a rusty blade, about 1.9 tall (the enemies).
engine::SceneObject* BuildSkeletonFigure(engine::Transform& parent);

}  // namespace content
