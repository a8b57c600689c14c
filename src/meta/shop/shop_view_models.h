// The shop as lists: its categories, their products, and what every product shows whatever it costs.
// A category's or product's config names the template of its row.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ecs/meta.h"
#include "ecs/records/rewards.h"
#include "framework/ui/structure_binders.h"
#include "framework/utils/list_controller.h"
#include "ui/kit/shop_category_view.h"

using ShopElements = std::vector<UIListBinder::ListBindingResourceData>;

class ShopViewModel : public ViewModelBase,
                      public IAnyCurrencyListener,
                      public IAnyFreePurchaseCounterListener,
                      public IAnyPlayerLevelListener,
                      public IAnyPurchasedProductsListener,
                      public IAnyShopProductRemovedListener,
                      public IAnyRewardedCounterListener {
 public:
  static void Describe(Description<ShopViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OpenShopPopup(const std::string& source);

  void OnAnyCurrency(MetaEntity&, double) override { UpdateShopNotification(); }
  void OnAnyFreePurchaseCounter(MetaEntity&, int) override { UpdateShopNotification(); }
  void OnAnyRewardedCounter(MetaEntity&, int) override { UpdateShopNotification(); }
  void OnAnyPlayerLevel(MetaEntity&, int) override { UpdateUnlockStatus(); }
  void OnAnyShopProductRemoved(MetaEntity&) override { UpdateElements(); }
  void OnAnyPurchasedProducts(MetaEntity&, const SharedMap<std::string, PurchasedProductData>&,
                              const SharedMap<std::string, std::vector<DateTime>>&) override {
    UpdateElements();
  }

 private:
  void UpdateElements();
  void UpdateUnlockStatus();
  void UpdateShopNotification();

  // Off for an instance that only shows the notification mark.
  bool populateElements = true;
  bool isInitialized = false;
  MetaEntityRef listenerEntity;

  bool hasNotification = false;
  bool isUnlocked = true;
  int unlockLevel = 0;
  ShopElements elements;
};

// Takes the category's config entity.
class ShopCategoryViewModel : public ShopCategoryView {
 public:
  static void Describe(Description<ShopCategoryViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  const std::string& ID() const override { return id; }

 private:
  void UpdateElements();

  ConfigEntityRef config;
  std::string id;
  std::string name;
  ShopElements elements;
};

// Takes the product's config entity or its live product.
class ShopProductViewModel : public ViewModelBase {
 public:
  enum class PurchaseType { None = 0, Currency = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(PurchaseType, None, Currency)

  static void Describe(Description<ShopProductViewModel>& d);

  void Initialize(const Value& arg) override;

 private:
  using Reward = std::pair<std::string, std::shared_ptr<RewardData>>;

  void UpdateRewards();

  // The ids of rewards that are not to be listed.
  std::vector<std::string> filterOutRewards;
  ConfigEntityRef config;

  std::string id;
  std::string name;
  std::string description;
  PurchaseType type = PurchaseType::None;
  bool isTimed = false;
  std::vector<Reward> rewards;
  Reward firstReward;
};

// Pages a row of product packs with two arrow buttons, each hidden at its end of the row.
class ShopPackNavigation : public SceneComponent {
 public:
  static void Describe(Description<ShopPackNavigation>& d);

  void MoveLeft() { Move(-1); }
  void MoveRight() { Move(1); }

 private:
  void OnEnable() override;
  void Move(int pages);
  Routine MoveTo(int index);
  void UpdateButtons();
  void SetRowX(float x);

  Ref<ListController> listController;
  Ref<SceneObject> leftButton;
  Ref<SceneObject> rightButton;
  int currentIndex = 0;
  RoutineHandle currentAnim;
};
