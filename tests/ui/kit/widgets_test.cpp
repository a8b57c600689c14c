/*
 * Drives the kit's widgets and binders with taps, direct calls and elapsed time, and checks what
 * they show and report. The button test starts the whole game and the colour test needs no
 * fixture; the others register the game's components and spawn a canvas with no game started.
 * Probe serves the binder tests at both ends: as the source whose two properties change, and as
 * the target that keeps the argument a binder gave it.
 */
#include "host/platform/screen.h"
#include "host/random.h"
#include "host/scene/component_registry.h"
#include "host/scene/object_template.h"
#include "host/widgets/canvas.h"
#include "host/widgets/label.h"
#include "host/widgets/ui_rect.h"
#include "support/host/outbox_reader.h"
#include "ui/kit/animated_widgets.h"
#include "ui/kit/game_binders.h"
#include "ui/kit/kit_test.h"
#include "ui/kit/safe_area.h"
#include "ui/kit/screen_utilities.h"

namespace {

using testing::ElementsAre;

class Probe : public ViewModelBase {
 public:
  static void Describe(Description<Probe>& d) {
    d.Base<ViewModelBase>();
    d.Property("Number", &Probe::number);
    d.Property("Word", &Probe::word);
  }

  void Initialize(const Value& arg) override { argument = arg; }
  void Destroy() override { argument = {}; }
  void Set(std::optional<int> newNumber, std::optional<std::string> newWord) {
    // The word is stored before the number is announced, so whatever reacts to Number already
    // reads the new word.
    word = std::move(newWord);
    Announce("Number", number, newNumber);
    OnPropertyChanged("Word");
  }

  std::optional<int> number;
  std::optional<std::string> word;
  // Filled by Initialize() and emptied by Destroy(), so it tells whether a binder has this object
  // set up at the moment.
  Value argument;
};

class KitWidgetTest : public HostTest {
 protected:
  void SetUp() override {
    RegisterGameComponents(ComponentRegistry::Current());
    ComponentRegistry::Current().AddAs<Probe>("Probe");
    canvas = Spawn(R"({"Canvas": {}})");
  }

  // The component must sit on the root object of the JSON, as it is looked up there and
  // dereferenced.
  template <class T>
  T& Show(std::string_view json) {
    return *Spawn(json, canvas).GetComponent<T>();
  }

