/*
 * Puts the console on screen and turns input into calls on ZarnConsole. A text change or caret
 * move parses the line into a Statement, asks the console for candidates and gives them to the
 * completion list, whose choice is written back into the line. The trigger toggles the console,
 * and the quick-access menu runs entries by category and index. List entries are pooled, so their
 * text and action are set again on reuse. The views hold the console by Ref and test it, since it
 * can be destroyed before them.
 */
#include "devtools/console/console_view.h"

#include <fmt/format.h>

#include <limits>

#include "base/text.h"
#include "devtools/console/statement.h"
#include "devtools/console/zarn_console.h"
#include "host/input/input.h"
#include "host/log.h"
#include "host/time.h"
#include "host/widgets/controls.h"
#include "host/widgets/image.h"
#include "host/widgets/label.h"
#include "host/widgets/layout.h"
#include "host/widgets/scroll_view.h"
#include "host/widgets/text_input.h"
#include "host/widgets/ui_rect.h"

void UIListController::Describe(Description<UIListController>& d) {
  d.Base<SceneComponent>();
  d.Field("templates", &UIListController::templates);
}

// Reuses the instance that has waited longest in the template's pool, or makes one, and appends it
// to the elements. Element order is the order of taking, not of siblings: an element added to the
// front on screen still gets the last index.
SceneObject& UIListController::Take(int templateIndex) {
  if (templateIndex < 0 || templateIndex >= static_cast<int>(templates.size()))
    throw std::out_of_range(fmt::format("{} has no template {}", Object().Path(), templateIndex));
  // Pools are made on demand: asking for template 2 first creates pools 0, 1 and 2, all empty.
  if (static_cast<int>(objectPool.size()) <= templateIndex) objectPool.resize(templateIndex + 1);
  std::vector<Ref<SceneObject>>& pool = objectPool[templateIndex];
  // Pooled instances can be destroyed from elsewhere. Dropping their references first means that
  // the front one, if there is one, is alive.
  std::erase_if(pool, [](const Ref<SceneObject>& pooled) { return !pooled; });
  SceneObject* instance = nullptr;
  if (pool.empty()) {
    instance = &templates[templateIndex].InstantiateInactive(&Object());
    instance->SetLocalScale(Vector3(1));
    instance->SetLocalPosition(Vector3(0));
  } else {
    instance = pool.front().Get();
    pool.erase(pool.begin());
  }
  listElements.push_back({*instance, templateIndex});
  return *instance;
}

SceneObject& UIListController::AddElement(const std::function<void(SceneObject&)>& onCreate, int templateIndex,
                                          bool addToFront) {
  SceneObject& instance = Take(templateIndex);
  if (addToFront) {
    instance.SetAsFirstSibling();
  } else {
    instance.SetAsLastSibling();
  }
  instance.SetActive(true);
  if (onCreate) onCreate(instance);
  // Showed comes after onCreate, so a component sees its element active and already filled in.
  // Inactive children are included because onCreate or the template may have left some switched
  // off.
  for (IUIListElement* element : instance.GetComponentsInChildren<IUIListElement>(Inactive::Include)) element->Showed();
  return instance;
}

// The old elements go to the pool first, so the new list can reuse them. A count of zero or less
// just empties the list.
void UIListController::CreateList(int count, const OnCreate& onCreate, const OnPooled& onElementPooled,
                                  int templateIndex) {
  ClearList(onElementPooled);
  // Each element is added at the back, so index i matches its place on screen. The lambda may hold
  // onCreate by reference because AddElement calls it before returning and does not keep it.
  for (int i = 0; i < count; ++i)
    AddElement(
        [&onCreate, i](SceneObject& element) {
          if (onCreate) onCreate(i, element);
        },
        templateIndex);
}

// The index must be that of the instance: the pool is chosen by the entry at the index, while the
// object put into it is the instance. A mismatch would file an object under the wrong template and
// drop another from the list.
void UIListController::RemoveElement(SceneObject& instance, int index) {
  if (index < 0) {
    Log::Warning(fmt::format("{} is not an element of the list, and cannot be pooled", instance.Name()));
    return;
  }
  // An index past the end throws here, before the pool or the list has changed.
  const Element element = listElements.at(index);
  if (static_cast<int>(objectPool.size()) <= element.templateIndex) objectPool.resize(element.templateIndex + 1);
  objectPool[element.templateIndex].push_back(instance);
  instance.SetActive(false);
  listElements.erase(listElements.begin() + index);
  // Pooled is called when the instance is already inactive and out of the list, so the search has
  // to include inactive objects.
  for (IUIListElement* listed : instance.GetComponentsInChildren<IUIListElement>(Inactive::Include)) listed->Pooled();
}

