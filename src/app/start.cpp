#include "app/start.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "app/components/components.h"
#include "app/developer_tools.h"
#include "app/startup/startup_states.h"
#include "base/json.h"
#include "base/lifetime.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "dungeon/collectables/collectable_view_controller.h"
#include "dungeon/pods/pod_extensions.h"
#include "dungeon/rocks/rock_view_controller.h"
#include "dungeon/run/introduce_dungeon_system.h"
#include "ecs/config.h"
#include "ecs/contexts.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/services/analytics/analytics_settings.h"
#include "framework/services/backend/backend_settings.h"
#include "framework/services/consent/gdpr_service.h"
#include "framework/services/settings.h"
#include "framework/ui/ui_control_module.h"
#include "host/assets.h"
#include "host/draw/font.h"
#include "host/draw/ready_sprites.h"
#include "host/files.h"
#include "host/host.h"
#include "host/scene/object_template.h"
#include "host/scene/scene.h"
#include "host/spare_time.h"
#include "host/widgets/ready_images.h"
#include "ui/popups/settings_popup.h"

namespace {

constexpr char kFirstScene[] = "Init";
// Each start opens both, the second behind the splash screen, once the save is read.
constexpr const char* kScenesOpened[] = {kFirstScene, "UI"};
constexpr char kMainFont[] = "Fonts/Main";
constexpr char kFontExtension[] = ".otf";
constexpr char kDataFolder[] = "Data";
constexpr char kDataIndex[] = "Data/Index";

// Templates that a run makes dozens or hundreds of in one frame, with about as many as the largest mine
// needs: its rocks, and the ore that the landing pod's blast knocks out of those around it.
constexpr char kRock[] = "Prefabs/Game/Rock";
constexpr char kOreDrop[] = "Prefabs/Game/Collectables/Ore";
constexpr int kOreDropsOfBlast = 64;
constexpr std::pair<const char*, int> kMadeInBursts[] = {{kRock, 800}, {kOreDrop, kOreDropsOfBlast}};
// What the landing pod lets out in one frame: the hero, the drone and the bars over them.
constexpr char kPlayerHealthBar[] = "Prefabs/UI/ContextUIs/PlayerHealthBar";
constexpr char kDroneMagazineBar[] = "Prefabs/UI/ContextUIs/DroneMagazineBar";
constexpr const char* kMadeAtLanding[] = {"Prefabs/Game/Hero", "Prefabs/Game/King", "Prefabs/Game/Drone",
                                          kPlayerHealthBar, kDroneMagazineBar};
// What else a run makes, at its own pace: the pods and the arrows at the window's edge that point to them, the
// drone's arrows and the bars over enemies. The mines, the enemies and what drops are the data's to name.
constexpr char kPod[] = "Prefabs/Game/Pods/Pod";
constexpr char kPodIndicator[] = "Prefabs/UI/Run/PodIndicator";
constexpr char kEnemyHealthBar[] = "Prefabs/UI/ContextUIs/EnemyHealthBar";
constexpr const char* kMadeInRun[] = {kPod, "Prefabs/Game/Pods/BoosterPod", kPodIndicator,
                                      "Prefabs/Game/Projectiles/Arrow", kEnemyHealthBar};
// Where the templates of the game's things and effects lie. A member of the data that names a path there names a
// template, whatever the member: a mine's, an enemy's, a shop row's, what an ore or a booster drops, a mine's sparks,
// a currency's icon.
constexpr std::string_view kTemplateFolder = "Prefabs/";
// What each of a mine's rocks holds, its tile and the listeners of its view, kept spare for as many.
constexpr int kRocksAtOnce = 800;
// Entities are kept spare only for the rocks a run's first step makes, those in sight (some 160 in a
// portrait window): each holds room for every kind of component, a few kilobytes that the home screen
// would otherwise hold for hundreds of rocks the later steps make at their own pace.
constexpr int kRocksInSight = 256;
constexpr int kRockComponents[] = {
    GameComponentsLookup::UniqueId,
    GameComponentsLookup::ConfigId,
    GameComponentsLookup::Prefab,
    GameComponentsLookup::Position,
    GameComponentsLookup::Rotation,
    GameComponentsLookup::Scale,
    GameComponentsLookup::Health,
    GameComponentsLookup::RemainingOre,
    GameComponentsLookup::GridElementPosition,
    GameComponentsLookup::GridElementSize,
    GameComponentsLookup::GridElementDefinition,
    GameComponentsLookup::View,
    GameComponentsLookup::PositionListener,
    GameComponentsLookup::RotationListener,
    GameComponentsLookup::ScaleListener,
    GameComponentsLookup::HealthListener,
    GameComponentsLookup::MinedListener,
    GameComponentsLookup::GameDestroyedListener,
    GameComponentsLookup::DestroyViewListener,
};
// The landing pod breaks every rock within its blast in one step, each by a hit and each with its rubble's
// timer, and the ore they drop is new to the run: what these hold is kept spare for as many.
constexpr int kRocksInBlast = 128;
constexpr int kBlastComponents[] = {
    GameComponentsLookup::Hit,
    GameComponentsLookup::Damaged,
    GameComponentsLookup::DestroyTimer,
};
constexpr int kOreDropComponents[] = {
    GameComponentsLookup::CollectableProduct,
    GameComponentsLookup::SpawnCollectableProduct,
    GameComponentsLookup::CollectCollectableProductListener,
    GameComponentsLookup::CollectCollectableProductRemovedListener,
    GameComponentsLookup::StorageFullToCollectListener,
};
// Panels of the screen that a run's first frames show, hidden on the home screen.
constexpr const char* kPanelsShownAtStart[] = {"JoystickPanel", "InGamePanel"};
// What a run's first frames show, whose sprites are rasterised on the home screen, each at the scale the
// game shows it. The hero's body is the king's rig, put into the hero when it steps out of the pod.
constexpr std::pair<const char*, float> kShownAtStart[] = {{kRock, 1},
                                                           {"Prefabs/Game/Hero", 1},
                                                           {"Prefabs/Game/King", 1},
                                                           {"Prefabs/Game/Drone", 1},
                                                           {kPod, PodExtensions::kPodScale}};

// The mine that the next run goes down into.
ObjectTemplate CurrentMine() {
  MetaContext& meta = Contexts::sharedInstance().meta;
  if (!meta.hasCurrentDungeon()) return {};
  const ConfigEntityPtr dungeon = ConfigManager::GetConfig(meta.currentDungeon().id);
  return dungeon && dungeon->hasPrefab() ? ObjectTemplate::Load(dungeon->prefab().path) : ObjectTemplate{};
}

}  // namespace

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterFrameworkComponents(registry);
  RegisterCoreComponents(registry);
  RegisterKitComponents(registry);
  RegisterDungeonComponents(registry);
  RegisterCombatComponents(registry);
  RegisterMetaComponents(registry);
  RegisterShopComponents(registry);
  RegisterScreenComponents(registry);
  RegisterPopupComponents(registry);
  RegisterTutorialComponents(registry);
  RegisterDevtoolsComponents(registry);
}

