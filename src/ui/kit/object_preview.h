// Shows a configured thing by its id: its sprite, or else a picture rendered from its template.
#pragma once

#include <memory>
#include <string>

#include "host/scene/scene_object.h"
#include "ui/kit/prefab_preview_cache.h"

class Image;
class Label;
class RawImage;

class ObjectPreview : public SceneComponent {
 public:
  static void Describe(Description<ObjectPreview>& d);

  const std::string& ObjectID() const { return objectId; }
  void SetObjectID(const std::string& id);
  // The picture on show, or null. A sprite is rasterised at its own size.
  std::shared_ptr<::Texture> Texture() const;

  void Initialize();
  void UpdateImage();
  void ClearImage();
  void UpdateRawTexture(const std::string& templatePath);
  // The two children are made at run time, and tagged so that a listing of the scene may pass them by.
  void ToggleSubObjects();

 private:
  void OnCreate() override { Initialize(); }
  void OnEnable() override { UpdateImage(); }
  void OnDisable() override { ClearImage(); }
  void ShowPicture(const std::shared_ptr<::Texture>& picture);

  std::string objectId;
  Ref<Image> image;
  Ref<RawImage> rawImage;
  Ref<PrefabPreviewCache> cache;
  PrefabPreviewCache::HandlePtr currentTextureHandle;
  bool isInitialized = false;
};

// A reward's picture with its name.
class UIRewardNode : public SceneComponent {
 public:
  static void Describe(Description<UIRewardNode>& d);

  void Set(const std::string& objectId);

 private:
  Ref<ObjectPreview> preview;
  Ref<Label> title;
};
