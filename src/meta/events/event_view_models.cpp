/*
 * Lists the events and drives the card of each one. A card combines three sources: values read
 * once, a currency listener for affordability, and a check in each frame for the unlocking. A
 * click creates the wheel, shows its popup and then takes the energy.
 */
#include "meta/events/event_view_models.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/events/fortune_wheel.h"
#include "ui/kit/ui_views.h"

namespace {

constexpr double kEnergyCost = 1;

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

}  // namespace

void EventsViewModel::Describe(Description<EventsViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("ActiveEvents", &EventsViewModel::ActiveEvents);
}

// The list is a snapshot: no listener refreshes it when events are added later.
void EventsViewModel::Initialize(const Value&) {
  const MetaEntities events = Meta().GetEntities(MetaMatcher::Event);
  activeEvents.assign(events.begin(), events.end());
  OnPropertyChanged("ActiveEvents");
}

void EventViewModel::Describe(Description<EventViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("EventEntity", &EventViewModel::EventEntity);
  d.Property("IsLocked", &EventViewModel::IsLocked);
  d.Property("Name", &EventViewModel::Name);
  d.Property("IsAffordable", &EventViewModel::IsAffordable);
  d.Handler("OnClick", &EventViewModel::OnClick);
}

void EventViewModel::Initialize(const Value& arg) {
  Announce("EventEntity", eventEntity, arg.Get<MetaEntityRef>());
  Announce("IsLocked", isLocked, eventEntity->isLocked());
  Announce("Name", name, ConfigManager::GetConfig(*eventEntity)->info().name);
  // Initialize may run again for the same card; the listener entity is then kept, so currency
  // changes are not reported twice.
  if (!currencyListener) {
    currencyListener = Meta().CreateEntity();
    currencyListener->AddAnyCurrencyListener(this);
  }
  UpdateAffordability();
}

void EventViewModel::Destroy() {
  // The exchange empties the field first, so a second call finds nothing to destroy.
  if (const MetaEntityRef listener = std::exchange(currencyListener, {})) listener->Destroy();
}

void EventViewModel::UpdateAffordability() {
  Announce("IsAffordable", isAffordable,
           CurrencyExtensions::CanAfford(Meta(), Constants::Currency::ENERGY, kEnergyCost));
}

// The home screen first comes up just before the events are unlocked.
void EventViewModel::OnFrame() {
  // Only the step from locked to unlocked is looked for, so the polling stops once it has been
  // seen.
  if (isLocked && eventEntity && !eventEntity->isLocked()) Announce("IsLocked", isLocked, false);
}

void EventViewModel::OnClick() {
  MetaContext& meta = Meta();
  if (!CurrencyExtensions::CanAfford(meta, Constants::Currency::ENERGY, kEnergyCost)) return;

  // The wheel must exist before the popup is shown, because the popup's model sets nothing up
  // without one.
  FortuneWheelExtension::CreateFortuneWheel(meta);
  UIViews::Popup::FortuneWheel.Show();
  CurrencyExtensions::SpendCurrency(meta, Constants::Currency::ENERGY, kEnergyCost);
}
