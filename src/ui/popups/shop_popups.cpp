/*
 * Runs the shop window and the confirmation that precedes a purchase. Opening the shop resets the
 * metrics of the visit, then records where it was opened from, sends the funnel event and scrolls
 * to a category if the properties name one. While the shop is active, each frame adds to the
 * duration of the visit. The confirmation runs the callback from its properties and then closes.
 */
#include "ui/popups/shop_popups.h"

#include <algorithm>
#include "framework/utils/console_declarations.h"

#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "ecs/meta.h"
#include "host/animation/tween.h"
#include "host/log.h"
#include "host/time.h"
#include "host/widgets/ui_rect.h"
#include "ui/kit/shop_category_view.h"
#include "ui/kit/ui_helper.h"

namespace {

constexpr float kFocusSeconds = 0.25f;

// Returns a reference into the meta context, so writes through it change the shared metrics
// directly.
PlayerMetricsData& Metrics() { return Contexts::sharedInstance().meta.playerMetrics().data; }

}  // namespace

void ShopPopup::Describe(Description<ShopPopup>& d) {
  d.Base<UIPopup>();
  d.Field("scrollView", &ShopPopup::scrollView);
}

void ShopPopup::OnBeforeAppear() {
  PlayerMetricsData& metrics = Metrics();
  ++metrics.shopOpenIndex;
  metrics.shopDuration = 0;
  metrics.shopLastSelectedItem.clear();
  // Without a category the list starts at its origin. With one it stays where it is, and
  // OnAfterAppear scrolls from there.
  if (Properties().category.empty()) scrollView->Content().SetAnchoredPosition({});
}

void ShopPopup::OnAfterAppear() {
  // Written before the event goes out, so the metrics already name the source by then.
  Metrics().shopSource = Properties().source;
  GameServices::AnalyticsHandler().SendIAPFunnelEvent("shop_open");
  if (!Properties().category.empty()) FocusOnCategory(Properties().category);
}

void ShopPopup::OnFrame() {
  if (IsActive()) Metrics().shopDuration += Time::Delta();
}

void ShopPopup::FocusOnCategory(const std::string& category) {
  UIRect& content = scrollView->Content();
  // The furthest the content can move before its end comes into view: 2000 of content in an area
  // of 800 leaves 1200. A list shorter than its area gives a negative number, which the limit
  // below raises to 0.
  const float furthest = content.Height() - UIRect::AreaOf(scrollView->Object()).size.y;
  Log::Info(Value(furthest).ToText());

  for (const ShopCategoryView* row : scrollView->Object().GetComponentsInChildren<ShopCategoryView>()) {
    if (row->ID() != category) continue;

    const UIRect& rect = UIRect::Of(row->Object());
    // A row 200 high at an anchored y of -500 gives -(-500 + 100) = 400, its upper edge if the
    // position marks its centre. With 1200 as the furthest, a depth of 1500 stops at 1200.
    const float depth = -(rect.AnchoredPosition().y + rect.Height() / 2);
    const Vector2 target{0, std::clamp(depth, 0.0f, std::max(furthest, 0.0f))};
    Tweens::Between(content, content.AnchoredPosition(), target, kFocusSeconds,
                    [&content](Vector2 position) { content.SetAnchoredPosition(position); });
    return;
  }
}

void ShopConfirmationPopup::Describe(Description<ShopConfirmationPopup>& d) {
  d.Base<UIPopup>();
  d.Property("Cost", &ShopConfirmationPopup::cost);
  d.Property("HasSprite", &ShopConfirmationPopup::hasSprite);
  d.Handler("Purchase", &ShopConfirmationPopup::Purchase);
}

void ShopConfirmationPopup::OnPropertiesSet() {
  Announce("Cost", cost, UIHelper::FormatCurrency(Properties().costCurrency, Properties().costAmount));
  Announce("HasSprite", hasSprite, static_cast<bool>(Properties().sprite));
}

void ShopConfirmationPopup::Purchase() {
  // A second tap on a popup that is already closing must not pay again.
  if (IsDisappearing()) return;

  // The callback is optional; without one the popup just closes.
  if (Properties().purchase) Properties().purchase();
  Close();
}

ConsoleTypeDeclarations ShopPopup::ConsoleDeclarations() {
  return {.name = "ShopPopup", .operations = {ConsoleOperation::Of("Open", &ShopPopup::Open).Command("shop")}};
}
