/*
 * The panels hang their work on the calls that the UI frame makes around showing and hiding. The
 * currency bar sets its objects from bit flags whenever its properties are set, and the home panel
 * looks for newly unlocked cards once it has appeared. The order list listens through an entity of
 * its own in the meta context, from just before it appears until it starts to disappear.
 */
#include "ui/panels/home_panels.h"

#include "core/constants.h"
#include "core/init.h"
#include "ecs/game.h"
#include "framework/ui/flying_object_module.h"
#include "host/draw/camera.h"
#include "ui/kit/flying_object_data.h"
#include "ui/kit/training_card_view.h"

void CurrencyPanel::Describe(Description<CurrencyPanel>& d) {
  d.Base<UIPanel<CurrencyPanelProperties>>();
  d.Field("eventTicket", &CurrencyPanel::eventTicket);
  d.Field("gold", &CurrencyPanel::gold);
  d.Field("diamond", &CurrencyPanel::diamond);
  d.Field("settings", &CurrencyPanel::settings);
  d.Handler("OnSettingsButtonClick", &CurrencyPanel::OnSettingsButtonClick);
}

void CurrencyPanel::OnPropertiesSet() {
  const Currency shown = Properties().currencies;
  // Every object is set on or off, so nothing stays visible from earlier properties. One value can
  // hold several flags: Gold and Diamond together show both.
  eventTicket->SetActive(IsEnabled(shown, Currency::EventTicket));
  gold->SetActive(IsEnabled(shown, Currency::Gold));
  diamond->SetActive(IsEnabled(shown, Currency::Diamond));
  settings->SetActive(IsEnabled(shown, Currency::Settings));
}

void CurrencyPanel::OnSettingsButtonClick() { UIViews::Popup::Settings.Show(); }

void MainPanel::Describe(Description<MainPanel>& d) {
  d.Base<UIPanel<>>();
  d.Field("heroContainer", &MainPanel::heroContainer);
  d.Handler("OnDungeonsButton", &MainPanel::OnDungeonsButton);
  d.Handler("OnItemsButton", &MainPanel::OnItemsButton);
  d.Handler("OnShopButton", &MainPanel::OnShopButton);
  d.Handler("OnPlayButton", &MainPanel::OnPlayButton);
}

void MainPanel::OnDungeonsButton() { UIViews::Popup::Dungeons.Show(); }

void MainPanel::OnItemsButton() { UIViews::Popup::Items.Show(); }

void MainPanel::OnShopButton() { UIViews::Popup::Shop.Show(); }

void MainPanel::OnInitialized() { Init::InitializationCompleted.Add(this, &MainPanel::OnInitialization); }

void MainPanel::OnAfterAppear() {
  // Both components are needed: a training card without the unlocked mark stays where it is.
  const auto newCards = MetaMatcher::AllOf(MetaMatcher::TrainingCard, MetaMatcher::RecentlyUnlocked);
  for (MetaEntity& card : Contexts::sharedInstance().meta.GetEntities(newCards)) {
    for (const SceneObject* object : Object().Subtree(Inactive::Skip)) {
      const auto* view = object->FindComponent<ITrainingCardView>();
      // The view must show this very entity. A card with no active view does not fly and keeps its
      // mark here, so a later appearance can try again.
      if (view && view->ShownCard() == &card) FlyIn(card, *object);
    }
  }
}

void MainPanel::OnBeforeDisappear() {
  // Transitions on an inactive object end at once, and so does the whole disappear.
  if (Contexts::sharedInstance().game.hasDungeon()) Object().SetActive(false);
}

void MainPanel::FlyIn(MetaEntity& card, const SceneObject& place) const {
  const Camera& camera = UIManager::GetModule<UICameraModule>()->Camera();
  const auto flight = std::make_shared<TrainingCardFlyingObjectData>();
  flight->entity = card;
  flight->assetPath = Constants::PREFAB::TRAINING_CARD_FLIGHT;
  // Both ends of the flight are worked out once, at launch, so moving either object later does not
  // change them.
  flight->startViewportPosition = camera.WorldToViewportPoint(heroContainer->Position());
  flight->endViewportPosition = camera.WorldToViewportPoint(place.Position());
  flight->layer = "UnderPopups";
  // The mark goes only on arrival. The callback may run long after this call, so it holds an
  // entity reference of its own and tests it instead of using `card`.
  flight->onReached = [flown = MetaEntityRef(card)] {
    if (flown) flown->SetRecentlyUnlocked(false);
  };
  UIManager::GetModule<FlyingObjectModule>()->CreateFlyingObject(flight);
}

void OrdersPanel::Describe(Description<OrdersPanel>& d) {
  d.Base<UIPanel<OrdersPanelProperties>>();
  DescribeCards(d);
}

void OrdersPanel::OnBeforeAppear() {
  // If the panel appears again before OnAfterDisappear has run, the old listener is still there.
  // Without this call its reference would be overwritten and the entity would stay in the context.
  Clear();
  metaListener = Contexts::sharedInstance().meta.CreateEntity();
  metaListener->AddAnyCustomerOrderListener(this);
  metaListener->AddAnyCustomerOrderRemovedListener(this);
  CreateInitialList();
}

// Runs after the disappearing, not at its start, so the cards stay in place while the panel
// leaves; by then the listening has already ended.
void OrdersPanel::Clear() {
  ClearCards();
  StopListening();
}

void OrdersPanel::StopListening() {
  if (metaListener) metaListener->Destroy();
  // Emptying the reference makes a second call harmless, and one does come: both the start and the
  // end of disappearing lead here.
  metaListener = {};
}
