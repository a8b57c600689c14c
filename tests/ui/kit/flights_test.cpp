/*
 * Sends objects across the canvas through the game's flight module and checks when and where they
 * arrive and which events they raise. The fixture logs the module's three events, and Aim() adds
 * the data's own callback to the same list, so one list gives the whole order. Flight data is
 * shared with the module, which writes the instance, the end position and the reached and
 * destroyed flags back into it for the tests to read. Distances are in canvas units and speeds in
 * units a second, so 540 units at 540 take one second.
 */
#include "ecs/meta.h"
#include "framework/ui/view_model.h"
#include "host/platform/screen.h"
#include "host/scene/object_template.h"
#include "host/time.h"
#include "host/widgets/label.h"
#include "host/widgets/ui_rect.h"
#include "ui/kit/icon_flights.h"
#include "ui/kit/kit_test.h"

namespace {

using testing::ElementsAre;

class FlightTest : public KitTest {
 protected:
  void SetUp() override {
    StartKit();
    ObjectTemplate::Define("Straight", R"({"DefaultFlyingObject": {"speed": 540}})");
    Flights().OnFlyingObjectCreated.Add([this](auto&, auto&) { events.push_back("created"); });
    Flights().OnFlyingObjectReached.Add([this](auto&, auto&) { events.push_back("reached"); });
    Flights().OnFlyingObjectDestroyed.Add([this](auto&, auto&) { events.push_back("destroyed"); });
  }

  // From the centre to the right edge, 540 units away.
  FlyingObjectDataPtr Aim(const std::string& path, FlyingObjectDataPtr data = std::make_shared<FlyingObjectData>()) {
    data->assetPath = path;
    data->startViewportPosition = {0.5f, 0.5f, 0};
    data->endViewportPosition = {1, 0.5f, 0};
    data->onReached = [this] { events.push_back("callback"); };
    return data;
  }

  std::vector<std::string> events;
};

TEST_F(FlightTest, APausedFlightWaitsThenArrivesEndsAndGivesItsInstanceBack) {
  const FlyingObjectDataPtr data = Aim("Straight");
  data->layer = "UnderPopups";
  // No anchor has this id, so the flight keeps the end given by Aim().
  data->targetId = "NoSuchAnchor";
  data->xPercent = 0.75f;
  data->onXPercentReached = [this] { events.push_back("most of the way"); };
  Flights().CreateFlyingObject(data, /*createPaused=*/true);
  // Two seconds would be enough to land, so the empty instance shows that a paused flight has not
  // set off. It can be found by its target all the same.
  RunSeconds(2);
  EXPECT_FALSE(data->instance);
  EXPECT_THAT(*Flights().GetFlyingObjectsWithTarget("NoSuchAnchor"), ElementsAre(data));

  Flights().ResumeFlyingObject(data);
  const Ref<SceneObject> instance = data->instance;
  EXPECT_EQ(instance->Parent()->Name(), "FlightsUnderPopups");
  RunSeconds(0.5);
  // Half of the one-second flight covers 270 of the 540 units.
  EXPECT_NEAR(instance->LocalPosition().x, 270, 10);

  RunSeconds(0.6);
  // The 75% mark comes before the arrival, and the data's callback runs between the module's
  // reached and destroyed events.
  EXPECT_THAT(events, ElementsAre("created", "most of the way", "reached", "callback", "destroyed"));
  EXPECT_FALSE(Flights().HasFlyingObject());
  EXPECT_FALSE(instance->IsActive());
}

TEST_F(FlightTest, ACancelledFlightLeavesTheNextUserOfItsInstanceAlone) {
  const FlyingObjectDataPtr first = Aim("Straight");
  Flights().CreateFlyingObject(first);
  const Ref<SceneObject> instance = first->instance;
  // Silent means that the first flight adds neither reached nor destroyed to the list.
  Flights().CancelAllFlyingObjects(/*silent=*/true);

  const FlyingObjectDataPtr second = Aim("Straight");
  Flights().CreateFlyingObject(second);
  EXPECT_EQ(second->instance, instance);
  // Long enough for the first flight to have landed too, so a movement left running on the shared
  // instance would show up as extra events.
  RunSeconds(1.1);
  EXPECT_THAT(events, ElementsAre("created", "created", "reached", "callback", "destroyed"));
}

TEST_F(FlightTest, AFlightThatCannotFlyEndsAtOnce) {
  Flights().CreateFlyingObject(Aim("NoSuchTemplate"));
  EXPECT_TRUE(WasLogged("There is no flying object \"NoSuchTemplate\""));

  Flights().CreateFlyingObject(Aim("Prefabs/UI/FlyingObjects/DefaultFlyingText"));
  EXPECT_EQ(TakeLog(LogType::Exception).size(), 1u) << "the template takes another class of data";

  // Data that gives no picture to fly, such as a currency's, flies nothing and says nothing.
  log.clear();
  Flights().CreateFlyingObject(Aim(""));
  EXPECT_THAT(TakeLog(LogType::Error), testing::IsEmpty());

  // A flight that ends inside CreateFlyingObject() raises its created event last, after reached
  // and destroyed. The callback set by Aim() is absent, as a flight that fails does not run it.
  EXPECT_THAT(events, ElementsAre("reached", "destroyed", "created", "reached", "destroyed", "created", "reached",
                                  "destroyed", "created"));
  EXPECT_FALSE(Flights().HasFlyingObject());
}

TEST_F(FlightTest, FlightsFollowADynamicAnchorAndTheLaterOfTwoAnchorsCounts) {
  SceneObject& root = Spawn(R"({
    "Camera": {"drawsWorld": false},
    "children": [{
      "name": "Canvas", "Canvas": {"camera": ".."}, "FlyingObjectModule": {"targetRoot": ".", "uiCamera": ".."},
      "children": [
        {"UIRect": {"position": [-400, 0]}, "FlyingObjectTarget": {"id": "Goal"}},
        {"name": "Goal", "UIRect": {"position": [400, 0]},
         "FlyingObjectTarget": {"id": "Goal", "dynamic": true, "onReached": {"call": "SetActive", "arg": false}}}]}]})");
  FlyingObjectModule& module = *root.GetComponentInChildren<FlyingObjectModule>();
  module.Initialize();
  SceneObject& goal = *root.FindDescendant("Goal");

