/*
 * Builds small interfaces from JSON, plays touches, keys and wheel turns on them, and checks where
 * things lie, what is drawn and what answers. Most tests call Show, which wraps the description in
 * a Canvas and runs frames, then reach objects by name through Named and Get. Box reports layout,
 * ColorAt the drawn picture, Canvas::HitTest what a touch would meet, and the Player goes through
 * the input path as a finger or keyboard would. Coordinates have their origin at the bottom left,
 * and expected numbers follow from a screen of 1080 by 1920. Where a test leaves out RunFrames
 * between a change and a check, the change has to show without a frame.
 */
#include <sstream>

#include "base/text.h"
#include "host/draw/camera.h"
#include "host/draw/stage.h"
#include "host/input/input_feed.h"
#include "host/platform/screen.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/label.h"
#include "host/widgets/position_constraint.h"
#include "host/widgets/scroll_view.h"
#include "host/widgets/text_input.h"
#include "support/host/host_test.h"
#include "support/host/play_script.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// On a screen of the design size, so that a unit is a pixel.
class WidgetsTest : public HostTest {
 protected:
  WidgetsTest() { Screen::SetWindowSize({1080, 1920}); }

  // The doubled braces are literal ones for fmt. The children go in as an argument, so their own
  // braces stay single.
  void Show(std::string_view children) {
    canvas = &Spawn(fmt::format(R"({{"name": "Canvas", "Canvas": {{}}, "children": [{}]}})", children));
    RunFrames();
  }
  // The result is dereferenced unchecked, so the name has to exist below canvas.
  SceneObject& Named(std::string_view name) { return *canvas->FindDescendant(name); }
  template <class T>
  T& Get(std::string_view name) {
    return *Named(name).GetComponent<T>();
  }
  // Left, bottom, width and height on the screen.
  std::string Box(std::string_view name) {
    // Rounded to whole pixels so that boxes can be compared as text.
    const Rect rect = Get<UIRect>(name).ScreenRect();
    const glm::ivec4 box = glm::round(glm::vec4(rect.position, rect.size));
    return fmt::format("{} {} {} {}", box.x, box.y, box.z, box.w);
  }
  void CountClicks(std::string_view name) {
    Get<Button>(name).clicked.Add([this] { ++clicks; });
  }
  // Takes a new screenshot at each call, so it shows changes made since the last one. The answer
  // is upper-case hex without the leading #.
  static std::string ColorAt(int x, int y) { return Stage::Screenshot()->ColorAt({x, y}).ToHex(); }

  static constexpr Vector2 kMiddle{540, 960};
  // The root that Named searches. Tests that do without Show set it to the object they spawn.
  SceneObject* canvas = nullptr;
  Player player;
  int clicks = 0;
};

TEST_F(WidgetsTest, RectanglesFollowTheirAnchorsOnAnyScreen) {
  Show(R"({"name": "Top", "UIRect": {"anchor": "top", "position": [0, -80], "size": [600, 120]}},
          {"name": "Corner", "UIRect": {"anchor": "bottomRight", "pivot": "bottomRight", "size": 200}},
          {"name": "Plain", "children": [
            {"name": "Inset", "UIRect": {"size": 5, "margins": [10, 20, 30, 40], "anchor": "stretch", "pivot": "top"}}]})");
  // The anchor is the middle of the top edge, (540, 1920). Going down 80 puts the centre at 1840,
  // and half of 600 by 120 off that gives 240 and 1780.
  EXPECT_EQ(Box("Top"), "240 1780 600 120");
  EXPECT_EQ(Box("Corner"), "880 0 200 200");
  // Margins are left, top, right, bottom: 1080 - 10 - 30 = 1040 wide and 1920 - 20 - 40 = 1860
  // high. The size of 5 has no say along a stretched axis. Plain has no UIRect and passes on its
  // parent's whole area.
  EXPECT_EQ(Box("Inset"), "10 40 1040 1860");

  Screen::SetWindowSize({540, 1200});
  RunFrames();
  // The canvas stays 1080 units wide, so a unit is half a pixel here and the 1200 pixels of height
  // make 2400 units.
  EXPECT_EQ(UIRect::Of(*canvas).SizeDelta(), Vector2(1080, 2400));
  EXPECT_EQ(Box("Top"), "120 1130 300 60");
  EXPECT_EQ(Box("Inset"), "5 20 520 1170");

  Named("Top").SetLocalPosition({});
  // The local position counts from the parent's centre and the anchored one from the anchor, which
  // at the top lies 1200 units higher.
  EXPECT_EQ(Get<UIRect>("Top").AnchoredPosition(), Vector2(0, -1200));
  EXPECT_THAT([this] { Spawn(R"({"UIRect": {"anchor": "middle"}})"); },
              ThrowsMessage<std::exception>(HasSubstr("no anchor is named \"middle\"")));
}

TEST_F(WidgetsTest, ACanvasStaysInFrontOfItsCamera) {
  canvas = &Spawn(R"({"children": [
    {"name": "Eye", "position": [0, 0, -10], "Camera": {"drawsWorld": false}},
    {"name": "Canvas", "Canvas": {"camera": "Eye"}, "children": [
      {"name": "Mark", "UIRect": {"anchor": [0.25, 0.75]}, "Image": {"color": "#ff0000"}}]}]})");
  // The canvas has to come along with its camera, so that Mark stays at the same share of the
  // view.
  Named("Eye").SetPosition({30, -200, -10});

  const Vector3 seen = Get<Camera>("Eye").WorldToViewportPoint(Named("Mark").Position());
  EXPECT_NEAR(seen.x, 0.25f, 1e-4f);
  EXPECT_NEAR(seen.y, 0.75f, 1e-4f);
  // A quarter of 1080 and three quarters of 1920.
  EXPECT_EQ(Canvas::HitTest({270, 1440}), &Named("Mark"));
  EXPECT_EQ(ColorAt(270, 1440), "FF0000");
}

