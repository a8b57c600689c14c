/*
 * Spawns a small canvas with panels, popups and a popup queue, and drives it as a game would:
 * through shortcuts, queued actions, the control module and a click. Whichever way is taken, the
 * popup layer raises its events, which the fixture gathers in one list for the tests to compare.
 * The binder tests spawn a separate object whose view model announces a property by name, and
 * check which label, image or child object follows. Time passes just where a test runs it, so
 * checks without a RunSeconds before them see the immediate effect.
 */
#include "app/components/components.h"
#include "framework/actions/popup_actions.h"
#include "framework/ui/popup_background.h"
#include "framework/ui/structure_binders.h"
#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_extras.h"
#include "host/scene/component_registry.h"
#include "host/time.h"
#include "host/widgets/controls.h"
#include "host/widgets/image.h"
#include "host/widgets/label.h"
#include "support/host/host_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The text binder of the note popup reads the title by name through "Properties.title", which is
// why the description below has to list it.
struct NoteProperties : UIPopupProperties {
  std::string title;
};
BOOST_DESCRIBE_STRUCT(NoteProperties, (UIPopupProperties), (title))

class NotePopup : public UIPopup<NoteProperties> {
 public:
  int focusCount = 0;

 private:
  void OnFocus() override { ++focusCount; }
};

class PursePanel : public UIPanel<> {};

// The values are single bits, so 3 means New and Rare together without being an enumerator itself.
enum class Marks { None = 0, New = 1, Rare = 2 };
BOOST_DESCRIBE_ENUM(Marks, None, New, Rare)

}  // namespace

// A specialization has to stand in the namespace of its template, so the unnamed namespace is
// closed before it and opened again after it.
template <>
inline constexpr bool kIsFlagsEnum<Marks> = true;

namespace {

class CrateViewModel : public ViewModelBase {
 public:
  // Binders know the properties by the names given here and not by the field names: "Count" is
  // bound, "count" is not.
  static void Describe(Description<CrateViewModel>& d) {
    d.Base<ViewModelBase>();
    d.Property("Count", &CrateViewModel::count);
    d.Property("Capacity", &CrateViewModel::capacity);
    d.Property("Marks", &CrateViewModel::marks);
    d.Property("Crates", &CrateViewModel::crates);
  }

  // A list row receives its item as the argument, so the item 8 gives a count of 8. An object
  // spawned without an argument gets 3, which tells the two ways apart.
  void Initialize(const Value& arg) override { Announce("Count", count, arg.HasValue() ? arg.Get<int>() : 3); }
  // Counts the calls and leaves the fields alone, so a test can still read them afterwards.
  void Destroy() override { ++destroyCount; }

  int count = 0;
  double capacity = 10;
  Marks marks = Marks::None;
  SharedList<int> crates;
  int destroyCount = 0;
};

class UISystemTest : public HostTest {
 protected:
  UISystemTest() {
    // The components must be registered before Spawn, which looks them up by the names in the
    // text.
    RegisterFrameworkComponents(ComponentRegistry::Current());
    ComponentRegistry::Current().Add<NotePopup, PursePanel, CrateViewModel>();
    WriteAsset("PanelBases/Test.json", R"({"panels": [{"id": "hud"}]})");
    // Note fades in and out over 0.2 seconds while Plain has no transition, so the tests can
    // compare a slow popup with an immediate one. Plain also overrides the panels: it asks for
    // purse at the priority Top, whose transform is the separate object at the end of the tree.
    // Shade starts inactive and transparent as the background that the popups share.
    root = Spawn(R"({"Canvas": {}, "UIManager": {"modules": ["Control", "Queue"]}, "children": [
      {"name": "Queue", "UIPopupQueueModule": {}},
      {"name": "Control", "UIControlModule": {"panelLayer": "Panels", "popupLayer": "Popups"}, "children": [
        {"name": "Panels", "UIPanelLayer": {"priorities": [{"transform": "."}, {"priority": "Top", "transform": "Top"}]},
         "children": [{"name": "Hud", "CanvasGroup": {}, "UIPanel": {"id": "hud"}},
                      {"name": "Purse", "CanvasGroup": {}, "PursePanel": {"id": "purse"}}]},
        {"name": "Popups", "UIPopupLayer": {"priorities": [{"transform": "."}], "background": "Shade"}, "children": [
          {"name": "Shade", "active": false, "CanvasGroup": {"alpha": 0}, "Button": {},
           "UIDarkPopupBackground": {"button": "."}},
          {"name": "Note", "CanvasGroup": {}, "NotePopup": {"id": "note"},
           "UIFadeTransition": {"appearTarget": 1, "appearData": {"duration": 0.2}, "disappearData": {"duration": 0.2}},
           "Label": {}, "UITextBinder": {"bindProperties": ["Properties.title"]}},
          {"name": "Plain", "CanvasGroup": {}, "UIPopup": {"id": "plain", "defaultProperties": {"panelData":
            {"type": "Override", "panels": [{"id": "purse", "properties": {"priority": "Top"}}]}}}}]},
        {"name": "Top"}]}]})");
    control = UIManager::GetModule<UIControlModule>();
    Record(UIPopupLayer::OnPopupOpen, "open ");
    Record(UIPopupLayer::OnPopupOpened, "opened ");
    Record(UIPopupLayer::OnPopupBeforeClose, "closing ");
    Record(UIPopupLayer::OnPopupClose, "closed ");
  }

  void Record(UIPopupLayer::PopupEvent& event, std::string what) {
    // The text is captured by value, since the handler is called long after Record has returned.
    event.Add([this, what](UIPopupLayer&, const PopupEventArgs& args) { events.push_back(what + args.popupId); });
  }
  SceneObject& Named(std::string_view name) { return *root->FindDescendant(name); }

  Ref<SceneObject> root;
  Ref<UIControlModule> control;
  std::vector<std::string> events;
};