void UIListController::RemoveElement(SceneObject& instance) {
  int index = -1;
  for (int i = 0; i < Length(); ++i) {
    if (listElements[i].instance.Get() == &instance) {
      index = i;
      break;
    }
  }
  RemoveElement(instance, index);
}

// Goes from the back, so that an erase does not shift the indices still to be visited. Elements 0,
// 1, 2 therefore enter the pool as 2, 1, 0, and the next list takes 2 first if the pool was empty
// before. Elements whose object was destroyed are dropped without a callback.
void UIListController::ClearList(const OnPooled& onElementPooled) {
  for (int i = Length() - 1; i >= 0; --i) {
    SceneObject* instance = listElements[i].instance.Get();
    if (!instance) {
      listElements.erase(listElements.begin() + i);
      continue;
    }
    RemoveElement(*instance, i);
    if (onElementPooled) onElementPooled(*instance);
  }
  listElements.clear();
}

// A template whose pool has not been made yet counts as 0.
int UIListController::PooledCount(int templateIndex) const {
  return templateIndex < static_cast<int>(objectPool.size()) ? static_cast<int>(objectPool[templateIndex].size()) : 0;
}

void AutoCompleteElement::Describe(Description<AutoCompleteElement>& d) {
  d.Base<SceneComponent>();
  d.Field("contentText", &AutoCompleteElement::contentText);
  d.Field("unselectedTextColor", &AutoCompleteElement::unselectedTextColor);
  d.Field("selectedTextColor", &AutoCompleteElement::selectedTextColor);
  d.Handler("Selected", &AutoCompleteElement::Selected);
}

void AutoCompleteElement::Set(const std::string& text, std::function<void()> action) {
  contentText->text = text;
  // A reused entry may still be highlighted from its last use, so the colour is reset with the
  // text.
  contentText->color = unselectedTextColor;
  onSelected = std::move(action);
}

const std::string& AutoCompleteElement::Text() const { return contentText->text; }

void AutoCompleteElement::Selected() {
  // The action may rebuild the page, and this entry with it.
  const std::function<void()> action = onSelected;
  if (action) action();
}

void AutoCompleteElement::Highlight(bool selected) {
  if (contentText) contentText->color = selected ? selectedTextColor : unselectedTextColor;
}

void AutoCompleteLayoutView::Describe(Description<AutoCompleteLayoutView>& d) {
  d.Base<SceneComponent>();
  d.Field("rectTransform", &AutoCompleteLayoutView::rectTransform);
  d.Field("insetLeft", &AutoCompleteLayoutView::insetLeft);
  d.Field("insetRight", &AutoCompleteLayoutView::insetRight);
  d.Field("insetTop", &AutoCompleteLayoutView::insetTop);
  d.Field("insetBottom", &AutoCompleteLayoutView::insetBottom);
  d.Field("elementSpace", &AutoCompleteLayoutView::elementSpace);
  d.Field("maxElement", &AutoCompleteLayoutView::maxElement);
  d.Field("listContainer", &AutoCompleteLayoutView::listContainer);
  // The described name is a C++ keyword, so the member has to be called something else.
  d.Field("template", &AutoCompleteLayoutView::elementTemplate);
}

// Shows the first page of a new list. Only x is used: the list follows the word sideways and keeps
// its own height on screen, so the last argument has no name.
void AutoCompleteLayoutView::SetElements(std::shared_ptr<const std::vector<std::string>> shown, float x, float) {
  if (!pool) {
    pool = std::make_unique<ObjectPool<Ref<SceneObject>>>(
        [this] {
          SceneObject& entry = elementTemplate.InstantiateInactive(listContainer.Get());
          entry.SetLocalPosition(Vector3(0));
          entry.SetLocalScale(Vector3(1));
          return Ref<SceneObject>(entry);
        },
        [](Ref<SceneObject>& entry) {
          if (SceneObject* object = entry.Get()) object->SetActive(false);
        });
  }
  elements = std::move(shown);
  currentCursorIndex = 0;

  Vector3 position = Object().Position();
  position.x = x;
  Object().SetPosition(position);
  // The page is filled before the object is activated, so the old entries are not shown again.
  UpdateList();
  Object().SetActive(true);
}

