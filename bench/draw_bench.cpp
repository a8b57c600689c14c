// A dungeon's frame at 540x960: a full window of rocks and 300 walking enemies. Building the draw
// list should take at most 2 ms, in at most 50 draw calls. Painting is what a graphics card would do.
#include <benchmark/benchmark.h>

#include "host/animation/animator.h"
#include "host/draw/camera.h"
#include "host/draw/painter.h"
#include "host/draw/sprite_renderer.h"
#include "host/draw/stage.h"
#include "host/platform/screen.h"
#include "host/scene/object_template.h"
#include "support/host/host_test.h"

namespace {

class Cave {
 public:
  Cave() {
    SceneObject& eye = SceneObject::Create("Camera");
    eye.SetPosition({kMiddle + 0.3f, -10});
    eye.AddComponent<Camera>().orthographicSize = 10;
    Place("CaveLight", {}, 1).SetParent(&eye);
    SceneObject& mine = Place("GroundCanyon", kMiddle, 1);
    mine.FindDescendant("Ground")->SetLocalScale({kMiddle * 2.0f, 1});
    mine.FindDescendant("BottomGround")->SetActive(false);

    for (int x = -15; x <= 15; ++x) {
      for (int y = -25; y <= 25; ++y) {
        if (x * x + y * y < 20) continue;
        SceneObject& ore = *Place("Rock", kMiddle + Vector2(x, y), 1.01f).FindDescendant("Ore");
        ore.GetComponent<SpriteRenderer>()->sprite = Sprite::Find("Rocks#OreEmerald");
        ore.SetActive((x * 7 + y * 3) % 11 == 0);
      }
    }
    const char* const kinds[] = {"Mite", "Slime", "Bat", "Scorpion", "Beetle", "Golem"};
    for (int i = 0; i < 300; ++i) {
      SceneObject& enemy = Place(kinds[i % 6], kMiddle + Vector2(i % 15 - 7, i / 15 - 10), 2);
      enemy.GetComponent<Animator>()->SetBool("Moving", true);
      for (SpriteRenderer* part : enemy.GetComponentsInChildren<SpriteRenderer>()) part->color.a = 0;
    }
    for (int frame = 0; frame < 30; ++frame) {
      host.Frame(1.0 / 60);
      Stage::Compose(list);
    }
  }

  TemporaryFolder data;
  Host host{{.dataFolder = data.Path(), .virtualStart = DateTime()}};
  DrawList list;

 private:
  static constexpr Vector2 kMiddle{40, 50};

  static SceneObject& Place(const std::string& rig, Vector2 position, float scale) {
    SceneObject& object = ObjectTemplate::Load("Prefabs/Rigs/" + rig).Instantiate();
    object.SetPosition({position, 0});
    object.SetLocalScale(Vector3(scale));
    if (SortingGroup* group = object.GetComponent<SortingGroup>())
      group->SetSortingOrder(-8 * static_cast<int>(position.y));
    return object;
  }
};

void Animate(benchmark::State& state) {
  Cave cave;
  for (auto _ : state) cave.host.Frame(1.0 / 60);
}

void BuildDrawList(benchmark::State& state) {
  Cave cave;
  for (auto _ : state) Stage::Compose(cave.list);
  state.counters["drawCalls"] = cave.list.Batches().size();
  state.counters["quads"] = cave.list.Quads().size();
}

void PaintWithoutCard(benchmark::State& state) {
  Cave cave;
  Texture picture(Screen::Size());
  for (auto _ : state) PaintInto(picture, cave.list);
}

}  // namespace

BENCHMARK(Animate)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildDrawList)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintWithoutCard)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();
