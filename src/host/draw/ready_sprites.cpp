#include "host/draw/ready_sprites.h"

#include <algorithm>
#include <vector>

#include "base/math.h"
#include "base/process_state.h"
#include "host/animation/animator.h"
#include "host/animation/puppet.h"
#include "host/draw/atlas.h"
#include "host/draw/camera.h"
#include "host/draw/particles.h"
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
  // How many cells of the world one of the sprite's design units takes, as the camera sees the world:
  // from the least to the most that its animations take it through.
  float leastCellsPerUnit;
  float mostCellsPerUnit;
};

// When a list of sprites was last found all in the atlas: they stay there until the atlas starts
// afresh, and their sizes until the camera shows the world at another scale. Once all is in, a frame
// asks the atlas nothing.
struct AllIn {
  uint64_t filling = 0;
  float cameraScale = 0;

  bool Holds(uint64_t atlasFilling, float scale) const { return filling == atlasFilling && cameraScale == scale; }
};

// Templates whose sprites are read from one inactive instance, each time the template asked for changes.
struct Source {
  std::function<ObjectTemplate()> made;
  float scale;
  ObjectTemplate read;
  std::vector<Wanted> wanted;
  AllIn allIn;
};

struct ShownAs {
  ObjectTemplate made;
  std::string objectName;
  std::function<std::vector<const Sprite*>()> sprites;
  // Unknown until the template has been read.
  float cellsPerUnit = 0;
  // The sprites that were last all in, which the game's state may change.
  std::vector<const Sprite*> allInSprites;
  AllIn allIn;
};

struct OnCanvas {
  std::string objectName;
  Ref<SceneObject> found;
  // Without one, the object's own images.
  ObjectTemplate listed;
  // Read from an instance of the listed template, each time the object is found.
  std::vector<std::pair<const Sprite*, float>> listedWanted;
  AllIn listedAllIn;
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
      // A sprite drawn out into a strip is asked for by its narrower side, at most doubled.
      const auto [least, most] =
          std::minmax({scale.x * cells.x / sprite.Size().x, scale.y * cells.y / sprite.Size().y});
      return std::min(most, least * 2);
    }
    case SpriteRenderer::Mode::Tiled: return Larger(scale) / Sprite::kUnitsPerCell;
    case SpriteRenderer::Mode::WorldTiled: return 1 / Sprite::kUnitsPerCell;
    case SpriteRenderer::Mode::Sliced: return 0;
  }
  return 0;
}

// Each renderer's sprite over the sizes it is drawn at. A renderer that swaps its sprite has one entry
// for each.
class Sizes {
 public:
  void Widen(const void* renderer, const Sprite* sprite, float least, float most) {
    if (!sprite || most <= 0) return;
    const auto same = [&](const Entry& entry) { return entry.renderer == renderer && entry.wanted.sprite == sprite; };
    if (const auto found = std::ranges::find_if(entries, same); found != entries.end()) {
      found->wanted.leastCellsPerUnit = std::min(found->wanted.leastCellsPerUnit, least);
      found->wanted.mostCellsPerUnit = std::max(found->wanted.mostCellsPerUnit, most);
    } else {
      entries.push_back({renderer, {sprite, least, most}});
    }
  }

  std::vector<Wanted> All() const {
    std::vector<Wanted> all;
    for (const Entry& entry : entries) all.push_back(entry.wanted);
    return all;
  }

 private:
  struct Entry {
    const void* renderer;
    Wanted wanted;
  };
  std::vector<Entry> entries;
};

void WidenBy(const std::vector<SpriteRenderer*>& renderers, Sizes& sizes) {
  for (const SpriteRenderer* renderer : renderers) {
    if (const Sprite* sprite = renderer->sprite) {
      const float cellsPerUnit = CellsPerUnitOf(*renderer, *sprite);
      sizes.Widen(renderer, sprite, cellsPerUnit, cellsPerUnit);
    }
  }
}

// The least and the most of a factor over a particle's life.
std::pair<float, float> RangeOverLife(const Curve& curve) {
  if (curve.IsEmpty()) return {1, 1};
  constexpr int kSteps = 256;
  float least = curve.Evaluate(0), most = least;
  for (int step = 1; step <= kSteps; ++step) {
    const float factor = curve.Evaluate(static_cast<float>(step) / kSteps);
    least = std::min(least, factor);
    most = std::max(most, factor);
  }
  return {std::max(least, 0.0f), most};
}

// As the emitter draws its particles: each as wide as its size, its factor of the moment and the
// emitter's scale at its birth.
void WidenBy(const std::vector<ParticleEmitter*>& emitters, Sizes& sizes) {
  for (const ParticleEmitter* emitter : emitters) {
    const float scale = std::sqrt(std::abs(emitter->Object().DrawnWorldMatrix().Determinant()));
    const auto [leastFactor, mostFactor] = RangeOverLife(emitter->sizeOverLife);
    const auto [leastSize, mostSize] = std::minmax({emitter->size.x, emitter->size.y});
    for (const Sprite* sprite : emitter->sprites) {
      if (!sprite || sprite->Size().x <= 0) continue;
      const float perWidth = scale / sprite->Size().x;
      sizes.Widen(emitter, sprite, leastSize * leastFactor * perWidth, mostSize * mostFactor * perWidth);
    }
  }
}

