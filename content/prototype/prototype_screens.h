#pragma once
// The prototype level's canvas: the idle, in-game, win, lose and shop-message panels with their
// buttons, and the score popup template. The level manager sits on the canvas's root.
#include <memory>

namespace engine {
class Template;
}
class GameManager;

namespace content::prototype {

// Builds the canvas with GameManager on it and wires the manager's panels and labels.
GameManager& BuildPrototypeScreens();
// The "+5" popup the manager shows where a coin was taken.
std::shared_ptr<engine::Template> ScorePopupTemplate();

}  // namespace content::prototype
