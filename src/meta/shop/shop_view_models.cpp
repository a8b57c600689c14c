/*
 * Feeds the shop screen with lists: the shop lists categories, a category lists products, and a
 * product shows its texts and rewards. Each list row pairs an entity with a template, and the
 * entity becomes the argument of the next view model's Initialize. One shared test decides what is
 * visible, so a category appears only while at least one of its products would. The shop view
 * model listens to the meta context and rebuilds or re-announces on changes. The arrow navigation
 * is separate and only slides the row of a finished list.
 */
#include "meta/shop/shop_view_models.h"

#include <algorithm>

#include "base/easing.h"
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "host/time.h"
#include "meta/shop/shop_extensions.h"
#include "ui/kit/ui_views.h"

namespace {

constexpr float kPageSeconds = 0.5f;

// Such a product is on offer only while its live product exists.
bool LivesInTime(const ConfigEntity& product) {
  // A product that has only rewarded units does not count: it stays listed by its configuration
  // even without a live entity.
  return product.hasTimedShopProductConfig() || !product.shopProductConfig().triggerFunctions.empty();
}

// A category that names a product which the configuration lacks shows the rest; the lookup has logged it.
bool IsShown(const std::string& productId) {
  const ConfigEntityPtr product = ConfigManager::GetConfig(productId);
  if (!product) return false;
  // The live entity matters only for products that live in time; for the others the purchase limit
  // alone decides.
  return ShopExtensions::CanPurchaseProduct(*product) && (!LivesInTime(*product) || ShopExtensions::IsLive(productId));
}

bool HasRewardedUnits(const std::string& productId) {
  const MetaEntityPtr live = ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, productId);
  return live && live->hasRewardedCounter() && live->rewardedCounter().amount > 0;
}

ObjectTemplate RowTemplate(const ConfigEntity& config) { return ObjectTemplate::FromText(config.prefab().path); }

}  // namespace

void ShopViewModel::Describe(Description<ShopViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("populateElements", &ShopViewModel::populateElements);
  d.Property("HasNotification", &ShopViewModel::hasNotification);
  d.Property("IsUnlocked", &ShopViewModel::isUnlocked);
  d.Property("UnlockLevel", &ShopViewModel::unlockLevel);
  d.Property("Elements", &ShopViewModel::elements);
  d.Handler("OpenShopPopup", &ShopViewModel::OpenShopPopup);
}

// Can run more than once. The lists and marks are brought up to date each time, but the exchange
// returns the old value, so the listeners are registered only on the first call after construction
// or Destroy. A second registration would make every change arrive twice.
void ShopViewModel::Initialize(const Value&) {
  if (populateElements) UpdateElements();
  if (!std::exchange(isInitialized, true)) {
    listenerEntity = Contexts::sharedInstance().meta.CreateEntity();
    listenerEntity->AddAnyCurrencyListener(this);
    listenerEntity->AddAnyFreePurchaseCounterListener(this);
    listenerEntity->AddAnyPlayerLevelListener(this);
    listenerEntity->AddAnyPurchasedProductsListener(this);
    listenerEntity->AddAnyShopProductRemovedListener(this);
    listenerEntity->AddAnyRewardedCounterListener(this);
  }
  UpdateUnlockStatus();
  UpdateShopNotification();
}

void ShopViewModel::Destroy() {
  isInitialized = false;
  // By the time of the call the shop may be up again, with a new listener entity that has to stay.
  const MetaEntityRef retired = std::exchange(listenerEntity, {});
  if (retired && !AppServices::IsDestroyed()) {
    AppServices::Lifecycle().DelayedCallByFrame(1, [retired] {
      // The entity may already be gone when the frame has passed, hence the second check.
      if (retired) retired->Destroy();
    });
  }
  if (populateElements) Announce("Elements", elements, ShopElements());
}

void ShopViewModel::OpenShopPopup(const std::string& source) {
  UIViews::Popup::Shop.Show([source](ShopPopupProperties& properties) { properties.source = source; });
}

