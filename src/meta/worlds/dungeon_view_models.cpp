/*
 * Backs the dungeon displays of the home screen with values read from the configuration and the
 * player's meta state. The list model publishes configurations under "dungeons", then finds the
 * entries made for them again as child components and matches them by id. Scrolling, the focus
 * button and the world shown all hang on that matched entry: while it is null, the frame check
 * does nothing. Positions are read from laid out widgets, so these steps run some frames after
 * Initialize.
 */
#include "meta/worlds/dungeon_view_models.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/utils/dbg.h"
#include "host/input/input.h"
#include "host/platform/screen.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/scroll_view.h"
#include "meta/worlds/world_extensions.h"
#include "ui/kit/sprite_loader.h"

namespace {

Vector2 AnchoredPosition(const DungeonViewModel& entry) { return UIRect::Of(entry.Object()).AnchoredPosition(); }

}  // namespace

void DungeonViewModel::Describe(::Description<DungeonViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Name", &DungeonViewModel::Name);
  d.Property("Description", &DungeonViewModel::Description);
  d.Property("Image", &DungeonViewModel::Image);
  d.Property("IsCurrent", &DungeonViewModel::IsCurrent);
  d.Property("IsLocked", &DungeonViewModel::IsLocked);
}

void DungeonViewModel::Initialize(const Value& arg) {
  // The listener entity doubles as the mark of a finished initialisation. It is created only once
  // a configuration is present, so a call without an argument leaves the entry open to a later
  // one.
  if (metaListener) return;

  dungeonConfigEntity = arg.HasValue() ? arg.Get<ConfigEntityRef>() : nullptr;
  if (!dungeonConfigEntity) return;

  metaListener = Contexts::sharedInstance().meta.CreateEntity();
  metaListener->AddAnyCurrencyListener(this);

  const InfoComponent& info = dungeonConfigEntity->info();
  Announce("Name", name, info.name);
  Announce("Description", description, info.description);
  Announce("Image", image, SpriteLoader::GetSprite(info.image));

  const int level = dungeonConfigEntity->dungeonConfig().dungeonLevel;
  // Levels are compared, not ids. With the player's dungeon at level 3, the entry of level 3 is
  // current, level 4 and above are locked, and level 2 is neither.
  const int reached =
      ConfigManager::GetConfig(Contexts::sharedInstance().meta.currentDungeon().id)->dungeonConfig().dungeonLevel;
  Announce("IsCurrent", isCurrent, level == reached);
  Announce("IsLocked", isLocked, level > reached);
}

void DungeonViewModel::Destroy() {
  if (metaListener) metaListener->Destroy();
}

std::string DungeonViewModel::GetId() const { return dungeonConfigEntity ? dungeonConfigEntity->uniqueId().id : ""; }

void CurrentDungeonViewModel::Describe(Description<CurrentDungeonViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("CurrentDungeon", &CurrentDungeonViewModel::CurrentDungeon);
  d.Property("NextDungeon", &CurrentDungeonViewModel::NextDungeon);
}

void CurrentDungeonViewModel::Initialize(const Value&) {
  MetaEntity& entity = *Contexts::sharedInstance().meta.currentDungeonEntity();
  // The exchange registers the listener on the first call only, while a repeated call still
  // refreshes the values. The handler is then called by hand, because both properties must be
  // filled before the current dungeon next changes.
  if (!std::exchange(isListening, true)) entity.AddCurrentDungeonListener(this);
  OnCurrentDungeon(entity, entity.currentDungeon().id);
}

void CurrentDungeonViewModel::OnCurrentDungeon(MetaEntity&, const std::string& id) {
  Announce("CurrentDungeon", currentDungeon, ConfigManager::GetConfig(id));
  // The next dungeon is not derived from the id passed in, so it need not be the one that directly
  // follows the current dungeon.
  Announce("NextDungeon", nextDungeon, DungeonExtensions::GetNextDungeon());
}

void DungeonsViewModel::Describe(Description<DungeonsViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("rect", &DungeonsViewModel::rect);
  d.Field("dummyBottomObject", &DungeonsViewModel::dummyBottomObject);
  d.Field("dummyTopObject", &DungeonsViewModel::dummyTopObject);
  d.Field("xpTarget", &DungeonsViewModel::xpTarget);
  d.Property("dungeons", &DungeonsViewModel::Dungeons);
  d.Property("WorldConfigEntity", &DungeonsViewModel::WorldConfigEntity);
  d.Property("CanShowFocusButton", &DungeonsViewModel::CanShowFocusButton);
  d.Property("ShouldGoUpward", &DungeonsViewModel::ShouldGoUpward);
  d.Handler("OnFocusButton", &DungeonsViewModel::OnFocusButton);
}

void DungeonsViewModel::Initialize(const Value&) {
  const ConfigEntities configs = ConfigManager::GetConfig(ConfigMatcher::DungeonConfig);
  dungeons.assign(configs.begin(), configs.end());
  // The configuration runs from the first dungeon to the last, and the list is shown from the top
  // down, so it is turned round before it is announced.
  std::ranges::reverse(dungeons);
  OnPropertyChanged("dungeons");
  // Without a scroll view the list is still published, but nothing is arranged or scrolled.
  if (!rect) return;

  // The entries have to exist before they can be arranged, and be arranged before they can be measured.
  AppServices::Lifecycle().DelayedCallByFrame(2, {this, &DungeonsViewModel::ArrangeList});
  AppServices::Lifecycle().DelayedCallByFrame(3, {this, &DungeonsViewModel::ShowCurrentDungeon});
}