bool HoldsGameAssets(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "Scenes" / (std::string(kFirstScene) + ".json"), error);
}

namespace {

// What stands first at the name in the folders, as the game would read it; absent when none holds
// anything there. Whatever is not a file is refused rather than passed over, as the game does.
std::optional<std::filesystem::path> FirstAt(const std::vector<std::filesystem::path>& folders, const std::string& file,
                                             std::string_view what) {
  for (const std::filesystem::path& folder : folders) {
    const std::filesystem::path path = folder / file;
    if (const std::optional<std::string> kind = Files::WhatIsNotAFile(path)) {
      throw std::runtime_error(fmt::format("{} {} is {}, not a file", what, path.string(), *kind));
    }
    if (std::error_code error; std::filesystem::exists(path, error)) return path;
  }
  return std::nullopt;
}

std::string ReadWhole(const std::filesystem::path& file, std::string_view what) {
  std::optional<std::string> bytes = Files::Read(file);
  if (!bytes) throw std::runtime_error(fmt::format("{} {} cannot be read", what, file.string()));
  return std::move(*bytes);
}

// A template that the start reads, and who wants it, which the line of a fault tells.
struct WantedTemplate {
  std::string path;
  // "a run makes", "the game plays", or "Data/Enemies.json names" and the entry that names it.
  std::string wantedBy;
  std::string entry;

