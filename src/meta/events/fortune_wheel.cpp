/*
 * Draws a strip of rewards, scrolls it under a needle and grants the reward of the cell where it
 * stops. CreateFortuneWheel stores the drawn cells on a meta entity, and the model reads them at
 * each showing. Spin settles the stopping point and the prize before anything moves, and Land pays
 * and grants once the tweens are done. The buttons come back through the default action queue,
 * after whatever was queued before them.
 */
#include "meta/events/fortune_wheel.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/actions/simple_actions.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/services/app_services.h"
#include "framework/utils/dbg.h"
#include "framework/utils/dictionary_extensions.h"
#include "host/input/input.h"
#include "host/widgets/scroll_view.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "meta/shop/shop_extensions.h"
#include "ui/kit/ui_helper.h"
#include "ui/kit/ui_views.h"

using Constants::Currency::DIAMOND;

namespace {

constexpr char kSource[] = "fortune_wheel";
// Names both the config that holds the price and the meta entity of the rewarded offer.
constexpr char kReSpinOffer[] = "fortune_wheel_skip_rewarded";
// The cells before the first pin, which fill the view to the left of the needle.
constexpr int kLeadingCells = 3;

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

// No value means that the second spin is not for sale: either the offer has no config, or the cost
// lookup gave a negative quantity. The quantity is the key into costMap, and the alternative picks
// an entry below it.
std::optional<double> GetReSpinPrice() {
  if (!ConfigManager::HasConfig(kReSpinOffer)) return std::nullopt;

  ConfigEntity& offer = *ConfigManager::GetConfig(kReSpinOffer);
  const auto [quantity, alternative] = ShopExtensions::GetShopCurrencyCost(offer, 1);
  if (quantity < 0) return std::nullopt;
  return offer.currencyShopProductConfig().costMap.at(quantity).at(alternative).currencyAmount;
}

}  // namespace

void FortuneWheelExtension::CreateFortuneWheel(MetaContext& meta) {
  const auto& weights = ConfigManager::GetConfig("fortune_wheel_data")->fortuneWheelConfig().rewardDictionary;
  ScriptFunctions cells;
  // Each cell is drawn independently, so a reward may appear several times on one strip.
  for (int i = 0; i < kCellCount; ++i) cells.push_back(DictionaryExtensions::GetWeightedRandom(weights));

  // The old wheel goes first, so that the context holds a single one and fortuneWheel() is
  // unambiguous.
  if (meta.hasFortuneWheel()) meta.fortuneWheelEntity()->Destroy();
  meta.CreateEntity().AddFortuneWheel(cells, false, false);
}

void FortuneWheelViewModel::Describe(Description<FortuneWheelViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("needleTransform", &FortuneWheelViewModel::needleTransform);
  d.Field("rect", &FortuneWheelViewModel::rect);
  d.Field("StartPinPos", &FortuneWheelViewModel::startPinPos);
  d.Field("PinGap", &FortuneWheelViewModel::pinGap);
  d.Field("PinTransitionOffset", &FortuneWheelViewModel::pinTransitionOffset);
  d.Property("Rewards", &FortuneWheelViewModel::Rewards);
  d.Property("CanShowSpinButton", &FortuneWheelViewModel::CanShowSpinButton);
  d.Property("CanShowReSpinButton", &FortuneWheelViewModel::CanShowReSpinButton);
  d.Property("CanShowSkipButton", &FortuneWheelViewModel::CanShowSkipButton);
  d.Property("RewardedEntity", &FortuneWheelViewModel::RewardedEntity);
  d.Property("ReSpinPrice", &FortuneWheelViewModel::ReSpinPrice);
  d.Property("CanAffordReSpin", &FortuneWheelViewModel::CanAffordReSpin);
  d.Handler("OnSpinClick", &FortuneWheelViewModel::OnSpinClick);
  d.Handler("OnReSpin", &FortuneWheelViewModel::OnReSpin);
  d.Handler("OnDiamondPurchase", &FortuneWheelViewModel::OnDiamondPurchase);
}