  const FlyingObjectDataPtr data = Aim("Straight");
  data->targetId = "Goal";
  module.CreateFlyingObject(data);
  // Both anchors are called Goal. The second, at 400, wins over the first, at -400, and over the
  // viewport end, which lies at 540.
  EXPECT_NEAR(data->EndCanvasPosition.x, 400, 0.1);

  // A dynamic anchor has the end worked out again as it moves. From the centre to (400, 300) is
  // 500 units, about 0.93 seconds at 540, so the one-second wait below is enough to land.
  goal.SetLocalPosition({400, 300, 0});
  RunFrames(2);
  EXPECT_NEAR(data->EndCanvasPosition.y, 300, 0.1);
  RunSeconds(1);
  EXPECT_FALSE(goal.IsActive()) << "the anchor's event was raised";
}

TEST_F(FlightTest, EveryKindOfFlightTakesItsTimeAndEndsWhereItShould) {
  const auto currency = std::make_shared<CurrencyFlyingObjectData>();
  currency->currencyId = "gold";
  const auto card = std::make_shared<TrainingCardFlyingObjectData>();
  card->entity = Meta("gold");
  const auto area = std::make_shared<TextFlyingObjectData>();
  area->text = "Ice";

  // The limit of 0.5 seconds cuts short the one second that 540 units would take at this speed.
  const std::string hop = R"("speed": 540, "maxDuration": 0.5)";
  const std::string spin = R"("maxScale": 2, "scaleUpDuration": 0.7, "flySpeed": 540)";
  // These texts ignore the viewport end: they rise by the curve's last value of 1 times the scale
  // of 100, and the longer alpha curve makes them last 1.5 seconds.
  const std::string rise = R"("text": ".", "canvasGroup": ".", "movementScale": 100,
                              "movementCurve": [[0, 0], [1, 1]], "alphaCurve": [[0, 1], [1.5, 0]])";
  const Vector2 end{540, 0};
  const Vector2 risen{0, 100};
  // Seconds are counted up to isReached. Currency waits 0.5 seconds and flies for 1. Curved takes
  // 0.6 although 540 / 9000 is 0.06, so its speed alone does not set its time.
  const struct {
    std::string component;
    std::string members;
    FlyingObjectDataPtr data;
    double seconds;
    Vector2 position;
  } cases[] = {
      {"Currency", R"("canvasGroup": ".", "minDelay": 0.5, "spreadRadius": 0, "speed": 540)", currency, 1.5, end},
      {"Bezier", R"("speed": 540)", std::make_shared<FlyingObjectData>(), 1, end},
      {"Curved", R"("flySpeed": 9000, "rotateTarget": ".")", std::make_shared<FlyingObjectData>(), 0.6, end},
      {"Star", spin + R"(, "starImage": ".")", std::make_shared<FlyingObjectData>(), 1.5, end},
      {"StatToken", spin + R"(, "viewModel": ".")", std::make_shared<StatTokenFlyingObjectData>(), 1.5, end},
      {"RemainingMove", R"("speed": 540, "trail": ".", "hitParticle": "Hit")", std::make_shared<FlyingObjectData>(), 1,
       end},
      {"TrainingCard", hop + R"(, "viewModel": ".")", card, 0.5, end},
      {"Item", hop, std::make_shared<ItemFlyingObjectData>(), 0.5, end},
      {"Board", hop + R"(, "objectPreview": ".")", std::make_shared<BoardFlyingObjectData>(), 0.5, end},
      {"Score", R"("text": ".", "speed": 540, "movementCurve": [[0, 0], [1, 1]])",
       std::make_shared<ScoreFlyingObjectData>(), 1, end},
      {"Text", rise, std::make_shared<TextFlyingObjectData>(), 1.5, risen},
      {"DamageText", rise, std::make_shared<DamageTextFlyingObjectData>(), 1.5, risen},
      {"NewAreaText", R"("textGroup": ["."], "canvasGroup": ".", "confetti": "Hit")", area, 3, {}},
  };
  for (const auto& [component, members, data, seconds, position] : cases) {
    SCOPED_TRACE(component);
    // The template is named after the component and carries the same widgets in each case, so that
    // a reference of "." finds the one it needs on the object itself.
    ObjectTemplate::Define(component, R"({"CanvasGroup": {}, "Image": {}, "Label": {}, "Trail": {}, "ObjectPreview": {},
        "SplashScreenViewModel": {}, "children": [{"name": "Hit"}], ")" +
                                          component + "FlyingObject\": {" + members + "}}");
    const double start = Time::Now();
    Flights().CreateFlyingObject(Aim(component, data));
    const Ref<SceneObject> instance = data->instance;

    ASSERT_TRUE(RunUntil([&] { return data->isReached; }));
    EXPECT_NEAR(Time::Now() - start, seconds, 0.08);
    // The position is read before the wait for isDestroyed, since the instance goes back for reuse
    // once its flight is over.
    EXPECT_LT(glm::distance(Vector2(instance->LocalPosition()), position), 50);
    EXPECT_TRUE(RunUntil([&] { return data->isDestroyed; }));
  }
}

