/*
 * Shows the order board: the list with its progress towards the next dungeon, a card for each
 * order and a row for each ore on a card. Cards and rows watch the bag entity, while the list
 * registers an entity of its own for changes to the objective, the orders and the dungeon. Control
 * goes the other way at one point: a card adds CompleteOrder to its order. The order systems do
 * the rest, and the outcome comes back through the listeners.
 */
#include "meta/orders/order_view_models.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "framework/ui/ui_manager.h"
#include "framework/utils/number_extensions.h"
#include "host/draw/camera.h"
#include "meta/orders/order_extensions.h"
#include "meta/worlds/world_extensions.h"
#include "ui/kit/sprite_loader.h"
#include "ui/kit/ui_helper.h"

namespace {

constexpr int kCustomerCount = 6;

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

// An ore missing from the map counts as 0.
int AmountOf(const OrderRequirements& amounts, const std::string& id) {
  const int* amount = FindValue(amounts, id);
  return amount ? *amount : 0;
}

// Can be called again without harm, since the reference is cleared. The check for the component
// comes first because the entity may no longer carry any listener.
void StopWatching(MetaEntityRef& warehouse, const EntityListener<IMetaBagListener>& listener) {
  if (warehouse && warehouse->hasMetaBagListener()) warehouse->RemoveMetaBagListener(listener);
  warehouse = nullptr;
}

// Drops the previous subscription first, so a view model that is initialized twice is not notified
// twice. A bag entity has to exist, as the reference is used at once.
void Watch(MetaEntityRef& warehouse, const EntityListener<IMetaBagListener>& listener) {
  StopWatching(warehouse, listener);
  warehouse = Meta().bagEntity();
  warehouse->AddMetaBagListener(listener);
}

}  // namespace

// The names given here are the ones that Announce and OnPropertyChanged use, so a renamed property
// has to change in both places.
void OrdersViewModel::Describe(Description<OrdersViewModel>& d) {
  d.Base<ViewModelBase>();
  DescribeCards(d);
  d.Property("CurrentOrderCount", &OrdersViewModel::CurrentOrderCount);
  d.Property("RequiredOrderCount", &OrdersViewModel::RequiredOrderCount);
  d.Property("HasNextDungeon", &OrdersViewModel::HasNextDungeon);
  d.Property("NextDungeonImage", &OrdersViewModel::NextDungeonImage);
}

void OrdersViewModel::Initialize(const Value&) {
  // A second call would register the same listeners on another entity and repeat every
  // notification.
  if (listener) return;

  MetaContext& meta = Meta();
  listener = meta.CreateEntity();
  listener->AddAnyOrderObjectiveListener(this);
  listener->AddAnyCustomerOrderListener(this);
  listener->AddAnyCustomerOrderRemovedListener(this);
  listener->AddAnyCurrentDungeonListener(this);

  // Listeners report only later changes, so the handlers are called by hand to fill in the present
  // state.
  OnAnyCurrentDungeon(*meta.currentDungeonEntity(), meta.currentDungeon().id);
  OnAnyOrderObjective(*meta.orderObjectiveEntity(), meta.orderObjective().currentAmount,
                      meta.orderObjective().requiredAmount);
  CreateInitialList();
}

void OrdersViewModel::Destroy() {
  if (!listener) return;

  // The four subscriptions live on this entity and go with it.
  listener->Destroy();
  ClearCards();
}

// The objective as it stands now: the values handed over are those of when the change was announced.
void OrdersViewModel::OnAnyOrderObjective(MetaEntity&, int, int) {
  const OrderObjectiveComponent& objective = Meta().orderObjective();
  // The current count is stored first and announced last. When the objective goes from 10 of 10 to
  // 0 of 12, whoever reacts to either property already finds both new values.
  currentOrderCount = objective.currentAmount;
  Announce("RequiredOrderCount", requiredOrderCount, objective.requiredAmount);
  OnPropertyChanged("CurrentOrderCount");
}

void OrdersViewModel::OnAnyCurrentDungeon(MetaEntity&, const std::string&) {
  const ConfigEntityPtr next = WorldExtensions::GetNextDungeon();
  Announce("HasNextDungeon", hasNextDungeon, next != nullptr);
  // In the last dungeon the previous image stays in place, and HasNextDungeon is what tells the
  // view that it no longer applies.
  if (next) Announce("NextDungeonImage", nextDungeonImage, SpriteLoader::GetSprite(next->info().image, "Small"));
}

void OrderViewModel::Describe(Description<OrderViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("CustomerImage", &OrderViewModel::CustomerImage);
  d.Property("Requirements", &OrderViewModel::Requirements);
  d.Property("CanComplete", &OrderViewModel::CanComplete);
  d.Property("Reward", &OrderViewModel::Reward);
  d.Property("HasGoldReward", &OrderViewModel::HasGoldReward);
  d.Property("HasOrderBonus", &OrderViewModel::HasOrderBonus);
  d.Property("OrderBonus", &OrderViewModel::OrderBonus);
  d.Handler("CompleteOrder", &OrderViewModel::CompleteOrder);
}

void OrderViewModel::Initialize(const Value& arg) {
  order = arg.Get<MetaEntityRef>();
  uniqueId = order->uniqueId().id;
  UpdateRequirementList();
  Watch(warehouse, this);

  // The face is drawn anew at each Initialize and not stored with the order, so the same order can
  // return with another customer.
  const int customer = Random::Range(1, kCustomerCount + 1);
  Announce("CustomerImage", customerImage, SpriteLoader::GetSprite(fmt::format("Customers#Customer_{}", customer)));
  UpdateStatus();
  CalculateReward();
}