void FortuneWheelViewModel::Initialize(const Value&) {
  constexpr float kLayoutSeconds = 0.1f;

  // A spin that the last showing left running lands now.
  spin.Complete();
  // Raised only after the old spin has landed. The action queued by that landing carries the old
  // number, so it is recognised as stale and leaves this showing's buttons alone.
  ++showing;
  if (!Meta().hasFortuneWheel()) return;

  rewards.clear();
  for (const ScriptFunction& cell : Meta().fortuneWheel().rewards) {
    rewards.push_back(RewardHelper::Preview({cell}, kSource, kSource));
  }
  OnPropertyChanged("Rewards");

  const std::optional<double> price = GetReSpinPrice();
  Announce("ReSpinPrice", reSpinPrice, price ? UIHelper::FormatCurrency(DIAMOND, *price) : "");
  if (!currencyListener) {
    currencyListener = Meta().CreateEntity();
    currencyListener->AddAnyCurrencyListener(this);
  }
  UpdateAffordability();
  Announce("RewardedEntity", rewardedEntity, ContextsExtensions::GetEntityWithUniqueId(Meta(), kReSpinOffer));
  Announce("CanShowSpinButton", canShowSpinButton, true);
  Announce("CanShowReSpinButton", canShowReSpinButton, false);
  Announce("CanShowSkipButton", canShowSkipButton, false);
  // The strip returns to its start after a short delay, which gives the cells announced above time
  // to be laid out.
  AppServices::Lifecycle().DelayedCall(kLayoutSeconds, {this, [this] { SetStripPosition(0); }});
}

void FortuneWheelViewModel::Destroy() {
  if (const MetaEntityRef listener = std::exchange(currencyListener, {})) listener->Destroy();
}

void FortuneWheelViewModel::UpdateAffordability() {
  const std::optional<double> price = GetReSpinPrice();
  Announce("CanAffordReSpin", canAffordReSpin, price && CurrencyExtensions::CanAfford(Meta(), DIAMOND, *price));
}

// The button flags also guard the action. Spin clears them at once, so a second click during a
// spin does nothing. A second spin started here has price 0.
void FortuneWheelViewModel::OnSpinClick(bool isReSpin) {
  if (isReSpin ? canShowReSpinButton : canShowSpinButton) Spin(isReSpin);
}

void FortuneWheelViewModel::OnDiamondPurchase() {
  const std::optional<double> price = GetReSpinPrice();
  if (!canShowReSpinButton || !price) return;

  // Without enough diamonds the shop opens and the button stays, so the player can try again after
  // buying some.
  if (!CurrencyExtensions::CanAfford(Meta(), DIAMOND, *price)) {
    UIViews::Popup::Shop.Show();
    return;
  }
  Spin(true, *price);
}

void FortuneWheelViewModel::Spin(bool isReSpin, double price) {
  constexpr float kSpinSeconds = 3.6f;
  constexpr float kSettleSeconds = 1;

  Announce("CanShowSpinButton", canShowSpinButton, false);
  Announce("CanShowReSpinButton", canShowReSpinButton, false);
  Announce("CanShowSkipButton", canShowSkipButton, false);

  // The first spin overshoots to about the middle of the strip and the second to about nine tenths
  // of it. The random spread varies the cell, and with it the prize.
  const float overshoot = isReSpin ? Random::Range(0.875f, 0.925f) : Random::Range(0.475f, 0.525f);
  // Say cells are 100 apart in a view 600 wide: the gap is 100 / 4400, the first pin is at 0 and
  // the offset is a fifth of the gap. An overshoot of 0.5 then gives (2200 - 20) / 100 = 21.8, so
  // cell 21, which is entry 24 of the rewards. The strip settles at 21.5 gaps, about 0.489.
  const int cell = CellAt(overshoot);
  Dbg::Log("overshootTarget: {} index: {} newTarget: {}", overshoot, cell, MiddleOf(cell));

  // Cells count from the first pin but rewards from the strip's left end, hence the shift. The pin
  // fields must keep the sum below the number of cells, or at() throws.
  const ScriptFunction reward = Meta().fortuneWheel().rewards.at(cell + kLeadingCells);
  // The handle is kept so that Initialize can finish a running spin. The callback holds its own
  // copy of the reward, because the wheel entity may have been replaced by then.
  spin =
      Tweens::Sequence(*this)
          .Append(
              ScrollBetween(rect->NormalizedPosition().x, overshoot, kSpinSeconds).SetEase(Easing::EaseType::CubicOut))
          .Append(ScrollBetween(overshoot, MiddleOf(cell), kSettleSeconds).SetEase(Easing::EaseType::QuadOut))
          .OnComplete([this, reward, isReSpin, price] { Land(reward, isReSpin, price); });
}

