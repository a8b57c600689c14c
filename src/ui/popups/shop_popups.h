// The popups of the shop. Their lists and cards are view models that the templates bring along.
#pragma once

#include <string>

#include "framework/ui/ui_frame.h"
#include "host/widgets/scroll_view.h"
#include "ui/kit/ui_views.h"

struct ConsoleTypeDeclarations;

class ShopPopup : public UIPopup<ShopPopupProperties> {
 public:
  static void Describe(Description<ShopPopup>& d);
  static void Open() { UIViews::Popup::Shop.Show(); }
  static ConsoleTypeDeclarations ConsoleDeclarations();

  // Scrolls the category to the top, as far as the list reaches. One that is not listed changes nothing.
  void FocusOnCategory(const std::string& category);

 private:
  void OnBeforeAppear() override;
  void OnAfterAppear() override;
  void OnFrame() override;

  Ref<ScrollView> scrollView;
};

// Asks before diamonds are spent. Declining is a plain close.
class ShopConfirmationPopup : public UIPopup<ShopConfirmationPopupProperties> {
 public:
  static void Describe(Description<ShopConfirmationPopup>& d);

  void Purchase();

 private:
  void OnPropertiesSet() override;

  std::string cost;
  bool hasSprite = false;
};

// Covers the wait for a store.
class ShopPurchasingPopup : public UIPopup<> {};
