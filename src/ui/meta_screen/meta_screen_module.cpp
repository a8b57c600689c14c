/*
 * Keeps a row of pages and a navigation bar in step. Show rebuilds the page maps and opens a page;
 * OnPageChanged exits the old page, enters the new one and marks their tabs; scrolling slides the
 * highlight between the tabs. Pages and tabs are matched by id, while the snap component and
 * currentPage work with indices, so page lookups need the maps that Show fills. Initialize has to
 * come first, since it collects the tabs and builds the bar's transition.
 */
#include "ui/meta_screen/meta_screen_module.h"

#include <algorithm>

#include "core/game_services.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/ui/new_entry.h"
#include "host/animation/clip_player.h"
#include "host/platform/screen.h"
#include "host/widgets/canvas.h"
#include "host/widgets/scroll_view.h"
#include "host/widgets/ui_rect.h"
#include "tutorial/tutorial_service.h"
#include "ui/meta_screen/meta_screen_extensions.h"
#include "ui/meta_screen/meta_screen_pages.h"

namespace {

// A tab's object may also carry an INavigationBarTab with a reaction of its own; without one the
// tab's clip is all.
void MarkSelected(NavigationTab& tab) {
  tab.Selected();
  if (const auto custom = tab.GetComponent<INavigationBarTab>()) custom->Selected();
}

void MarkUnselected(NavigationTab& tab) {
  tab.Unselected();
  if (const auto custom = tab.GetComponent<INavigationBarTab>()) custom->UnSelected();
}

}  // namespace

void MetaScreenExtensions::Show(bool moveToHome, bool animated) {
  UIManager::GetModule<MetaScreenModule>()->Show(moveToHome, animated);
}

void MetaScreenExtensions::Hide(bool animated) { UIManager::GetModule<MetaScreenModule>()->Hide(animated); }

void NavigationTab::Describe(Description<NavigationTab>& d) {
  d.Base<SceneComponent>();
  d.Field("popupId", &NavigationTab::popupId);
  d.Field("anim", &NavigationTab::anim);
  d.Field("selectedClipName", &NavigationTab::selectedClipName);
  d.Field("unselectedClipName", &NavigationTab::unselectedClipName);
  d.Handler("Select", &NavigationTab::Select);
}

void NavigationTab::Selected() {
  anim->Play(selectedClipName);
  isSelected = true;
}

void NavigationTab::Unselected() {
  anim->Play(unselectedClipName);
  isSelected = false;
}

void MetaScreenModule::Describe(Description<MetaScreenModule>& d) {
  d.Base<UIModule>();
  d.Field("canvasScaler", &MetaScreenModule::canvasScaler);
  d.Field("panel", &MetaScreenModule::panel);
  d.Field("rect", &MetaScreenModule::rect);
  d.Field("snap", &MetaScreenModule::snap);
  d.Field("navigationBar", &MetaScreenModule::navigationBar);
  d.Field("navigationBarHighlight", &MetaScreenModule::navigationBarHighlight);
  d.Field("homeTab", &MetaScreenModule::homeTab);
  d.Handler("SetPage", &MetaScreenModule::SetPage);
  d.Handler("SetScrollStatus", &MetaScreenModule::SetScrollStatus);
  d.Handler("EnableHorizontal", &MetaScreenModule::EnableHorizontal);
}

void MetaScreenModule::Initialize() {
  const Vector2 reference = canvasScaler->referenceResolution;
  // Never narrower than the reference: with a reference width of 1080, a screen of 900 gives 1080
  // and one of 1400 gives 1400.
  panel->SetSizeDelta({std::max(static_cast<float>(Screen::Width()), reference.x), reference.y});
  navigationBarTransitionController = std::make_unique<TransitionController>(*navigationBar);
  snap->pageChanged.Add(this, &MetaScreenModule::OnPageChanged);

  for (auto* custom : navigationBar->GetComponentsInChildren<INavigationBarTab>(Inactive::Include)) {
    customTabs.emplace_back(custom);
  }
  for (auto* tab : navigationBar->GetComponentsInChildren<NavigationTab>(Inactive::Include)) {
    // The list keeps the order in which the bar yields its tabs, which ScrollChanged relies on,
    // while the dictionary finds the same tab by page id. Inactive tabs are taken in too.
    tabs.emplace_back(tab);
    AddNewEntry(tabDict, tab->popupId, tabs.back(), tab->popupId);
    tab->OnSelected.Add(this, &MetaScreenModule::OnSelect);
  }
  rect->valueChanged.Add(this, &MetaScreenModule::ScrollChanged);
}

void MetaScreenModule::Destroy() {
  if (snap) snap->pageChanged.Remove(this, &MetaScreenModule::OnPageChanged);
}

