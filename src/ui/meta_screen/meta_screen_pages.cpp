/*
 * Each page goes through two pairs of calls: Show and Hide play its transitions, Enter and Exit
 * swap the base panels, and each of the four ends in a virtual hook where the derived pages do
 * their own work. The home page uses its hook for the music and the tutorial, and its play button
 * only adds a request entity to the game context. The shop page sets up its view model when shown
 * and again when entered, tears it down when hidden or left, and keeps the figures of the visit in
 * the shared player metrics.
 */
#include "ui/meta_screen/meta_screen_pages.h"

#include "core/constants.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/services/audio.h"
#include "framework/ui/view_model.h"
#include "host/time.h"
#include "host/widgets/label.h"
#include "host/widgets/position_constraint.h"
#include "tutorial/tutorial_events.h"
#include "tutorial/tutorial_service.h"
#include "ui/kit/animated_widgets.h"
#include "ui/kit/ui_views.h"

namespace {

constexpr float kMusicVolume = 0.7f;

void ClearBasePanels() { UIManager::GetModule<UIControlModule>()->SetBasePanels({}, /*showImmediately=*/true); }

PlayerMetricsData& Metrics() { return Contexts::sharedInstance().meta.playerMetrics().data; }

}  // namespace

void MetaScreenPage::Describe(Description<MetaScreenPage>& d) {
  d.Base<SceneComponent>();
  d.Field("pageId", &MetaScreenPage::pageId);
  d.Field("panels", &MetaScreenPage::panels);
}

// The controller is made at the first Show and kept, so an animated Hide relies on an earlier
// Show. The empty callback means that nothing here learns when the appearing ends; OnShow follows
// directly on the call that starts it.
void MetaScreenPage::Show(bool animate) {
  if (!transitionController) transitionController = std::make_unique<TransitionController>(Object());
  if (animate) transitionController->AnimateAppear({});
  OnShow();
}

// Without animation, onComplete runs inside this call and before OnHide. With it, the callback is
// handed to the transition, and OnHide does not wait for that to finish.
void MetaScreenPage::Hide(bool animate, const Callback& onComplete) {
  if (animate) {
    Require(transitionController.get(), "The transitions of a page that was never shown").AnimateDisappear(onComplete);
  } else {
    CallIfSet(onComplete);
  }
  OnHide();
}

void MetaScreenPage::Enter() {
  if (panels.empty()) {
    // A page without panels still clears them, or those set earlier would stay up over it.
    ClearBasePanels();
  } else {
    UIBasePanels::Show(panels, /*showImmediately=*/true);
  }
  OnEnter();
}

void MetaScreenPage::Exit() {
  // A page without panels cleared them on entering, so it has nothing of its own to take down.
  if (!panels.empty()) ClearBasePanels();
  OnExit();
}

void MetaScreenPage::Validate(std::vector<std::string>& problems) const {
  // An empty path is a valid choice and is not looked up.
  if (!panels.empty() && !UIBasePanels::Load(panels)) problems.push_back("There are no base panels " + panels);
}

void MainMetaScreenPage::Describe(Description<MainMetaScreenPage>& d) {
  d.Base<MetaScreenPage>();
  d.Field("heroContainer", &MainMetaScreenPage::heroContainer);
  d.Handler("OnPlayButton", &MainMetaScreenPage::OnPlayButton);
  d.Handler("OnDungeonsButton", &MainMetaScreenPage::OnDungeonsButton);
  d.Handler("OnStatUpgradeButton", &MainMetaScreenPage::OnStatUpgradeButton);
}

void MainMetaScreenPage::OnShow() {
  AppServices::Audio().PlayMusic(Constants::Effects::META_MUSIC, kMusicVolume);
  // Goes out at every show until the order flow is completed, not only at the first.
  if (!GameServices::Tutorial().IsFlowCompleted(TutorialIds::kOrderComplete)) {
    TutorialEvents::MainMetaPanelOpened.SendEvent();
  }
}

