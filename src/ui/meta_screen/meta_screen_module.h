// The screen between runs: a row of pages that the player swipes through, above a bar of tabs whose
// highlight follows the swipe. The pages and their order are authored in the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/collections.h"
#include "base/event.h"
#include "framework/ui/transitions.h"
#include "framework/ui/ui_manager.h"

class Canvas;
class MetaScreenPage;
class PageView;
class ScrollView;
struct FlowEventArgs;

// Extra behaviour of a tab, or of anything else in the bar.
class INavigationBarTab {
 public:
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Selected() = 0;
  virtual void UnSelected() = 0;

 protected:
  ~INavigationBarTab() = default;
};

class NavigationTab : public SceneComponent {
 public:
  static void Describe(Description<NavigationTab>& d);

  void Select() { OnSelected.Raise(popupId); }
  void Selected();
  void Unselected();
  bool IsSelected() const { return isSelected; }

  // The id of the page that it opens.
  std::string popupId;
  Event<const std::string&> OnSelected;

 private:
  Ref<ClipPlayer> anim;
  std::string selectedClipName;
  std::string unselectedClipName;
  bool isSelected = false;
};

class MetaScreenModule : public UIModule {
 public:
  static void Describe(Description<MetaScreenModule>& d);

  void Initialize() override;
  void Destroy() override;

  void Show(bool moveToHome, bool animated);
  void Hide(bool animated);

  // Slides to the page. An id that no page has does nothing.
  void SetPage(const std::string& pageId);
  void OnSelect(const std::string& pageId) { SetPage(pageId); }
  // Both switch swiping on or off.
  void SetScrollStatus(bool isEnabled);
  void EnableHorizontal(bool val) { SetScrollStatus(val); }

  void ScrollChanged(Vector2 normalizedPosition);
  void OnPageChanged(int index);

 private:
  struct PlacedPage {
    Ref<MetaScreenPage> page;
    int index = 0;
  };

  void ShowPages(bool animated);
  void TutorialFlowStarted(const FlowEventArgs&) { SetScrollStatus(false); }
  void TutorialFlowEnded(const FlowEventArgs&) { SetScrollStatus(true); }

  Ref<Canvas> canvasScaler;
  Ref<UIRect> panel;
  Ref<ScrollView> rect;
  Ref<PageView> snap;
  Ref<SceneObject> navigationBar;
  Ref<SceneObject> navigationBarHighlight;
  Ref<NavigationTab> homeTab;

  OrderedMap<std::string, Ref<NavigationTab>> tabDict;
  OrderedMap<std::string, PlacedPage> pageIdMap;
  std::vector<Ref<MetaScreenPage>> pageIndexMap;
  std::unique_ptr<TransitionController> navigationBarTransitionController;
  std::vector<Ref<NavigationTab>> tabs;
  std::vector<Ref<INavigationBarTab>> customTabs;
  int currentPage = -1;
};
