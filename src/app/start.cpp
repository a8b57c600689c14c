#include "app/start.h"

#include "app/components/components.h"
#include "app/developer_tools.h"
#include "app/startup/startup_states.h"
#include "host/scene/object_template.h"
#include "host/scene/scene.h"

namespace {

constexpr char kFirstScene[] = "Init";

// Templates that a run makes hundreds of in one frame, with about as many as the largest mine needs.
constexpr std::pair<const char*, int> kMadeInBursts[] = {{"Prefabs/Game/Rock", 800}};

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

void StartGame(const StartOptions& options) {
  RegisterGameComponents(ComponentRegistry::Current());
  if (options.dev) GuardStartup(&StartDeveloperTools);
  GuardStartup([] { Scene::Current().Load(kFirstScene); });
  // The window makes them in the time its frames leave over, long before the first run.
  for (const auto& [path, count] : kMadeInBursts) {
    if (const ObjectTemplate made = ObjectTemplate::Load(path)) made.KeepReady(count);
  }
}
