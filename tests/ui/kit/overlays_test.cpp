/*
 * Finds out which object a touch would reach while highlights, the input shield, the transition or
 * a popup lie over two buttons. The fixture registers the game's components and spawns the shipped
 * UI scene without starting the game, adding the buttons and a popup through overrides. HitAt()
 * names the object hit at a screen point, or gives an empty name for none, and the tests compare
 * that name as overlays come and go.
 */
#include "ecs/entity_link.h"
#include "ecs/game.h"
#include "framework/ui/ui_control_module.h"
#include "host/draw/camera.h"
#include "host/draw/stage.h"
#include "host/raster/texture.h"
#include "host/scene/component_registry.h"
#include "host/widgets/canvas.h"
#include "ui/kit/highlight_module.h"
#include "ui/kit/kit_test.h"
#include "ui/kit/popup_queue.h"
#include "ui/kit/ui_modules.h"

namespace {

// The shipped scene without the game in it, and with two buttons under the overlays.
class OverlayTest : public GameTest {
 protected:
  // Screen pixels for the buttons, which stand 300 units either side of the centre: at two units a
  // pixel that is 150 from x = 270.
  static constexpr Vector2 kLeft{120, 480};
  static constexpr Vector2 kRight{420, 480};

  void SetUp() override {
    RegisterGameComponents(ComponentRegistry::Current());
    Spawn(R"({"tag": "MainCamera", "Camera": {}})");
    Spawn(R"({"include": "Scenes/UI", "overrides": {
      "Panels": {"children": [
        {"name": "Left", "UIRect": {"position": [-300, 0]}, "Button": {}, "UIHighlighter": {"id": "left"}},
        {"name": "Right", "UIRect": {"position": [300, 0]}, "Button": {}}]},
      "Popups": {"children": [{"include": "Prefabs/UI/Kit/Popup", "UIPopup": {"id": "note"}}]}}})");
    RunFrames();
  }

  static std::string HitAt(Vector2 point) {
    const SceneObject* hit = Canvas::HitTest(point);
    return hit ? hit->Name() : "";
  }
  static HighlightModule& Highlights() { return *UIManager::GetModule<HighlightModule>(); }
};

TEST_F(OverlayTest, OnlyAHighlightedWidgetTakesTouchesAndOnlyIfAsked) {
  Highlights().AddHighlight("left", /*raycast=*/true, /*darken=*/true);
  EXPECT_EQ(HitAt(kLeft), "Left");
  EXPECT_EQ(HitAt(kRight), "Overlay");

  // Adding the same id again replaces its settings, which is why one removal below is enough.
  Highlights().AddHighlight("left", /*raycast=*/false, /*darken=*/true);
  EXPECT_EQ(HitAt(kLeft), "Overlay");

  Highlights().AddHighlight("left", /*raycast=*/false, /*darken=*/false);
  EXPECT_EQ(HitAt(kRight), "Right");

  Highlights().RemoveHighlight("left");
  // An id that no widget has must not darken the screen, or the overlay would take the touches
  // with no widget left to press.
  Highlights().AddHighlight("unknown", /*raycast=*/true, /*darken=*/true);
  EXPECT_EQ(HitAt(kLeft), "Left");
  EXPECT_EQ(HitAt(kRight), "Right");
}

TEST_F(OverlayTest, AHighlightedPieceKeepsItsColourAboveTheDarkness) {
  SceneObject& view = Spawn(R"({"position": [2, 0], "SpriteRenderer": {"sprite": "UI#Circle", "color": "#00ff00"}})");
  GameEntity& piece = gameContext().CreateEntity();
  piece.AddConfigId("rock");
  piece.AddGridElementPosition({});
  piece.AddView(view.AddComponent<ViewController>());
  // Takes a fresh picture at each call and reads the spot where the piece stands.
  const auto green = [&] { return Stage::Screenshot()->ColorAt(Camera::Main()->WorldToScreenPoint({2, 0, 0})).g; };

  Highlights().HighlightPieces({"rock"}, /*useSortingOrder=*/false);
  EXPECT_LT(green(), 0.5f);
  Highlights().HighlightPieces({"rock"}, /*useSortingOrder=*/true);
  EXPECT_EQ(green(), 1);

  Highlights().RemoveBoardHighlight();
  EXPECT_EQ(HitAt(kRight), "Right");
}

TEST_F(OverlayTest, InputIsBlockedUntilEveryBlockIsLifted) {
  InputBlockerUIModule& blocker = *UIManager::GetModule<InputBlockerUIModule>();
  // Blocks are counted: two need two releases, so the first release still leaves the shield up.
  for (const auto& [block, hit] : {std::pair{true, "Shield"}, {true, "Shield"}, {false, "Shield"}, {false, "Left"}}) {
    blocker.SetInputBlocked(block);
    EXPECT_EQ(HitAt(kLeft), hit);
  }
}

TEST_F(OverlayTest, TheTransitionCoversTheScreenBetweenItsTwoClips) {
  GameStateTransitionUI& cover = *UIManager::GetModule<GameStateTransitionUI>();
  int completions = 0;
  cover.AnimateAppear([&] { ++completions; });
  RunSeconds(1);
  EXPECT_EQ(HitAt(kLeft), "Transition");

  cover.AnimateDisappear([&] { ++completions; });
  // The appearing clip has reported by now; the disappearing one reports after it has run, not
  // when it is started.
  EXPECT_EQ(completions, 1);
  RunSeconds(1);
  EXPECT_EQ(HitAt(kLeft), "Left");
  EXPECT_EQ(completions, 2);
}

TEST_F(OverlayTest, AQueuedPopupOpensWhenTheCloseButtonHasClosedTheOneBefore) {
  int opened = 0;
  UIPopupLayer::OnPopupOpen.Add([&](auto&, auto&) { ++opened; });
  PopupQueue queue;
  // One that the scene lacks would never close.
  queue.Push("missing");
  queue.Push("note");
  queue.Push("note");

  // The missing id is passed over, so the first popup to open is a note. The second note waits for
  // Close even though its id is the same.
  for (const int expected : {1, 2}) {
    RunSeconds(0.5);
    EXPECT_EQ(opened, expected);
    Player().Tap("Close");
  }
  RunSeconds(0.5);
  EXPECT_EQ(HitAt(kLeft), "Left");
}

}  // namespace