void ShopViewModel::UpdateElements() {
  elements.clear();
  for (ConfigEntity& category : ConfigManager::GetConfig(ConfigMatcher::ShopCategory)) {
    // A category with an empty bundle list is skipped too, because none_of is true for an empty
    // range.
    if (std::ranges::none_of(category.shopCategory().bundles, IsShown)) continue;
    elements.push_back({ConfigEntityRef(category), RowTemplate(category)});
  }
  // The vector was changed in place, so the change has to be reported by name.
  OnPropertyChanged("Elements");
}

void ShopViewModel::UpdateUnlockStatus() {
  Announce("UnlockLevel", unlockLevel, 0);
  Announce("IsUnlocked", isUnlocked, true);
}

void ShopViewModel::UpdateShopNotification() {
  // The mark depends on rewarded units alone. One product with a counter above 0 in any category
  // is enough, and whether that product is currently listed is not asked.
  const auto hasRewardedProduct = [](const ConfigEntity& category) {
    return std::ranges::any_of(category.shopCategory().bundles, HasRewardedUnits);
  };
  const ConfigEntities categories = ConfigManager::GetConfig(ConfigMatcher::ShopCategory);
  Announce("HasNotification", hasNotification, std::any_of(categories.begin(), categories.end(), hasRewardedProduct));
}

void ShopCategoryViewModel::Describe(Description<ShopCategoryViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("ID", &ShopCategoryViewModel::id);
  d.Property("Name", &ShopCategoryViewModel::name);
  d.Property("Elements", &ShopCategoryViewModel::elements);
}

void ShopCategoryViewModel::Initialize(const Value& arg) {
  Object().SetLocalAngles({});
  // The argument has to hold a config entity; unlike a product row, a category has no live form.
  config = arg.Get<ConfigEntityRef>();
  Announce("ID", id, config->uniqueId().id);
  Announce("Name", name, config->info().name);
  UpdateElements();
}

void ShopCategoryViewModel::Destroy() { Announce("Elements", elements, ShopElements()); }

void ShopCategoryViewModel::UpdateElements() {
  elements.clear();
  for (const std::string& productId : config->shopCategory().bundles) {
    // Goes before the lookups below: it has established that the configuration exists and, for a
    // product that lives in time, that its live entity does too.
    if (!IsShown(productId)) continue;

    const ConfigEntityRef product = ConfigManager::GetConfig(productId);
    // Rows of products that live in time carry the live entity, which holds the timers; the rest
    // carry the configuration. ShopProductViewModel accepts both and finds its way back to the
    // configuration by id.
    const Value data =
        LivesInTime(*product) ? Value(MetaEntityRef(ConfigManager::GetMetaEntity(productId))) : Value(product);
    elements.push_back({data, RowTemplate(*product)});
  }
  OnPropertyChanged("Elements");
}

void ShopProductViewModel::Describe(Description<ShopProductViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("filterOutRewards", &ShopProductViewModel::filterOutRewards);
  d.Property("Id", &ShopProductViewModel::id);
  d.Property("Name", &ShopProductViewModel::name);
  d.Property("Description", &ShopProductViewModel::description);
  d.Property("Type", &ShopProductViewModel::type);
  d.Property("IsTimed", &ShopProductViewModel::isTimed);
  d.Property("Rewards", &ShopProductViewModel::rewards);
  d.Property("FirstReward", &ShopProductViewModel::firstReward);
}