  Player player;
  Ref<SceneObject> canvas;
};

TEST_F(KitTest, AButtonShrinksSpringsBackAndIsReportedInTheFirstSession) {
  StartKit();
  SceneObject& button = Show(R"({"name": "Dig", "include": "Prefabs/UI/Kit/Button"})");
  player.Press({270, 480});
  player.Wait(0.1);
  EXPECT_FLOAT_EQ(button.LocalScale().x, 0.9f);
  player.Release();
  player.Wait(1);
  EXPECT_EQ(button.LocalScale(), Vector3(1));

  Show(
      R"({"name": "Go", "include": "Prefabs/UI/Kit/Button", "StartGameOnClick": {}, "Button": {"onClick": "OnButtonClick"}})");
  player.Tap("Go");
  // The first button is reported under its object's name, the second under the handler that its
  // onClick names.
  const std::string sent = DumpJson(ReadOutbox("bytebrew"));
  EXPECT_THAT(sent, testing::HasSubstr("Dig_clicked"));
  EXPECT_THAT(sent, testing::HasSubstr("OnButtonClick_clicked"));
}

TEST_F(KitWidgetTest, AToggleSlidesWhenTappedAndJumpsWhileHidden) {
  auto& toggle = Show<AnimatedToggle>(R"({"include": "Prefabs/UI/Kit/Toggle"})");
  const UIRect& knob = *toggle.Object().Find("Knob")->GetComponent<UIRect>();
  std::vector<bool> changes;
  toggle.OnChange().Add([&](bool isOn) { changes.push_back(isOn); });

  player.Tap("Toggle");
  EXPECT_LT(knob.AnchoredPosition().x, 50);
  player.Wait(0.5);
  // On is the right end of a track 180 wide, less a margin of 5; off is 5 from the left.
  EXPECT_EQ(knob.AnchoredPosition().x, 180 - knob.Width() - 5);

  toggle.Object().SetActive(false);
  // A hidden toggle goes to its place at once. SetValue() does not raise OnChange, so the tap
  // stays the one entry in the list.
  toggle.SetValue(false);
  EXPECT_EQ(knob.AnchoredPosition().x, 5);
  EXPECT_THAT(changes, ElementsAre(true));
}

TEST_F(KitWidgetTest, AProgressBarRunsThroughItsSegments) {
  auto& bar = Show<UIAnimatedProgressBar>(R"({"UIAnimatedProgressBar": {}})");
  EXPECT_THROW(bar[0], std::logic_error);

  bar.Initialize({10, 30}, /*repeatLastStep=*/true);
  // The last step, from 10 to 30, is 20 long and repeats: 50 at index 2 and 70 at index 3.
  EXPECT_EQ(bar[3], 70);
  std::vector<int> segments;
  Vector3 last{};
  bar.OnLimitsChanged.Add([&](int left, int) { segments.push_back(left); });
  bar.OnValueChanged.Add([&](float value, float length, float share) { last = {value, length, share}; });

  bar.SetValue(5, /*animated=*/false);
  EXPECT_EQ(last, Vector3(5, 10, 0.5f));
  bar.SetValue(35, /*animated=*/true);
  // From 5 to 35 is half of the first segment, all of the second and a quarter of the third: 0.5 +
  // 1 + 0.25 = 1.75 seconds. It still runs at 1.6 and is done by 1.85.
  RunSeconds(1.6);
  EXPECT_TRUE(bar.IsAnimating()) << "a segment takes a second";
  RunSeconds(0.25);
  EXPECT_FALSE(bar.IsAnimating());
  EXPECT_THAT(segments, ElementsAre(-1, 0, 1));
  EXPECT_EQ(last, Vector3(5, 20, 0.25f));
}

TEST_F(KitWidgetTest, LettersAppearFromLeftToRight) {
  auto& text = Show<AnimatedText>(R"({"Label": {"text": "Deep"}, "AnimatedText": {"target": "."}})");
  const Label& label = *text.GetComponent<Label>();
  bool isDone = false;
  text.Appear([&] { isDone = true; });
  RunSeconds(0.3);
  // After 0.3 seconds the first letter has its full size and the last has not begun to grow; the
  // callback comes after more than a second.
  EXPECT_EQ(label.poses.front().scale.x, 1);
  EXPECT_EQ(label.poses.back().scale.x, 0);
  RunSeconds(0.7);
  EXPECT_FALSE(isDone);
  RunSeconds(0.2);
  EXPECT_TRUE(isDone);
}

TEST_F(KitWidgetTest, AFadeTakesOverWhereTheOtherStands) {
  auto& fade = Show<FadeAnimation>(R"({"CanvasGroup": {},
      "FadeAnimation": {"canvasGroup": ".", "fadeInDuration": 2, "fadeOutDuration": 1, "disableOnFadeOut": true}})");
  fade.FadeOut();
  RunSeconds(0.75);
  fade.FadeIn();
  RunSeconds(1);
  // The fade out got to 1 - 0.75 = 0.25, and the fade in goes on from there at half a unit a
  // second, to 0.75. The next fade out then needs 0.75 seconds, not a whole one.
  EXPECT_NEAR(fade.GetComponent<CanvasGroup>()->alpha, 0.75, 0.03);

  fade.FadeOut();
  RunSeconds(0.8);
  EXPECT_FALSE(fade.Object().IsActive());
}

TEST_F(KitWidgetTest, SafeAreasFitLateReportsAndOutliveEachOther) {
  const auto& kept = Show<UIRect>(R"({"UIRect": {"anchor": "stretch"}, "SafeArea": {}})");
  // Destroying one area must not stop later reports from reaching the one kept.
  Show<UIRect>(R"({"UIRect": {}, "SafeArea": {}})").Object().Destroy();
  RunSeconds(1);
  Screen::SetSafeArea({{0, 0}, {540, 900}});
  RunFrames(2);
  // Two units make a pixel, so a safe height of 900 pixels gives 1800 units.
  EXPECT_EQ(kept.Height(), 1800);

  Screen::SetSafeArea({{0, 60}, {540, 840}});
  SafeArea::RefreshSafeArea();
  EXPECT_EQ(kept.Height(), 1680);
}

