/*
 * Checks what the window's loop makes of SDL events and where a window without a given size lies
 * on a desktop. The loop tests run on SDL's dummy video driver: they queue made-up events, enter
 * Run, and rely on a FrameEnd handler to bring about its end. The placement test uses an X server
 * of its own for each desktop size and asks that server where the window is.
 */
#include "host/platform/game_window.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <csignal>
#include <cstdlib>
#include <optional>

#include "host/input/input.h"
#include "host/scene/scene_object.h"
#include "host/time.h"
#include "support/host/host_test.h"
#include "support/host/own_display.h"

namespace {

// Notes each pause and focus call with the frame it came in, such as "blur 2". The list must be
// set before the loop runs, since Note writes through the pointer unchecked.
class Witness : public SceneComponent {
 public:
  std::vector<std::string>* seen = nullptr;

 private:
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
  void Note(const std::string& what) { seen->push_back(what + " " + std::to_string(Time::FrameCount())); }
};

class GameWindowTest : public HostTest {
 protected:
  // The override priority beats a video driver named in the environment; the hint has to be in
  // place before a test makes its window.
  GameWindowTest() { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE); }
  // Stops the host while the list of notes still exists: it is destroyed before the base class is,
  // and Witness points to it.
  ~GameWindowTest() override { StopHost(); }

  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  static void PushWindowEvent(SDL_WindowEventID id) { Push({.window = {.type = SDL_WINDOWEVENT, .event = id}}); }

  std::vector<std::string> seen;
};

TEST_F(GameWindowTest, MinimisingPausesOnceWithNoFramesUntilRestoredAndASignalEndsTheLoop) {
  GameWindow window(*host, Vector2Int{90, 160});
  Spawn("{}").AddComponent<Witness>().seen = &seen;
  Host::On(Phase::FrameEnd).Add([] {
    if (Time::FrameCount() == 4) std::raise(SIGTERM);
    if (Time::FrameCount() != 2) return;
    // Minimising sends both MINIMIZED and HIDDEN, yet only one pause may come of them.
    for (const auto id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN})
      PushWindowEvent(id);
    // No frame ends while the game is paused, so the restoring event has to come from SDL's timer.
    // Returning 0 makes it fire once.
    SDL_AddTimer(
        100, [](Uint32, void*) -> Uint32 { return PushWindowEvent(SDL_WINDOWEVENT_RESTORED), 0; }, nullptr);
  });
  SDL_InitSubSystem(SDL_INIT_TIMER);
  window.Run();
  SDL_QuitSubSystem(SDL_INIT_TIMER);

  // The resume carries the same frame number as the pause, which shows that no frame ran in
  // between.
  EXPECT_THAT(seen, testing::ElementsAre("blur 2", "pause 2", "resume 2"));
  EXPECT_EQ(Time::FrameCount(), 4);
}

TEST_F(GameWindowTest, TheMouseIsAFingerBetweenTheBarsAndKeysAreAxes) {
  // The picture is 90 wide in a window of 290, leaving bars of 100 at each side. The press at x 20
  // falls on a bar and is dropped; the one at 110 becomes 10, and y 9 from the top becomes 150
  // from the bottom.
  GameWindow window(*host, Vector2Int{290, 160});
  std::vector<Vector2> touches;
  Input::OnFingerDown().Add([&](const Finger& finger) { touches.push_back(glm::floor(finger.screenPosition)); });
  for (const int x : {20, 110}) {
    Push({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .state = SDL_PRESSED, .x = x, .y = 9}});
  }
  Push({.key = {.type = SDL_KEYDOWN, .state = SDL_PRESSED, .keysym = {.scancode = SDL_SCANCODE_W}}});
  Host::On(Phase::FrameEnd).Add([] { Push({.type = SDL_QUIT}); });
  window.Run();

  EXPECT_THAT(touches, testing::ElementsAre(Vector2(10, 150)));
  EXPECT_EQ(Input::Axes(), Vector2(0, 1));
}

TEST_F(HostTest, AWindowOfNoGivenSizeLiesWholeOnTheDesktopAndIsAPortrait) {
  const std::optional<std::string> oldDisplay =
      std::getenv("DISPLAY") ? std::getenv("DISPLAY") : std::optional<std::string>();
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  for (const auto& [width, height] : {std::pair{320, 240}, {240, 320}, {1024, 600}, {1920, 1080}, {2160, 3840}}) {
    const std::string desktop = fmt::format("{}x{}", width, height);
    OwnDisplay server(desktop + "x24");
    if (server.name.empty()) GTEST_SKIP() << "No display server could be started: Xvfb is missing or failed";
    setenv("DISPLAY", server.name.c_str(), 1);
    // Declared after the server, so that the window closes before its display goes away.
    const GameWindow window(*host, std::nullopt);
    const std::optional<OwnDisplay::Place> place = server.PlaceOfAWindow();
    ASSERT_TRUE(place) << "no window shows on " << desktop;
    EXPECT_GE(place->x, 0) << "on " << desktop;
    EXPECT_GE(place->y, 0) << "on " << desktop;
    EXPECT_LE(place->x + place->width, width) << "on " << desktop;
    EXPECT_LE(place->y + place->height, height) << "on " << desktop;
    // Multiplied crosswise, the 9:16 shape is compared exactly in whole numbers: 90 by 160 gives
    // 1440 on both sides.
    EXPECT_EQ(place->width * 16, place->height * 9) << "on " << desktop;
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  oldDisplay ? setenv("DISPLAY", oldDisplay->c_str(), 1) : unsetenv("DISPLAY");
}

}  // namespace