// Needs the pool that SetElements makes. References to entries destroyed meanwhile are drawn and
// dropped until a live one comes.
AutoCompleteElement& AutoCompleteLayoutView::AddEntry(const std::string& text, std::function<void()> action) {
  Ref<SceneObject> entry = pool->Get();
  while (!entry) entry = pool->Get();
  entry->SetActive(true);
  // Each new entry goes before the earlier ones, so the first candidate ends up lowest, and
  // currentList runs from bottom to top.
  entry->SetAsFirstSibling();
  // Measured once, from the first entry with a height above zero, and then used for the whole
  // list. Entries are taken to be equally high.
  if (templateHeight <= 0) {
    if (const UIRect* rect = entry->FindComponent<UIRect>()) templateHeight = rect->Height();
  }
  // Listed before the component check, so an entry that fails it still goes back to the pool with
  // the next ReturnEntries.
  currentList.push_back(entry);
  AutoCompleteElement* element = entry->FindComponent<AutoCompleteElement>();
  if (!element) throw std::runtime_error(elementTemplate.Path() + " has no AutoCompleteElement");
  element->Set(text, std::move(action));
  return *element;
}

void AutoCompleteLayoutView::ReturnEntries() {
  for (Ref<SceneObject>& entry : currentList) {
    if (entry) pool->Pool(entry);
  }
  currentList.clear();
}

// Builds the page that starts at currentCursorIndex. With maxElement 4 and 10 candidates the pages
// hold 0 to 3, 4 to 7 and 8 to 9. The middle page has six entries: one "..." to go back, four
// candidates and one "..." to go on.
void AutoCompleteLayoutView::UpdateList() {
  const int count = elements ? static_cast<int>(elements->size()) : 0;
  const int endingIndex = std::min(currentCursorIndex + maxElement, count);
  // The old page is returned first, so that its entries can serve the new one.
  ReturnEntries();

  if (currentCursorIndex > 0) {
    AddEntry("...", [this] {
      // The index moves on only by whole pages, from 0 to 4 to 8 with maxElement 4, so stepping
      // back does not go below 0.
      currentCursorIndex -= maxElement;
      UpdateList();
      // The page before always has more after it, so its last entry is the "..." that leads on
      // again. The focus lands where the step can be undone.
      FocusLast();
    });
  }
  for (int i = currentCursorIndex; i < endingIndex; ++i) {
    const std::string text = (*elements)[i];
    // The action owns its copy of the text, because a handler may replace the elements while the
    // text is still in use.
    AddEntry(text, [this, text] { OnElementSelected.Raise(*this, text); });
  }
  if (endingIndex < count) {
    AddEntry("...", [this, endingIndex] {
      currentCursorIndex = endingIndex;
      UpdateList();
      // Here the first entry is the "..." that leads back, for the same reason as in the step
      // back.
      FocusFirst();
    });
  }

  std::vector<Control*> controls;
  for (Ref<SceneObject>& entry : currentList) {
    Control* control = entry->FindComponent<Control>();
    if (!control) continue;
    // Set on every control, since a reused entry may still have the explicit links it got as the
    // top of an earlier page.
    control->navigation = Control::Navigation::Vertical;
    controls.push_back(control);
  }
  // The last made stands on top; down from it leads to the one made before.
  if (controls.size() >= 2) {
    controls.back()->navigation = Control::Navigation::Explicit;
    // The top entry has nothing above it, so Up is given no target.
    controls.back()->selectOnUp = nullptr;
    controls.back()->selectOnDown = controls[controls.size() - 2];
  }

  if (!rectTransform) return;
  // Kept from before the first resize. Working from the current size would add the insets again on
  // every page: a width of 200 with insets of 5 and 5 would become 210, then 220.
  if (!initialSize) initialSize = rectTransform->Size();
  const float n = static_cast<float>(currentList.size());
  // Six entries of height 20 with a space of 2 and no insets give 120 + 10 = 130. The max keeps an
  // empty list from counting a negative gap.
  rectTransform->SetSize({initialSize->x + insetLeft + insetRight,
                          templateHeight * n + elementSpace * std::max(n - 1, 0.0f) + insetTop + insetBottom});
}

