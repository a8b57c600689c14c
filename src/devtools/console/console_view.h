// The console on screen: the small trigger that opens it after three quick taps or a key, the window
// with the log, the input line and its completion at the caret, and the quick-access menu. Both are
// made from templates ("ZarnConsoleTrigger", "ZarnConsole") and outlive scene changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/event.h"
#include "framework/utils/object_pool.h"
#include "host/scene/object_template.h"
#include "host/scene/scene_object.h"
#include "host/widgets/pointer.h"

class Button;
class Image;
class Label;
class ScrollView;
class TextInput;
class UIRect;
class ZarnConsole;
class ZarnConsoleLogger;

// Optional callbacks for the components of a UIListController element.
class IUIListElement {
 public:
  virtual void Showed() {}
  virtual void Pooled() {}

 protected:
  ~IUIListElement() = default;
};

// The console's own pooled list: instances of its templates, reused in the order they came back.
class UIListController : public SceneComponent {
 public:
  static void Describe(Description<UIListController>& d);

  using OnCreate = std::function<void(int, SceneObject&)>;
  using OnPooled = std::function<void(SceneObject&)>;

  void CreateList(int count, const OnCreate& onCreate, const OnPooled& onElementPooled = {}, int templateIndex = 0);
  template <class T>
  void CreateList(int count, const std::function<void(int, T&)>& onCreate, const OnPooled& onElementPooled = {},
                  int templateIndex = 0) {
    CreateList(
        count, [&onCreate](int i, SceneObject& element) { onCreate(i, Component<T>(element)); }, onElementPooled,
        templateIndex);
  }
  SceneObject& AddElement(const std::function<void(SceneObject&)>& onCreate, int templateIndex = 0,
                          bool addToFront = false);
  template <class T>
  T& AddElement(const std::function<void(T&)>& onCreate, int templateIndex = 0, bool addToFront = false) {
    return Component<T>(
        AddElement([&onCreate](SceneObject& element) { onCreate(Component<T>(element)); }, templateIndex, addToFront));
  }
  void RemoveElement(SceneObject& instance);
  // An index of -1 stands for an instance that is not an element: a warning, and nothing changes.
  void RemoveElement(SceneObject& instance, int index);
  void ClearList(const OnPooled& onElementPooled = {});

  SceneObject& Item(int i) const { return *listElements.at(i).instance; }
  int Length() const { return static_cast<int>(listElements.size()); }
  // How many wait in the pool of a template.
  int PooledCount(int templateIndex) const;

  std::vector<ObjectTemplate> templates;

 private:
  struct Element {
    Ref<SceneObject> instance;
    int templateIndex = 0;
  };
  template <class T>
  static T& Component(SceneObject& element) {
    T* component = element.FindComponent<T>();
    if (!component) throw std::runtime_error(element.Path() + " has no " + TypeOf<T>().name);
    return *component;
  }
  SceneObject& Take(int templateIndex);

  std::vector<std::vector<Ref<SceneObject>>> objectPool;
  std::vector<Element> listElements;
};

// One entry of the completion list.
class AutoCompleteElement : public SceneComponent,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public ISelectHandler {
 public:
  static void Describe(Description<AutoCompleteElement>& d);

  void Set(const std::string& text, std::function<void()> action);
  // The entry's button, by pointer or by keyboard.
  void Selected();
  const std::string& Text() const;

  void OnPointerEnter(const PointerEvent&) override { Highlight(true); }
  void OnPointerExit(const PointerEvent&) override { Highlight(false); }
  void OnPointerDown(const PointerEvent&) override { Highlight(true); }
  void OnPointerUp(const PointerEvent&) override { Highlight(false); }
  void OnSelect() override { Highlight(true); }
  void OnDeselect() override { Highlight(false); }

  Ref<Label> contentText;
  Color unselectedTextColor = Color::White();
  Color selectedTextColor = Color::White();

 private:
  void Highlight(bool selected);

  std::function<void()> onSelected;
};

// The completion list above the caret, a page at a time.
class AutoCompleteLayoutView : public SceneComponent {
 public:
  static void Describe(Description<AutoCompleteLayoutView>& d);

  void SetElements(std::shared_ptr<const std::vector<std::string>> elements, float x, float y);
  void ClearElements();
  // Hides the list and leaves its entries for the next page to take back.
  void Hide();
  bool IsShown() const;
  // An entry has the keyboard.
  bool IsFocused() const;
  void FocusFirst();
  void FocusLast();
  // In creation order, "..." entries included.
  std::vector<AutoCompleteElement*> Entries() const;

