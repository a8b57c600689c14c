/*
 * Gives tutorial steps their effects and detects when the player has done a task. Effects act in
 * Enter, and those that must not outlast the step are undone in Exit. Tasks work the other way
 * round: TutorialTask polls CheckDone on every frame and reports success through the same event
 * that NextButton sends, so a listener can handle both alike.
 */
#include "tutorial/step_behaviours.h"

#include <algorithm>

#include "core/game_services.h"
#include "ecs/game.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "host/platform/screen.h"
#include "host/time.h"
#include "host/widgets/ui_rect.h"
#include "tutorial/tutorial_events.h"
#include "tutorial/tutorial_service.h"
#include "ui/kit/highlight_module.h"
#include "ui/kit/ui_modules.h"

namespace {

HighlightModule& Highlights() { return *UIManager::GetModule<HighlightModule>(); }

}  // namespace

// The block lasts beyond this call; Exit is what lifts it.
void BlockInput::Enter(const std::string&) { UIManager::GetModule<InputBlockerUIModule>()->SetInputBlocked(true); }

void BlockInput::Exit() { UIManager::GetModule<InputBlockerUIModule>()->SetInputBlocked(false); }

void CompleteTutorialFlow::Describe(Description<CompleteTutorialFlow>& d) {
  d.Base<SceneComponent>();
  d.Field("flowId", &CompleteTutorialFlow::flowId);
}

void CompleteTutorialFlow::Enter(const std::string&) { GameServices::Tutorial().SetFlowCompleted(flowId); }

void HighlightBoard::Describe(Description<HighlightBoard>& d) {
  d.Base<SceneComponent>();
  d.Field("pieceIds", &HighlightBoard::pieceIds);
  d.Field("tilePositions", &HighlightBoard::tilePositions);
  d.Field("useSortingOrders", &HighlightBoard::useSortingOrders);
}

void HighlightBoard::Enter(const std::string&) {
  // With nothing to show, a highlight that is already on the board is left alone.
  if (pieceIds.empty() && tilePositions.empty()) return;

  Highlights().RemoveBoardHighlight();
  // Pieces win over tiles: one piece id and three tile positions highlight only the piece.
  if (pieceIds.empty()) {
    Highlights().HighlightTiles(tilePositions);
  } else {
    Highlights().HighlightPieces(pieceIds, useSortingOrders);
  }
}

// Clears the board highlight whatever Enter did, even if both lists were empty.
void HighlightBoard::Exit() { Highlights().RemoveBoardHighlight(); }

void HighlightUI::Describe(Description<HighlightUI>& d) {
  d.Base<SceneComponent>();
  d.Field("objects", &HighlightUI::objects);
}

void HighlightUI::Enter(const std::string&) {
  for (const Data& object : objects) Highlights().AddHighlight(object.id, object.raycast, /*darken=*/true);
}

void HighlightUI::Exit() {
  // Removal goes by the same ids that Enter added, so the list must not change while the step is
  // shown.
  for (const Data& object : objects) Highlights().RemoveHighlight(object.id);
}

// Keeps the base scale of 0.79 on screens of 9:16 or wider, and enlarges it by the missing width
// on narrower ones. At 1080 by 2400 the aspect is 0.45, the factor 1.25 and the scale 0.9875.
void ResizeForWorld::Enter(const std::string&) {
  constexpr float kReferenceAspect = 0.5625f;
  constexpr float kReferenceScale = 0.125f * 6.32f;

  const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
  const float scale = kReferenceScale * std::max(kReferenceAspect / aspect, 1.0f);
  Object().SetLocalScale({scale, scale, 0});
}

void SetWorldPosition::Describe(Description<SetWorldPosition>& d) {
  d.Base<SceneComponent>();
  d.Field("worldPosition", &SetWorldPosition::worldPosition);
  d.Field("frameDelay", &SetWorldPosition::frameDelay);
}

void SetWorldPosition::Enter(const std::string&) {
  if (frameDelay <= 0) return Place();
  // The position is read when Place runs, not when the step is entered.
  AppServices::Lifecycle().DelayedCallByFrame(static_cast<float>(frameDelay), {this, &SetWorldPosition::Place});
}

void NextButton::Describe(Description<NextButton>& d) {
  d.Base<SceneComponent>();
  d.Field("id", &NextButton::id);
  d.Handler("Clicked", &NextButton::Clicked);
}

void NextButton::Clicked() { TutorialEvents::NextButtonClicked.SendEvent(NextButtonClickedTutorialEventData(id)); }

void ClickableArea::Describe(Description<ClickableArea>& d) {
  d.Base<Graphic>();
  d.Field("rectTransforms", &ClickableArea::rectTransforms);
  d.Field("selected", &ClickableArea::selected);
}

// A point over a hole is refused, which lets the touch through to what lies beneath. Null
// rectangles are skipped, and with no holes the whole area catches touches. While the object is
// inactive, the holes are not consulted.
bool ClickableArea::IsRaycastLocationValid(Vector2 screenPoint, const Camera*) const {
  const auto isOverHole = [screenPoint](const Ref<UIRect>& hole) {
    return hole && hole->ContainsScreenPoint(screenPoint);
  };
  return !Object().IsActive() || std::ranges::none_of(rectTransforms, isOverHole);
}

void TutorialTask::OnFrame() {
  // The flag is tested first, so CheckDone, which may change its own state, is not called again
  // after success.
  if (isEventSend || !CheckDone()) return;

  // Set before sending, so it already holds whatever the event's handlers do.
  isEventSend = true;
  TutorialEvents::NextButtonClicked.SendEvent(NextButtonClickedTutorialEventData());
}

bool TutorialMoveStep::CheckDone() {
  constexpr float kLeastStride = 0.05f;

  const GameEntityPtr hero = Contexts::sharedInstance().game.heroEntity();
  if (!hero) return false;

  // The stored position is replaced on every check with a hero, so the distance is that of one
  // frame, not a total: 0.04 is too little, 0.06 is enough.
  const Vector3 before = std::exchange(pos, hero->position().value);
  // The stored position starts at x = -1, so the first check cannot pass for a stride from a place
  // where the hero never was.
  return before.x > 0 && hero->isUnitMoving() && glm::distance(before, pos) > kLeastStride;
}

bool TutorialCollectStep::CheckDone() {
  GameContext& game = Contexts::sharedInstance().game;
  if (!game.hasBag()) return false;

  // An ore listed with a count of zero does not count as collected.
  return std::ranges::any_of(Require(game.bag().ores), [](const auto& ore) { return ore.second > 0; });
}

void TutorialReadStep::Describe(Description<TutorialReadStep>& d) {
  d.Base<SceneComponent>();
  d.Field("seconds", &TutorialReadStep::seconds);
}

// Each call uses up the time of one frame, so it must run exactly once per frame. With the default
// of 0 seconds it is done on the first.
bool TutorialReadStep::CheckDone() {
  seconds -= Time::Delta();
  return seconds <= 0;
}