TEST_F(WidgetsTest, ThePictureFollowsOrderMasksGroupsAndFills) {
  Show(R"({"name": "Back", "Image": {"color": "#000000"}},
          {"name": "Window", "UIRect": {"size": 200}, "Mask": {}, "CanvasGroup": {}, "children": [
            {"name": "Red", "UIRect": {"size": 800}, "Image": {"color": "#ff0000"}}]},
          {"name": "Bar", "UIRect": {"size": [1080, 20]}, "Image": {"color": "#0000ff", "fillAmount": 0.5}})");
  // Three points on one line tell the layers apart. Bar is half filled and reaches x = 540, so 500
  // is blue; 580 shows Red inside the Window, which spans 440 to 640; at 700 the mask has cut Red
  // off and Back shows.
  EXPECT_EQ(ColorAt(500, 960), "0000FF");
  EXPECT_EQ(ColorAt(580, 960), "FF0000");
  EXPECT_EQ(ColorAt(700, 960), "000000");

  // A canvas that sorts on its own lifts Red above Bar and out of the Window's mask, but the
  // Window's group still fades it.
  Named("Red").AddComponent<Canvas>([](Canvas& lifted) {
    lifted.overrideSorting = true;
    lifted.sortingOrder = 100;
  });
  Get<CanvasGroup>("Window").alpha = 0.2f;
  // Red at 0.2 over blue: 0.2 * 255 = 51, which is 33 in hex, and 0.8 * 255 = 204, which is CC.
  // Over black only the 33 is left.
  EXPECT_EQ(ColorAt(500, 960), "3300CC");
  EXPECT_EQ(ColorAt(700, 960), "330000");
}

TEST_F(WidgetsTest, WhatIsDrawnFollowsTheComponentsAsTheyComeGoAndSwitch) {
  Show(R"({"name": "Holder", "children": [{"name": "Spot", "Image": {"color": "#ff0000"}}]})");
  SceneObject& spot = Named("Spot");
  // The middle lies inside a centred square of 200, the corner outside it, so the pair tells
  // whether Spot fills its parent. 22162E is what shows where nothing is drawn.
  const auto colors = [] { return ColorAt(540, 960) + " " + ColorAt(100, 100); };
  EXPECT_EQ(colors(), "FF0000 FF0000");

  // A rectangle of its own, where it filled its parent's.
  spot.AddComponent<UIRect>([](UIRect& rect) { rect.SetSizeDelta({200, 200}); });
  RunFrames();
  EXPECT_EQ(colors(), "FF0000 22162E");
  // Two images on one object are both drawn, the later one on top.
  Image& blue = spot.AddComponent<Image>([](Image& image) { image.color = Color::FromRgb(0x0000ff); });
  EXPECT_EQ(colors(), "0000FF 22162E");
  blue.SetEnabled(false);
  EXPECT_EQ(colors(), "FF0000 22162E");
  // GetComponent gives the first image, the red one. It goes while blue is off, so blue has to
  // come back into the picture without its former neighbour.
  spot.GetComponent<Image>()->Remove();
  blue.SetEnabled(true);
  RunFrames();
  EXPECT_EQ(colors(), "0000FF 22162E");
  // A group that comes above it fades it.
  Named("Holder").AddComponent<CanvasGroup>([](CanvasGroup& group) { group.alpha = 0; });
  EXPECT_EQ(colors(), "22162E 22162E");
}

TEST_F(WidgetsTest, WhatIsDrawnFollowsObjectsAsTheyMoveComeAndGo) {
  // All alike in their kinds of components, so that one drawn with another's would show.
  Show(R"({"name": "Spot", "UIRect": {"size": 200}, "Image": {"color": "#ff0000"}},
          {"name": "Fill", "UIRect": {"anchor": "stretch"}, "Image": {"color": "#00ff00"}})");
  // The middle lies in Spot and Band, (540, 1200) in Band but above Spot, and the corner in the
  // stretched rectangles alone, so each place in the order gives its own triple of colours.
  const auto colors = [] { return ColorAt(540, 960) + " " + ColorAt(540, 1200) + " " + ColorAt(100, 100); };
  EXPECT_EQ(colors(), "00FF00 00FF00 00FF00");

  Named("Fill").SetAsFirstSibling();
  EXPECT_EQ(colors(), "FF0000 00FF00 00FF00");
  // One that comes first puts every other in a new place; a touch walks them all between frames.
  Spawn(R"({"name": "Band", "UIRect": {"size": [1080, 600]}, "Image": {"color": "#0000ff"}})", canvas)
      .SetAsFirstSibling();
  EXPECT_EQ(Canvas::HitTest(kMiddle), &Named("Spot"));
  Named("Fill").SetActive(false);
  // With Fill gone Spot is still in front of Band, and the corner is bare.
  EXPECT_EQ(colors(), "FF0000 0000FF 22162E");
  // Below another object, hidden with it and shown again; then lifted in front by a canvas of its own.
  Named("Spot").SetParent(&Named("Fill"));
  EXPECT_EQ(colors(), "0000FF 0000FF 22162E");
  Named("Fill").SetActive(true);
  // A child is drawn after its parent, and Fill after Band, its earlier sibling: Spot, then Fill,
  // hide the band.
  EXPECT_EQ(colors(), "FF0000 00FF00 00FF00");
  Named("Band").AddComponent<Canvas>([](Canvas& lifted) {
    lifted.overrideSorting = true;
    lifted.sortingOrder = 10;
  });
  EXPECT_EQ(colors(), "0000FF 0000FF 00FF00");
  Named("Spot").Destroy();
  RunFrames();
  Spawn(R"({"name": "Last", "UIRect": {"anchor": "stretch"}, "Image": {"color": "#ff00ff"}})", canvas);
  // Last is the newest sibling and covers Fill, yet the lifted Band stays in front of it.
  EXPECT_EQ(colors(), "0000FF 0000FF FF00FF");
}

TEST_F(WidgetsTest, ARectangleFollowsItsParentAtOnceAfterAFrameHasPlacedIt) {
  Show(R"({"name": "Box", "UIRect": {"size": 400}, "children": [
            {"name": "Inset", "UIRect": {"anchor": "stretch", "margins": [10, 10, 10, 10]}, "Image": {}}]})");
  EXPECT_EQ(Box("Inset"), "350 770 380 380");
  // Box spans 340 to 740, so x = 260 is outside it.
  EXPECT_EQ(Canvas::HitTest({260, 960}), nullptr);
  // No frame runs from here on. Both the box that is read and the touch must work from the new
  // size: Box now spans 240 to 840, which takes in 260.
  Get<UIRect>("Box").SetSizeDelta({600, 200});
  EXPECT_EQ(Box("Inset"), "250 870 580 180");
  EXPECT_EQ(Canvas::HitTest({260, 960}), &Named("Inset"));
  Get<UIRect>("Box").SetSizeDelta({100, 100});
  EXPECT_EQ(Canvas::HitTest({260, 960}), nullptr);
  EXPECT_EQ(Box("Inset"), "500 920 80 80");
}

TEST_F(WidgetsTest, AButtonClicksOnlyWhenUsableAndReleasedOverIt) {
  Show(R"({"name": "Group", "CanvasGroup": {}, "children": [
            {"name": "Go", "UIRect": {"size": 200}, "Button": {"onClick": {"target": "Lamp", "call": "SetActive", "arg": true}},
             "children": [{"name": "Icon", "Image": {}}]},
            {"name": "Lamp", "active": false}]})");
  CountClicks("Go");
  // Time stands still, as in a paused game, and buttons have to work all the same.
  Time::SetScale(0);
  player.Tap(kMiddle);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Named("Lamp").IsActive());

  // Pressed on the button but let go at x = 900, beyond its right edge at 640.
  player.Drag(kMiddle, {900, 960}, 0.1);
  Get<CanvasGroup>("Group").interactable = false;
  player.Tap(kMiddle);
  // A group that is not interactable still catches the touch; it just does nothing with it.
  EXPECT_TRUE(Input::IsOverUI(kMiddle));
  Get<CanvasGroup>("Group").interactable = true;
  Get<Button>("Go").SetInteractable(false);
  player.Tap(kMiddle);
  Get<Button>("Go").SetInteractable(true);
  // The button goes away between press and release, so the release must cope with a target that no
  // longer exists.
  player.Press(kMiddle);
  Named("Go").Destroy();
  RunFrames();
  player.Release();
  // Still the one click of the first tap: the drag, the two taps while switched off and the
  // destroyed button added none.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Input::IsOverUI(kMiddle));
}