  std::string For() const { return entry.empty() ? "" : " for " + entry; }
};

// The templates that the entries of a data file name, in the members of their components. An empty member is the
// configuration's to refuse, where it says which member it lacks.
void AddNamedTemplates(const Json& data, const std::string& file, std::vector<WantedTemplate>& named) {
  if (!data.is_object()) return;
  for (const auto& [id, entry] : data.items()) {
    if (!entry.is_object()) continue;
    for (const Json& members : entry) {
      if (!members.is_object()) continue;
      for (const Json& member : members) {
        if (!member.is_string() || !member.get<std::string>().starts_with(kTemplateFolder)) continue;
        named.push_back({member.get<std::string>(), file + " names", id});
      }
    }
  }
}

// The configuration that the start reads: the index of the data folder and each file that it lists,
// which must be there and hold JSON. What they hold is checked once they are loaded, but for the
// templates that they name, which are given back to be read as a run's are.
std::vector<WantedTemplate> CheckDataFiles(const std::vector<std::filesystem::path>& folders) {
  static constexpr std::string_view kData = "The configuration file";
  const auto read = [&folders](const std::string& file) {
    const std::optional<std::filesystem::path> found = FirstAt(folders, file, kData);
    if (!found) throw std::runtime_error(fmt::format("{} {} is missing", kData, file));
    std::string text = ReadWhole(*found, kData);
    if (text.empty()) throw std::runtime_error(fmt::format("{} {} is empty", kData, file));
    return text;
  };
  const auto parsed = [](const std::string& file, auto parse) {
    try {
      return parse();
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("Cannot read the configuration file {}: {}", file, error.what()));
    }
  };

  const std::string index = std::string(kDataIndex) + ".json";
  const std::string indexText = read(index);
  const auto names = parsed(index, [&] { return FromJson<std::optional<std::vector<std::string>>>(indexText); });
  std::vector<WantedTemplate> named;
  for (const std::string& name : names.value_or(std::vector<std::string>())) {
    const std::string file = fmt::format("{}/{}.json", kDataFolder, name);
    const std::string text = read(file);
    AddNamedTemplates(parsed(file, [&] { return ParseJson(text); }), file, named);
  }
  return named;
}

// The settings that the start reads from the asset folders. Any may be left out, and is then read as
// its defaults; one that is there must be a file of JSON. The message of a fault holds nothing of the
// text, since some of them hold keys.
void CheckSettings(const std::vector<std::filesystem::path>& folders) {
  constexpr std::string_view kSettings = "The settings file";
  for (const std::string_view path : {CoreSettings::path, BackendSettings::path, GdprSettings::path,
                                      AnalyticsSettings::path, SupportSettings::path}) {
    const std::string file = std::string(path) + ".json";
    const std::optional<std::filesystem::path> found = FirstAt(folders, file, kSettings);
    if (!found) continue;
    const std::string text = ReadWhole(*found, kSettings);
    try {
      ParseJson(text);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("{} {}: {}", kSettings, found->string(), error.what()));
    }
  }
}