  Event<AutoCompleteLayoutView&, const std::string&> OnElementSelected;

  Ref<UIRect> rectTransform;
  float insetLeft = 0;
  float insetRight = 0;
  float insetTop = 0;
  float insetBottom = 0;
  float elementSpace = 0;
  int maxElement = 4;
  Ref<SceneObject> listContainer;
  ObjectTemplate elementTemplate;

 private:
  void UpdateList();
  AutoCompleteElement& AddEntry(const std::string& text, std::function<void()> action);
  void ReturnEntries();

  std::unique_ptr<ObjectPool<Ref<SceneObject>>> pool;
  std::shared_ptr<const std::vector<std::string>> elements;
  int currentCursorIndex = 0;
  std::vector<Ref<SceneObject>> currentList;
  float templateHeight = 0;
  std::optional<Vector2> initialSize;
};

class QuickAccessCategoryView : public SceneComponent {
 public:
  static void Describe(Description<QuickAccessCategoryView>& d);

  void SetCategory(const std::string& title, std::function<void(const std::string&)> onClicked);
  void SetSelected(bool selected);
  void Execute();
  const std::string& Title() const { return title; }

  Ref<Image> buttonImage;
  Ref<Label> titleText;
  Color selectedButtonColor = Color::White();
  Color unselectedButtonColor = Color::White();
  Color selectedTitleColor = Color::White();
  Color unselectedTitleColor = Color::White();

 private:
  std::string title;
  std::function<void(const std::string&)> onClicked;
};

class QuickAccessMethodView : public SceneComponent {
 public:
  static void Describe(Description<QuickAccessMethodView>& d);

  void SetMethod(const std::string& title, int index, std::function<void(int)> onClicked);
  void Execute();

  Ref<Label> titleText;

 private:
  int index = 0;
  std::function<void(int)> onClicked;
};

// The quick-access categories as buttons, and the chosen one's entries.
class QuickAccessMenuView : public SceneComponent {
 public:
  static void Describe(Description<QuickAccessMenuView>& d);

  void Initialize(ZarnConsole& console);
  void Show();
  void SetContent(const std::string& category);
  void Hide();
  const std::string& CurrentCategory() const { return currentCategory; }

  Event<> OnClosed;

  Ref<UIListController> categoriesList;
  Ref<UIListController> methodsList;

 private:
  void OnLateFrame() override;
  // Null once the console is destroyed.
  ZarnConsole* Console() const;

  Ref<ZarnConsole> console;
  std::string currentCategory;
  bool refreshLayout = false;
};

class ZarnConsoleTrigger : public SceneComponent {
 public:
  static void Describe(Description<ZarnConsoleTrigger>& d);

  void Initialize(ZarnConsole& console);
  void OnClicked();

  Ref<Button> button;
  float tripleTapTime = 0.5f;

 private:
  void OnFrame() override;
  void Toggle();

  Ref<ZarnConsole> console;
  float timer = 0;
  int tapCount = 0;
};

class ZarnConsoleView : public SceneComponent {
 public:
  static void Describe(Description<ZarnConsoleView>& d);

  void Initialize(ZarnConsole& console);
  void Show();
  void Hide();
  bool IsActive() const;

  void Submit();
  void ClearText();
  void Close() { Hide(); }
  void ShowHistory();
  void OpenQuickAccess();
  void OnSubmit(const std::string& text);
  void UpdateContent(ZarnConsoleLogger& sender, const std::string& text);

  Ref<UIRect> rootRectTransform;
  Ref<TextInput> inputField;
  Ref<Label> content;
  Ref<ScrollView> contentScroll;
  Ref<AutoCompleteLayoutView> autoCompleteLayout;
  Ref<UIRect> autoCompletePointer;
  Ref<QuickAccessMenuView> quickAccessMenuView;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnApplicationQuit() override;
  // Null once the console is destroyed: the window waits for its own end then.
  ZarnConsole* Console() const;
  Vector2 GetCaretPosition();
  void OnCaretPositionChanged();
  void OnTextChanged(const std::string& text);
  void OnAutoCompleteElementSelected(AutoCompleteLayoutView& sender, const std::string& chosen);
  void OnQuickAccessClosed();
  void ShowList(std::vector<std::string> list);
  void FocusInput();

  Ref<ZarnConsole> console;
  int lastCaretPosition = -1;
  int scrollToEnd = 0;
  bool focusPending = false;
};
