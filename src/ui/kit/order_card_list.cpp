/*
 * Keeps a scrolling row of cards for the customer orders and animates their coming and going. The
 * map, keyed by creation index, allows one card for each order. A removed order leaves the map at
 * once, but its card stays in the list until the hiding animation ends. While a clip plays, a
 * routine on the lifecycle service rebuilds the layout every frame.
 */
#include "ui/kit/order_card_list.h"

#include "ecs/meta.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/ui/view_model.h"
#include "host/animation/clip_player.h"
#include "host/time.h"
#include "host/widgets/layout.h"

namespace {

constexpr int kCardsThatFit = 3;

}  // namespace

void UIOrderAnimation::Describe(Description<UIOrderAnimation>& d) {
  d.Base<SceneComponent>();
  d.Field("layoutGroup", &UIOrderAnimation::layoutGroup);
  d.Field("anim", &UIOrderAnimation::anim);
  d.Field("appearClipName", &UIOrderAnimation::appearClipName);
  d.Field("disappearClipName", &UIOrderAnimation::disappearClipName);
}

// A stopped routine never reaches its completion action, so a card cleared while hiding does not
// go on to remove itself.
void UIOrderAnimation::Clear() {
  anim->Stop();
  for (const RoutineHandle& routine : std::exchange(routines, {})) routine.Stop();
}

void UIOrderAnimation::Play(const std::string& clipName, Callback onAnimationComplete) {
  if (!layoutGroup) layoutGroup = Object().Parent()->GetComponentInParents<LayoutGroup>();
  anim->Play(clipName);
  // Drops the handles of finished routines, so the list does not grow with every clip played.
  std::erase_if(routines, [](const RoutineHandle& routine) { return !routine.IsRunning(); });
  routines.push_back(
      AppServices::Lifecycle().AttachRoutine(UpdateRoutine(anim->Length(clipName), std::move(onAnimationComplete))));
}

Routine UIOrderAnimation::UpdateRoutine(float time, Callback action) {
  // The lifecycle service runs this, and may outlive the card.
  const Ref<UIOrderAnimation> self = this;
  while (time > 0) {
    // Rebuilt each frame so that the neighbours follow the card while the clip changes it.
    LayoutController::Rebuild(layoutGroup->Object());
    time -= Time::Delta();
    co_await Wait::NextFrame();
    // Checked after every wait, before any member is touched. If the card is gone, its action is
    // dropped too.
    if (!self) co_return;
  }
  CallIfSet(action);
}

void OrderCardList::CreateInitialList() {
  ClearCards();
  for (MetaEntity& order : Contexts::sharedInstance().meta.GetEntities(MetaMatcher::CustomerOrder)) AddCard(order);
  UpdateScrollState();
}

// Up to three cards are centred by a pivot and anchors at 0.5, and cannot be pulled past the edge.
// From the fourth on the content starts at the left and scrolls elastically. The vertical values
// are kept.
void OrderCardList::UpdateScrollState() {
  const bool doCardsFit = listController->Length() <= kCardsThatFit;
  const float x = doCardsFit ? 0.5f : 0;
  content->SetPivot({x, content->Pivot().y});
  content->SetAnchors({x, content->AnchorMin().y}, {x, content->AnchorMax().y});
  scrollRect->movement = doCardsFit ? ScrollView::Movement::Clamped : ScrollView::Movement::Elastic;
}

void OrderCardList::AddCard(MetaEntity& order) {
  if (orderMap.contains(order.creationIndex())) return;

  ListController::ListElementHandle& card = listController->AddElement();
  // The order is captured by reference, so it must still exist when the list creates the object.
  card.OnCreate([&order](SceneObject& object) {
    object.GetComponent<ViewModelBase>()->Initialize(MetaEntityRef(order));
    object.GetComponent<UIOrderAnimation>()->Show({});
  });
  card.OnDestroy([](SceneObject& object) { object.GetComponent<ViewModelBase>()->Destroy(); });
  orderMap[order.creationIndex()] = card;
  UpdateScrollState();
}

void OrderCardList::RemoveCard(const MetaEntity& order) {
  const auto entry = orderMap.find(order.creationIndex());
  if (entry == orderMap.end()) return;

  const Ref<ListController::ListElementHandle> card = entry->second;
  const Ref<SceneObject> object = card->SceneObject();
  // Forgotten before the animation starts, so a second removal does nothing and the same order
  // could get a new card meanwhile.
  orderMap.erase(entry);
  object->GetComponent<UIOrderAnimation>()->Hide([this, card, object] {
    if (object) listController->RemoveElement(*card);
    // Only now does the length drop, so with four cards the row stays scrollable until the fourth
    // has left.
    UpdateScrollState();
  });
}

void OrderCardList::ClearCards() {
  // Walks the list and not the map, since cards that are still hiding are no longer in the map.
  // Their routines must stop before the list is emptied.
  for (int i = 0; i < listController->Length(); ++i) {
    listController->Item(i).SceneObject().GetComponent<UIOrderAnimation>()->Clear();
  }
  listController->ClearList();
  orderMap.clear();
}