// The scenes that the game opens, the templates that a run makes, the effects that the game plays and the templates
// that the data names, each read as its first instance reads it, with every template that it includes: a scene
// would fail only once the data folder was made, without the rock's a mine would stand full of rocks that no one
// sees, without the hero's markers the pod would land with no one in it, and an effect cut short would throw each
// time it plays. Each file is read once, however many include it. What their
// components hold is for the asset test.
void CheckTemplates(const std::vector<std::filesystem::path>& folders, const std::vector<WantedTemplate>& wanted) {
  constexpr std::string_view kTemplate = "The template";
  // Why a file could not be read, where that was the fault rather than what the file holds.
  struct Unread {
    std::string path;
    std::string why;
  };
  std::optional<Unread> unread;
  TemplateReader reader([&](const std::string& path) -> std::optional<std::string> {
    const std::string file = path + ".json";
    try {
      const std::optional<std::filesystem::path> found =
          Assets::StaysInside(path) ? FirstAt(folders, file, kTemplate) : std::nullopt;
      if (!found) throw std::runtime_error(fmt::format("{} {} is missing from the assets", kTemplate, file));
      return ReadWhole(*found, kTemplate);
    } catch (const std::exception& error) {
      unread = Unread{path, error.what()};
      throw;
    }
  });

  for (const WantedTemplate& made : wanted) {
    unread.reset();
    try {
      reader.Read(made.path);
    } catch (const std::exception& error) {
      if (!unread) {
        throw std::runtime_error(fmt::format("{} {}.json, which {}{}, is broken: {}", kTemplate, made.path,
                                             made.wantedBy, made.For(), error.what()));
      }
      if (unread->path == made.path) {
        throw std::runtime_error(fmt::format("{}: {} it{}", unread->why, made.wantedBy, made.For()));
      }
      throw std::runtime_error(
          fmt::format("{}: it is part of {}.json, which {}{}", unread->why, made.path, made.wantedBy, made.For()));
    }
  }
}

// The scenes that the game opens, what every run makes and the effects that the game plays, before what the data
// names.
std::vector<WantedTemplate> GameTemplates() {
  const std::string madeByRun = "a run makes";
  std::vector<WantedTemplate> made;
  for (const char* scene : kScenesOpened) made.push_back({fmt::format("Scenes/{}", scene), "the game opens", ""});
  for (const auto& [path, count] : kMadeInBursts) made.push_back({path, madeByRun, ""});
  for (const char* path : kMadeAtLanding) made.push_back({path, madeByRun, ""});
  for (const char* path : kMadeInRun) made.push_back({path, madeByRun, ""});
  for (const char* path : Constants::PREFAB::ALL) made.push_back({path, "the game plays", ""});
  return made;
}

}  // namespace

void CheckInstalledWhole(const std::vector<std::filesystem::path>& assetFolders) {
  CheckSettings(assetFolders);
  std::vector<WantedTemplate> templates = GameTemplates();
  std::ranges::move(CheckDataFiles(assetFolders), std::back_inserter(templates));
  CheckTemplates(assetFolders, templates);

  constexpr std::string_view kPanelBase = "The panel base";
  for (const char* panelBase : Constants::PanelBase::ALL) {
    const std::string file = std::string(panelBase) + ".json";
    const std::optional<std::filesystem::path> found = FirstAt(assetFolders, file, kPanelBase);
    if (!found) {
      throw std::runtime_error(
          fmt::format("The panel base {} is missing from the assets: a screen would have no controls", file));
    }
    // Read as the screen reads it, which would otherwise first meet a file cut short in play.
    const std::string text = ReadWhole(*found, kPanelBase);
    UIBasePanels panels;
    try {
      ReadJsonText(text, TypeOf<UIBasePanels>(), &panels, /*isStrict=*/true);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("{} {} is broken: {}", kPanelBase, found->string(), error.what()));
    }
  }

  constexpr std::string_view kFont = "The game's font";
  const std::string font = std::string(kMainFont) + kFontExtension;
  if (const std::optional<std::filesystem::path> file = FirstAt(assetFolders, font, kFont)) {
    // An install cut short can leave it empty, or with only its first part.
    const std::string bytes = ReadWhole(*file, kFont);
    if (bytes.empty()) {
      throw std::runtime_error(
          fmt::format("The game's font {} is empty: the program was installed without it", file->string()));
    }
    if (!Font::IsFace(bytes)) {
      throw std::runtime_error(
          fmt::format("The game's font {} is cut short or is not a font: the program was installed without it whole",
                      file->string()));
    }
    return;
  }
  // Where the build puts it: that is what the install lacks.
  const std::filesystem::path expected = Application::ProgramFolder() / "built-assets" / font;
  throw std::runtime_error(
      fmt::format("The game's font {} is missing: the program was installed without it", expected.string()));
}