// Plays each of the animators' clips through on the instance, which runs no hook, and widens the
// sizes by what the sprites and particles take on along the way.
void WidenByClips(SceneObject& object, Sizes& sizes) {
  // Finer than a frame, so that no size a frame can show is stepped over.
  constexpr float kStepSeconds = 1 / 120.0f;
  for (Animator* animator : object.GetComponentsInChildren<Animator>(Inactive::Include)) {
    const auto renderers = animator->Object().GetComponentsInChildren<SpriteRenderer>(Inactive::Include);
    const auto emitters = animator->Object().GetComponentsInChildren<ParticleEmitter>(Inactive::Include);
    Puppet puppet;
    for (const auto& [state, clip] : animator->States()) {
      if (!clip) continue;
      const int steps = std::max(1, CeilToInt(clip->length / kStepSeconds));
      for (int step = 0; step <= steps; ++step) {
        puppet.Sample(animator->Object(), *clip, clip->length * static_cast<float>(step) / steps);
        puppet.ApplyOverRest();
        WidenBy(renderers, sizes);
        WidenBy(emitters, sizes);
      }
    }
  }
}

std::vector<Wanted> Read(const ObjectTemplate& made, float scale) {
  Sizes sizes;
  SceneObject& object = LookAt(made);
  object.SetLocalScale(object.LocalScale() * scale);
  WidenBy(object.GetComponentsInChildren<SpriteRenderer>(Inactive::Include), sizes);
  for (const SpriteByCell* renderer : object.GetComponentsInChildren<SpriteByCell>(Inactive::Include)) {
    const float cellsPerUnit = Larger(renderer->Object().DrawnWorldMatrix().Scale()) / Sprite::kUnitsPerCell;
    for (const Sprite* sprite : renderer->sprites) sizes.Widen(renderer, sprite, cellsPerUnit, cellsPerUnit);
  }
  WidenBy(object.GetComponentsInChildren<ParticleEmitter>(Inactive::Include), sizes);
  WidenByClips(object, sizes);
  return sizes.All();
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

}  // namespace

void Keep(const ObjectTemplate& made, float scale) {
  if (made) KeepFrom([made] { return made; }, scale);
}

void KeepFrom(std::function<ObjectTemplate()> made, float scale) {
  ProcessState<Kept>().sources.push_back({std::move(made), scale});
}

void KeepShownAs(const ObjectTemplate& made, std::string objectName,
                 std::function<std::vector<const Sprite*>()> sprites) {
  if (made) ProcessState<Kept>().shownAs.push_back({made, std::move(objectName), std::move(sprites)});
}

void KeepOnCanvas(std::string objectName) { ProcessState<Kept>().onCanvas.push_back({std::move(objectName), nullptr}); }

void KeepOnCanvas(std::string objectName, const ObjectTemplate& listed) {
  if (listed) ProcessState<Kept>().onCanvas.push_back({std::move(objectName), nullptr, listed});
}

bool Prepare(Clock::time_point deadline) {
  Kept& kept = ProcessState<Kept>();
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return false;
  bool isAllIn = true;
  const auto isLate = [deadline] { return Clock::now() >= deadline; };
  // Sizes follow the window: the atlas starts afresh when it changes, and all is asked for again.
  const float cameraScale = Larger(camera->View({}, Screen::Size()).Scale());
  const uint64_t filling = Atlas::Filling();

  // A template that cannot be made is left to fail where it is wanted.
  for (Source& source : kept.sources) {
    const ObjectTemplate made = source.made();
    if (made != source.read) {
      if (isLate()) return false;
      source.read = made;
      source.wanted.clear();
      source.allIn = {};
      try {
        if (made) source.wanted = Read(made, source.scale);
      } catch (const std::exception&) {
      }
    }
    if (source.allIn.Holds(filling, cameraScale)) continue;
    bool isSourceIn = true;
    for (const auto& [sprite, least, most] : source.wanted) {
      if (isLate()) return false;
      isSourceIn &= Atlas::PrepareBetween(*sprite, cameraScale * least, cameraScale * most);
    }
    if (isSourceIn) source.allIn = {filling, cameraScale};
    isAllIn &= isSourceIn;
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
    std::vector<const Sprite*> sprites = shownAs.sprites();
    if (shownAs.allIn.Holds(filling, cameraScale) && sprites == shownAs.allInSprites) continue;
    bool isShownIn = true;
    for (const Sprite* sprite : sprites) {
      if (isLate()) return false;
      if (sprite) isShownIn &= Atlas::Prepare(*sprite, cameraScale * shownAs.cellsPerUnit);
    }
    if (isShownIn) {
      shownAs.allIn = {filling, cameraScale};
      shownAs.allInSprites = std::move(sprites);
    }
    isAllIn &= isShownIn;
  }
  for (OnCanvas& onCanvas : kept.onCanvas) {
    if (isLate()) return false;
    if (!onCanvas.found || IsGoing(*onCanvas.found)) {
      onCanvas.found = FindInScene(onCanvas.objectName);
      onCanvas.listedWanted.clear();
      onCanvas.listedAllIn = {};
      if (onCanvas.found && onCanvas.listed) {
        try {
          onCanvas.listedWanted = ReadListed(onCanvas.listed, *onCanvas.found);
        } catch (const std::exception&) {
        }
      }
    }
    if (!onCanvas.found) continue;
    if (onCanvas.listed) {
      if (onCanvas.listedAllIn.Holds(filling, cameraScale)) continue;
      bool isListedIn = true;
      for (const auto& [sprite, pixelsPerUnit] : onCanvas.listedWanted) {
        if (isLate()) return false;
        isListedIn &= Atlas::Prepare(*sprite, pixelsPerUnit);
      }
      if (isListedIn) onCanvas.listedAllIn = {filling, cameraScale};
      isAllIn &= isListedIn;
      continue;
    }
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