TEST_F(UISystemTest, PopupEventsFollowTheTransitionsEvenWhilePaused) {
  // Game time stands still from here, yet the fades must finish, so they cannot depend on the
  // scaled time.
  Time::SetScale(0);
  const UIPopupShortcut<NoteProperties> note("note");
  note.Show([](NoteProperties& properties) { properties.title = "First"; });
  EXPECT_EQ(Named("Note").GetComponent<Label>()->text, "First");
  RunSeconds(0.3);
  // Showing an open popup gives it fresh properties, so the title becomes "Second" and not
  // "FirstSecond". It raises another open event, but no opened event, as no new transition runs.
  note.Show([](NoteProperties& properties) { properties.title += "Second"; });
  EXPECT_EQ(Named("Note").GetComponent<Label>()->text, "Second");
  EXPECT_THAT(std::exchange(events, {}), ElementsAre("open note", "opened note", "open note"));

  note.Hide();
  // Shown again before the fade-out has ended, so the close is abandoned: closing is followed by
  // open, and no closed event comes.
  note.Show();
  RunSeconds(0.3);
  EXPECT_THAT(std::exchange(events, {}), ElementsAre("closing note", "open note", "opened note"));

  note.Hide();
  // A popup that is fading out still counts as active until its transition is done.
  EXPECT_TRUE(control->popupLayer->HasActivePopup());
  RunSeconds(0.6);
  // Hiding a popup that is already closed raises closing once more, without a closed event after
  // it.
  note.Hide();
  EXPECT_THAT(events, ElementsAre("closing note", "closed note", "closing note"));
  EXPECT_FALSE(Named("Shade").IsActive());
}

TEST_F(UISystemTest, QueuedPopupActionsEndHoweverThePopupComesAndGoes) {
  ActionQueue queue;
  const auto showAndWait = [&](const char* id) {
    queue.Push<ShowPopupAction>(id);
    queue.Push<WaitForClosePopupAction>(id);
  };
  // The wait must still be pending before the popup is hidden. The 0.3 seconds then outlast the
  // fade of 0.2.
  const auto closeNote = [&] {
    EXPECT_TRUE(queue.HasAction());
    control->HidePopup("note");
    RunSeconds(0.3);
  };

  showAndWait("note");
  showAndWait("note");
  // Another popup that opens and closes meanwhile must not end the wait for the note.
  control->ShowPopup("plain");
  control->HidePopup("plain");
  RunSeconds(0.3);
  closeNote();
  EXPECT_TRUE(control->popupLayer->IsActive("note")) << "shown again by the second pair";
  RunSeconds(0.3);
  closeNote();
  EXPECT_FALSE(queue.HasAction());

  showAndWait("note");
  // Hidden with no time run since it was shown, so the wait has to end even for a popup that never
  // finished appearing.
  closeNote();
  EXPECT_FALSE(queue.HasAction()) << "closed while appearing";

  control->ShowPopup("note");
  RunSeconds(0.3);
  // All three actions must finish on the spot, as no time runs before the check. The visible Hud
  // then proves that the last one was carried out and not just dropped.
  queue.Push<ShowPopupAction>("note");
  queue.Push<WaitForClosePopupAction>("plain");
  queue.Push<SetBasePanelsAction>("PanelBases/Test", true);
  EXPECT_FALSE(queue.HasAction()) << "shown already, and not open";
  EXPECT_TRUE(Named("Hud").IsActive());
}