void StartGame(const StartOptions& options) {
  RegisterGameComponents(ComponentRegistry::Current());
  if (options.dev) GuardStartup(&StartDeveloperTools);
  GuardStartup([] { Scene::Current().Load(kFirstScene); });
  // The window makes them in the time its frames leave over, long before the first run.
  for (const auto& [path, count] : kMadeInBursts) {
    if (const ObjectTemplate made = ObjectTemplate::Load(path)) made.KeepReady(count);
  }
  for (const char* path : kMadeAtLanding) {
    if (const ObjectTemplate made = ObjectTemplate::Load(path)) made.KeepReady(1);
  }
  for (int index : kRockComponents) Contexts::sharedInstance().game.KeepSpare(index, kRocksAtOnce);
  for (int index : kBlastComponents) Contexts::sharedInstance().game.KeepSpare(index, kRocksInBlast);
  for (int index : kOreDropComponents) Contexts::sharedInstance().game.KeepSpare(index, kOreDropsOfBlast);
  Contexts::sharedInstance().game.KeepSpareEntities(kRocksInSight);
  SpareTime::Add([](SpareTime::Deadline deadline) { return Contexts::sharedInstance().game.PrepareSpare(deadline); });
  // A rock view that comes out of its pool enlists its components with the scene, and the first
  // reference to each of about four of them needs a token.
  constexpr int kWatchedPerRock = 4;
  SpareTime::Add(
      [](SpareTime::Deadline deadline) { return Lifetime::PrepareSpare(kRocksAtOnce * kWatchedPerRock, deadline); });
  SpareTime::Add(&IntroduceDungeonSystem::PrepareNextMap);
  // A run's panels, read once and kept, would otherwise be read from their file in its first step.
  // They are asked for once: a file that is missing or broken is left to fail where the run shows it,
  // rather than in every spare frame of the home screen.
  SpareTime::Add([isAsked = false](SpareTime::Deadline) mutable {
    if (std::exchange(isAsked, true)) return true;
    try {
      UIBasePanels::Load(Constants::PanelBase::DUNGEON);
    } catch (const std::exception&) {
    }
    return true;
  });
  for (const auto& [path, scale] : kShownAtStart) ReadySprites::Keep(ObjectTemplate::Load(path), scale);
  ReadySprites::KeepFrom(&CurrentMine);
  for (const char* name : kPanelsShownAtStart) ReadySprites::KeepOnCanvas(name);
  // The markers at the screen's edge that point to the pods.
  ReadySprites::KeepOnCanvas("Pods", ObjectTemplate::Load(kPodIndicator));
  // The bars that hang over the hero and the drone from the frame they step out, and over an enemy
  // from its first hurt.
  for (const char* bar : {kPlayerHealthBar, kDroneMagazineBar, kEnemyHealthBar}) {
    ReadySprites::KeepOnCanvas("ContextUI", ObjectTemplate::Load(bar));
  }
  // A rock takes the looks of the mine it is in.
  for (const char* name : {"Background", "Stone", "Ore"}) {
    ReadySprites::KeepShownAs(ObjectTemplate::Load(kRock), name, [name] { return RockViewController::ShownBy(name); });
  }
  // And drops its ore, which falls with a shadow growing beneath it: the landing pod breaks dozens at once.
  const ObjectTemplate oreDrop = ObjectTemplate::Load(kOreDrop);
  ReadySprites::KeepShownAs(oreDrop, "Visual", &CollectableViewController::OresOfCurrentMine);
  ReadySprites::KeepShownAs(oreDrop, "Shadow", &CollectableViewController::OresOfCurrentMine,
                            CollectableViewController::kSmallestShadow);
}
