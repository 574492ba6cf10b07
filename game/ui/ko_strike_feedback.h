#pragma once
// What a strike pays, shown where it happened: "+5" rises from the struck enemy's place on the
// screen and fades, and coins fly from there to the top bar's gold counter, which counts up as
// each lands and bounces. The purse already holds the gold (the counter text says so until the
// strike); while coins are in flight the counter shows the purse less the gold still flying.
//
// The labels and coins are made by the screen builder and reused in turn. The component runs
// per frame only while something moves (it disables itself when all has landed), on unscaled
// time, so a pause mid-flight still lets the coins arrive.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Ui {

class KoStrikeFeedback : public engine::Component {
 public:
  engine::Ref<engine::Text> goldCounter;          // the top bar's gold counter
  engine::Ref<engine::RectTransform> goldTarget;  // where the coins land (the counter's icon)
  std::vector<engine::Ref<engine::Text>> popups;  // "+5" labels, children of this object
  std::vector<engine::Ref<engine::Image>> coins;  // coin icons, children of this object
  float popupSeconds = 0.9f;                      // rise and fade of a label; typical 0.6 to 1.2
  float popupRise = 120.f;                        // canvas units a label rises
  float coinSeconds = 0.55f;                      // flight of one coin
  float coinStagger = 0.08f;                      // seconds between the coins of one strike
  int coinsPerStrike = 4;                         // at most; a strike of 2 gold sends 2
  float bounceSeconds = 0.2f;                     // the counter's bounce when a coin lands
  float bounceGrow = 0.35f;  // how much larger the counter's text gets at the top of a bounce

  // A strike paid `gold` at `worldPosition` (seen through the main camera; the screen's centre
  // when there is none or the point is behind it).
  void Show(glm::vec3 worldPosition, int gold);
  // Gold shown as flying and not yet counted.
  int PendingGold() const { return pending_; }
  // Whether anything still moves.
  bool Busy() const;

 protected:
  void OnUpdate() override;

 private:
  struct Popup {
    float age = -1.f;  // seconds since shown; negative: free
    glm::vec2 at{0.f};
  };
  struct Coin {
    float age = -1.f;  // seconds since launched; below -0.5: free, below 0: waiting its turn
    bool live = false;
    glm::vec2 from{0.f};
    int gold = 0;
  };

  glm::vec2 ToCanvas(glm::vec3 worldPosition) const;
  glm::vec2 TargetPoint() const;
  void Land(Coin& coin);
  void ShowCounter();

  std::vector<Popup> popupState_;
  std::vector<Coin> coinState_;
  std::size_t nextPopup_ = 0;
  int pending_ = 0;
  float bounce_ = 0.f;  // seconds of bounce left
  float counterSize_ = 0.f;
};

}  // namespace KO::Scripts::Ui
