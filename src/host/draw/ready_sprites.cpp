#include "host/draw/ready_sprites.h"

#include <algorithm>
#include <vector>

#include "base/math.h"
#include "base/process_state.h"
#include "host/animation/animator.h"
#include "host/animation/clip_player.h"
#include "host/animation/puppet.h"
#include "host/draw/atlas.h"
#include "host/draw/camera.h"
#include "host/draw/particles.h"
#include "host/draw/sprite_by_cell.h"
#include "host/draw/sprite_renderer.h"
#include "host/scene/scene_object.h"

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
  float smallestShare;
  // Unknown until the template has been read.
  float cellsPerUnit = 0;
  bool isSilhouette = false;
  // The sprites that were last all in, which the game's state may change.
  std::vector<const Sprite*> allInSprites;
  AllIn allIn;
};

// Sprites at pixels a unit of their own, as a module above finds them.
struct AtPixels {
  std::function<std::vector<std::pair<const Sprite*, float>>()> wanted;
  std::vector<std::pair<const Sprite*, float>> allInWanted;
  AllIn allIn;
};

struct Kept {
  std::vector<Source> sources;
  std::vector<ShownAs> shownAs;
  std::vector<AtPixels> atPixels;
};

// The instance never runs a hook; it is only looked at.
SceneObject& LookAt(const ObjectTemplate& made) {
  SceneObject& object = made.InstantiateInactive();
  object.Destroy();
  return object;
}

float Larger(Vector2 scale) { return std::max(scale.x, scale.y); }

// As the draw list asks the atlas for it, for each way a renderer lays its sprite out, in cells of the
// world rather than pixels. A sliced sprite keeps its margins at any size, so it has none to read here.
float CellsPerUnitOf(const SpriteRenderer& renderer, const Sprite& sprite) {
  const Vector2 scale = renderer.Object().DrawnWorldMatrix().Scale();
  switch (renderer.mode) {
    case SpriteRenderer::Mode::Simple: {
      const Vector2 cells = renderer.size == Vector2{} ? sprite.Size() / Sprite::kUnitsPerCell : renderer.size;
      return Atlas::PixelsPerUnitFor(scale * cells / sprite.Size());
    }
    case SpriteRenderer::Mode::Tiled: return Atlas::PixelsPerUnitFor(scale / Sprite::kUnitsPerCell);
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
    const float scale = emitter->Object().DrawnWorldMatrix().MeanScale();
    const auto [leastFactor, mostFactor] = RangeOverLife(emitter->sizeOverLife);
    const auto [leastSize, mostSize] = std::minmax({emitter->size.x, emitter->size.y});
    for (const Sprite* sprite : emitter->sprites) {
      if (!sprite || sprite->Size().x <= 0) continue;
      const float perWidth = scale / sprite->Size().x;
      sizes.Widen(emitter, sprite, leastSize * leastFactor * perWidth, mostSize * mostFactor * perWidth);
    }
  }
}

// Plays the clips through on the object of the instance, which runs no hook, and widens the sizes by
// what the sprites and particles take on along the way.
void WidenByClips(SceneObject& played, const std::vector<const Clip*>& clips, Sizes& sizes) {
  // Finer than a frame, so that no size a frame can show is stepped over.
  constexpr float kStepSeconds = 1 / 120.0f;
  const auto renderers = played.GetComponentsInChildren<SpriteRenderer>(Inactive::Include);
  const auto emitters = played.GetComponentsInChildren<ParticleEmitter>(Inactive::Include);
  Puppet puppet;
  for (const Clip* clip : clips) {
    const int steps = std::max(1, CeilToInt(clip->length / kStepSeconds));
    for (int step = 0; step <= steps; ++step) {
      puppet.Sample(played, *clip, clip->length * static_cast<float>(step) / steps);
      puppet.ApplyOverRest();
      WidenBy(renderers, sizes);
      WidenBy(emitters, sizes);
    }
  }
}

// The clips of its animators' states and of its clip players, such as a drone's spinning rotors.
void WidenByClips(SceneObject& object, Sizes& sizes) {
  for (Animator* animator : object.GetComponentsInChildren<Animator>(Inactive::Include)) {
    std::vector<const Clip*> clips;
    for (const auto& [state, clip] : animator->States()) {
      if (clip) clips.push_back(clip);
    }
    WidenByClips(animator->Object(), clips, sizes);
  }
  for (ClipPlayer* player : object.GetComponentsInChildren<ClipPlayer>(Inactive::Include)) {
    WidenByClips(player->Object(), player->Clips(), sizes);
  }
}

std::vector<Wanted> Read(const ObjectTemplate& made, float scale) {
  Sizes sizes;
  SceneObject& object = LookAt(made);
  object.SetLocalScale(object.LocalScale() * scale);
  WidenBy(object.GetComponentsInChildren<SpriteRenderer>(Inactive::Include), sizes);
  for (const SpriteByCell* renderer : object.GetComponentsInChildren<SpriteByCell>(Inactive::Include)) {
    const float cellsPerUnit =
        Atlas::PixelsPerUnitFor(renderer->Object().DrawnWorldMatrix().Scale() / Sprite::kUnitsPerCell);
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
    shownAs.isSilhouette = renderer->blend == Blend::Silhouette;
  }
}

}  // namespace

void Keep(const ObjectTemplate& made, float scale) {
  if (made) KeepFrom([made] { return made; }, scale);
}

void KeepFrom(std::function<ObjectTemplate()> made, float scale) {
  ProcessState<Kept>().sources.push_back({std::move(made), scale});
}

void KeepAtPixels(std::function<std::vector<std::pair<const Sprite*, float>>()> wanted) {
  ProcessState<Kept>().atPixels.push_back({std::move(wanted), {}, {}});
}

void KeepShownAs(const ObjectTemplate& made, std::string objectName,
                 std::function<std::vector<const Sprite*>()> sprites, float smallestShare) {
  if (made) ProcessState<Kept>().shownAs.push_back({made, std::move(objectName), std::move(sprites), smallestShare});
}

bool Prepare(Clock::time_point deadline, Vector2Int screenSize) {
  Kept& kept = ProcessState<Kept>();
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return false;
  bool isAllIn = true;
  const auto isLate = [deadline] { return Clock::now() >= deadline; };
  // Sizes follow the window: the atlas starts afresh when it changes, and all is asked for again.
  const float cameraScale = Larger(camera->View({}, screenSize).Scale());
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
      const float most = cameraScale * shownAs.cellsPerUnit;
      if (sprite) isShownIn &= Atlas::PrepareBetween(*sprite, most * shownAs.smallestShare, most, shownAs.isSilhouette);
    }
    if (isShownIn) {
      shownAs.allIn = {filling, cameraScale};
      shownAs.allInSprites = std::move(sprites);
    }
    isAllIn &= isShownIn;
  }
  for (AtPixels& atPixels : kept.atPixels) {
    if (isLate()) return false;
    std::vector<std::pair<const Sprite*, float>> wanted = atPixels.wanted();
    if (atPixels.allIn.Holds(filling, cameraScale) && wanted == atPixels.allInWanted) continue;
    bool isWantedIn = true;
    for (const auto& [sprite, pixelsPerUnit] : wanted) {
      if (isLate()) return false;
      isWantedIn &= Atlas::Prepare(*sprite, pixelsPerUnit);
    }
    if (isWantedIn) {
      atPixels.allIn = {filling, cameraScale};
      atPixels.allInWanted = std::move(wanted);
    }
    isAllIn &= isWantedIn;
  }
  return isAllIn;
}

}  // namespace ReadySprites
