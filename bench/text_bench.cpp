// Drawing the profile screen at 540x960 once a new name is in its field, twenty characters long as
// the name rule counts them: the first time, which finds and opens the faces that the game's font
// lacks and rasterises each glyph, and again, when every glyph comes from the atlas. A Latin name of
// the same length gives the first time without any other face. The rest of the screen is drawn
// before, so its sprites are in the atlas and only the name is measured.
#include <benchmark/benchmark.h>

#include "ecs/meta.h"
#include "host/draw/draw_list.h"
#include "host/draw/stage.h"
#include "host/platform/screen.h"
#include "host/raster/painter.h"
#include "host/raster/texture.h"
#include "host/widgets/text_input.h"
#include "support/game/game_test.h"
#include "support/host/player.h"

namespace {

// Cyrillic, Greek, Chinese, Japanese, Korean and an emoji.
constexpr std::string_view kMixedName = "Яна Ωμέγα 太郎 かな 한글😀";
constexpr std::string_view kLatinName = "Marguerite Dubonnets";

class ProfileScreen : public GameTest {
 public:
  ProfileScreen() {
    Start();
    Player player;
    player.Wait(1);
    player.Drag({450, 640}, {80, 640}, 0.25);
    player.Wait(1);
    field = player.Find("NameField").at(0).object->GetComponent<TextInput>();
    Draw();
  }

  void Show(std::string_view name) { field->SetText(std::string(name)); }

  void Draw() {
    Stage::Compose(list);
    PaintInto(picture, list);
  }

  void TestBody() override {}

 private:
  TextInput* field = nullptr;
  DrawList list;
  Texture picture{Screen::Size()};
};

void FirstTime(benchmark::State& state, std::string_view name) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      ProfileScreen screen;
      state.ResumeTiming();
      screen.Show(name);
      screen.Draw();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void MixedNameFirstTime(benchmark::State& state) { FirstTime(state, kMixedName); }
void LatinNameFirstTime(benchmark::State& state) { FirstTime(state, kLatinName); }

void MixedNameAgain(benchmark::State& state) {
  ProfileScreen screen;
  screen.Show(kMixedName);
  screen.Draw();
  for (auto _ : state) screen.Draw();
}

void EmptyScreenAgain(benchmark::State& state) {
  ProfileScreen screen;
  screen.Show("");
  screen.Draw();
  for (auto _ : state) screen.Draw();
}

}  // namespace

BENCHMARK(MixedNameFirstTime)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(LatinNameFirstTime)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(MixedNameAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyScreenAgain)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
