#include "monkey.h"

#include <fmt/format.h>

#include <cmath>
#include <deque>
#include <iostream>
#include <random>

#include "base/text.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "host/platform/screen.h"
#include "host/scene/scene_object.h"
#include "host/widgets/controls.h"
#include "support/game/autopilot.h"
#include "support/host/play_script.h"
#include "support/host/player.h"

namespace {

constexpr int kActionsBetweenTripsHome = 40;
constexpr int kMostStepsHome = 120;
constexpr double kLongestAutoplayHome = 60;
constexpr size_t kRememberedActions = 12;
// A screen between two others may show nothing to tap for a moment.
constexpr double kLongestStill = 8;

const Key kKeys[] = {Key::Escape,  Key::Return,    Key::Space,     Key::Backspace, Key::LeftArrow, Key::RightArrow,
                     Key::UpArrow, Key::DownArrow, Key::W,         Key::A,         Key::S,         Key::D,
                     Key::F,       Key::T,         Key::BackQuote, Key::Tab};

// What a monkey must not press: it would wipe the save that the run is about.
bool IsForbidden(const Sighting& control) {
  return Text::Contains(control.object->Path(), "Delete") || Text::Contains(control.text, "Delete");
}

// Until its end is triggered: the popup that follows belongs to the home screen's way back.
bool IsRunInProgress() {
  const GameEntityPtr run = Contexts::sharedInstance().game.introduceDungeonEntity();
  return run && !run->isTriggerDungeonEnd();
}

class Monkey {
 public:
  Monkey(Player& player, PlayScript& script, uint64_t seed) : player(player), script(script), random(seed) {}

  void Play(int actions) {
    for (int action = 1; action <= actions; ++action) {
      Act();
      Check();
      if (action % kActionsBetweenTripsHome == 0 || action == actions) GoHome();
    }
    std::cout << fmt::format("monkey: {} actions, {} trips home", actions, tripsHome) << std::endl;
  }

 private:
  void Act() {
    const int roll = Uniform(0, 99);
    if (roll < 50) return TapControl();
    if (roll < 58) return TapAnywhere();
    if (roll < 70) return DragAnywhere();
    if (roll < 78) return PressKey();
    if (roll < 92) return Wait(Real(0.05, 4));
    if (roll < 95) return Background();
    PlayTheRun();
  }

  void TapControl() {
    std::vector<Sighting> controls = player.ReachableControls();
    std::erase_if(controls, IsForbidden);
    if (controls.empty()) return TapAnywhere();

    const Sighting& control = controls[Uniform(0, static_cast<int>(controls.size()) - 1)];
    const std::optional<Vector2> point = player.TapPoint(control);
    Note(fmt::format("tap {} \"{}\"", control.object->Path(), control.text));
    player.Tap(*point);
  }

  void TapAnywhere() {
    const Vector2 point = AnyPoint();
    Note(fmt::format("tap {:.0f} {:.0f}", point.x, Screen::Height() - point.y));
    player.Tap(point);
  }

  void DragAnywhere() {
    const Vector2 from = AnyPoint();
    const Vector2 to = AnyPoint();
    const double seconds = Real(0.05, 2.5);
    Note(fmt::format("drag {:.0f} {:.0f} {:.0f} {:.0f} {:.2f}", from.x, Screen::Height() - from.y, to.x,
                     Screen::Height() - to.y, seconds));
    player.Drag(from, to, seconds);
  }

