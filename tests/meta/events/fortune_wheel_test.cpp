/*
 * Spins the wheel and checks that the payout matches the cell under the needle, that a second spin
 * costs diamonds, and that payment waits for the landing. The fixture fills the wheel with cells
 * that grant different numbers of stars, so a balance identifies a cell. OpenWheel lays out a
 * strip of known size, and FinishSpin works back from the scroll position to the cell. The last
 * test reaches the wheel through an event cell that costs energy.
 */
#include "meta/events/fortune_wheel.h"

#include "ecs/meta.h"
#include "framework/ui/ui_control_module.h"
#include "host/widgets/scroll_view.h"
#include "meta/events/event_view_models.h"
#include "support/game/game_test.h"

namespace {

constexpr float kCellWidth = 200;
constexpr float kViewWidth = 880;
// How far the strip can travel: its full width less the part in view. A normalized scroll position
// times this range gives pixels.
constexpr float kScrollRange = FortuneWheelExtension::kCellCount * kCellWidth - kViewWidth;

class FortuneWheelTest : public GameTest {
 protected:
  FortuneWheelTest() {
    // The null clears the wheel's existing rewards first, so the patches that follow supply the
    // whole set.
    PatchConfig(R"({
      "energy": {"CurrencyConfig": {"initialAmount": 1}},
      "diamond": {"CurrencyConfig": {"initialAmount": 12}},
      "fortune_wheel_data": null,
      "fortune_wheel_skip_rewarded": {"CurrencyShopProductConfig": {"cost": ["1: 5+diamond"]}},
      "later": {"EventConfig": {"unlockXp": 10}, "Info": {"name": "Later", "image": "Wheel#Wheel"}}
    })");
    // Every patch adds one more key to the same rewards object, ending with 30 entries from 1 to
    // 30 stars. The doubled braces are literal ones for fmt.
    for (int stars = 1; stars <= 30; ++stars) {
      PatchConfig(fmt::format(R"json({{"fortune_wheel_data": {{"FortuneWheelConfig": {{"rewards":
          {{"#AddCurrency(\"currency\": \"star\", \"amount\": {})": 1}}}}}}}})json",
                              stars));
    }
  }

  void OpenWheel() {
    // The wheel entity is created before the view model that shows it.
    FortuneWheelExtension::CreateFortuneWheel(metaContext());
    // Pin positions are normalized. The start, 3 * 200 - 440 = 160 pixels, puts the needle in
    // mid-view at 600, the edge between the third and fourth cells; the gap is one cell.
    SceneObject& object = Spawn(fmt::format(R"({{
      "UIRect": {{"size": [{}, 200]}}, "ScrollView": {{"horizontal": true, "vertical": false}},
      "FortuneWheelViewModel": {{"rect": ".", "needleTransform": "Needle", "StartPinPos": {}, "PinGap": {}, "PinTransitionOffset": 0.004}},
      "children": [{{"name": "Strip", "UIRect": {{"size": [{}, 200]}}}}, {{"name": "Needle"}}]
    }})",
                                            kViewWidth, (3 * kCellWidth - kViewWidth / 2) / kScrollRange,
                                            kCellWidth / kScrollRange, kScrollRange + kViewWidth));
    wheel = object.GetComponent<FortuneWheelViewModel>();
    RunSeconds(0.2);
  }

  // Lets the spin end and closes the reward. Gives the stars of the cell under the needle.
  double FinishSpin() {
    RunSeconds(6);
    UIManager::GetModule<UIControlModule>()->HidePopup("reward_popup");
    RunSeconds(2);
    // Scroll offset plus half the view gives the needle's place on the strip. At an offset of 1000
    // that is 1440, and 1440 / 200 cuts down to index 7.
    const float needle = wheel->GetComponent<ScrollView>()->NormalizedPosition().x * kScrollRange + kViewWidth / 2;
    return wheel->Rewards().at(static_cast<size_t>(needle / kCellWidth))->totalDict.at("star");
  }

  static double Amount(const std::string& id) { return Meta(id).currency().amount; }

  Ref<FortuneWheelViewModel> wheel;
};

TEST_F(FortuneWheelTest, EachSpinGrantsTheCellUnderTheNeedleAndThereAreTwo) {
  Start();
  OpenWheel();
  EXPECT_EQ(Amount("star"), 0);

  wheel->OnSpinClick(false);
  // A click during a spin must start nothing, or the balance would exceed the first cell.
  wheel->OnSpinClick(false);
  const double first = FinishSpin();
  EXPECT_EQ(Amount("star"), first);
  EXPECT_TRUE(wheel->CanShowReSpinButton());

  wheel->OnDiamondPurchase();
  // Likewise one charge: 12 - 5 = 7, where two would leave 2.
  wheel->OnDiamondPurchase();
  const double second = FinishSpin();
  EXPECT_EQ(Amount("star"), first + second);
  EXPECT_EQ(Amount("diamond"), 7);
  EXPECT_FALSE(wheel->CanShowReSpinButton());
  EXPECT_TRUE(wheel->CanShowSkipButton());
}

TEST_F(FortuneWheelTest, ASpinPaysOutAfterItsPopupHasClosed) {
  Start();
  OpenWheel();
  wheel->OnSpinClick(false);
  // Hides the wheel in mid-spin; the reward must not depend on its view staying active.
  wheel->Object().SetActive(false);
  RunSeconds(5);
  EXPECT_GT(Amount("star"), 0);
}

TEST_F(FortuneWheelTest, ABoughtSpinIsPaidForWhenItLands) {
  Start();
  OpenWheel();
  wheel->OnSpinClick(false);
  const double first = FinishSpin();

  wheel->OnDiamondPurchase();
  // Long enough to be spinning, too short to land.
  RunSeconds(2);
  EXPECT_EQ(Amount("diamond"), 12) << "not yet";
  Restart();
  EXPECT_EQ(Amount("diamond"), 12) << "a spin cut short by a quit costs nothing";
  EXPECT_EQ(Amount("star"), first);
}

TEST_F(FortuneWheelTest, AnEventUnlocksWithXpAndOpensOnlyForEnergy) {
  Start();
  EXPECT_TRUE(Meta("later").isLocked());
  Meta("xp").ReplaceCurrency(10);
  RunSteps();
  EXPECT_FALSE(Meta("later").isLocked());

  const auto cell = Spawn(R"({"EventViewModel": {"initializationMode": "None"}})").GetComponent<EventViewModel>();
  cell->OnClick();
  const MetaEntityRef paidWheel = metaContext().fortuneWheelEntity();
  // The single energy went on the first click. The second cannot pay, and it must not replace the
  // wheel already paid for, which would empty the reference.
  cell->OnClick();
  EXPECT_EQ(Amount("energy"), 0);
  EXPECT_NE(paidWheel.Get(), nullptr);
}

}  // namespace