// A finger put down on a button and lifted after a popup has come up over it, as a run's results come up
// over the pause button, does not click the button. A button that shrinks from under a still finger is
// still clicked, and so is one whose finger drifts onto the button beside it without straying.
TEST_F(WidgetsTest, AButtonCoveredWhileHeldIsNotClicked) {
  Show(R"({"name": "Go", "UIRect": {"size": 200}, "Button": {}, "children": [{"name": "Icon", "Image": {}}]},
          {"name": "Beside", "UIRect": {"position": [200, 0], "size": 200}, "Button": {}, "children": [
            {"name": "Its icon", "Image": {}}]},
          {"name": "Popup", "active": false, "children": [
            {"name": "Dim", "Image": {}},
            {"name": "Window", "UIRect": {"position": [0, 400], "size": 300}, "Image": {}}]})");
  CountClicks("Go");
  Time::SetScale(0);

  player.Press(kMiddle);
  // Dim has no UIRect, so it covers the whole canvas and lies over the finger.
  Named("Popup").SetActive(true);
  RunFrames();
  player.Release();
  EXPECT_EQ(clicks, 0);
  // Window remains, but it spans 1210 to 1510 in height, well above the finger at 960.
  Named("Dim").SetActive(false);
  player.Press(kMiddle);
  RunFrames();
  player.Release();
  EXPECT_EQ(clicks, 1) << "a cover elsewhere on the screen stops nothing";

  // The button reaches 100 from its centre, so 90 is on it. Scaled by 0.8 it reaches 80 and the
  // finger is left outside.
  const Vector2 nearTheEdge = kMiddle + Vector2(90, 0);
  player.Press(nearTheEdge);
  Named("Go").SetLocalScale({0.8f, 0.8f, 1});
  RunFrames();
  // Makes sure of the premise: without it the test would pass even if the button had not shrunk
  // away.
  ASSERT_NE(Canvas::HitTest(nearTheEdge), &Named("Icon"));
  player.Release();
  EXPECT_EQ(clicks, 2);

  Named("Go").SetLocalScale({1, 1, 1});
  RunFrames();
  // Go ends and Beside begins 100 from the middle, so moving from 95 to 105 crosses the border
  // with a drift of 10.
  player.Press(kMiddle + Vector2(95, 0));
  player.MoveTo(kMiddle + Vector2(105, 0));
  RunFrames();
  ASSERT_EQ(Canvas::HitTest(kMiddle + Vector2(105, 0)), &Named("Its icon"));
  player.Release();
  EXPECT_EQ(clicks, 3) << "a finger that drifts onto a neighbour within the slack still taps the button it pressed";
}

