// The game's calls that start flights: bursts of currency icons towards their counter, and short texts
// where the player touched. A currency without configuration is logged and makes nothing.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ecs/records/rewards.h"
#include "ui/kit/flying_object_data.h"

namespace FlyingObjectHelper {

using RewardLine = std::pair<std::string, std::shared_ptr<RewardData>>;

// The data of one icon, with the currency's own template and target. Throws for what is no currency.
std::shared_ptr<CurrencyFlyingObjectData> NewCurrencyIcon(const std::string& currency, float amount);

// Up to twelve icons that share the amount.
void CreateCurrencyFlyingObjects(Vector3 startViewportPosition, const std::string& currency, double amount,
                                 const std::string& layer = FlyingObjectData::kDefaultLayer, float scale = 1);
void CreateCurrencyFlyingObjects(const std::string& startId, const std::string& currency, double amount,
                                 const std::string& layer = FlyingObjectData::kDefaultLayer, float scale = 1);

// Paused icons, kept in each reward's `flyingObjects`. The counter holds their amounts back until
// whoever shows the reward resumes them.
void CreateFlyingObject(const RewardLine& reward);
void CreateFlyingObjects(const std::vector<RewardLine>& rewards);
void CreateFlyingObjects(const RewardsData::RewardsById& rewards);
void CreateFlyingObjects(const RewardsData& rewardsData);

// The offsets are in world units. Without a game camera these show nothing.
void ShowFlyingTextOnClick(const std::string& str, Vector3 offset);
void ShowCurrencySpentFlyingText(const std::string& str, Vector3 offset);
void NotEnoughCurrencyFlyingText(const std::string& id, Vector3 offset);
// From the middle of the screen.
void ShowFlyingTextOnClickTest(const std::string& str, Vector3 offset, bool isGoingDown);

void ShowFlyingTextViewport(const std::string& str, Vector3 viewportPosition);

}  // namespace FlyingObjectHelper

// For developers: a click with F held starts flights at the pointer, and one with T held a text.
class FlyingObjectTest : public SceneComponent {
 public:
  static void Describe(Description<FlyingObjectTest>& d);

 private:
  void OnFrame() override;

  std::string assetPath;
  std::string targetId;
  int amount = 0;
};