void MetaScreenModule::Show(bool moveToHome, bool animated) {
  snap->Initialize();
  Object().SetActive(true);
  // Fills the maps that the home lookup below and OnPageChanged read, so it has to come before
  // GoToPage.
  ShowPages(animated);

  if (moveToHome) {
    const PlacedPage* home = FindValue(pageIdMap, homeTab->popupId);
    // When no page has the home tab's id, the first page opens.
    snap->GoToPage(home ? home->index : 0);
    MarkSelected(*homeTab);
  } else {
    // Needs a page that was opened earlier: at() throws on a negative currentPage.
    pageIndexMap.at(currentPage)->Enter();
  }

  if (animated) navigationBarTransitionController->AnimateAppear({});
  // The tabs have their places only once the bar has been laid out.
  AppServices::Lifecycle().DelayedCallByFrame(1, {this, [this] { ScrollChanged(rect->NormalizedPosition()); }});
  for (const auto& custom : customTabs) custom->Show();

  TutorialService& tutorial = GameServices::Tutorial();
  // AddUnique keeps a single subscription when Show is called twice without a Hide in between.
  tutorial.FlowStarted.AddUnique(this, &MetaScreenModule::TutorialFlowStarted);
  tutorial.FlowEnded.AddUnique(this, &MetaScreenModule::TutorialFlowEnded);
  // Showing the pages may have started a flow, and one may have ended during a run.
  SetScrollStatus(!tutorial.IsTutorialActive());
}

// Rebuilds both maps so that the indices follow the snap component's present order. The size
// before the push is the page's index: the third page is placed as 2.
void MetaScreenModule::ShowPages(bool animated) {
  pageIdMap.clear();
  pageIndexMap.clear();
  for (SceneObject* object : snap->Pages()) {
    const Ref<MetaScreenPage> page = object->GetComponent<MetaScreenPage>();
    page->Show(animated);
    AddNewEntry(pageIdMap, page->PageId(), PlacedPage{page, static_cast<int>(pageIndexMap.size())}, page->PageId());
    pageIndexMap.push_back(page);
  }
}

void MetaScreenModule::Hide(bool animated) {
  GameServices::Tutorial().FlowStarted.Remove(this, &MetaScreenModule::TutorialFlowStarted);
  GameServices::Tutorial().FlowEnded.Remove(this, &MetaScreenModule::TutorialFlowEnded);

  // The bar and the current page may both animate, and the object may go inactive only after the
  // last of them. The callback is copied, so its copies share one count: with a page open, an
  // animated hide counts 2 and a plain one 1.
  const auto pending = std::make_shared<int>(0);
  const Callback onHidden = [this, pending] {
    if (--*pending == 0) Object().SetActive(false);
  };

  if (animated) {
    ++*pending;
    navigationBarTransitionController->AnimateDisappear(onHidden);
  }
  if (currentPage >= 0) pageIndexMap.at(currentPage)->Exit();

  const std::vector<SceneObject*> pages = snap->Pages();
  for (int i = 0; i < std::ssize(pages); ++i) {
    // Only the current page is waited for. It is counted before its Hide is called, because it may
    // report back at once.
    const bool isCurrent = i == currentPage;
    if (isCurrent) ++*pending;
    pages[i]->GetComponent<MetaScreenPage>()->Hide(animated, isCurrent ? onHidden : Callback());
  }
  for (const auto& custom : customTabs) custom->Hide();
}

void MetaScreenModule::SetPage(const std::string& pageId) {
  const PlacedPage* placed = FindValue(pageIdMap, pageId);
  // An unknown id and the page already open are both ignored.
  if (placed && placed->index != snap->CurrentPage()) snap->ChangePage(placed->index);
}

// Holds back sideways dragging only; SetPage doesn't look at this.
void MetaScreenModule::SetScrollStatus(bool isEnabled) { rect->horizontal = isEnabled; }

// Puts the highlight at the matching point between two tabs. With five tabs, x = 0.3 gives place
// 1.2, so index 1 and a fifth of the gap towards the next tab. The cast truncates towards zero, so
// x = -0.1 gives place -0.4 and index 0, and the highlight drifts out before the first tab.
void MetaScreenModule::ScrollChanged(Vector2 normalizedPosition) {
  const auto xOf = [this](int index) { return tabs.at(index)->Object().Position().x; };
  const int last = static_cast<int>(tabs.size()) - 1;
  const float place = normalizedPosition.x * static_cast<float>(last);
  const int passed = static_cast<int>(place);
  const int index = std::clamp(passed, 0, last);
  // The last tab has no neighbour after it and borrows the gap before it, which carries the
  // highlight on when x passes 1. At least two tabs are needed, or at() throws.
  const float spacing = index == last ? xOf(last) - xOf(last - 1) : xOf(index + 1) - xOf(index);

  Vector3 position = navigationBarHighlight->Position();
  position.x = xOf(index) + (place - static_cast<float>(passed)) * spacing;
  navigationBarHighlight->SetPosition(position);
}

void MetaScreenModule::OnPageChanged(int index) {
  // A negative currentPage stands for no page opened yet, so there is nothing to leave.
  if (currentPage >= 0) {
    MetaScreenPage& oldPage = *pageIndexMap.at(currentPage);
    oldPage.Exit();
    if (const auto* tab = FindValue(tabDict, oldPage.PageId())) MarkUnselected(**tab);
  }

  MetaScreenPage& page = *pageIndexMap.at(index);
  page.Enter();
  // Set after Enter, so while that runs currentPage still names the old page.
  currentPage = index;
  // A page may lack a tab in the bar, and then nothing is marked.
  if (const auto* tab = FindValue(tabDict, page.PageId())) MarkSelected(**tab);
}
