#pragma once
// The open scenes and their object trees as JSON (--dump-scenes, tests).
#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class SceneObject;

nlohmann::json DumpScenes(const Engine& engine);
nlohmann::json DumpObject(const SceneObject& object);

}  // namespace engine