  void PressKey() {
    const Key key = kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)];
    Note(fmt::format("key {}", static_cast<int>(key)));
    player.PressKey(key);
  }

  void Wait(double seconds) {
    Note(fmt::format("wait {:.2f}", seconds));
    player.Wait(seconds);
  }

  // From a moment to a few days, mostly short.
  void Background() {
    const double seconds = std::exp(Real(0, std::log(3 * 24 * 3600.0)));
    Note(fmt::format("background {:.0f}", seconds));
    player.Background(seconds);
  }

  // Random fingers seldom finish a run, so now and then the bot plays on for a while.
  void PlayTheRun() {
    if (!IsRunInProgress()) return Wait(Real(0.5, 2));
    const double seconds = Real(2, 30);
    Note(fmt::format("autoplay {:.0f}", seconds));
    Autopilot(player).Play(seconds);
  }

  void Check() {
    script.CheckHealth();
    CheckBalances();
    if (!player.WaitUntil([this] { return !player.ReachableControls().empty() || IsRunInProgress(); }, kLongestStill)) {
      Fail("nothing can be tapped");
    }
  }

  void CheckBalances() {
    Contexts& contexts = Contexts::sharedInstance();
    for (MetaEntity& currency : contexts.meta.GetGroup(MetaMatcher::Currency).Snapshot()) {
      const double amount = currency.currency().amount;
      if (amount < 0 || !std::isfinite(amount)) {
        Fail(fmt::format("{} stands at {}", currency.hasUniqueId() ? currency.uniqueId().id : "a currency", amount));
      }
    }
    const auto checkBag = [this](const BagComponent& bag, const char* where) {
      if (!bag.ores) return;
      for (const auto& [ore, count] : *bag.ores) {
        if (count < 0) Fail(fmt::format("{} holds {} of {}", where, count, ore));
      }
    };
    if (contexts.meta.hasBag()) checkBag(contexts.meta.bag(), "the warehouse");
    if (contexts.game.hasBag()) checkBag(contexts.game.bag(), "the run's bag");
  }

  // Finishes or leaves a run, and closes what stands in the way, much as a hurried player would.
  void GoHome() {
    for (int step = 0; step < kMostStepsHome; ++step) {
      if (IsHome()) {
        ++tripsHome;
        return;
      }
      const bool tapped = TapFirstOf(
          {"RESUME", "CONTINUE", "Close", "Leave", "Claim", "GREAT!", "Accept", "Confirm", "Collect", "OK", "HomeTab"});
      if (tapped) {
        // Whatever it opens gets a moment below.
      } else if (IsRunInProgress()) {
        Note("autoplay home");
        Autopilot(player).Play(kLongestAutoplayHome);
      } else {
        // A guided step, or a popup with no way out but its own: try whatever is there.
        TapControl();
      }
      player.Wait(1);
      script.CheckHealth();
    }
    Fail("the home screen cannot be reached from\n" + player.Tree());
  }

  bool IsHome() const {
    if (IsRunInProgress()) return false;
    return std::ranges::any_of(player.ReachableControls(), [](const Sighting& control) {
      return Text::Contains(control.object->Path(), "HomePage") && control.object->Name() == "Play";
    });
  }

  bool TapFirstOf(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
      for (const Sighting& found : player.Find(name)) {
        const Control* control = found.object->GetComponentInParents<Control>();
        const std::optional<Vector2> point = player.TapPoint(found);
        if (!control || !control->IsUsable() || !point) continue;
        Note(fmt::format("tap {} on the way home", found.object->Path()));
        player.Tap(*point);
        return true;
      }
    }
    return false;
  }

  [[noreturn]] void Fail(const std::string& why) const {
    std::string story;
    for (const std::string& line : lastActions) story += "\n  after " + line;
    throw PlayError(why + story);
  }

  void Note(std::string action) {
    if (lastActions.size() == kRememberedActions) lastActions.pop_front();
    lastActions.push_back(std::move(action));
  }

  Vector2 AnyPoint() { return {Real(0, Screen::Width()), Real(0, Screen::Height())}; }
  int Uniform(int low, int high) { return std::uniform_int_distribution(low, high)(random); }
  float Real(double low, double high) { return static_cast<float>(std::uniform_real_distribution(low, high)(random)); }

  Player& player;
  PlayScript& script;
  std::mt19937_64 random;
  std::deque<std::string> lastActions;
  int tripsHome = 0;
};

}  // namespace

void AddMonkeyCommand(PlayScript& script, Player& player, uint64_t seed) {
  const auto nextSeed = std::make_shared<uint64_t>(seed);
  script.AddCommand("monkey", [&script, &player, nextSeed](const PlayArguments& arguments) {
    const double actions = arguments.Numbers(1)[0];
    Monkey(player, script, (*nextSeed)++).Play(static_cast<int>(actions));
  });
}
