// Bindings, handlers and sprite paths fail softly while the game runs. This is where they fail loudly.
#include <regex>
#include <set>

#include "base/text.h"
#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_frame.h"
#include "host/animation/clip.h"
#include "host/assets.h"
#include "host/scene/component_registry.h"
#include "host/scene/object_template.h"
#include "support/game/game_test.h"

namespace {

// Scenes and prefabs in one list, since both are object templates and are checked alike.
std::vector<std::string> AllTemplates() {
  std::vector<std::string> paths = Assets::List("Scenes", ".json");
  for (const std::string& path : Assets::List("Prefabs", ".json")) paths.push_back(path);
  return paths;
}

std::set<std::string> IncludedTemplates() {
  // The raw string needs its own delimiter, because the pattern holds a bracket followed by a
  // quote, which would end a plain one.
  const std::regex include(R"re("include":\s*"([^"]+)")re");
  std::set<std::string> included;
  for (const std::string& path : AllTemplates()) {
    // The text is searched as it stands, so an include is found at any depth. It is kept in a
    // variable because the matches point into it.
    const std::string text = *Assets::LoadText(path);
    for (std::sregex_iterator match(text.begin(), text.end(), include), end; match != end; ++match) {
      included.insert((*match)[1]);
    }
  }
  return included;
}

class ShippedAssets : public GameTest {
 protected:
  static std::vector<std::string> TemplateProblems() {
    // The game's components have to be registered before a template is loaded, or their names
    // would be unknown to the check.
    RegisterGameComponents(ComponentRegistry::Current());
    const std::set<std::string> included = IncludedTemplates();

    std::vector<std::string> problems;
    for (const std::string& path : AllTemplates()) {
      // A fragment's handlers are found, and checked, where it is included.
      const bool isFragment = included.contains(path) || path.starts_with("Prefabs/UI/Kit/");
      for (const std::string& problem : ObjectTemplate::Load(path).Validate()) {
        // A fragment is let off for a missing handler alone; its other problems are still
        // reported.
        if (!isFragment || !Text::Contains(problem, "no handler is named")) problems.push_back(problem);
      }
    }
    return problems;
  }

  // Takes the rows by value, so that ToUpdate works on copies. The panel layer belongs to the
  // running interface, so Start has to come first.
  static void ExpectPanelsExist(std::vector<OverriddenPanelData> rows) {
    const UIPanelLayer& layer = *UIManager::GetModule<UIControlModule>()->panelLayer;
    for (OverriddenPanelData& row : rows) {
      EXPECT_TRUE(layer.Find(row.id)) << "there is no panel " << row.id;
      EXPECT_NO_THROW(row.ToUpdate(layer)) << "in the properties of " << row.id;
    }
  }
};

// The problems are joined into one text, so a failure prints the whole list and not just a count.
TEST_F(ShippedAssets, ScenesAndTemplatesNameOnlyWhatExists) { EXPECT_EQ(Text::Join(TemplateProblems(), "\n"), ""); }

TEST_F(ShippedAssets, TheCheckFindsEachKindOfMistake) {
  // One mistake of each kind the check knows. The file lies under Prefabs, where the check looks,
  // and nothing includes it, so its missing handler is not excused as a fragment's.
  WriteAsset("Prefabs/Broken.json", R"({
    "CurrencyViewModel": {}, "Label": {}, "UITextBinder": {"bindProperties": ["NoBinding"]},
    "Button": {"onClick": "NoHandler"}, "Image": {"sprite": "UI#NoSprite"}, "UIButton": {"effectType": "NoSound"},
    "ClipPlayer": {}, "UIAnimationTransition": {"anim": ".", "appearClipName": "NoClip"}})");

  const std::string problems = Text::Join(TemplateProblems(), "\n");
  for (const char* name : {"NoBinding", "NoHandler", "NoSprite", "NoSound", "NoClip"}) {
    EXPECT_THAT(problems, testing::HasSubstr(name));
  }
}

TEST_F(ShippedAssets, ClipsAreWellFormed) {
  for (const std::string& path : Assets::List("Clips", ".json")) EXPECT_NO_THROW(ClipRef::Load(path)) << path;
}

TEST_F(ShippedAssets, ScreensAndPopupsAskOnlyForPanelsThatExist) {
  Start();
  for (const std::string& path : Assets::List("PanelBases", ".json")) {
    SCOPED_TRACE(path);
    ExpectPanelsExist(UIBasePanels::Load(path)->panels);
  }

  const SceneObject& frames = UIManager::GetModule<UIControlModule>()->Object();
  // Hidden frames are included, because most screens and popups are not open right after the
  // start.
  for (const UIBase* frame : frames.GetComponentsInChildren<UIBase>(Inactive::Include)) {
    SCOPED_TRACE(frame->ID());
    // The cast gives null for a frame that is no popup, and a popup may have no panel data; both
    // are passed over.
    const auto popup = std::dynamic_pointer_cast<UIPopupProperties>(frame->GetDefaultPropertyClone());
    if (popup && popup->panelData) ExpectPanelsExist(popup->panelData->panels);
  }
}

}  // namespace
