#pragma once
// The paint and box helpers the scene builders share, and the figures placed under a given parent
// (the hero rig, the lobby, the levels). The figures themselves are content/models/'s.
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

// A standing hero about 1 wide and 2 tall, feet at the parent's origin, facing +z, with its animator,
// its KoCharacter and a sword in the right hand (BuildHero). Returns the figure's root ("HeroModel").
engine::SceneObject* BuildHeroFigure(engine::Transform& parent, int heroKey);
// Turns a figure made by BuildHeroFigure into another hero (RebuildHeroParts).
void PaintHeroFigure(engine::SceneObject& figure, int heroKey);

// The tutorial markers' mage (BuildMage), root "Mage".
engine::SceneObject* BuildMageFigure(engine::Transform& parent);

// An intact skeleton warrior facing -z (BuildSkeletonEnemy), root "SkeletonEnemy".
engine::SceneObject* BuildSkeletonFigure(engine::Transform& parent);

}  // namespace content