void AutoCompleteLayoutView::ClearElements() {
  // There is no pool until the first SetElements, and then there are no entries to return either.
  if (pool) ReturnEntries();
  Object().SetActive(false);
}

void AutoCompleteLayoutView::Hide() { Object().SetActive(false); }

bool AutoCompleteLayoutView::IsShown() const { return Object().IsActive(); }

// Only a control on the entry's own object counts, not one on a child of it.
bool AutoCompleteLayoutView::IsFocused() const {
  Control* selected = Control::Selected();
  if (!selected) return false;
  for (const Ref<SceneObject>& entry : currentList) {
    if (entry && &selected->Object() == entry.Get()) return true;
  }
  return false;
}

// The first entry made is the lowest one, next to the input line.
void AutoCompleteLayoutView::FocusFirst() {
  if (currentList.empty() || !currentList.front()) return;
  if (Control* control = currentList.front()->FindComponent<Control>()) control->Select();
}

// The last entry made is the top one.
void AutoCompleteLayoutView::FocusLast() {
  if (currentList.empty() || !currentList.back()) return;
  if (Control* control = currentList.back()->FindComponent<Control>()) control->Select();
}

std::vector<AutoCompleteElement*> AutoCompleteLayoutView::Entries() const {
  std::vector<AutoCompleteElement*> entries;
  for (const Ref<SceneObject>& entry : currentList) {
    if (entry) entries.push_back(entry->FindComponent<AutoCompleteElement>());
  }
  return entries;
}

void QuickAccessCategoryView::Describe(Description<QuickAccessCategoryView>& d) {
  d.Base<SceneComponent>();
  d.Field("buttonImage", &QuickAccessCategoryView::buttonImage);
  d.Field("titleText", &QuickAccessCategoryView::titleText);
  d.Field("selectedButtonColor", &QuickAccessCategoryView::selectedButtonColor);
  d.Field("unselectedButtonColor", &QuickAccessCategoryView::unselectedButtonColor);
  d.Field("selectedTitleColor", &QuickAccessCategoryView::selectedTitleColor);
  d.Field("unselectedTitleColor", &QuickAccessCategoryView::unselectedTitleColor);
  d.Handler("Execute", &QuickAccessCategoryView::Execute);
}

void QuickAccessCategoryView::SetCategory(const std::string& newTitle,
                                          std::function<void(const std::string&)> clicked) {
  title = newTitle;
  titleText->text = newTitle;
  onClicked = std::move(clicked);
  // A reused view may still have the selected colours. SetContent marks the chosen one afterwards.
  SetSelected(false);
}

void QuickAccessCategoryView::SetSelected(bool selected) {
  if (buttonImage) buttonImage->color = selected ? selectedButtonColor : unselectedButtonColor;
  if (titleText) titleText->color = selected ? selectedTitleColor : unselectedTitleColor;
}

void QuickAccessCategoryView::Execute() {
  if (onClicked) onClicked(title);
}

void QuickAccessMethodView::Describe(Description<QuickAccessMethodView>& d) {
  d.Base<SceneComponent>();
  d.Field("titleText", &QuickAccessMethodView::titleText);
  d.Handler("Execute", &QuickAccessMethodView::Execute);
}

// The index is the entry's place within the category on show, so it means something only together
// with the menu's currentCategory.
void QuickAccessMethodView::SetMethod(const std::string& title, int newIndex, std::function<void(int)> clicked) {
  titleText->text = title;
  index = newIndex;
  onClicked = std::move(clicked);
}

void QuickAccessMethodView::Execute() {
  if (onClicked) onClicked(index);
}

void QuickAccessMenuView::Describe(Description<QuickAccessMenuView>& d) {
  d.Base<SceneComponent>();
  d.Field("categoriesList", &QuickAccessMenuView::categoriesList);
  d.Field("methodsList", &QuickAccessMenuView::methodsList);
  d.Handler("Hide", &QuickAccessMenuView::Hide);
}

void QuickAccessMenuView::Initialize(ZarnConsole& newConsole) { console = &newConsole; }

ZarnConsole* QuickAccessMenuView::Console() const { return console.Get(); }