void DungeonsViewModel::Destroy() {
  // Dropping the entry first makes OnFrame return early, so no check runs against entries that
  // belong to the emptied list.
  currentDungeon = nullptr;
  dungeons.clear();
  OnPropertyChanged("dungeons");
}

void DungeonsViewModel::ArrangeList() {
  if (dummyBottomObject) dummyBottomObject->SetAsLastSibling();
  if (dummyTopObject) dummyTopObject->SetAsFirstSibling();
  // The rebuild comes after both moves, so that ShowCurrentDungeon, one frame later, measures the
  // final order.
  LayoutController::Rebuild(rect->Content().Object());
}

void DungeonsViewModel::ShowCurrentDungeon() {
  // The lookup gives null if no entry carries the id, and then the scroll position stays as it
  // was.
  currentDungeon = GetDungeonViewModel(Contexts::sharedInstance().meta.currentDungeon().id);
  if (!currentDungeon) return;

  // Only the vertical part is replaced; the horizontal position is kept.
  rect->SetNormalizedPosition({rect->NormalizedPosition().x, GetNormalizedPos().y});
  if (xpTarget) SetXpTargetPosition(*currentDungeon);
  // Checking at once fills the world and the focus button now, not up to 20 frames later.
  CheckMiddleItem();
}

void DungeonsViewModel::SetXpTargetPosition(const DungeonViewModel& dungeon) {
  if (const Ref<SceneObject> indicator = dungeon.GetXpIndicator()) xpTarget->SetPosition(indicator->Position());
}

Ref<DungeonViewModel> DungeonsViewModel::GetDungeonViewModel(const std::string& id) const {
  for (DungeonViewModel* entry : Object().GetComponentsInChildren<DungeonViewModel>()) {
    if (entry->GetId() == id) return entry;
  }
  return nullptr;
}

// Works in screen space, so that entry, content and view share one scale. The middle of the view
// can travel only from half a view above the content's lower edge to half a view below its upper
// edge, and the result is where the entry's middle lies on that way. With content from -1000 to
// 2000 and a view 1000 high, the way runs from -500 to 1500, and an entry centred on 500 gives
// 0.5.
Vector2 DungeonsViewModel::GetNormalizedPos() const {
  if (!currentDungeon) return {};

  const Rect entry = UIRect::Of(currentDungeon->Object()).ScreenRect();
  const Rect content = rect->Content().ScreenRect();
  const float halfView = UIRect::Of(rect->Object()).ScreenRect().size.y / 2;
  const float lowestMiddle = content.position.y + halfView;
  const float highestMiddle = content.position.y + content.size.y - halfView;
  return {0, InverseLerp(lowestMiddle, highestMiddle, entry.position.y + entry.size.y / 2)};
}

void DungeonsViewModel::OnFrame() {
  constexpr int kFramesBetweenChecks = 20;
  if (!currentDungeon) return;

  // The check walks through the child entries, so it runs on one frame in 20.
  if (Time::FrameCount() % kFramesBetweenChecks == 0) CheckMiddleItem();
  if (Input::IsPointerHeld() && Input::WasKeyPressed(Key::S)) {
    Dbg::Log("{} {}", Value(rect->NormalizedPosition()).ToText(), Value(AnchoredPosition(*currentDungeon)).ToText());
  }
}

// Takes the first entry that covers the centre of the screen and derives the world and the button
// state from it. If none does, as when a spacer is there, the earlier values stay.
void DungeonsViewModel::CheckMiddleItem() {
  const Vector2 middle = Vector2(Screen::Size()) / 2.0f;
  for (const DungeonViewModel* entry : Object().GetComponentsInChildren<DungeonViewModel>()) {
    if (!currentDungeon || !entry->Config() || !UIRect::Of(entry->Object()).ContainsScreenPoint(middle)) continue;

    Announce("WorldConfigEntity", world, WorldExtensions::GetWorldOf(*entry->Config()));
    // Positive when the current dungeon lies above the middle entry. With the two at 900 and 100
    // on a canvas 1200 high, the rise of 800 exceeds 600, so the button shows and points upward.
    const float rise = AnchoredPosition(*currentDungeon).y - AnchoredPosition(*entry).y;
    Announce("CanShowFocusButton", canShowFocusButton,
             std::abs(rise) > Require(Canvas::RootOf(Object()), "The canvas").Size().y / 2);
    Announce("ShouldGoUpward", shouldGoUpward, rise > 0);
    return;
  }
}

void DungeonsViewModel::OnFocusButton() {
  if (rect) StartRoutine(ScrollTo(GetNormalizedPos()));
}

// Moves in a straight line over a quarter of a second of elapsed time, whatever the frame rate.
// The start is read once, so each step is a share of the whole way: after 0.1 seconds it is 0.4.
Routine DungeonsViewModel::ScrollTo(Vector2 target) {
  constexpr float kSeconds = 0.25f;

  const Vector2 start = rect->NormalizedPosition();
  for (float elapsed = 0; elapsed < kSeconds; elapsed += Time::Delta()) {
    rect->SetNormalizedPosition(Lerp(start, target, elapsed / kSeconds));
    co_await Wait::NextFrame();
  }
  // The loop ends as soon as the time is used up, so its last step falls short of the target. With
  // frames of 0.1 seconds it sets 0, 0.4 and 0.8, and this line covers the rest.
  rect->SetNormalizedPosition(target);
}
