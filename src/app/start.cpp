#include "app/start.h"

#include "app/components/components.h"
#include "app/developer_tools.h"
#include "app/startup/startup_states.h"
#include "host/scene/scene.h"

namespace {

constexpr char kFirstScene[] = "Init";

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
}
