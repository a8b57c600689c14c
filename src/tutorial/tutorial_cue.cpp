#include "tutorial/tutorial_cue.h"

#include "dungeon/run/dungeon_extensions.h"
#include "ecs/game.h"
#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_layers.h"
#include "host/platform/screen.h"
#include "host/scene/scene.h"
#include "host/time.h"
#include "host/widgets/ui_rect.h"

void TutorialCue::Describe(Description<TutorialCue>& d) {
  d.Base<SceneComponent>();
  d.Field("content", &TutorialCue::content);
  d.Field("place", &TutorialCue::place);
  d.Field("popupId", &TutorialCue::popupId);
  d.Field("target", &TutorialCue::target);
  d.Field("pointer", &TutorialCue::pointer);
  d.Field("funds", &TutorialCue::funds);
  d.Field("delay", &TutorialCue::delay);
}

void TutorialCue::OnLateFrame() {
  secondsDue = IsDue() ? secondsDue + Time::UnscaledDelta() : 0;
  SetShown(secondsDue > delay);
  if (!pointer || !foundTarget) return;

  const Rect area = UIRect::AreaOf(*foundTarget);
  const Vector2 pivotToCenter = (area.position + area.size / 2.0f) * Vector2(foundTarget->WorldScale());
  pointer->SetPosition(foundTarget->Position() + ToVector3(pivotToCenter));
}

bool TutorialCue::IsDue() {
  return IsPlayerInPlace() && (!funds || funds->IsConditionMet()) && (target.empty() || FindTarget());
}

bool TutorialCue::IsPlayerInPlace() const {
  const UIPopupLayer& popups = *UIManager::GetModule<UIControlModule>()->popupLayer;
  if (popupId.empty() ? popups.HasActivePopup() : !popups.IsActive(popupId)) return false;

  GameContext& game = Contexts::sharedInstance().game;
  return place == Place::Run ? DungeonExtensions::IsPlayable(game) : !game.hasDungeon();
}

bool TutorialCue::FindTarget() {
  if (!foundTarget || !foundTarget->IsActive()) foundTarget = Scene::Current().FindByName(target);
  if (!foundTarget) return false;

  const Rect screen{{0, 0}, Vector2(Screen::Width(), Screen::Height())};
  const Rect widget = UIRect::Of(*foundTarget).ScreenRect();
  return screen.Contains(widget.position + widget.size / 2.0f);
}

void TutorialCue::SetShown(bool shown) {
  if (shown == content->IsActiveSelf()) return;

  content->SetActive(shown);
  if (shown) {
    stepObjects.Enter(*content, stepId);
  } else {
    stepObjects.Exit();
  }
}