TEST_F(UISystemTest, TheTopPopupDecidesBackgroundAndPanels) {
  UIBasePanels::Load("PanelBases/Test")->LoadBasePanels(true);
  control->ShowPopup<NotePopup>();
  control->ShowPopup("plain");
  EXPECT_FALSE(Named("Hud").IsActive());
  EXPECT_EQ(Named("Purse").Parent(), &Named("Top"));
  // The shade has moved from the first place to just below the top popup, so it covers the note
  // but not the plain one.
  EXPECT_THAT(Named("Popups").Children(), ElementsAre(&Named("Note"), &Named("Shade"), &Named("Plain")));

  // Clicking the background closes the top popup alone. Plain has no transition, so the panels are
  // back without any time being run.
  Named("Shade").GetComponent<Button>()->Click();
  EXPECT_FALSE(Named("Plain").IsActive());
  EXPECT_FALSE(Named("Purse").IsActive());
  EXPECT_TRUE(Named("Hud").IsActive());
  // One focus call in all, although the note was on top, was covered and came to the top again.
  EXPECT_EQ(Named("Note").GetComponent<NotePopup>()->focusCount, 1);
}

TEST_F(UISystemTest, TheQueueOpensTheNextPopupInsideTheLastOnesCloseAndPassesOverOnesThatDoNotExist) {
  const auto queue = UIManager::GetModule<UIPopupQueueModule>();
  for (const char* id : {"note", "missing", "note", "plain"}) queue->Push(id);
  // The first pass closes the first note and the second pass the second one. The missing id
  // between them takes no turn, so Plain is open after two passes.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(Named("Note").IsActive());
    EXPECT_FALSE(Named("Plain").IsActive());
    control->HideAllPopups();
    RunSeconds(0.6);
  }
  EXPECT_TRUE(Named("Plain").IsActive());
  EXPECT_FALSE(Named("Note").IsActive());
}

TEST_F(UISystemTest, BindersFollowOnlyTheirOwnNames) {
  SceneObject& crate = Spawn(R"({"CrateViewModel": {}, "Label": {}, "Image": {},
      "UITextBinder": {"bindProperties": ["Count", "Capacity", "Missing"], "format": "{0}/{1:F1}\\n{2}"},
      "UIImageFillBinder": {"currentBindingProperty": "Count", "maxBindingProperty": "Capacity"}})");
  const auto model = crate.GetComponent<CrateViewModel>();
  model->count = 5;
  // The lower-case name matches no bound property, so the label keeps the 3 from Initialize though
  // the field holds 5. The unknown property gives an empty text, and the binder turns the written
  // backslash and n into a line break.
  model->OnPropertyChanged("count");
  EXPECT_EQ(crate.GetComponent<Label>()->text, "3/10.0\n");
  // The right name makes the image read both of its properties again: 5 of 10 fills half.
  model->OnPropertyChanged("Count");
  EXPECT_EQ(crate.GetComponent<Image>()->FillAmount(), 0.5f);
  // Validation names the unknown property, which the running binder passes over silently.
  EXPECT_THAT(ObjectTemplate::Load("Spawned").Validate(), ElementsAre(HasSubstr("Missing")));
}

TEST_F(UISystemTest, StatesOfFlagsFollowEveryChange) {
  SceneObject& crate = Spawn(R"({"CrateViewModel": {}, "children": [{"name": "New"}, {"name": "Rare"}],
      "UIStateBinder": {"stateBindingProperty": "Marks", "states": [
        {"stateId": "New", "objects": ["New"]}, {"stateId": "Rare", "objects": ["Rare"]}]}})");
  const auto model = crate.GetComponent<CrateViewModel>();
  // The order switches each object on and off, with the other both on and off: New alone, both,
  // Rare alone, none.
  for (const int bits : {1, 3, 2, 0}) {
    model->marks = static_cast<Marks>(bits);
    model->OnPropertyChanged("Marks");
    EXPECT_EQ(crate.Find("New")->IsActive(), (bits & 1) != 0) << bits;
    EXPECT_EQ(crate.Find("Rare")->IsActive(), (bits & 2) != 0) << bits;
  }
}

TEST_F(UISystemTest, ListRowsAreInitialisedKeptForNothingAndUndoneWhenHidden) {
  // The rows do not initialize themselves, so a count of 8 can come only from the list handing
  // over its item.
  WriteAsset("Row.json", R"({"CrateViewModel": {"initializationMode": "None"}})");
  SceneObject& crate = Spawn(R"({"CrateViewModel": {}, "ListController": {"templates": ["Row"]},
      "UIListBinder": {"listBindingProperty": "Crates", "listController": "."}})");
  const auto model = crate.GetComponent<CrateViewModel>();
  // The second list is a default one without items. It must leave the rows from the first in
  // place, which the checks below read after it.
  for (const SharedList<int>& crates : {MakeList<int>({7, 8}), SharedList<int>()}) {
    model->crates = crates;
    model->OnPropertyChanged("Crates");
  }
  const auto row = crate.Children().at(1)->GetComponent<CrateViewModel>();
  EXPECT_EQ(row->count, 8);
  EXPECT_EQ(row->destroyCount, 0);
  // Hiding the parent undoes the rows, once each, as the single Destroy shows.
  crate.SetActive(false);
  EXPECT_EQ(row->destroyCount, 1);
}

}  // namespace