void QuickAccessMenuView::Show() {
  const std::vector<std::string> categories =
      console ? console->GetQuickAccessCategories() : std::vector<std::string>();
  // The categories can be captured by reference because the list is filled before the call
  // returns. The click action outlives it and so captures only the menu; the view passes in its
  // own title.
  categoriesList->CreateList<QuickAccessCategoryView>(
      static_cast<int>(categories.size()), [this, &categories](int i, QuickAccessCategoryView& view) {
        view.SetCategory(categories[i], [this](const std::string& category) { SetContent(category); });
      });
  // The menu opens on this category whatever was chosen last time. It comes after the category
  // list, because SetContent also colours the buttons.
  SetContent("Default");
  Object().SetActive(true);
}

void QuickAccessMenuView::SetContent(const std::string& category) {
  for (int i = 0; i < categoriesList->Length(); ++i) {
    if (auto* view = categoriesList->Item(i).FindComponent<QuickAccessCategoryView>())
      view->SetSelected(view->Title() == category);
  }
  currentCategory = category;
  const std::vector<ZarnConsole::QuickAccess>* entries = console ? console->GetQuickAccesses(category) : nullptr;
  if (entries) {
    // The copy keeps count and names in step even if the console's list changes while the elements
    // are made.
    const std::vector<ZarnConsole::QuickAccess> shown = *entries;
    methodsList->CreateList<QuickAccessMethodView>(static_cast<int>(shown.size()),
                                                   [this, &shown](int i, QuickAccessMethodView& view) {
                                                     // The click reads currentCategory when it happens.
                                                     // That fits the index because SetContent changes the
                                                     // category and the method list together. The console
                                                     // is looked up at the click too, as it may be gone
                                                     // by then.
                                                     view.SetMethod(shown[i].Name(), i, [this](int index) {
                                                       if (ZarnConsole* target = Console())
                                                         target->ExecuteQuickAccess(currentCategory, index);
                                                     });
                                                   });
  } else {
    methodsList->ClearList();
  }
  refreshLayout = true;
}

// The rebuild waits until late in the frame, so several content changes in one frame cost a single
// layout pass.
void QuickAccessMenuView::OnLateFrame() {
  if (!refreshLayout) return;
  refreshLayout = false;
  LayoutController::Rebuild(Object());
}

void QuickAccessMenuView::Hide() {
  Object().SetActive(false);
  // The window answers this by showing its root again, which OpenQuickAccess had hidden. A way of
  // closing the menu that skips this event would leave the root hidden.
  OnClosed.Raise();
}

void ZarnConsoleTrigger::Describe(Description<ZarnConsoleTrigger>& d) {
  d.Base<SceneComponent>();
  d.Field("button", &ZarnConsoleTrigger::button);
  d.Field("tripleTapTime", &ZarnConsoleTrigger::tripleTapTime);
  d.Handler("OnClicked", &ZarnConsoleTrigger::OnClicked);
}

// Binds the console and moves the button to the corner named in the settings, or switches it off
// for None. Without a button only the binding is done.
void ZarnConsoleTrigger::Initialize(ZarnConsole& newConsole) {
  console = &newConsole;
  if (!button) return;
  const ZarnConsoleSettings::TriggerPosition position = ZarnConsoleSettings::Get().Position();
  if (position == ZarnConsoleSettings::TriggerPosition::None) {
    button->Object().SetActive(false);
    return;
  }
  Vector2 corner{1, 1};
  switch (position) {
    case ZarnConsoleSettings::TriggerPosition::TopLeft: corner = {0, 1}; break;
    case ZarnConsoleSettings::TriggerPosition::TopRight: corner = {1, 1}; break;
    case ZarnConsoleSettings::TriggerPosition::BottomRight: corner = {1, 0}; break;
    case ZarnConsoleSettings::TriggerPosition::BottomLeft: corner = {0, 0}; break;
    case ZarnConsoleSettings::TriggerPosition::None: break;
  }
  UIRect& rect = UIRect::Of(button->Object());
  rect.SetAnchors(corner, corner);
  // With pivot and anchors equal and no offset, the button's own corner lies on the same corner of
  // its parent: {0, 1} puts top left on top left.
  rect.SetPivot(corner);
  rect.SetAnchoredPosition({0, 0});
}

void ZarnConsoleTrigger::Toggle() {
  // A trigger whose console was destroyed waits for its own end.
  if (ZarnConsole* target = console.Get()) target->Toggle();
}