void ShopProductViewModel::Initialize(const Value& arg) {
  Object().SetLocalAngles({});
  ConfigEntityRef product;
  if (const auto* given = arg.As<ConfigEntityRef>()) product = *given;
  if (const auto* live = arg.As<MetaEntityRef>(); live && *live) {
    product = ConfigManager::GetConfig((*live)->uniqueId().id);
  }
  // With no argument, one of another type or an empty reference, the view model keeps what it
  // showed before.
  if (!product) return;

  // Stored before UpdateRewards, which reads the member and not the local.
  config = product;
  Announce("Id", id, config->uniqueId().id);
  Announce("Name", name, config->hasInfo() ? config->info().name : "");
  Announce("Description", description, config->hasInfo() ? config->info().description : "");
  Announce("Type", type, config->hasCurrencyShopProductConfig() ? PurchaseType::Currency : PurchaseType::None);
  Announce("IsTimed", isTimed, config->hasTimedShopProductConfig());
  UpdateRewards();
}

void ShopProductViewModel::UpdateRewards() {
  const std::shared_ptr<RewardsData> preview = ShopExtensions::GetProductRewards(*config);
  // Takes a copy, so the filter below removes entries from this list and leaves the shared rewards
  // data whole. A product without content gives an empty list.
  rewards = preview ? preview->allRewards : std::vector<Reward>();
  std::erase_if(rewards, [this](const Reward& reward) { return Contains(filterOutRewards, reward.first); });
  OnPropertyChanged("Rewards");
  // Taken after filtering: with rewards coins, gems and ticket and coins filtered out, the first
  // reward is gems. The check for an empty list is needed because front() on one is undefined.
  Announce("FirstReward", firstReward, rewards.empty() ? Reward() : rewards.front());
}

void ShopPackNavigation::Describe(Description<ShopPackNavigation>& d) {
  d.Base<SceneComponent>();
  d.Field("listController", &ShopPackNavigation::listController);
  d.Field("leftButton", &ShopPackNavigation::leftButton);
  d.Field("rightButton", &ShopPackNavigation::rightButton);
  d.Handler("MoveLeft", &ShopPackNavigation::MoveLeft);
  d.Handler("MoveRight", &ShopPackNavigation::MoveRight);
}

void ShopPackNavigation::OnEnable() {
  currentIndex = 0;
  SetRowX(0);
  // The list is filled by a binder that may be enabled after this.
  StartRoutine(CallAfter(Wait::NextFrame(), [this] { UpdateButtons(); }));
}

void ShopPackNavigation::Move(int pages) {
  // Taps during a slide are dropped, so two animations never pull the row at the same time.
  if (currentAnim) return;

  // The index is not clamped here. UpdateButtons keeps it within the list by hiding the arrow that
  // would lead out of it, so any other caller has to stay within the list too.
  currentIndex += pages;
  currentAnim = StartRoutine(MoveTo(currentIndex));
  // The index already names the new page, so the arrows change when the slide starts, not when it
  // ends.
  UpdateButtons();
}

Routine ShopPackNavigation::MoveTo(int index) {
  // The row moves against the item: an item at x = 640 is brought to the front by a row at -640.
  // Positions are read once, so the layout should not change during the slide.
  const float target = -listController->Item(index).Rectangle()->AnchoredPosition().x;
  const float start = UIRect::Of(listController->Object()).AnchoredPosition().x;
  for (float seconds = 0; seconds < kPageSeconds; seconds += Time::Delta()) {
    // QuadOut starts fast and slows down. From 0 to -640, after 0.25 of 0.5 seconds, the row is at
    // three quarters of the way, -480.
    SetRowX(Easing::Ease(Easing::EaseType::QuadOut, start, target, seconds / kPageSeconds));
    co_await Wait::NextFrame();
  }
  // The loop ends without drawing the full time, so the last step puts the row exactly on its
  // target.
  SetRowX(target);
}

void ShopPackNavigation::UpdateButtons() {
  // In a row of 4, index 0 shows only the right arrow and index 3 only the left one; a single item
  // shows neither.
  leftButton->SetActive(currentIndex > 0);
  rightButton->SetActive(currentIndex < listController->Length() - 1);
}

void ShopPackNavigation::SetRowX(float x) {
  UIRect& row = UIRect::Of(listController->Object());
  row.SetAnchoredPosition({x, row.AnchoredPosition().y});
}
