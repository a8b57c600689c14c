// The events of the home screen. The fortune wheel is the only kind.
#pragma once

#include <string>
#include <vector>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"

// Takes no argument.
class EventsViewModel : public ViewModelBase {
 public:
  static void Describe(Description<EventsViewModel>& d);

  void Initialize(const Value& arg) override;

  // For a list of EventViewModel.
  const std::vector<MetaEntityRef>& ActiveEvents() const { return activeEvents; }

 private:
  std::vector<MetaEntityRef> activeEvents;
};

// Takes the MetaEntityRef of an event. "OnClick" opens a new wheel for one energy.
class EventViewModel : public ViewModelBase, public IAnyCurrencyListener {
 public:
  static void Describe(Description<EventViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnAnyCurrency(MetaEntity&, double) override { UpdateAffordability(); }
  void OnClick();

  MetaEntityRef EventEntity() const { return eventEntity; }
  // Only shown: a locked event opens too.
  bool IsLocked() const { return isLocked; }
  const std::string& Name() const { return name; }
  // Whether the energy covers an opening, as it changes.
  bool IsAffordable() const { return isAffordable; }

 private:
  void OnFrame() override;
  void UpdateAffordability();

  MetaEntityRef eventEntity;
  bool isLocked = false;
  std::string name;
  bool isAffordable = false;
  MetaEntityRef currencyListener;
};