// Each tap restarts the timer, so the limit applies between two taps and not to all three. With
// 0.5, taps at 0, 0.4 and 0.8 seconds toggle the console, while a gap of 0.6 lets OnFrame set the
// count back to 0.
void ZarnConsoleTrigger::OnClicked() {
  tapCount += 1;
  // OnFrame ignores a timer of 0 or less, so without the fallback a setting of 0 would let the
  // count stand forever and taps far apart would add up.
  timer = tripleTapTime > 0 ? tripleTapTime : 0.5f;
  if (tapCount <= 2) return;
  timer = 0;
  tapCount = 0;
  Toggle();
}

void ZarnConsoleTrigger::OnFrame() {
  if (Input::WasKeyPressed(ZarnConsoleSettings::Get().ToggleKey())) Toggle();
  if (timer <= 0) return;
  // Unscaled time lets the taps expire even while game time is slowed or stopped.
  timer -= Time::UnscaledDelta();
  if (timer > 0) return;
  timer = 0;
  tapCount = 0;
}

void ZarnConsoleView::Describe(Description<ZarnConsoleView>& d) {
  d.Base<SceneComponent>();
  d.Field("rootRectTransform", &ZarnConsoleView::rootRectTransform);
  d.Field("inputField", &ZarnConsoleView::inputField);
  d.Field("content", &ZarnConsoleView::content);
  d.Field("contentScroll", &ZarnConsoleView::contentScroll);
  d.Field("autoCompleteLayout", &ZarnConsoleView::autoCompleteLayout);
  d.Field("autoCompletePointer", &ZarnConsoleView::autoCompletePointer);
  d.Field("quickAccessMenuView", &ZarnConsoleView::quickAccessMenuView);
  d.Handler("Submit", &ZarnConsoleView::Submit);
  d.Handler("ClearText", &ZarnConsoleView::ClearText);
  d.Handler("Close", &ZarnConsoleView::Close);
  d.Handler("ShowHistory", &ZarnConsoleView::ShowHistory);
  d.Handler("OpenQuickAccess", &ZarnConsoleView::OpenQuickAccess);
}

void ZarnConsoleView::Initialize(ZarnConsole& newConsole) {
  console = &newConsole;
  if (quickAccessMenuView) quickAccessMenuView->Initialize(newConsole);
}

ZarnConsole* ZarnConsoleView::Console() const { return console.Get(); }

// What is added here is taken off in OnDestroy. The logger's event is handled apart: it is added
// in Show and removed in Hide, so a hidden window does no work for new log lines.
void ZarnConsoleView::OnCreate() {
  if (inputField) {
    inputField->submitted.Add(this, &ZarnConsoleView::OnSubmit);
    inputField->valueChanged.Add(this, &ZarnConsoleView::OnTextChanged);
  }
  if (autoCompleteLayout)
    autoCompleteLayout->OnElementSelected.Add(this, &ZarnConsoleView::OnAutoCompleteElementSelected);
  if (quickAccessMenuView) quickAccessMenuView->OnClosed.Add(this, &ZarnConsoleView::OnQuickAccessClosed);
}

void ZarnConsoleView::OnDestroy() {
  // The parts may be destroyed before the window, so each one is tested before its handlers are
  // removed.
  if (TextInput* input = inputField.Get()) {
    input->submitted.RemoveAll(this);
    input->valueChanged.RemoveAll(this);
  }
  if (AutoCompleteLayoutView* list = autoCompleteLayout.Get()) list->OnElementSelected.RemoveAll(this);
  if (QuickAccessMenuView* menu = quickAccessMenuView.Get()) menu->OnClosed.RemoveAll(this);
  // The logger is asked for only while a console exists. This also covers a window destroyed while
  // it is still shown, with no Hide before.
  if (ZarnConsole::Exists()) ZarnConsole::Logger().OnLogChanged.RemoveAll(this);
}

void ZarnConsoleView::OnApplicationQuit() { Object().Destroy(); }

void ZarnConsoleView::Show() {
  ZarnConsoleLogger& logger = ZarnConsole::Logger();
  // Show can be called again without a Hide between. Adding the handler twice would update the
  // text twice for each change.
  logger.OnLogChanged.AddUnique(this, &ZarnConsoleView::UpdateContent);
  Object().SetActive(true);
  if (inputField) inputField->Focus();
  // Lines logged while the window was hidden raised no update here, so the whole text is fetched
  // once.
  UpdateContent(logger, logger.Content());
  // A desktop has no keyboard on the screen to make room for, and so no height routine.
}

