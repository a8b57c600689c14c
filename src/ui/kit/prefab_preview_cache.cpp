/*
 * Renders templates into textures with a camera of its own and hands them out through handles.
 * GetPreview files a handle under its template path, and queues a render if the path is new or the
 * size exceeds what was asked for before. Renders run one at a time, each at the end of a frame,
 * and Deliver passes the picture to the handles of that path. OnFrame drops an entry once it has
 * gone without handles for long enough.
 */
#include "ui/kit/prefab_preview_cache.h"

#include <climits>

#include "base/process_state.h"
#include "framework/utils/geometry.h"
#include "host/draw/camera.h"
#include "host/draw/particles.h"
#include "host/log.h"
#include "host/random.h"
#include "host/raster/texture.h"
#include "host/time.h"

namespace {

constexpr float kSecondsKeptUnused = 10;

ProcessStatic<Ref<PrefabPreviewCache>> instance;

// The box around the object's origin and all that it shows.
Rect FrameOf(const SceneObject& object) {
  // Keeps both sides above zero, since the aspect is a division by the height. A model without
  // renderers gets a box of 0.001 by 0.001, and so an aspect of 1.
  constexpr float kLeastSide = 1e-3f;

  Vector2 min = object.Position();
  Vector2 max = min;
  for (const Renderer* renderer : object.GetComponentsInChildren<Renderer>()) {
    const Rect bounds = renderer->Bounds();
    min = glm::min(min, bounds.Min());
    max = glm::max(max, bounds.Max());
  }
  return {min, glm::max(max - min, kLeastSide)};
}

}  // namespace

void PrefabPreviewGenerator::SetupCamera() {
  if (renderCamera) return;

  SceneObject& object = SceneObject::Create("_PrefabPreviewGeneratorCamera");
  object.SetPosition(ToVector3(WorldPosition));
  renderCamera = object.AddComponent<Camera>([](Camera& camera) { camera.background = Color::Clear(); });
  renderCamera->SetEnabled(false);
}

std::shared_ptr<Texture> PrefabPreviewGenerator::RenderPreview(const ObjectTemplate& source, int width, int height) {
  SceneObject& model = source.Instantiate();
  // Marked for destruction first, so that the model goes away even if a later step throws.
  model.Destroy();
  model.SetPosition(ToVector3(WorldPosition));
  model.SetAngles({});
  // Must come before the frame is measured, or the particles would widen it.
  for (ParticleEmitter* emitter : model.GetComponentsInChildren<ParticleEmitter>()) emitter->Object().SetActive(false);

  const Rect frame = FrameOf(model);
  const float aspect = frame.size.x / frame.size.y;
  renderCamera->aspect = aspect;
  // The orthographic size is half the visible height: a frame 4 units high needs 2.
  renderCamera->orthographicSize = frame.size.y / 2;
  renderCamera->Object().SetPosition(ToVector3(frame.Center()));

  // Fits the frame's shape into the requested box. For 100 by 100 pixels, a frame of aspect 2 is
  // limited by the width and gives 100 by 50, and one of aspect 0.5 gives 50 by 100.
  const Vector2 size = aspect * height > width ? Vector2(width, width / aspect) : Vector2(aspect * height, height);
  const std::shared_ptr<Texture> picture = renderCamera->Render(glm::max(Vector2Int(size), 1));
  // It lingers until the end of the frame, and must not show in another picture.
  model.SetActive(false);
  return picture;
}

PrefabPreviewCache& PrefabPreviewCache::Instance() {
  if (!instance.Get()) instance = Ref(SceneObject::Create("_PrefabPreviewCache").AddComponent<PrefabPreviewCache>());
  return *instance;
}

PrefabPreviewCache::PrefabPreviewCache()
    : handlePool([] { return std::make_shared<TextureHandle>(); }, [](HandlePtr& handle) { *handle = {}; }) {}