TEST_F(KitWidgetTest, OneTooltipIsOpenAtATimeUntilTheNextTouch) {
  auto& first = Show<Tooltip>(R"({"active": false, "Tooltip": {}})");
  auto& second = Show<Tooltip>(R"({"active": false, "Tooltip": {}})");
  first.Open();
  second.Open();
  EXPECT_FALSE(first.Object().IsActive());
  EXPECT_TRUE(second.Object().IsActive());
  player.Tap({10, 10});
  EXPECT_FALSE(second.Object().IsActive());
}

TEST(ImageUtilityTest, ReadsHexColours) {
  // Six digits are enough and get full alpha, and a stray seventh is dropped. Too few digits, or
  // letters that are not hex, give opaque white.
  const std::pair<const char*, const char*> cases[] = {{"#FF000080", "FF000080"},
                                                       {"FF0000", "FF0000FF"},
                                                       {"0102037", "010203FF"},
                                                       {"12345", "FFFFFFFF"},
                                                       {"nothex", "FFFFFFFF"}};
  for (const auto& [text, color] : cases) EXPECT_EQ(ColorUtils::ColorToHex(ImageUtility::HexToColor(text)), color);
}

TEST_F(KitWidgetTest, AComplexBinderKeepsItsTargetInitialisedWhileAnyValueIsPresent) {
  auto& source = Show<Probe>(R"({"Probe": {},
      "UIComplexViewModelBinder": {"bindingProperties": ["Number"], "parameterProperties": ["Word", "Number"], "targetViewModel": "Target"},
      "children": [{"name": "Target", "Probe": {"initializationMode": "None"}}]})");
  const Probe& target = *source.Object().Find("Target")->GetComponent<Probe>();

  source.Set(7, std::nullopt);
  // Values come in the order of parameterProperties, an absent one as an empty Value. The
  // reference points into the target's argument, which the next Set() replaces, so it is not to be
  // read after that.
  const auto& values = target.argument.Get<std::vector<Value>>();
  EXPECT_FALSE(values.at(0).HasValue());
  EXPECT_EQ(values.at(1).Get<int>(), 7);

  source.Set(std::nullopt, std::nullopt);
  EXPECT_FALSE(target.argument.HasValue());
}

TEST_F(KitWidgetTest, APooledBinderShowsTheBoundTemplateOrNothing) {
  auto& source = Show<Probe>(R"({"Probe": {}, "UIPooledPrefabBinder": {"prefabResourceBindingProperty": "Word"}})");
  // Word alone is bound here; the number is passed because Set() takes both.
  source.Set(0, "Prefabs/UI/Kit/Card");
  EXPECT_TRUE(player.Sees("Card"));
  source.Set(0, "");
  EXPECT_FALSE(player.Sees("Card"));
}

TEST_F(KitWidgetTest, ARandomBinderChoosesByItsSeedAlone) {
  auto& source = Show<Probe>(R"({"Probe": {}, "UIRandomObjectBinder": {"seedProperty": "Number", "objects": ["A", "B"]},
      "children": [{"name": "A"}, {"name": "B"}]})");
  const RandomGenerator before = Random::State();
  const auto choices = [&] {
    std::string chosen;
    for (int seed = 0; seed < 16; ++seed) {
      source.Set(seed, "");
      for (const SceneObject* child : source.Object().Children()) chosen += child->IsActive() ? child->Name() : "";
    }
    return chosen;
  };
  // One active child per seed gives 16 letters. Both children must turn up, and a second run
  // through the seeds must give the same string.
  EXPECT_THAT(choices(),
              testing::AllOf(testing::SizeIs(16), testing::Contains('A'), testing::Contains('B'), choices()));
  // Choosing must leave the shared random sequence where it was, or showing a widget would change
  // later draws.
  EXPECT_EQ(Random::State(), before);
}

}  // namespace