TEST_F(WidgetsTest, TouchesPassACoverByRaycasterFilterOrGroup) {
  // Takes touches left of x = 500 and lets the others through to what lies behind.
  struct LeftHalf : SceneComponent, IRaycastFilter {
    bool IsRaycastLocationValid(Vector2 point, const Camera*) const override { return point.x < 500; }
  };
  Show(R"({"name": "Go", "UIRect": {"size": 200}, "Button": {}, "Canvas": {"sortingOrder": 100}},
          {"name": "Overlay", "CanvasGroup": {}, "children": [{"name": "Dim", "Image": {}}]})");
  // Go's sorting order of 100 counts for nothing until overrideSorting is set, so the later
  // Overlay is in front.
  EXPECT_EQ(Canvas::HitTest(kMiddle), &Named("Dim"));
  Get<Canvas>("Go").overrideSorting = true;
  // A canvas that sorts on its own gets no touches until it has a Raycaster, although it is drawn
  // in front.
  EXPECT_EQ(Canvas::HitTest(kMiddle), &Named("Dim"));
  Named("Go").AddComponent<Raycaster>();
  EXPECT_EQ(Canvas::HitTest(kMiddle), &Named("Go"));

  // Go drops back behind Overlay, so from here on the filter decides. It sits on Dim's parent and
  // holds for Dim too: 540 passes through to Go, 450 does not.
  Get<Canvas>("Go").overrideSorting = false;
  Named("Overlay").AddComponent<LeftHalf>();
  EXPECT_EQ(Canvas::HitTest(kMiddle), &Named("Go"));
  EXPECT_EQ(Canvas::HitTest({450, 960}), &Named("Dim"));
  Get<CanvasGroup>("Overlay").blocksRaycasts = false;
  EXPECT_EQ(Canvas::HitTest({450, 960}), &Named("Go"));
}

// The column is inactive while Show runs its frames, so the single Rebuild has to settle the row,
// the grid and the sizes that depend on them.
TEST_F(WidgetsTest, NestedGroupsSettleInOneRebuild) {
  Show(R"({"name": "Column", "UIRect": {"anchor": "topLeft", "pivot": "topLeft", "size": [500, 0]}, "active": false,
           "ColumnLayout": {"spacing": 10, "padding": 20, "stretch": true}, "FitToContent": {"height": true}, "children": [
            {"name": "Backdrop", "Image": {}},
            {"name": "Row", "UIRect": {}, "RowLayout": {"spacing": 10, "align": "bottom"}, "children": [
              {"name": "Icon", "UIRect": {"size": 50}},
              {"name": "Hidden", "UIRect": {}, "active": false},
              {"name": "Rest", "UIRect": {}, "LayoutItem": {"flex": 1}}]},
            {"name": "Grid", "UIRect": {}, "GridLayout": {"cellSize": 200, "spacing": 20}, "FitToContent": {"height": true},
             "children": [{"name": "A", "UIRect": {}}, {"name": "B", "UIRect": {}}, {"name": "C", "UIRect": {}}]}]})");
  Named("Column").SetActive(true);
  LayoutController::Rebuild(Named("Column"));

  // Its height is the sum of its contents: padding 20, row 100, spacing 10, grid 420, padding 20,
  // which makes 570. The top stays at 1920, so the bottom is at 1350. Backdrop has no UIRect and
  // takes no place in the column.
  EXPECT_EQ(Box("Column"), "0 1350 500 570");
  EXPECT_EQ(Box("Icon"), "20 1800 50 50");
  // The row is 460 wide inside the padding. Icon and one gap take 60 and Rest gets the other 400;
  // Hidden takes neither width nor a gap.
  EXPECT_EQ(Box("Rest"), "80 1800 400 100");
  // Two cells and their gap take 420 of 460, so the line is centred 20 further in, at 40. A third
  // cell would not fit, and C is centred alone on the second line: 20 + (460 - 200) / 2 = 150.
  EXPECT_EQ(Box("A"), "40 1590 200 200");
  EXPECT_EQ(Box("B"), "260 1590 200 200");
  EXPECT_EQ(Box("C"), "150 1370 200 200");
}

// Reversed and read downward, each child keeps its own share: the fixed one its height, the flexible
// ones the room that is left in proportion, the ignored one none.
TEST_F(WidgetsTest, AColumnGivesEachChildItsOwnShare) {
  Show(R"({"name": "Column", "UIRect": {"anchor": "topLeft", "pivot": "topLeft", "size": [300, 1000]},
           "ColumnLayout": {"spacing": 10, "padding": 10, "stretch": true, "reverse": true}, "children": [
            {"name": "Fixed", "UIRect": {"size": [50, 100]}},
            {"name": "Big", "UIRect": {}, "LayoutItem": {"flex": 3}},
            {"name": "Ignored", "UIRect": {"size": [40, 40]}, "LayoutItem": {"ignore": true, "flex": 5}},
            {"name": "Small", "UIRect": {}, "LayoutItem": {"flex": 1}}]})");
  LayoutController::Rebuild(Named("Column"));

  // Of 1000, padding takes 20, two gaps 20 and Fixed 100. The 860 left are split 1 to 3, into 215
  // and 645. Reversal puts the last child on top, so Small ends at 1910. Stretching makes each 280
  // wide, Fixed as well.
  EXPECT_EQ(Box("Small"), "10 1695 280 215");
  EXPECT_EQ(Box("Big"), "10 1040 280 645");
  EXPECT_EQ(Box("Fixed"), "10 930 280 100");
}

