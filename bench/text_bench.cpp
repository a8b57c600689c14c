// Drawing the profile screen at 540x960 once a new name is in its field, twenty characters long as
// the name rule counts them: the first time, which finds and opens the faces that the game's font
// lacks and rasterises each glyph, and again, when every glyph comes from the atlas. A Latin name of
// the same length gives the first time without any other face. The rest of the screen is drawn
// before, so its sprites are in the atlas and only the name is measured.
//
// A keystroke lays a name of forty characters out again, each time a text not laid out before; a
// text that did not change is laid out again from what was shaped, and shapes nothing.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "ecs/meta.h"
#include "host/draw/draw_list.h"
#include "host/draw/font.h"
#include "host/draw/stage.h"
#include "host/draw/text_layout.h"
#include "host/platform/screen.h"
#include "host/raster/painter.h"
#include "host/raster/texture.h"
#include "host/widgets/label.h"
#include "host/widgets/text_input.h"
#include "support/game/game_test.h"
#include "support/host/player.h"

namespace {

// Arabic, Hebrew, Devanagari, Thai, Chinese, Korean and an emoji.
constexpr std::string_view kMixedName = "علي דן राम ไทย 山한 😀";
constexpr std::string_view kLatinName = "Marguerite Dubonnets";
// Forty characters, the last four of which the keystrokes change. The name is typed into the field;
// laid out again on its own, it takes the field's style.
constexpr std::string_view kLongName = "Ali علي דן राम ไทย 山川 한글 Zoë 👨‍👩‍👧 N";
constexpr TextStyle kNameStyle{.size = 40, .align = HorizontalAlign::Left, .wrap = false};
constexpr Vector2 kFieldBox{900, 100};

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
    // A player's game has long read the list of installed faces behind the splash screen when the
    // profile opens.
    Font::AwaitInstalledFaces();
  }

  void Show(std::string_view name) { field->SetText(std::string(name)); }
  const TextLayout& FieldLayout() const { return field->label->Layout(); }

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

// The field takes the text, tells the name's rule, and its label lays the text out.
void KeystrokeInALongName(benchmark::State& state) {
  ProfileScreen screen;
  int keystroke = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = fmt::format("{}{:04}", kLongName, keystroke++ % 10000);
    state.ResumeTiming();
    screen.Show(text);
    benchmark::DoNotOptimize(screen.FieldLayout().Size());
  }
}

void UnchangedNameLaidOutAgain(benchmark::State& state) {
  ProfileScreen screen;
  const std::string text = fmt::format("{}0000", kLongName);
  TextLayout(text, kNameStyle, kFieldBox);
  const int64_t shapedBefore = Font::ShapedRuns();
  for (auto _ : state) benchmark::DoNotOptimize(TextLayout(text, kNameStyle, kFieldBox).Size());
  state.counters["runsShaped"] = static_cast<double>(Font::ShapedRuns() - shapedBefore);
}

}  // namespace

// Each five times, the two in turn, so that a busy machine weighs on both alike; the medians count.
BENCHMARK(MixedNameFirstTime)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LatinNameFirstTime)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MixedNameAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyScreenAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeInALongName)->Unit(benchmark::kMillisecond);
BENCHMARK(UnchangedNameLaidOutAgain)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
