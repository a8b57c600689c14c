#include "host/draw/ready_sprites.h"

#include <algorithm>
#include <vector>

#include "base/process_state.h"
#include "host/draw/atlas.h"
#include "host/draw/camera.h"
#include "host/draw/sprite_by_cell.h"
#include "host/draw/sprite_renderer.h"
#include "host/platform/screen.h"
#include "host/scene/scene.h"
#include "host/scene/scene_object.h"
#include "host/widgets/canvas.h"
#include "host/widgets/image.h"
#include "host/widgets/ui_rect.h"

namespace ReadySprites {
namespace {

using Clock = std::chrono::steady_clock;

struct Wanted {
  const Sprite* sprite;
  // How many cells of the world one of the sprite's design units takes, as the camera sees the world.
  float cellsPerUnit;
};

// Templates whose sprites are read from one inactive instance, each time the template asked for changes.
struct Source {
  std::function<ObjectTemplate()> made;
  ObjectTemplate read;
  std::vector<Wanted> wanted;
};

struct ShownAs {
  ObjectTemplate made;
  std::string objectName;
  std::function<std::vector<const Sprite*>()> sprites;
  // Unknown until the template has been read.
  float cellsPerUnit = 0;
};

struct OnCanvas {
  std::string objectName;
  Ref<SceneObject> found;
};

struct Kept {
  std::vector<Source> sources;
  std::vector<ShownAs> shownAs;
  std::vector<OnCanvas> onCanvas;
};

// The instance never runs a hook; it is only looked at.
SceneObject& LookAt(const ObjectTemplate& made) {
  SceneObject& object = made.InstantiateInactive();
  object.Destroy();
  return object;
}

float Larger(Vector2 scale) { return std::max(scale.x, scale.y); }

// As the draw list asks the atlas for it, for each way a renderer lays its sprite out. A sliced
// sprite keeps its margins at any size, so it has none to read here.
float CellsPerUnitOf(const SpriteRenderer& renderer, const Sprite& sprite) {
  const Vector2 scale = renderer.Object().DrawnWorldMatrix().Scale();
  switch (renderer.mode) {
    case SpriteRenderer::Mode::Simple: {
      const Vector2 cells = renderer.size == Vector2{} ? sprite.Size() / Sprite::kUnitsPerCell : renderer.size;
      return Larger(scale * cells / sprite.Size());
    }
    case SpriteRenderer::Mode::Tiled: return Larger(scale) / Sprite::kUnitsPerCell;
    case SpriteRenderer::Mode::WorldTiled: return 1 / Sprite::kUnitsPerCell;
    case SpriteRenderer::Mode::Sliced: return 0;
  }
  return 0;
}

std::vector<Wanted> Read(const ObjectTemplate& made) {
  std::vector<Wanted> wanted;
  SceneObject& object = LookAt(made);
  for (const SpriteRenderer* renderer : object.GetComponentsInChildren<SpriteRenderer>(Inactive::Include)) {
    const Sprite* sprite = renderer->sprite;
    if (!sprite) continue;
    if (const float cellsPerUnit = CellsPerUnitOf(*renderer, *sprite); cellsPerUnit > 0) {
      wanted.push_back({sprite, cellsPerUnit});
    }
  }
  for (const SpriteByCell* renderer : object.GetComponentsInChildren<SpriteByCell>(Inactive::Include)) {
    const float cellsPerUnit = Larger(renderer->Object().DrawnWorldMatrix().Scale()) / Sprite::kUnitsPerCell;
    for (const Sprite* sprite : renderer->sprites) {
      if (sprite) wanted.push_back({sprite, cellsPerUnit});
    }
  }
  return wanted;
}

void Read(ShownAs& shownAs) {
  for (const SpriteRenderer* renderer :
       LookAt(shownAs.made).GetComponentsInChildren<SpriteRenderer>(Inactive::Include)) {
    if (renderer->Object().Name() != shownAs.objectName || !renderer->sprite) continue;
    shownAs.cellsPerUnit = CellsPerUnitOf(*renderer, *renderer->sprite);
  }
}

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

// As the draw list asks the atlas for the sprite of a whole image in its rectangle. A sliced or tiled
// image keeps the sprite's own scale in its pieces, and a swept one is left to its first picture.
float PixelsPerUnitOf(const Image& image, const Sprite& sprite) {
  const bool isSliced = !image.preserveAspect && !sprite.Border().IsEmpty();
  const bool isSwept = image.fill == Image::Fill::Clockwise || image.fill == Image::Fill::Anticlockwise;
  if (image.tiled || isSliced || isSwept) return 0;
  const Vector2 area = UIRect::AreaOf(image.Object()).size;
  if (area.x <= 0 || area.y <= 0) return 0;
  const Vector2 fit = area / sprite.Size();
  const Vector2 unitsPerUnit = image.preserveAspect ? Vector2(std::min(fit.x, fit.y)) : fit;
  const Vector2 stretch = glm::abs(Canvas::ToScreen(image.Object()).Scale() * unitsPerUnit);
  const auto [least, most] = std::minmax(stretch.x, stretch.y);
  return std::min(most, least * 2);
}

}  // namespace

void Keep(const ObjectTemplate& made) {
  if (made) KeepFrom([made] { return made; });
}

void KeepFrom(std::function<ObjectTemplate()> made) { ProcessState<Kept>().sources.push_back({std::move(made)}); }

void KeepShownAs(const ObjectTemplate& made, std::string objectName,
                 std::function<std::vector<const Sprite*>()> sprites) {
  if (made) ProcessState<Kept>().shownAs.push_back({made, std::move(objectName), std::move(sprites)});
}

void KeepOnCanvas(std::string objectName) { ProcessState<Kept>().onCanvas.push_back({std::move(objectName), nullptr}); }

bool Prepare(Clock::time_point deadline) {
  Kept& kept = ProcessState<Kept>();
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return false;
  bool isAllIn = true;
  const auto isLate = [deadline] { return Clock::now() >= deadline; };
  // Sizes follow the window: the atlas starts afresh when it changes, and all is asked for again.
  const float cameraScale = Larger(camera->View({}, Screen::Size()).Scale());

  // A template that cannot be made is left to fail where it is wanted.
  for (Source& source : kept.sources) {
    const ObjectTemplate made = source.made();
    if (made != source.read) {
      if (isLate()) return false;
      source.read = made;
      source.wanted.clear();
      try {
        if (made) source.wanted = Read(made);
      } catch (const std::exception&) {
      }
    }
    for (const auto& [sprite, cellsPerUnit] : source.wanted) {
      if (isLate()) return false;
      isAllIn &= Atlas::Prepare(*sprite, cameraScale * cellsPerUnit);
    }
  }
  for (ShownAs& shownAs : kept.shownAs) {
    if (isLate()) return false;
    if (shownAs.cellsPerUnit == 0) {
      try {
        Read(shownAs);
      } catch (const std::exception&) {
      }
    }
    if (shownAs.cellsPerUnit == 0) continue;
    for (const Sprite* sprite : shownAs.sprites()) {
      if (isLate()) return false;
      if (sprite) isAllIn &= Atlas::Prepare(*sprite, cameraScale * shownAs.cellsPerUnit);
    }
  }
  for (OnCanvas& onCanvas : kept.onCanvas) {
    if (isLate()) return false;
    if (!onCanvas.found || IsGoing(*onCanvas.found)) onCanvas.found = FindInScene(onCanvas.objectName);
    if (!onCanvas.found) continue;
    for (const Image* image : onCanvas.found->GetComponentsInChildren<Image>(Inactive::Include)) {
      const Sprite* sprite = image->sprite;
      if (!sprite) continue;
      const float pixelsPerUnit = PixelsPerUnitOf(*image, *sprite);
      if (pixelsPerUnit <= 0) continue;
      if (isLate()) return false;
      isAllIn &= Atlas::Prepare(*sprite, pixelsPerUnit);
    }
  }
  return isAllIn;
}

}  // namespace ReadySprites
