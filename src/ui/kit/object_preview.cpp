/*
 * Shows the picture for an id through two child widgets made at run time, one for sprites and one
 * for pictures rendered from a template. Changing the id on an active object, or enabling it,
 * leads to UpdateImage, which hands back the previous render and chooses anew. A rendered picture
 * comes through a callback into ShowPicture. Its cache handle is held until ClearImage returns it,
 * which also happens on disabling.
 */
#include "ui/kit/object_preview.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "host/raster/texture.h"
#include "host/widgets/image.h"
#include "host/widgets/label.h"
#include "host/widgets/ui_rect.h"
#include "ui/kit/sprite_loader.h"

namespace {

constexpr char kHiddenTag[] = "Hidden";

template <class T>
T& AddPicture(SceneObject& parent, std::string name) {
  // Created inactive, so that no blank picture shows before there is something to draw.
  SceneObject& child = SceneObject::Create(std::move(name), &parent, /*active=*/false);
  child.SetTag(kHiddenTag);
  // Whatever the template lays over the preview stays on top.
  child.SetAsFirstSibling();
  UIRect::Of(child);
  // The picture must not catch touches meant for the widget it decorates.
  return child.AddComponent<T>([](T& picture) { picture.raycastTarget = false; });
}

}  // namespace

void ObjectPreview::Describe(Description<ObjectPreview>& d) {
  d.Base<SceneComponent>();
  d.Field("objectId", &ObjectPreview::objectId);
}

// On an inactive object only the id is stored; enabling it later shows the picture. Repeating the
// same id does nothing, unless it is empty.
void ObjectPreview::SetObjectID(const std::string& id) {
  if (!objectId.empty() && objectId == id) return;

  objectId = id;
  if (Object().IsActive()) UpdateImage();
}

// Looks at each child's own active state, so a hidden parent makes no difference. For a sprite
// every call rasterises a new texture, so callers should keep the result rather than ask each
// frame.
std::shared_ptr<Texture> ObjectPreview::Texture() const {
  if (rawImage && rawImage->Object().IsActiveSelf()) return rawImage->texture;
  if (!image || !image->Object().IsActiveSelf() || !image->sprite) return nullptr;
  return std::make_shared<::Texture>(image->sprite->Rasterize(image->sprite->Size()));
}

void ObjectPreview::Initialize() {
  // Several methods call this first, so whichever runs earliest makes the children and the rest
  // return here.
  if (std::exchange(isInitialized, true)) return;

  rawImage = AddPicture<RawImage>(Object(), "_RawImage");
  UIRect::Of(rawImage->Object()).SetAnchors(Vector2(0.5f), Vector2(0.5f));
  image = AddPicture<Image>(Object(), "_Image");
  image->preserveAspect = true;
}

void ObjectPreview::UpdateImage() {
  Initialize();
  ClearImage();
  if (objectId.empty()) return;

  const ConfigEntityPtr config = ConfigManager::GetConfig(objectId);
  if (!config) return;

  // The sprite wins when a configuration has both a sprite and a template.
  if (config->hasInfo() && !config->info().image.empty()) {
    image->sprite = SpriteLoader::GetSprite(config->info().image);
    image->Object().SetActive(true);
    rawImage->Object().SetActive(false);
  } else if (config->hasPrefab() && !config->prefab().path.empty()) {
    // Hidden before the request and not after it, because the callback may show the picture, and
    // hiding it later would undo that.
    rawImage->Object().SetActive(false);
    UpdateRawTexture(config->prefab().path);
    image->Object().SetActive(false);
  }
}

// Concerns rendered pictures only; a sprite holds no handle. Clearing the handle makes a second
// call harmless, so each handle is returned once.
void ObjectPreview::ClearImage() {
  if (!currentTextureHandle) return;

  if (cache) cache->ReturnHandle(currentTextureHandle);
  if (rawImage) rawImage->texture = nullptr;
  currentTextureHandle = nullptr;
}

void ObjectPreview::UpdateRawTexture(const std::string& templatePath) {
  Initialize();
  ClearImage();

  // The size is measured at the time of the request, so a later change of layout does not by
  // itself ask for a new render.
  const Vector2 size = UIRect::AreaOf(Object()).size;
  cache = PrefabPreviewCache::Instance();
  currentTextureHandle = cache->GetPreview({templatePath, {SaturatingCast(size.x), SaturatingCast(size.y)}},
                                           [self = Ref(this)](const std::shared_ptr<::Texture>& picture) {
                                             // The preview may be gone by the time the picture is
                                             // ready, and the picture is then dropped.
                                             if (self) self->ShowPicture(picture);
                                           });
}

void ObjectPreview::ToggleSubObjects() {
  Initialize();
  for (SceneObject* child : {&image->Object(), &rawImage->Object()}) {
    child->SetTag(child->Tag().empty() ? kHiddenTag : "");
  }
}

void ObjectPreview::ShowPicture(const std::shared_ptr<::Texture>& picture) {
  rawImage->texture = picture;
  rawImage->Object().SetActive(true);

  const Vector2 size = picture->Size();
  // Fits the whole picture inside the area and keeps its proportions. A picture of 400 by 100 in
  // an area of 200 by 100 gives zooms of 0.5 and 1; the smaller wins, and it is shown at 200 by
  // 50.
  const Vector2 zoom = UIRect::AreaOf(Object()).size / size;
  UIRect::Of(rawImage->Object()).SetSize(size * std::min(zoom.x, zoom.y));
}

void UIRewardNode::Describe(Description<UIRewardNode>& d) {
  d.Base<SceneComponent>();
  d.Field("preview", &UIRewardNode::preview);
  d.Field("title", &UIRewardNode::title);
  d.Handler("Set", &UIRewardNode::Set);
}

void UIRewardNode::Set(const std::string& objectId) {
  preview->SetObjectID(objectId);
  const ConfigEntityPtr config = ConfigManager::GetConfig(objectId);
  if (config && config->hasInfo()) title->text = config->info().name;
}