void MainMetaScreenPage::OnPlayButton() {
  Contexts& contexts = Contexts::sharedInstance();
  if (contexts.game.hasDungeon() || contexts.game.hasIntroduceDungeon()) return;

  // The press only records the request, with the id of the current dungeon. The check above looks
  // for the same component, so a second press adds nothing while the request stands.
  contexts.game.CreateEntity().AddIntroduceDungeon(contexts.meta.currentDungeon().id);
}

void MainMetaScreenPage::OnDungeonsButton() { UIViews::Popup::Dungeons.Show(); }

void MainMetaScreenPage::OnStatUpgradeButton() { UIViews::Popup::StatsUpgrade.Show(); }

void ShopMetaScreenPage::Describe(Description<ShopMetaScreenPage>& d) {
  d.Base<MetaScreenPage>();
  d.Field("viewModel", &ShopMetaScreenPage::viewModel);
}

void ShopMetaScreenPage::OnShow() {
  // OnEnter sets the shop up too, so a view model placed here has to accept Initialize again with
  // no Destroy in between.
  AppServices::Lifecycle().DelayedCallByFrame(2, {this, &ShopMetaScreenPage::InitializeShop});
}

void ShopMetaScreenPage::OnEnter() {
  PlayerMetricsData& metrics = Metrics();
  // Each entry is a new visit. The figures are reset before the event is sent, so that anything
  // reading them during the call sees this visit and not the last one.
  ++metrics.shopOpenIndex;
  metrics.shopDuration = 0;
  metrics.shopLastSelectedItem.clear();
  metrics.shopSource = "tab";
  GameServices::AnalyticsHandler().SendIAPFunnelEvent("shop_open");
  InitializeShop();
}

// Sums the frame times since OnEnter set the duration to zero.
void ShopMetaScreenPage::OnFrame() { Metrics().shopDuration += Time::Delta(); }

void ShopMetaScreenPage::InitializeShop() {
  if (viewModel) viewModel->Initialize({});
}

void ShopMetaScreenPage::DestroyShop() {
  if (viewModel) viewModel->Destroy();
}

void SettingsMetaScreenPage::Describe(Description<SettingsMetaScreenPage>& d) {
  d.Base<MetaScreenPage>();
  d.Field("soundEffectsToggle", &SettingsMetaScreenPage::soundEffectsToggle);
  d.Field("musicToggle", &SettingsMetaScreenPage::musicToggle);
  d.Field("notificationToggle", &SettingsMetaScreenPage::notificationToggle);
  d.Field("hapticToggle", &SettingsMetaScreenPage::hapticToggle);
  d.Field("buildInfo", &SettingsMetaScreenPage::buildInfo);
  d.Field("hapticContainer", &SettingsMetaScreenPage::hapticContainer);
  d.Field("musicContainer", &SettingsMetaScreenPage::musicContainer);
  d.Field("audioContainer", &SettingsMetaScreenPage::audioContainer);
  d.Field("notificationContainer", &SettingsMetaScreenPage::notificationContainer);
}

void AreaView::Describe(Description<AreaView>& d) {
  d.Base<SceneComponent>();
  d.Handler("SetConstraint", &AreaView::SetConstraint);
}

void AreaView::SetConstraint(Ref<SceneObject> target) {
  if (!positionConstraint) {
    // Added at the first call, even one that passes null, and reused afterwards. With Y left out,
    // the height of the area stays its own.
    positionConstraint = Object().AddComponent<PositionConstraint>();
    positionConstraint->drivesY = false;
  }

  auto& sources = positionConstraint->sources;
  // The first source is the slot of this class. The old target leaves before the new one goes in,
  // so setting A and then B follows B alone and not a blend of both.
  if (!sources.empty()) sources.erase(sources.begin());
  if (target) sources.insert(sources.begin(), {target, 1});
}
