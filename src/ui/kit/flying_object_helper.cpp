/*
 * Builds the data of flights and hands it to the flying object module. Currency bursts start at
 * once, while reward icons are created paused and remembered in their reward, to be resumed later.
 * Both split an amount evenly over a limited number of icons. Texts start at viewport positions;
 * those at the pointer pass through world space first, so that an offset in world units can be
 * added. A test component at the end starts flights and texts from the pointer and two keys.
 */
#include "ui/kit/flying_object_helper.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "dungeon/input/input_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "framework/ui/flying_object_module.h"
#include "host/draw/camera.h"
#include "host/input/input.h"
#include "host/platform/screen.h"
#include "host/random.h"

namespace {

constexpr double kMostIconsInBurst = 12;
constexpr float kMostIconsInReward = 20;
// In shares of the screen.
constexpr float kBurstRadius = 0.075f;

FlyingObjectModule& Module() { return *UIManager::GetModule<FlyingObjectModule>(); }
Camera& UICamera() { return UIManager::GetModule<UICameraModule>()->Camera(); }
GameEntityPtr CameraEntity() { return Contexts::sharedInstance().game.cameraEntity(); }

// Draws points in the cube around the ball until one lies inside it, which spreads them evenly
// over the volume. The ball fills about 52% of the cube, so two draws are enough on average.
Vector3 RandomPointInBall() {
  while (true) {
    const Vector3 point{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    if (SquaredLength(point) <= 1) return point;
  }
}

void CreateBurst(const std::string& currency, double amount, const std::string& layer, float scale,
                 const std::function<void(FlyingObjectData&)>& setStart) {
  // NewCurrencyIcon uses the configuration without checking it, so an unknown currency has to stop
  // here.
  if (!ConfigManager::GetConfig(currency)) return;

  // An amount of 30 makes twelve icons worth 2.5 each, and 5 makes five worth 1. Zero or less
  // makes none.
  const double shares = std::min(amount, kMostIconsInBurst);
  for (int i = 0; i < shares; ++i) {
    const auto icon = FlyingObjectHelper::NewCurrencyIcon(currency, static_cast<float>(amount / shares));
    icon->scale = scale;
    icon->layer = layer;
    // The start has to be set before the module receives the icon, because this flight is not
    // created paused.
    setStart(*icon);
    Module().CreateFlyingObject(icon);
  }
}

void ShowText(const std::string& text, const char* assetPath, Vector3 viewportPosition) {
  const auto data = std::make_shared<TextFlyingObjectData>();
  data->text = text;
  data->assetPath = assetPath;
  data->startViewportPosition = viewportPosition;
  Module().CreateFlyingObject(data);
}

void ShowTextAtPointer(const std::string& text, const char* assetPath, Vector3 offset) {
  const GameEntityPtr camera = CameraEntity();
  if (!camera) return;

  // The same camera converts the pointer to the world and the shifted point back to the viewport,
  // so an offset of one unit covers as much of the screen as one unit of the world does in its
  // view.
  const Vector3 world = InputExtensions::GetWorldPosition(*camera, Input::PointerPosition()) + offset;
  ShowText(text, assetPath, camera->camera().cameraController->Camera().WorldToViewportPoint(world));
}

}  // namespace

namespace FlyingObjectHelper {

std::shared_ptr<CurrencyFlyingObjectData> NewCurrencyIcon(const std::string& currency, float amount) {
  const CurrencyConfigComponent& config = ConfigManager::GetConfig(currency)->currencyConfig();
  const auto icon = std::make_shared<CurrencyFlyingObjectData>();
  icon->currencyId = currency;
  icon->currencyAmount = amount;
  icon->assetPath = config.floatingImageAsset;
  icon->targetId = config.floatingImageTarget;
  return icon;
}

void CreateCurrencyFlyingObjects(Vector3 startViewportPosition, const std::string& currency, double amount,
                                 const std::string& layer, float scale) {
  // Runs once per icon, so each gets its own point, at most 0.075 from the start. The radius is in
  // viewport units, so the cloud is stretched on a screen that is not square.
  CreateBurst(currency, amount, layer, scale, [&](FlyingObjectData& icon) {
    icon.startViewportPosition = startViewportPosition + RandomPointInBall() * kBurstRadius;
  });
}

void CreateCurrencyFlyingObjects(const std::string& startId, const std::string& currency, double amount,
                                 const std::string& layer, float scale) {
  CreateBurst(currency, amount, layer, scale, [&](FlyingObjectData& icon) { icon.startId = startId; });
}

void CreateFlyingObject(const RewardLine& reward) {
  const auto& [id, data] = reward;
  // Clears the list even for a reward that then makes no icons, so that none from an earlier call
  // are resumed with it.
  Require(data, "The reward").flyingObjects.clear();
  const ConfigEntityPtr config = ConfigManager::GetConfig(id);
  // A reward can have a configuration without being a currency, as items may. It gets no flights,
  // and NewCurrencyIcon, which would throw for it, is not reached.
  if (!config || !config->hasCurrencyConfig()) return;

  const auto amount = static_cast<float>(data->amount);
  // An amount of 50 makes twenty icons worth 2.5 each, and 7 makes seven worth 1.
  const float shares = std::min(amount, kMostIconsInReward);
  for (int i = 0; i < shares; ++i) {
    const auto icon = NewCurrencyIcon(id, amount / shares);
    Module().CreateFlyingObject(icon, /*createPaused=*/true);
    // The reward keeps the same object that the module received, since flights are resumed and
    // recognised by that pointer.
    data->flyingObjects.push_back(icon);
  }
}

void CreateFlyingObjects(const std::vector<RewardLine>& rewards) {
  for (const RewardLine& reward : rewards) CreateFlyingObject(reward);
}

void CreateFlyingObjects(const RewardsData::RewardsById& rewards) {
  for (const RewardLine& reward : rewards) CreateFlyingObject(reward);
}

// Goes through the three maps and not allRewards, which can point to the same RewardData. A second
// pass over one reward would drop its first icons from the list although the module already has
// them.
void CreateFlyingObjects(const RewardsData& rewardsData) {
  CreateFlyingObjects(rewardsData.currencies);
  CreateFlyingObjects(rewardsData.items);
  CreateFlyingObjects(rewardsData.materials);
}

void ShowFlyingTextOnClick(const std::string& str, Vector3 offset) {
  ShowTextAtPointer(str, Constants::PREFAB::RISING_TEXT, offset);
}

void ShowCurrencySpentFlyingText(const std::string& str, Vector3 offset) {
  ShowTextAtPointer(str, Constants::PREFAB::SPENT_TEXT, offset);
}

void NotEnoughCurrencyFlyingText(const std::string& id, Vector3 offset) {
  // Without a configuration there is no name to show, so no text appears.
  if (const ConfigEntityPtr config = ConfigManager::GetConfig(id)) {
    ShowFlyingTextOnClick("Not enough " + config->info().name, offset);
  }
}

void ShowFlyingTextOnClickTest(const std::string& str, Vector3 offset, bool isGoingDown) {
  const GameEntityPtr camera = CameraEntity();
  if (!camera) return;

  const Vector3 world = InputExtensions::GetWorldPosition(*camera, Vector2(Screen::Size()) / 2.0f) + offset;
  ShowText(str, isGoingDown ? Constants::PREFAB::SINKING_TEXT : Constants::PREFAB::RISING_TEXT,
           UICamera().WorldToViewportPoint(world));
}

void ShowFlyingTextViewport(const std::string& str, Vector3 viewportPosition) {
  ShowText(str, Constants::PREFAB::RISING_TEXT, viewportPosition);
}

}  // namespace FlyingObjectHelper

void FlyingObjectTest::Describe(Description<FlyingObjectTest>& d) {
  d.Base<SceneComponent>();
  d.Field("assetPath", &FlyingObjectTest::assetPath);
  d.Field("targetId", &FlyingObjectTest::targetId);
  d.Field("amount", &FlyingObjectTest::amount);
}

void FlyingObjectTest::OnFrame() {
  constexpr float kScatter = 0.001f;
  // Only the frame of the press counts, so holding the pointer down starts nothing more. F and T
  // are checked separately, and with both held one click gives flights and a text.
  if (!Input::WasPointerPressed()) return;

  const Vector3 pointer = UICamera().ScreenToViewportPoint(ToVector3(Input::PointerPosition()));
  if (Input::IsKeyHeld(Key::F)) {
    // Unlike the bursts, this has no upper limit: the amount set on the component is the number of
    // flights.
    for (int i = 0; i < amount; ++i) {
      const auto data = std::make_shared<FlyingObjectData>();
      data->assetPath = assetPath;
      data->targetId = targetId;
      data->startViewportPosition = pointer + ToVector3(Random::InsideUnitCircle() * kScatter);
      Module().CreateFlyingObject(data);
    }
  }
  if (Input::IsKeyHeld(Key::T)) FlyingObjectHelper::ShowFlyingTextViewport("Test", pointer);
}