TEST_F(WidgetsTest, ALabelShrinksToItsBoxOrItsBoxGrowsToIt) {
  Show(R"({"name": "Tight", "UIRect": {"size": [300, 60]}, "Label": {"text": "Extraordinarily_long_name"}},
          {"name": "Fitted", "UIRect": {}, "Label": {"text": "Two words"}, "FitToContent": {"width": true, "height": true}})");
  // The box is fixed here, so the text has to give way until it fits in both directions.
  const TextLayout& tight = Get<Label>("Tight").Layout();
  EXPECT_LE(tight.Size().x, 300);
  EXPECT_LE(tight.Size().y, 60);

  const TextLayout& fitted = Get<Label>("Fitted").Layout();
  // Here the box follows the text, which keeps its full size and does not wrap.
  EXPECT_EQ(fitted.FontSize(), 48);
  EXPECT_EQ(fitted.LineCount(), 1);
  EXPECT_NEAR(Get<UIRect>("Fitted").Width(), fitted.Size().x, 2);
}

// The content is 3000 high in a view of 1000, which leaves 2000 to scroll. It is a Button as well,
// so a drag that also counted as a tap would show in the clicks.
constexpr std::string_view kList = R"({"name": "List", "UIRect": {"size": [600, 1000]}, "ScrollView": {}, "children": [
  {"name": "Content", "UIRect": {"anchor": "stretchTop", "pivot": "top", "size": 3000}, "Button": {}}]})";

TEST_F(WidgetsTest, AScrollViewFollowsCoastsAndSpringsBack) {
  Show(kList);
  CountClicks("Content");
  ScrollView& view = Get<ScrollView>("List");
  const auto scrolled = [&view] { return view.Content().AnchoredPosition().y; };
  // 1 is the top of the list and 0 its end.
  EXPECT_EQ(view.NormalizedPosition().y, 1);
  // The content reaches down past this point, but the view ends at 460 and what it cuts off takes
  // no touches.
  EXPECT_FALSE(Input::IsOverUI({540, 300}));

  player.Drag({540, 600}, {540, 900}, 0.2);
  EXPECT_NEAR(scrolled(), 300, 30);
  player.Wait(4);
  // It went on well beyond the 300 the finger moved, and then came to a full stop.
  EXPECT_GT(scrolled(), 700);
  EXPECT_EQ(view.Velocity(), Vector2(0, 0));
  EXPECT_EQ(clicks, 0);

  view.SetNormalizedPosition({0, 1});
  player.Drag({540, 1200}, {540, 800}, 0.2);
  // Pulled 400 beyond the top, the content follows by less than the finger moves.
  EXPECT_THAT(scrolled(), testing::AllOf(testing::Lt(-50), testing::Gt(-300)));
  player.Wait(1.5);
  // Exact on purpose: the spring has to land on the edge and not merely come near it.
  EXPECT_EQ(scrolled(), 0);

  view.movement = ScrollView::Movement::Clamped;
  player.Drag({540, 1200}, {540, 800}, 0.2);
  EXPECT_EQ(scrolled(), 0);

  // A negative turn scrolls toward the end, one wheelStep for each unit.
  InputFeed::Wheel({0, -2});
  player.Wait(1);
  EXPECT_NEAR(scrolled(), 2 * view.wheelStep, 0.01f);
  // Far more than is left to scroll, so it has to stop at the end.
  InputFeed::Wheel({0, -100});
  player.Wait(1);
  EXPECT_EQ(view.NormalizedPosition().y, 0);
}

TEST_F(WidgetsTest, AListAtRestShowsOnlyWholeRows) {
  Show(R"({"name": "List", "UIRect": {"size": [600, 1000]}, "ScrollView": {"moreSprite": "UI#Rounded"}, "children": [
    {"name": "Rows", "UIRect": {"anchor": "stretchTop", "pivot": "top"}, "ColumnLayout": {},
     "FitToContent": {"height": true}, "children": [
      {"name": "Row1", "UIRect": {"size": [600, 300]}, "Image": {}},
      {"name": "Row2", "UIRect": {"size": [600, 300]}, "Image": {}},
      {"name": "Row3", "UIRect": {"size": [600, 300]}, "Image": {}},
      {"name": "Row4", "UIRect": {"size": [600, 300]}, "Image": {}}]}]})");
  ScrollView& view = Get<ScrollView>("List");
  // One character for each row, its digit when it is seen and a dash when not; row[3] is the digit
  // of "Row1".
  const auto seen = [this] {
    std::string rows;
    for (const char* row : {"Row1", "Row2", "Row3", "Row4"}) rows += player.Sees(row) ? row[3] : '-';
    return rows;
  };
  // Four rows of 300 make 1200 in a view of 1000. The first three end at 900, and the fourth would
  // be cut at 1000, so it is left out.
  EXPECT_EQ(seen(), "123-");
  EXPECT_TRUE(view.ShowsMore()) << "the hidden row is hinted at";

  // Half of the 200 that can scroll: the view runs from 100 to 1100 and cuts the first row and the
  // last.
  view.SetNormalizedPosition({0, 0.5f});
  RunFrames();
  EXPECT_EQ(seen(), "-23-") << "cut at both edges";
  EXPECT_TRUE(view.ShowsMore());

  // The finger stays down while the rows are checked, so the list is not at rest.
  player.Press(kMiddle);
  player.MoveTo(kMiddle + Vector2{0, 40});
  player.MoveTo(kMiddle + Vector2{0, 80});
  EXPECT_EQ(seen(), "1234") << "whatever moves shows what it cuts";
  EXPECT_FALSE(view.ShowsMore());
  player.Release();
  player.Wait(4);
  EXPECT_TRUE(view.IsAtRest());
  // At the far end the view runs from 200 to 1200, which leaves out the first row alone.
  EXPECT_EQ(seen(), "-234") << "it has coasted to the far end";
  EXPECT_FALSE(view.ShowsMore()) << "nothing follows the last row";

  view.hidesCutRows = false;
  RunFrames();
  EXPECT_EQ(seen(), "1234");
}