void ZarnConsoleView::Hide() {
  if (ZarnConsole::Exists()) ZarnConsole::Logger().OnLogChanged.Remove(this, &ZarnConsoleView::UpdateContent);
  Object().SetActive(false);
}

bool ZarnConsoleView::IsActive() const { return Object().IsActive(); }

void ZarnConsoleView::UpdateContent(ZarnConsoleLogger&, const std::string& text) {
  if (!content) return;
  content->text = text;
  // Scrolls in two frames, since the first may still have the old height. A further change starts
  // the count again.
  scrollToEnd = 2;
}

// Runs the line, then empties the field and keeps the keyboard on it for the next one. Both the
// field's own submit event and the Submit button end up here.
void ZarnConsoleView::OnSubmit(const std::string& text) {
  ZarnConsole* target = Console();
  // A submit that arrives in the frame in which Escape goes down is dropped, and the text stays in
  // the field.
  if (!target || Input::WasKeyPressed(Key::Escape)) return;
  target->Execute(text);
  // The line may have closed or destroyed the console.
  if (!inputField || !Object().IsActive()) return;
  inputField->SetText("");
  FocusInput();
}

void ZarnConsoleView::FocusInput() {
  inputField->Focus();
  // A tap on one of the window's buttons ends by taking the keyboard from the field; it comes back next frame.
  focusPending = true;
}

void ZarnConsoleView::Submit() {
  if (inputField) OnSubmit(inputField->Text());
}

void ZarnConsoleView::ClearText() {
  if (!inputField) return;
  inputField->SetText("");
  FocusInput();
}

void ZarnConsoleView::ShowHistory() {
  // The same button closes the list if it is open, whether that shows the history or completions.
  if (autoCompleteLayout->IsShown()) {
    autoCompleteLayout->ClearElements();
    return;
  }
  ZarnConsole* target = Console();
  if (target && !target->GetHistory().empty()) ShowList(target->GetHistory());
}

void ZarnConsoleView::OpenQuickAccess() {
  if (rootRectTransform) rootRectTransform->Object().SetActive(false);
  if (quickAccessMenuView) quickAccessMenuView->Show();
}

void ZarnConsoleView::OnQuickAccessClosed() {
  if (rootRectTransform) rootRectTransform->Object().SetActive(true);
}

void ZarnConsoleView::ShowList(std::vector<std::string> list) {
  // This also moves the pointer object, beyond returning its place.
  const Vector2 at = GetCaretPosition();
  autoCompleteLayout->SetElements(std::make_shared<const std::vector<std::string>>(std::move(list)), at.x, at.y);
}

void ZarnConsoleView::OnFrame() {
  // The text's new height is laid out after the frame in which it changed.
  if (scrollToEnd > 0 && contentScroll) {
    --scrollToEnd;
    contentScroll->SetNormalizedPosition({0, 0});
  }
  ZarnConsole* target = Console();
  if (!inputField || !target) return;
  // The request is used up even if the field already has the focus, so it cannot pull the keyboard
  // back in some later frame.
  if (std::exchange(focusPending, false) && !inputField->IsFocused()) {
    inputField->Focus();
    inputField->MoveCaretToEnd();
  }
  if (inputField->IsFocused()) {
    // Up opens the history only on an empty line with no list showing; otherwise it belongs to the
    // text or to the open list.
    if (Input::WasKeyPressed(Key::UpArrow) && inputField->Text().empty() && !autoCompleteLayout->IsShown() &&
        !target->GetHistory().empty())
      ShowList(target->GetHistory());
    if (autoCompleteLayout->IsShown()) {
      // Up may also move the caret inside the field. Putting it back to the noted place stops the
      // check at the end from seeing a move and replacing the open list. The value is -1 until a
      // position has been noted.
      if (Input::WasKeyPressed(Key::UpArrow) && lastCaretPosition >= 0) inputField->SetCaretPosition(lastCaretPosition);
      // The list takes the focus on release, so one press of Up on an empty line opens the history
      // and letting go enters it.
      if (Input::WasKeyReleased(Key::UpArrow)) autoCompleteLayout->FocusFirst();
    }
  }
  // Gives the keyboard back to the input line without closing the list.
  if ((Input::WasKeyPressed(Key::Escape) || Input::WasKeyPressed(Key::Backspace)) && !inputField->IsFocused() &&
      autoCompleteLayout->IsFocused())
    inputField->Focus();

  // Noted first, so that a completer that fails is asked again at the next change, not in every frame.
  if (inputField->CaretPosition() != lastCaretPosition) {
    lastCaretPosition = inputField->CaretPosition();
    OnCaretPositionChanged();
  }
}

