// The fortune wheel: a strip of fifty rewards that scrolls under a needle. The first spin stops near
// its middle, and a second one near its end.
#pragma once

#include <memory>
#include <vector>

#include "ecs/meta.h"
#include "ecs/records/rewards.h"
#include "ecs/records/scripts.h"
#include "framework/ui/view_model.h"
#include "host/animation/tween.h"

class ScrollView;

namespace FortuneWheelExtension {

inline constexpr int kCellCount = 50;

// Draws every cell anew.
void CreateFortuneWheel(MetaContext& meta);

}  // namespace FortuneWheelExtension

// Takes no argument, and shows the wheel that was made last. "OnSpinClick" with false is the first spin;
// the second is "OnDiamondPurchase", or "OnReSpin" where it is free. A bought spin is paid for when it lands,
// together with its prize, so that quitting on the way costs nothing and gives nothing.
//
// The three pin fields are in the strip's normalised position. For cells `w` apart in a view `v` wide,
// with the needle in its middle: PinGap = w / (50w - v) and StartPinPos = (3w - v/2) / (50w - v).
// PinTransitionOffset is how long a pin holds the needle; keep it near a fifth of the gap.
class FortuneWheelViewModel : public ViewModelBase, public IAnyCurrencyListener {
 public:
  static void Describe(Description<FortuneWheelViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnAnyCurrency(MetaEntity&, double) override { UpdateAffordability(); }
  void OnSpinClick(bool isReSpin);
  void OnReSpin() { OnSpinClick(true); }
  void OnDiamondPurchase();

  // One record a cell.
  const std::vector<std::shared_ptr<RewardsData>>& Rewards() const { return rewards; }
  bool CanShowSpinButton() const { return canShowSpinButton; }
  bool CanShowReSpinButton() const { return canShowReSpinButton; }
  bool CanShowSkipButton() const { return canShowSkipButton; }
  // The shop's rewarded offer of a second spin, if there is one.
  MetaEntityRef RewardedEntity() const { return rewardedEntity; }
  // The second spin's diamonds, with their inline icon; empty when it is not for sale.
  const std::string& ReSpinPrice() const { return reSpinPrice; }
  // Whether the diamonds cover the second spin, as they change; false when it is not for sale.
  bool CanAffordReSpin() const { return canAffordReSpin; }

 private:
  void OnFrame() override;
  void UpdateAffordability();
  // The price, in diamonds, is paid on landing.
  void Spin(bool isReSpin, double price = 0);
  Tween ScrollBetween(float from, float to, float seconds);
  void SetStripPosition(float position);
  void SetNeedleTransform();
  void Land(const ScriptFunction& reward, bool isReSpin, double price);
  // Counted from the cell at StartPinPos.
  int CellAt(float position) const;
  float MiddleOf(int cell) const;

  Ref<SceneObject> needleTransform;
  Ref<ScrollView> rect;
  float startPinPos = 0;
  float pinGap = 0;
  float pinTransitionOffset = 0;

  Tween spin;
  // Tells this showing of the popup from earlier ones, whose queued actions may still arrive.
  int showing = 0;
  std::vector<std::shared_ptr<RewardsData>> rewards;
  bool canShowSpinButton = false;
  bool canShowReSpinButton = false;
  bool canShowSkipButton = false;
  MetaEntityRef rewardedEntity;
  std::string reSpinPrice;
  bool canAffordReSpin = false;
  MetaEntityRef currencyListener;
};