// Texts start at the tap, which may be by an edge, and rise a little.
TEST_F(FlightTest, ATextStartedByAnEdgeStaysWhollyOnTheScreen) {
  ObjectTemplate::Define("Rising", R"({"UIRect": {"size": [640, 200]}, "CanvasGroup": {},
      "TextFlyingObject": {"text": "Label", "canvasGroup": ".", "movementScale": 160,
                           "movementCurve": [[0, 0], [1, 1]], "alphaCurve": [[0, 1], [1, 0]]},
      "children": [{"name": "Label", "UIRect": {"anchor": "stretch"}, "Label": {"size": 52}}]})");
  // The centre comes last because the check after the loop reads the words as that flight left
  // them.
  const Vector3 starts[] = {{1, 0.5f, 0}, {0, 0.5f, 0}, {0.98f, 1, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}};
  Rect words{};
  for (const Vector3 start : starts) {
    SCOPED_TRACE(testing::PrintToString(std::vector<float>{start.x, start.y}));
    const auto data = std::make_shared<TextFlyingObjectData>();
    data->assetPath = "Rising";
    data->text = "Display name changed";
    data->startViewportPosition = start;
    Flights().CreateFlyingObject(data);
    const Ref<SceneObject> instance = data->instance;
    ASSERT_TRUE(instance);

    // A frame runs before the first measurement, and the loop stops at the first failure so that
    // one stray text is not reported again for each later frame.
    for (RunFrames(); !data->isReached && !testing::Test::HasFailure(); RunFrames()) {
      // The words, in the middle of the label's box.
      const Label& label = *instance->GetComponentInChildren<Label>();
      const Vector2 units = UIRect::Of(label.Object()).Size();
      const Rect box = UIRect::Of(label.Object()).ScreenRect();
      // The text's size is cut to its box and turned from units into pixels: where a unit is half
      // a pixel, a box of 640 by 200 units covers 320 by 100 pixels.
      const Vector2 size = glm::min(label.ContentSize(units.x), units) * box.size / units;
      words = Rect{box.position + (box.size - size) / 2.0f, size};
      EXPECT_GE(words.Min().x, -0.5f);
      EXPECT_GE(words.Min().y, -0.5f);
      EXPECT_LE(words.Max().x, Screen::Size().x + 0.5f);
      EXPECT_LE(words.Max().y, Screen::Size().y + 0.5f);
    }
    EXPECT_TRUE(RunUntil([&] { return data->isDestroyed; }));
  }
  // A start inside the screen is kept as it is.
  EXPECT_NEAR(words.position.x + words.size.x / 2, Screen::Size().x / 2.0f, 1);
}

}  // namespace
