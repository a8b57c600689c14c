// The panels that stand over the meta screen: the currency bar, the home buttons and the order list.
#pragma once

#include "ecs/meta.h"
#include "framework/ui/ui_frame.h"
#include "ui/kit/order_card_list.h"
#include "ui/kit/ui_views.h"

class CurrencyPanel : public UIPanel<CurrencyPanelProperties> {
 public:
  static void Describe(Description<CurrencyPanel>& d);
  using SceneComponent::IsEnabled;
  // Whether `flags` has every bit of `active`.
  static bool IsEnabled(Currency flags, Currency active) { return (flags & active) == active; }

  void OnSettingsButtonClick();

 private:
  void OnPropertiesSet() override;

  Ref<SceneObject> eventTicket;
  Ref<SceneObject> gold;
  Ref<SceneObject> diamond;
  Ref<SceneObject> settings;
};

class MainPanel : public UIPanel<> {
 public:
  static void Describe(Description<MainPanel>& d);

  void OnDungeonsButton();
  void OnItemsButton();
  void OnShopButton();
  // Runs start from the home page.
  void OnPlayButton() {}

 private:
  void OnInitialized() override;
  void OnInitialization() {}
  // Newly unlocked training cards fly from the hero to their places.
  void OnAfterAppear() override;
  // A run takes the screen at once, as the meta screen gives it up: sliding off, the home buttons
  // would be drawn over the mine's first frames.
  void OnBeforeDisappear() override;
  void FlyIn(MetaEntity& card, const SceneObject& place) const;

  Ref<SceneObject> heroContainer;
};

class OrdersPanel : public UIPanel<OrdersPanelProperties>,
                    public OrderCardList,
                    public IAnyCustomerOrderListener,
                    public IAnyCustomerOrderRemovedListener {
 public:
  static void Describe(Description<OrdersPanel>& d);

  void OnAnyCustomerOrder(MetaEntity& entity) override { AddCard(entity); }
  void OnAnyCustomerOrderRemoved(MetaEntity& entity) override { RemoveCard(entity); }
  void Clear();

 private:
  void OnBeforeAppear() override;
  void OnBeforeDisappear() override { StopListening(); }
  void OnAfterDisappear() override { Clear(); }
  void StopListening();

  MetaEntityRef metaListener;
};