TEST_F(WidgetsTest, AHeadingGoesWithTheFirstRowOfItsGroup) {
  Show(R"({"name": "List", "UIRect": {"size": [600, 1000]}, "ScrollView": {}, "children": [
    {"name": "Rows", "UIRect": {"anchor": "stretchTop", "pivot": "top"}, "ColumnLayout": {},
     "FitToContent": {"height": true}, "children": [
      {"name": "Spacer", "UIRect": {"size": [600, 600]}, "Image": {}},
      {"name": "Group", "UIRect": {"size": [600, 800]}, "ColumnLayout": {}, "FitToContent": {"height": true},
       "children": [
        {"name": "Heading", "UIRect": {"size": [600, 200]}, "Image": {}},
        {"name": "Card", "UIRect": {"size": [600, 300]}, "Image": {}}]},
      {"name": "Tall", "UIRect": {"size": [600, 1200]}, "Image": {}}]}]})");
  EXPECT_TRUE(player.Sees("Spacer"));
  // The heading spans 600 to 800 and would fit, but Card ends at 1100, past the view's 1000. A
  // heading without its first row would be of no use, so both are hidden.
  EXPECT_FALSE(player.Sees("Heading"));

  // The group takes the 500 of its content, not the 800 written, so the list is 2300 long and the
  // view now starts at 1300. Tall, from 1100 to 2300, is cut at its top; Card has scrolled out.
  Get<ScrollView>("List").SetNormalizedPosition({0, 0});
  RunFrames();
  EXPECT_TRUE(player.Sees("Tall")) << "a row longer than the view is never whole, and never hidden for it";
  EXPECT_FALSE(player.Sees("Card"));
}

TEST_F(WidgetsTest, PagesSnapAndLeaveUpwardDragsToTheirLists) {
  Show(fmt::format(
      R"({{"name": "Pager", "ScrollView": {{}}, "PageView": {{}}, "children": [{{"UIRect": {{}}, "children": [
    {{"name": "First"}}, {{"name": "Second", "children": [{}]}}, {{"name": "Third"}}]}}]}})",
      kList));
  PageView& pager = Get<PageView>("Pager");
  std::vector<int> changes;
  pager.pageChanged.Add([&changes](int page) { changes.push_back(page); });

  pager.GoToPage(1);
  pager.GoToPage(1);
  // Each call is reported, even one for the page already shown. The exchange empties the list for
  // the checks below.
  EXPECT_THAT(std::exchange(changes, {}), ElementsAre(1, 1));
  EXPECT_EQ(Box("Second"), "0 0 1080 1920");
  EXPECT_FALSE(player.Sees("Third"));

  // Mostly upward, 440 against 40 sideways, so the list inside the page takes the drag and the
  // pager stays put.
  player.Drag(kMiddle, {500, 1400}, 0.2);
  EXPECT_LT(Get<ScrollView>("List").NormalizedPosition().y, 1);
  // 200 pixels in two seconds is too slow for a flick and too short for half a page, so the page
  // slides back.
  player.Drag(kMiddle, {340, 960}, 2);
  player.Wait(1);
  EXPECT_EQ(Box("Second"), "0 0 1080 1920");

  // The same way in a tenth of a second turns the page. The second flick finds no page after Third
  // and reports nothing.
  player.Drag(kMiddle, {340, 960}, 0.1);
  player.Wait(1);
  player.Drag(kMiddle, {340, 960}, 0.1);
  player.Wait(1);
  EXPECT_THAT(changes, ElementsAre(2));
  EXPECT_EQ(Box("Third"), "0 0 1080 1920");
}

TEST_F(WidgetsTest, SlidersAndTogglesAnswerTouches) {
  Show(R"({"name": "Volume", "UIRect": {"size": [400, 60]}, "Image": {},
           "Slider": {"maxValue": 10, "wholeNumbers": true, "fill": ".", "handle": "Knob"},
           "children": [{"name": "Knob", "UIRect": {"size": 60}}]},
          {"name": "Sound", "UIRect": {"anchor": "top"}, "Toggle": {"onObject": "Tick"}, "children": [{"name": "Tick"}]})");
  // The track runs from 340 to 740, so 625 stands for 285 / 400 of 10, about 7.1, rounded to 7.
  // The finger ends well above the slider, which keeps hold of the drag.
  player.Drag({350, 960}, {625, 1100}, 0.2);
  EXPECT_EQ(Get<Slider>("Volume").Value(), 7);
  // The fill "." means the slider's own object, so its own image shows the value.
  EXPECT_FLOAT_EQ(Get<Image>("Volume").FillAmount(), 0.7f);
  // The knob sits at the rounded value and not under the finger: 340 + 0.7 * 400 = 620, less half
  // its width.
  EXPECT_EQ(Box("Knob"), "590 930 60 60");

  EXPECT_FALSE(player.Sees("Tick"));
  player.Tap("Sound");
  EXPECT_TRUE(player.Sees("Tick"));
}

