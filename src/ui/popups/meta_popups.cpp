/*
 * Feeds the popups of the home screen. Before a popup appears, it takes ids or entities out of its
 * properties, resolves them to meta or config entities and announces the results to its template.
 * The generic popup can also be opened from the console, and a small scene component resizes its
 * object's rectangle one axis at a time.
 */
#include "ui/popups/meta_popups.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/utils/console_declarations.h"
#include "framework/utils/dbg.h"
#include "host/widgets/label.h"
#include "host/widgets/ui_rect.h"

void GenericPopup::Describe(Description<GenericPopup>& d) {
  d.Base<UIPopup<GenericPopupProperties>>();
  d.Field("textField", &GenericPopup::textField);
  d.Field("buttonList", &GenericPopup::buttonList);
}

void GenericPopup::ShowGenericPopupCommand(const std::string& title, const std::string& text,
                                           const std::string& buttonText) {
  UIViews::Popup::Generic.Show([&](GenericPopupProperties& popup) {
    popup.title = title;
    popup.text = text;
    popup.buttonText = buttonText;
  });
}

ConsoleTypeDeclarations GenericPopup::ConsoleDeclarations() {
  // The parameter names stand in the order of the arguments of ShowGenericPopupCommand.
  return {.name = "GenericPopup",
          .operations = {ConsoleOperation::Of("ShowGenericPopupCommand", &GenericPopup::ShowGenericPopupCommand)
                             .Command("generic")
                             .Parameters({"title", "text", "buttonText"})}};
}

void StatUpgradePopup::Describe(Description<StatUpgradePopup>& d) {
  d.Base<UIPopup<StatUpgradePopupProperties>>();
  d.Field("statViewModel", &StatUpgradePopup::statViewModel);
  // The same names are passed to Announce in OnBeforeAppear, so a rename has to be made in both
  // places.
  d.Property("StatId", &StatUpgradePopup::statId);
  d.Property("StatEntity", &StatUpgradePopup::statEntity);
}

void StatUpgradePopup::OnBeforeAppear() {
  // Must come before the entity, whose lookup uses the stored id.
  Announce("StatId", statId, Properties().statId);
  Announce("StatEntity", statEntity,
           ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, statId));
}

void WorldUnlockedPopup::Describe(Description<WorldUnlockedPopup>& d) {
  d.Base<UIPopup<WorldUnlockedPopupProperties>>();
  d.Property("WorldEntity", &WorldUnlockedPopup::worldEntity);
  d.Property("OldWorldEntity", &WorldUnlockedPopup::oldWorldEntity);
}

void WorldUnlockedPopup::OnBeforeAppear() {
  // Both worlds are looked up in the configuration, while stats and items come from the meta
  // context.
  Announce("WorldEntity", worldEntity, ConfigManager::GetConfig(Properties().worldId));
  Announce("OldWorldEntity", oldWorldEntity, ConfigManager::GetConfig(Properties().oldWorldId));
}

void TrainingCardPopup::Describe(Description<TrainingCardPopup>& d) {
  d.Base<UIPopup<TrainingCardPopupProperties>>();
  d.Property("TrainingCardEntity", &TrainingCardPopup::trainingCardEntity);
  d.Property("TrainingCardUniqueId", &TrainingCardPopup::trainingCardUniqueId);
  d.Property("RewardedEntity", &TrainingCardPopup::rewardedEntity);
}

void TrainingCardPopup::OnBeforeAppear() {
  // The properties carry the entity itself here, not an id. It must be set, because the next line
  // reads its unique id through it.
  Announce("TrainingCardEntity", trainingCardEntity, Properties().trainingCardEntity);
  Announce("TrainingCardUniqueId", trainingCardUniqueId, trainingCardEntity->uniqueId().id);
  // This id is fixed, so the same entity is found whichever card is shown.
  Announce(
      "RewardedEntity", rewardedEntity,
      ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, "br_training_card_skip_rewarded"));
  Dbg::Log("{}", rewardedEntity ? "False" : "True");
}

void ResizeRectTransform::Describe(Description<ResizeRectTransform>& d) {
  d.Base<SceneComponent>();
  d.Handler("ResizeX", &ResizeRectTransform::ResizeX);
  d.Handler("ResizeY", &ResizeRectTransform::ResizeY);
}

// SetSize takes both axes, so the current height is handed back unchanged: a rectangle of 200 by
// 80 given 300 becomes 300 by 80.
void ResizeRectTransform::ResizeX(float newSize) { Rectangle().SetSize({newSize, Rectangle().Height()}); }

void ResizeRectTransform::ResizeY(float newSize) { Rectangle().SetSize({Rectangle().Width(), newSize}); }

// Looks the component up on first use and keeps it for later calls. The object must carry a
// UIRect, since the result is dereferenced at once.
UIRect& ResizeRectTransform::Rectangle() {
  if (!rectangle) rectangle = GetComponent<UIRect>();
  return *rectangle;
}