Tween FortuneWheelViewModel::ScrollBetween(float from, float to, float seconds) {
  // The strip moves first, since the needle's angle is worked out from the position read back from
  // it.
  return Tweens::Between(*this, from, to, seconds, [this](float position) {
    SetStripPosition(position);
    SetNeedleTransform();
  });
}

void FortuneWheelViewModel::SetStripPosition(float position) {
  rect->SetNormalizedPosition({position, rect->NormalizedPosition().y});
}

// The needle bends as a pin pushes past it, and then springs back.
void FortuneWheelViewModel::SetNeedleTransform() {
  constexpr float kMaxBendDegrees = 53;

  const float position = rect->NormalizedPosition().x;
  // The nearest pin, which may lie on either side of the needle.
  const float pin = startPinPos + RoundHalfToEven((position - startPinPos) / pinGap) * pinGap;
  // The distance past that pin in units of the transition offset; negative while the pin is still
  // on its way.
  const float pastPin = (position - pin) / pinTransitionOffset;

  float bend = 0;
  // The bend grows from 0 at -0.5 to full at 1 and falls back to 0 at 2. At 0.25 it is half, or
  // 26.5 degrees. With an offset of a fifth of the gap the nearest pin changes at 2.5, when the
  // needle is already at rest.
  if (-0.5f < pastPin && pastPin < 1) bend = (pastPin + 0.5f) / 1.5f;
  if (1 < pastPin && pastPin < 2) bend = 2 - pastPin;
  needleTransform->SetLocalAngles({0, 0, bend * kMaxBendDegrees});
  Dbg::Log("pos: {} pin: {} angle: {}", position, pin, bend * kMaxBendDegrees);
}

void FortuneWheelViewModel::Land(const ScriptFunction& reward, bool isReSpin, double price) {
  // Nothing else spends diamonds while the wheel turns, so this holds but for a bug elsewhere.
  const bool isPaid = price <= 0 || CurrencyExtensions::CanAfford(Meta(), DIAMOND, price);
  if (isPaid) {
    if (price > 0) CurrencyExtensions::SpendCurrency(Meta(), DIAMOND, price, CurrencyEventData{kSource, "re_spin"});
    // Execute is given this record, and the popup then shows the same one.
    std::vector<FunctionData> runs{{.source = kSource, .item = kSource}};
    reward->Execute(&runs.front());
    UIHelper::ShowRewardPopup(runs, true);
  } else {
    Dbg::LogWarning("The second spin can no longer be paid for, so it gives nothing");
  }

  // Queued rather than done at once, so the buttons wait for the actions already in the queue. By
  // then the popup may be gone or shown anew, which the reference and the showing number tell.
  GameServices::ActionQueue().DefaultQueue().Push<CallbackAction>(
      [wheel = Ref<FortuneWheelViewModel>(this), spunIn = showing, isReSpin] {
        if (!wheel || wheel->showing != spunIn) return true;

        // Only the first spin brings this button back, so one showing has at most two spins.
        if (!isReSpin) wheel->Announce("CanShowReSpinButton", wheel->canShowReSpinButton, true);
        wheel->Announce("CanShowSkipButton", wheel->canShowSkipButton, true);
        return true;
      });
}

// The offset is subtracted because a pin still holds the needle for that long: a cell counts as
// reached only once its pin has been passed by the offset.
int FortuneWheelViewModel::CellAt(float position) const {
  return SaturatingCast((position - startPinPos - pinTransitionOffset) / pinGap);
}

float FortuneWheelViewModel::MiddleOf(int cell) const {
  return startPinPos + pinGap * (static_cast<float>(cell) + 0.5f);
}

// A help for whoever tunes the pin fields.
void FortuneWheelViewModel::OnFrame() {
  if (!Input::WasPointerPressed(PointerButton::Secondary)) return;

  const float position = rect->NormalizedPosition().x;
  Dbg::Log("index: {} indexMidPos: {} pos: {}", CellAt(position), MiddleOf(CellAt(position)), position);
}