TEST_F(WidgetsTest, ATextInputEditsByCharacters) {
  Show(
      R"({"name": "Name", "UIRect": {"size": [600, 100]}, "TextInput": {"label": "Text", "placeholder": "Hint", "maxLength": 6},
           "children": [{"name": "Hint", "Label": {"text": "Who?"}}, {"name": "Text", "Label": {}}]})");
  TextInput& input = Get<TextInput>("Name");
  std::vector<std::string> ends;
  input.editEnded.Add([&ends](const std::string& text) { ends.push_back("end " + text); });
  input.submitted.Add([&ends](const std::string& text) { ends.push_back("submit " + text); });

  // Nothing has the focus yet, so these letters must go nowhere.
  player.Type("lost");
  // The hint lies inside the input, and a tap on it gives the input the focus.
  player.Tap("Who?");
  player.Type("<b>é\n12345");
  // Tags are kept as plain letters, the line break is dropped, and the sixth character is the last
  // that fits.
  EXPECT_TRUE(player.Reads("<b>é12"));
  EXPECT_FALSE(player.Reads("Who?"));
  // Two steps left put the caret behind the é. Backspace takes the é, Delete the 1, and "<b>2" is
  // left for Return to hand in.
  for (Key key : {Key::LeftArrow, Key::LeftArrow, Key::Backspace, Key::Delete, Key::Return}) player.PressKey(key);
  EXPECT_FALSE(Input::IsEnteringText());

  player.Tap("Name");
  player.Type("!");
  // A tap elsewhere ends the editing without submitting, so there is a third "end" but no second
  // "submit".
  player.Tap(Vector2{10, 10});
  EXPECT_THAT(ends, ElementsAre("end <b>2", "submit <b>2", "end <b>2!"));
}

// The caret, the arrows, Backspace, Delete and the length limit take a letter as a reader sees it:
// with its marks, a whole emoji sequence or flag, a syllable made of jamo. In a text read right to
// left the arrows go the way it reads.
TEST_F(WidgetsTest, ATextInputEditsByWholeLetters) {
  Show(R"({"name": "Name", "UIRect": {"size": [600, 100]}, "TextInput": {"label": "Text", "maxLength": 6},
           "children": [{"name": "Text", "Label": {}}]})");
  TextInput& input = Get<TextInput>("Name");
  input.Focus();
  struct Case {
    std::string_view name, typed;
    std::vector<Key> keys;
    std::string_view left;
  };
  // Each case starts from an empty text with the caret behind what was typed. For "family after
  // the caret", two steps left pass the x and the whole family, and one Delete then takes the
  // family at once.
  const Case cases[] = {
      {"e and a combining diaeresis", "Zoe\u0308", {Key::Backspace}, "Zo"},
      {"precomposed e acute", "Zoé", {Key::Backspace}, "Zo"},
      {"a mark stepped over", "e\u0308", {Key::LeftArrow, Key::RightArrow, Key::Backspace}, ""},
      {"family", "a👨‍👩‍👧", {Key::Backspace}, "a"},
      {"family after the caret", "👨‍👩‍👧x", {Key::LeftArrow, Key::LeftArrow, Key::Delete}, "x"},
      {"flag", "🇩🇪🇫🇷", {Key::Backspace}, "🇩🇪"},
      {"Hangul syllable of jamo", "x\u1100\u1161\u11A8", {Key::Backspace}, "x"},
      {"Devanagari cluster", "हिंदी", {Key::Backspace}, "हिं"},
      {"Arabic letter with its mark", "عَلِي", {Key::Home, Key::Delete}, "لِي"},
      {"Left reads on in Arabic", "عَلِي", {Key::Home, Key::LeftArrow, Key::Backspace}, "لِي"},
      {"caret at the start", "ab", {Key::Home, Key::Backspace}, "ab"},
      {"caret at the end", "ab", {Key::End, Key::Delete}, "ab"},
      {"a family that would not fit whole", "ab👨‍👩‍👧", {}, "ab"},
  };
  for (const auto& [name, typed, keys, left] : cases) {
    SCOPED_TRACE(name);
    input.SetText("");
    player.Type(typed);
    for (Key key : keys) player.PressKey(key);
    EXPECT_EQ(input.Text(), left);
  }

  // An input method may send a sequence a code point at a time: the limit cuts it as it cuts the whole.
  const std::pair<std::string_view, std::string_view> atTheLimit[] = {{"ab👨‍👩‍👧", "ab"},
                                                                      {"a👨‍👩‍👧", "a👨‍👩‍👧"},
                                                                      {"abcdee\u0301", "abcde"},
                                                                      {"abcde👍🏽", "abcde"},
                                                                      {"abcd🇩🇪🇫🇷", "abcd🇩🇪"}};
  for (const auto& [typed, left] : atTheLimit) {
    SCOPED_TRACE(typed);
    input.SetText("");
    player.Type(typed);
    EXPECT_EQ(input.Text(), left);
    input.SetText("");
    // The first pieces of the family fit and are taken in before the last one passes the limit, so
    // they have to be taken out again.
    for (const char32_t codePoint : Text::ToCodePoints(typed))
      player.Type(Text::FromCodePoints(std::u32string(1, codePoint)));
    EXPECT_EQ(input.Text(), left);
    // The caret has to end behind what was kept, not where the dropped letter would have ended.
    EXPECT_EQ(input.CaretPosition(), static_cast<int>(Text::Length(left)));
  }
}