// Finds where the word at the caret starts, moves the pointer object there and returns its world
// position. Using the start rather than the caret keeps the list still while a word is typed.
Vector2 ZarnConsoleView::GetCaretPosition() {
  const std::string text = inputField->Text();
  const Statement statement(text, true);
  // The caret stands between characters, so minus 1 gives the one before it: with the caret at 2,
  // right behind a two-letter word, character 1 still belongs to that word. Without a token the
  // end of the text is used.
  const Token* token = statement.GetTokenAt(inputField->CaretPosition() - 1);
  const int index = token ? token->StartIndex() : static_cast<int>(Text::Length(text));
  if (!autoCompletePointer) return {};

  SceneObject& pointer = autoCompletePointer->Object();
  const Label* label = inputField->label.Get();
  const std::optional<Vector2> corner = label ? label->CharacterCorner(index) : std::nullopt;
  if (corner && pointer.Parent()) {
    const Vector2 world = label->Object().WorldMatrix().Point(*corner);
    // The corner is in the label's space and the pointer is placed in its parent's, so the point
    // goes through world space.
    const Vector2 local = pointer.Parent()->WorldMatrix().Inverse().Point(world);
    pointer.SetLocalPosition({local.x, local.y, 0});
  } else {
    autoCompletePointer->SetAnchoredPosition({0, 0});
  }
  // Read after the move, so it is the new place in world space, which SetElements expects.
  const Vector3 position = pointer.Position();
  return {position.x, position.y};
}

void ZarnConsoleView::OnTextChanged(const std::string&) { OnCaretPositionChanged(); }

// Picks the candidates for the word at the caret: commands for the first token, parameter values
// for later ones. It runs for text changes and, through OnFrame, for caret moves alone.
void ZarnConsoleView::OnCaretPositionChanged() {
  ZarnConsole* target = Console();
  if (!target) return;
  const Vector2 at = GetCaretPosition();
  const std::string text = inputField->Text();
  const Statement statement(text, true);
  // A line without tokens has no word to complete, and the steps below read one.
  if (text.empty() || statement.Length() == 0) {
    autoCompleteLayout->ClearElements();
    return;
  }
  const Token* token = statement.GetTokenAt(inputField->CaretPosition() - 1);
  const std::string word = token->Text();
  std::optional<std::vector<std::string>> list;
  if (token->TokenIndex() == 0) {
    list = target->GetCommands(word);
  } else {
    // Token 0 is the command, so token 1 is parameter 0 and token 2 is parameter 1.
    list = target->GetParameterAutoComplete(statement[0].Text(), token->TokenIndex() - 1, word);
  }
  // A single candidate equal to the word already typed would offer nothing new, so the list closes
  // as it does for no candidates.
  if (!list || list->empty() || (list->size() == 1 && list->front() == word)) {
    autoCompleteLayout->ClearElements();
    return;
  }
  autoCompleteLayout->SetElements(std::make_shared<const std::vector<std::string>>(std::move(*list)), at.x, at.y);
}

void ZarnConsoleView::OnAutoCompleteElementSelected(AutoCompleteLayoutView&, const std::string& chosen) {
  // Hidden before the text changes, because the new text may bring up a fresh list, which hiding
  // afterwards would close.
  autoCompleteLayout->Hide();
  Statement statement(inputField->Text(), true);
  if (statement.Length() > 0) {
    const Token* token = statement.GetTokenAt(inputField->CaretPosition() - 1);
    // Only the token at the caret is replaced; the other words of the line stay.
    statement.ReplaceToken(token->TokenIndex(), chosen);
    inputField->SetText(statement.Text());
  } else {
    // On an empty line, as when the history was opened with Up, the choice becomes the whole line.
    inputField->SetText(chosen);
  }
  FocusInput();
  // The caret goes to the end of the line, even if the replaced word was in the middle.
  inputField->MoveCaretToEnd();
}