void OrderViewModel::Destroy() {
  StopWatching(warehouse, this);
  requirements.clear();
  order = nullptr;
}

void OrderViewModel::UpdateRequirementList() {
  requirements.clear();
  for (const auto& [id, amount] : Require(order->order().requirements, "An order's list of ores")) {
    // The row gets the order and the ore's id but no amount; it looks up both counts itself.
    if (amount >= 1) requirements.emplace_back(order, id);
  }
  OnPropertyChanged("Requirements");
}

void OrderViewModel::UpdateStatus() {
  // Destroy clears the order, so an update that comes later is ignored.
  if (order) Announce("CanComplete", canComplete, OrderExtensions::CanComplete(*order));
}

void OrderViewModel::CalculateReward() {
  const double gold = OrderExtensions::GetOrderGoldReward(*order);
  // Without gold the old reward text is kept, so the view has to go by HasGoldReward. Both fields
  // are set before either is announced.
  hasGoldReward = gold > 0;
  if (hasGoldReward) reward = UIHelper::FormatCurrency(Constants::Currency::GOLD, gold);
  OnPropertyChanged("Reward");
  OnPropertyChanged("HasGoldReward");
}

void OrderViewModel::CompleteOrder() {
  // An order takes the mark only once, even if it is pressed again before the system runs.
  // canComplete is the last announced state; CompleteOrderSystem checks the bag again before it
  // spends anything.
  if (!order || order->hasCompleteOrder() || !canComplete) return;

  const Camera& camera = UIManager::GetModule<UICameraModule>()->Camera();
  // The card's place on screen is saved with the mark, because the celebration starts from there
  // after the order is gone.
  order->AddCompleteOrder(Vector2(camera.WorldToViewportPoint(Object().Position())));
}

// Sweeping goes through the same checks as a press, so unfinished or already marked orders are
// passed over.
void OrderViewModel::OnPointerEnter(const PointerEvent&) {
  if (Meta().isMultiOrderUnlocked()) CompleteOrder();
}

void OrderRequirementViewModel::Describe(Description<OrderRequirementViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("ObjectId", &OrderRequirementViewModel::ObjectId);
  d.Property("Sprite", &OrderRequirementViewModel::Sprite);
  d.Property("HasSprite", &OrderRequirementViewModel::HasSprite);
  d.Property("CurrentAmount", &OrderRequirementViewModel::CurrentAmount);
  d.Property("RequiredAmount", &OrderRequirementViewModel::RequiredAmount);
  d.Property("CanComplete", &OrderRequirementViewModel::CanComplete);
}

// The number is kept as an int for comparing and becomes text only when it is read.
std::string OrderRequirementViewModel::CurrentAmount() const { return NumberExtensions::FormatNumber(currentAmount); }

std::string OrderRequirementViewModel::RequiredAmount() const { return NumberExtensions::FormatNumber(requiredAmount); }

void OrderRequirementViewModel::Initialize(const Value& arg) {
  std::tie(order, objectId) = arg.Get<OrderRequirement>();
  UpdateProgression();
  OnPropertyChanged("ObjectId");
  Watch(warehouse, this);

  // Both are set before either is announced, so that whoever shows the sprite finds it flagged.
  sprite = SpriteLoader::GetSprite(ConfigManager::GetConfig(objectId)->info().image);
  hasSprite = true;
  OnPropertyChanged("Sprite");
  OnPropertyChanged("HasSprite");
}

// The row has no ore any more by the time its emptied counts are announced.
void OrderRequirementViewModel::Destroy() {
  objectId.clear();
  ShowProgression(0, 0, false);
  OnPropertyChanged("ObjectId");
  // From here on UpdateProgression returns at once, so a late change of the bag cannot bring the
  // counts back.
  order = nullptr;
  StopWatching(warehouse, this);
}

void OrderRequirementViewModel::UpdateProgression() {
  if (!order) return;

  // A missing bag counts as none of the ore. With 7 in the bag and 10 required the row shows both
  // numbers and stays incomplete; at 10 it is complete.
  const int current = Meta().hasBag() ? AmountOf(Require(Meta().bag().ores, "The warehouse"), objectId) : 0;
  const int required = AmountOf(OrderExtensions::GetOrderRequirements(order->order()), objectId);
  ShowProgression(current, required, current >= required);
}

// Announces only what differs: going from 3 of 5 to 5 of 5 reports CurrentAmount and CanComplete,
// but not RequiredAmount. CanComplete comes last, when both counts are up to date.
void OrderRequirementViewModel::ShowProgression(int current, int required, bool isEnough) {
  if (current != currentAmount) Announce("CurrentAmount", currentAmount, current);
  if (required != requiredAmount) Announce("RequiredAmount", requiredAmount, required);
  if (isEnough != canComplete) Announce("CanComplete", canComplete, isEnough);
}

void CustomerViewModel::Describe(Description<CustomerViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Sprite", &CustomerViewModel::Sprite);
}

// The caller chooses the customer's number, unlike on an order card, which draws its own.
void CustomerViewModel::Initialize(const Value& arg) {
  Announce("Sprite", sprite, SpriteLoader::GetSprite(fmt::format("Customers#Customer{}", arg.Get<int>())));
}