// In a text of mixed directions the arrows move the caret the way they point, one letter's edge at a
// time, through the words read the other way too, and stop at the text's far edge.
TEST_F(WidgetsTest, TheArrowsMoveATextInputsCaretTheWayTheyPoint) {
  Show(R"({"name": "Name", "UIRect": {"size": [900, 100]}, "TextInput": {"label": "Text"},
           "children": [{"name": "Text", "UIRect": {"anchor": "stretch"}, "Label": {"align": "Left", "wrap": false}}]})");
  TextInput& input = Get<TextInput>("Name");
  const Label& label = Get<Label>("Text");
  input.Focus();
  // Measured on the laid-out label, since in mixed text a higher caret position may lie further
  // left.
  const auto caretX = [&] { return label.Layout().Caret(input.CaretPosition()).position.x; };
  for (const std::string_view text : {"علي abc 12", "Ali علي 42", "שלום (abc) עולם", "copper", "محمد"}) {
    SCOPED_TRACE(text);
    input.SetText(std::string(text));
    input.SetCaretPosition(0);
    // Each place a caret may stand, once.
    std::vector<float> places;
    // One more place than there are characters, as the caret can also stand behind the last.
    for (int letter = 0; letter <= label.CharacterCount(); ++letter)
      places.push_back(label.Layout().Caret(letter).position.x);
    std::ranges::sort(places);
    // Positions less than half a pixel apart count as one place. unique needs them sorted, and it
    // returns the leftover tail, which erase then drops.
    const auto [same, end] = std::ranges::unique(places, [](float a, float b) { return b - a < 0.5f; });
    places.erase(same, end);

    for (const Key key : {Key::LeftArrow, Key::RightArrow}) {
      const float toward = key == Key::LeftArrow ? -1 : 1;
      // First go to the opposite edge. Twice as many presses as places is more than enough, and
      // the surplus ones at the edge must do nothing.
      for (size_t step = 0; step < 2 * places.size(); ++step)
        player.PressKey(toward < 0 ? Key::RightArrow : Key::LeftArrow);
      std::vector<float> visited{caretX()};
      // Each press has to move the caret in the key's direction until one leaves it where it is.
      // The bound ends the loop should the caret go back and forth.
      for (size_t step = 0; step < 2 * places.size(); ++step) {
        player.PressKey(key);
        if (std::abs(caretX() - visited.back()) < 0.5f) break;
        EXPECT_GT((caretX() - visited.back()) * toward, 0) << "step " << step;
        visited.push_back(caretX());
      }
      // As many stops as places, and each further on than the last, so none was skipped or visited
      // twice.
      EXPECT_EQ(visited.size(), places.size());
      EXPECT_FLOAT_EQ(visited.back(), toward < 0 ? places.front() : places.back());
    }
  }
}

TEST_F(WidgetsTest, TheArrowKeysMoveTheSelectionAndReturnClicks) {
  Show(R"({"ColumnLayout": {}, "children": [
    {"name": "Top", "UIRect": {}, "Button": {"navigation": "Vertical"}},
    {"name": "Off", "UIRect": {}, "Button": {"navigation": "Vertical", "interactable": false}},
    {"name": "Bottom", "UIRect": {}, "Button": {"navigation": "Vertical"}}]})");
  CountClicks("Top");
  Get<Button>("Bottom").Select();
  // The first press passes over Off, which is not interactable, and selects Top. The second finds
  // nothing above and leaves the selection, so Return clicks Top.
  for (Key key : {Key::UpArrow, Key::UpArrow, Key::Return}) player.PressKey(key);
  EXPECT_EQ(clicks, 1);

  Named("Top").SetActive(false);
  EXPECT_EQ(Control::Selected(), nullptr);
}

TEST_F(WidgetsTest, AConstraintDrivesOnlyItsAxes) {
  canvas = &Spawn(R"({"children": [{"name": "Leader", "position": [4, 5]},
    {"name": "Follower", "position": [0, 1], "PositionConstraint": {"sources": [{"object": "Leader"}], "drivesY": false}}]})");
  RunFrames();
  // x comes from Leader; y stays at the 1 it was given, as drivesY is off.
  EXPECT_EQ(Named("Follower").Position(), Vector3(4, 1, 0));
}

TEST_F(WidgetsTest, AScriptActsOnWhatIsVisibleAndNamesItsFailedLine) {
  Show(R"({"name": "Go", "UIRect": {"anchor": "top", "pivot": "top", "size": 200}, "Label": {"text": "LET'S <i>GO</i>"},
           "Button": {"onClick": {"target": "Popup", "call": "SetActive", "arg": true}}},
          {"name": "Popup", "active": false, "Image": {},
           "Button": {"onClick": {"call": "SetActive", "arg": false}}})");
  CountClicks("Go");
  std::ostringstream output;
  PlayScript script(player, output);
  const DateTime start = Time::UtcNow();
  // The first tap clicks Go and opens Popup, which fills the screen. The tap at 5 5 meets Popup,
  // whose onClick names no target and hides Popup itself. The tap at 540 100 then reaches Go
  // again, 100 below the top edge, and makes the second click.
  script.Run("# A comment\ntree\ntap LET'S GO\nuntil Canvas/Popup 1\ntap 5 5\ntap 540 100\nbackground 3600\nexpect GO");
  EXPECT_EQ(clicks, 2);
  EXPECT_GT(Time::UtcNow(), start.AddSeconds(3600));
  // Boxes count from the top here, so Go is at 440 0. Popup is inactive when the tree is printed
  // and is left out, and the label is shown without its tags.
  EXPECT_EQ(output.str(), "Canvas [0 0 1080x1920]\n  Go [440 0 200x200] (Button) \"LET'S GO\"\n");

  // Popup is still open from the script above, which is why Go is covered. Lines count from 1, and
  // a name has to match as a whole: "opup" does not find Popup.
  const std::pair<const char*, const char*> failures[] = {
      {"wait 1\ntap Go", "line 2 (tap Go): \"Go\" is covered by Canvas/Popup"},
      {"tap opup", "nothing visible is named"},
      {"until Shop 0.5", "did not appear in 0.5 seconds"},
      {"expect STOP", "no visible text holds"},
      {"wait soon", "a number is expected"},
      {"key Any", "no such key"},
      {"dance", "no such command"},
  };
  for (const auto& failure : failures) {
    EXPECT_THAT([&] { script.Run(failure.first); }, ThrowsMessage<PlayError>(HasSubstr(failure.second)));
  }

  // What a click handler throws is logged once and also fails the script line that caused it.
  Get<Button>("Popup").clicked.Add([] { throw std::runtime_error("broken"); });
  EXPECT_THAT([&] { script.Run("tap Popup"); }, ThrowsMessage<PlayError>(HasSubstr("broken")));
  EXPECT_EQ(TakeLog(LogType::Exception).size(), 1u);
}

}  // namespace
