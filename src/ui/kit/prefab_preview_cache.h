// Pictures of templates, rendered off screen one a frame and shared by everyone who shows the same
// template. A picture outlives its last user by ten seconds.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/collections.h"
#include "framework/utils/object_pool.h"
#include "host/scene/object_template.h"
#include "host/scene/scene_object.h"

class Camera;
class Texture;

struct PrefabPreviewDefinition {
  std::string templatePath;
  // In pixels.
  Vector2Int size{};
};

// A render that a routine can wait for.
struct PrefabPreviewOperation {
  bool KeepWaiting() const { return !isDone && !isError; }

  PrefabPreviewDefinition definition;
  std::shared_ptr<Texture> texture2D;
  bool isDone = false;
  bool isCanceled = false;
  bool isError = false;
  std::string errorText;
};

struct CachedPrefabPreview {
  PrefabPreviewDefinition definition;
  std::shared_ptr<Texture> texture2D;
  int usageCount = 0;
  float timerToDestroy = 0;
};

class PrefabPreviewGenerator {
 public:
  // Far from anything that the game shows.
  static constexpr Vector2 WorldPosition{5000, 5000};

  PrefabPreviewGenerator() { SetupCamera(); }

  void SetupCamera();
  // Frames the template's renderers and its origin, as large as fits the size.
  std::shared_ptr<Texture> RenderPreview(const ObjectTemplate& source, int width, int height);

 private:
  Ref<Camera> renderCamera;
};

class PrefabPreviewCache : public SceneComponent {
 public:
  using TextureCallback = std::function<void(const std::shared_ptr<Texture>&)>;

  struct TextureHandle {
    int id = -1;
    PrefabPreviewDefinition definition;
    TextureCallback onTextureUpdate;
  };
  using HandlePtr = std::shared_ptr<TextureHandle>;

  struct CacheData {
    bool Used() const { return !handles.empty(); }
    int UsageCount() const { return static_cast<int>(handles.size()); }

    std::vector<HandlePtr> handles;
    // The largest request so far.
    PrefabPreviewDefinition definition;
    std::shared_ptr<Texture> texture2D;
    float timeToDestroy = 0;
  };

  static PrefabPreviewCache& Instance();

  PrefabPreviewCache();

  // Calls back at once with a picture that it has, and again with every newer one.
  HandlePtr GetPreview(const PrefabPreviewDefinition& definition, TextureCallback onTextureUpdate);
  void ReturnHandle(HandlePtr handle);
  const OrderedMap<std::string, CacheData>& Cache() const { return cache; }

 private:
  void OnFrame() override;
  void OnApplicationQuit() override { Object().Destroy(); }
  void RequestRender(const PrefabPreviewDefinition& definition);
  void StartNextRender();
  Routine Render(PrefabPreviewDefinition definition);
  void Deliver(const std::string& templatePath, const std::shared_ptr<Texture>& picture);

  int lastHandleId = 0;
  OrderedMap<std::string, CacheData> cache;
  std::optional<PrefabPreviewDefinition> activeOperation;
  std::optional<PrefabPreviewGenerator> generator;
  std::deque<PrefabPreviewDefinition> operationQueue;
  ObjectPool<HandlePtr> handlePool;
};