PrefabPreviewCache::HandlePtr PrefabPreviewCache::GetPreview(const PrefabPreviewDefinition& definition,
                                                             TextureCallback onTextureUpdate) {
  if (!generator) generator.emplace();

  // Wraps to 0 before the integer can overflow, so an issued id is never the -1 of an unused
  // handle.
  lastHandleId = (lastHandleId + 1) % INT_MAX;
  const HandlePtr handle = handlePool.Get();
  *handle = {lastHandleId, definition, std::move(onTextureUpdate)};

  // Has to be asked before the next line, which creates the entry.
  const bool isNew = !cache.count(definition.templatePath);
  CacheData& entry = cache[definition.templatePath];
  entry.handles.push_back(handle);
  // This call comes before the caller has received its handle, so the callback can't rely on
  // having it.
  if (entry.texture2D) handle->onTextureUpdate(entry.texture2D);
  if (isNew || !VectorExtensions::IsBiggerOrEqual(entry.definition.size, definition.size)) {
    entry.definition = definition;
    RequestRender(definition);
  }
  return handle;
}

void PrefabPreviewCache::ReturnHandle(HandlePtr handle) {
  if (CacheData* entry = FindValue(cache, Require(handle, "The handle").definition.templatePath)) {
    std::erase(entry->handles, handle);
    // The countdown starts afresh whenever the last handle is returned. A new handle within that
    // time keeps the picture.
    if (!entry->Used()) entry->timeToDestroy = kSecondsKeptUnused;
  }
  handlePool.Pool(std::move(handle));
}

void PrefabPreviewCache::OnFrame() {
  for (auto entry = cache.begin(); entry != cache.end();) {
    CacheData& data = entry.value();
    // Unscaled time, so that pictures also expire while the game is paused.
    if (!data.Used()) data.timeToDestroy -= Time::UnscaledDelta();
    entry = !data.Used() && data.timeToDestroy <= 0 ? cache.erase(entry) : std::next(entry);
  }
}

void PrefabPreviewCache::RequestRender(const PrefabPreviewDefinition& definition) {
  // A path waits in the queue at most once. If it waits at 64 by 64 and 128 by 128 is asked for,
  // one render at the larger size serves both. A render already under way has left the queue, so a
  // larger request then queues another.
  const auto queued =
      std::ranges::find(operationQueue, definition.templatePath, &PrefabPreviewDefinition::templatePath);
  if (queued == operationQueue.end()) {
    operationQueue.push_back(definition);
  } else if (!VectorExtensions::IsBiggerOrEqual(queued->size, definition.size)) {
    queued->size = definition.size;
  }
  StartNextRender();
}

void PrefabPreviewCache::StartNextRender() {
  if (activeOperation || operationQueue.empty()) return;

  activeOperation = operationQueue.front();
  operationQueue.pop_front();
  StartRoutine(Render(*activeOperation));
}

// Takes the definition by value, because the routine needs it after the wait.
Routine PrefabPreviewCache::Render(PrefabPreviewDefinition definition) {
  co_await Wait::EndOfFrame();

  Log::Guard([&] {
    const ObjectTemplate source = ObjectTemplate::FromText(definition.templatePath);
    const std::shared_ptr<Texture> picture = generator->RenderPreview(source, definition.size.x, definition.size.y);
    picture->name = definition.templatePath + " - " + NewGuid();
    Deliver(definition.templatePath, picture);
  });
  // Must be cleared first: StartNextRender does nothing while an operation is active.
  activeOperation.reset();
  StartNextRender();
}

void PrefabPreviewCache::Deliver(const std::string& templatePath, const std::shared_ptr<Texture>& picture) {
  CacheData* entry = FindValue(cache, templatePath);
  // The entry may have expired while its render was waiting. The picture is then dropped.
  if (!entry) return;

  entry->texture2D = picture;
  // Walks a copy, because a callback may return its handle or request another and so change the
  // list. The path check skips a handle that was reset or given to another template in the
  // meantime.
  for (const HandlePtr& handle : std::vector(entry->handles)) {
    if (handle->definition.templatePath == templatePath) handle->onTextureUpdate(picture);
  }
}
