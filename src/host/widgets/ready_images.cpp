#include "host/widgets/ready_images.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "host/draw/atlas.h"
#include "host/draw/ready_sprites.h"
#include "host/draw/sprite.h"
#include "host/scene/scene.h"
#include "host/scene/scene_object.h"
#include "host/widgets/canvas.h"
#include "host/widgets/image.h"
#include "host/widgets/ui_rect.h"

namespace ReadySprites {
namespace {

struct OnCanvas {
  std::string objectName;
  Ref<SceneObject> found;
  // Without one, the object's own images.
  ObjectTemplate listed;
  // Read from an instance of the listed template, each time the object is found.
  std::vector<std::pair<const Sprite*, float>> listedWanted;
};

// Destroyed at the end of the frame, with whatever is above it.
bool IsGoing(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->Parent()) {
    if (at->IsDoomed()) return true;
  }
  return false;
}

// Shown or not, but not on its way out.
Ref<SceneObject> FindInScene(std::string_view name) {
  for (SceneObject* root : Scene::Current().Roots()) {
    for (SceneObject* object : root->Subtree(Inactive::Include)) {
      if (object->Name() == name && !IsGoing(*object)) return object;
    }
  }
  return nullptr;
}

// As the draw list asks the atlas for the sprite of an image: a whole one in its rectangle, a sliced one
// at the sprite's own scale times the image's border scale, which its pieces keep. A tiled image is
// left to its tiles and a swept one to its first picture.
float PixelsPerUnitOf(const Image& image, const Sprite& sprite) {
  const bool isSliced = !image.preserveAspect && !sprite.Border().IsEmpty();
  const bool isSwept = image.fill == Image::Fill::Clockwise || image.fill == Image::Fill::Anticlockwise;
  if (image.tiled || isSwept) return 0;
  const Vector2 area = UIRect::AreaOf(image.Object()).size;
  if (area.x <= 0 || area.y <= 0) return 0;
  const Vector2 fit = area / sprite.Size();
  const Vector2 unitsPerUnit =
      isSliced ? Vector2(image.borderScale) : (image.preserveAspect ? Vector2(std::min(fit.x, fit.y)) : fit);
  return Atlas::PixelsPerUnitFor(Canvas::ToScreen(image.Object()).Scale() * unitsPerUnit);
}

// An instance that runs no hook is laid out where the list puts its own, looked at, and taken out
// again at once, so that the list never finds it among its children.
std::vector<std::pair<const Sprite*, float>> ReadListed(const ObjectTemplate& listed, SceneObject& list) {
  std::vector<std::pair<const Sprite*, float>> wanted;
  SceneObject& instance = listed.InstantiateInactive(&list);
  for (const Image* image : instance.GetComponentsInChildren<Image>(Inactive::Include)) {
    const Sprite* sprite = image->sprite;
    if (!sprite) continue;
    if (const float pixelsPerUnit = PixelsPerUnitOf(*image, *sprite); pixelsPerUnit > 0) {
      wanted.emplace_back(sprite, pixelsPerUnit);
    }
  }
  instance.SetParent(nullptr);
  instance.Destroy();
  return wanted;
}

// The sprites the panel's images want, and the pixels a unit of each; none while there is no panel.
std::vector<std::pair<const Sprite*, float>> WantedBy(OnCanvas& onCanvas) {
  if (!onCanvas.found || IsGoing(*onCanvas.found)) {
    onCanvas.found = FindInScene(onCanvas.objectName);
    onCanvas.listedWanted.clear();
    if (onCanvas.found && onCanvas.listed) {
      try {
        onCanvas.listedWanted = ReadListed(onCanvas.listed, *onCanvas.found);
      } catch (const std::exception&) {
      }
    }
  }
  if (!onCanvas.found) return {};
  if (onCanvas.listed) return onCanvas.listedWanted;
  std::vector<std::pair<const Sprite*, float>> wanted;
  for (const Image* image : onCanvas.found->GetComponentsInChildren<Image>(Inactive::Include)) {
    const Sprite* sprite = image->sprite;
    if (!sprite) continue;
    if (const float pixelsPerUnit = PixelsPerUnitOf(*image, *sprite); pixelsPerUnit > 0) {
      wanted.emplace_back(sprite, pixelsPerUnit);
    }
  }
  return wanted;
}

void Keep(OnCanvas onCanvas) {
  KeepAtPixels([kept = std::make_shared<OnCanvas>(std::move(onCanvas))] { return WantedBy(*kept); });
}

}  // namespace

void KeepOnCanvas(std::string objectName) { Keep({std::move(objectName), nullptr}); }

void KeepOnCanvas(std::string objectName, const ObjectTemplate& listed) {
  if (listed) Keep({std::move(objectName), nullptr, listed});
}

}  // namespace ReadySprites
