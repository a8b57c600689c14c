// The row of order cards, for every screen that shows the open orders: a card pops in when its order
// arrives, and the row closes up as a finished one leaves.
#pragma once

#include <string>
#include <vector>

#include "base/collections.h"
#include "ecs/fwd.h"
#include "framework/utils/list_controller.h"
#include "host/scene/scene_object.h"
#include "host/widgets/scroll_view.h"

class ClipPlayer;
class LayoutGroup;

// Plays a card's clips while the row follows its changing size.
class UIOrderAnimation : public SceneComponent {
 public:
  static void Describe(Description<UIOrderAnimation>& d);

  void Show(Callback onAnimationComplete) { Play(appearClipName, std::move(onAnimationComplete)); }
  void Hide(Callback onAnimationComplete) { Play(disappearClipName, std::move(onAnimationComplete)); }
  // Stops the card where it stands. Nothing is called back.
  void Clear();

 private:
  void Play(const std::string& clipName, Callback onAnimationComplete);
  Routine UpdateRoutine(float time, Callback action);

  // The nearest one above the card, unless authored.
  Ref<LayoutGroup> layoutGroup;
  Ref<ClipPlayer> anim;
  std::string appearClipName;
  std::string disappearClipName;
  // A card may be told to leave while it is still arriving.
  std::vector<RoutineHandle> routines;
};

// A base for the view model that owns the row. The root of a card's template carries a view model, which is
// initialised with the order as a MetaEntityRef, and a UIOrderAnimation.
class OrderCardList {
 public:
  template <class Owner>
  static void DescribeCards(Description<Owner>& d) {
    d.Field("listController", &OrderCardList::listController);
    d.Field("content", &OrderCardList::content);
    d.Field("scrollRect", &OrderCardList::scrollRect);
  }

  // A card for each open order, oldest first.
  void CreateInitialList();
  // Up to three cards stand centred and still. More start at the left and scroll.
  void UpdateScrollState();

 protected:
  // Does nothing for an order that has its card.
  void AddCard(MetaEntity& order);
  // The card leaves once its clip has played.
  void RemoveCard(const MetaEntity& order);
  void ClearCards();

 private:
  Ref<ListController> listController;
  Ref<UIRect> content;
  Ref<ScrollView> scrollRect;
  // By the order's creation index.
  OrderedMap<int, Ref<ListController::ListElementHandle>> orderMap;
};
