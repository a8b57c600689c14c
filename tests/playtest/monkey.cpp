#include "monkey.h"

#include <fmt/format.h>

#include <cmath>
#include <deque>
#include <iostream>
#include <random>

#include "base/text.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/services/consent/gdpr_menu.h"
#include "host/platform/screen.h"
#include "host/scene/scene_object.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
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
// The most time of play that one action, the way home included, may take. A run that cannot be played,
// such as one whose hero never leaves the pod, would otherwise hold the monkey for hours.
constexpr double kLongestAction = 300;

const Key kKeys[] = {Key::Escape,  Key::Return,    Key::Space,     Key::Backspace, Key::LeftArrow, Key::RightArrow,
                     Key::UpArrow, Key::DownArrow, Key::W,         Key::A,         Key::S,         Key::D,
                     Key::F,       Key::T,         Key::BackQuote, Key::Tab};

// How many random points a tap or a drag tries before it gives up on the screen.
constexpr int kTriesForAPoint = 20;
// How many panels a button may open on the way to the one that deletes.
constexpr int kDeepestDeletion = 3;

const Member& Handler(const Type& type, std::string_view name) {
  const Member* handler = type.Find(Member::Kind::Handler, name);
  if (!handler) throw PlayError(fmt::format("{} has no handler {}", type.name, name));
  return *handler;
}

bool LeadsToDeletion(const Control& control, int panelsLeft);

// Some button at or below the object, hidden or not, deletes the player's data or opens what does.
bool HoldsDeletion(const SceneObject& object, int panelsLeft) {
  return std::ranges::any_of(object.GetComponentsInChildren<Button>(Inactive::Include),
                             [panelsLeft](const Button* button) { return LeadsToDeletion(*button, panelsLeft); });
}

// Known by the handlers that a click reaches, whatever the control reads: the one that deletes, or one
// that shows a panel on the way to it.
bool LeadsToDeletion(const Control& control, int panelsLeft) {
  const auto* button = dynamic_cast<const Button*>(&control);
  if (!button || panelsLeft < 0) return false;

  static const Member& deletes = Handler(TypeOf<GdprMenu>(), "OnDeleteButton");
  static const Member& shows = Handler(TypeOf<SceneObject>(), "SetActive");
  for (const AuthoredEvent::Reach& reach : button->onClick.Reaches()) {
    if (reach.handler == &deletes) return true;
    const bool opens = reach.handler == &shows && reach.argument == "true";
    if (opens && HoldsDeletion(*reach.object, panelsLeft - 1)) return true;
  }
  return false;
}

// What a monkey must not press: the deletion of the save and the way there. The game quits once the
// data is gone, as it should, and the play would end with it.
bool IsForbidden(const Control* control) { return control && LeadsToDeletion(*control, kDeepestDeletion); }

bool IsForbiddenSighting(const Sighting& sighting) { return IsForbidden(sighting.object->FindComponent<Control>()); }

// What a finger put down there would press.
bool IsForbiddenPoint(Vector2 point) {
  const SceneObject* hit = Canvas::HitTest(point);
  return hit && IsForbidden(hit->GetComponentInParents<Control>());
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
      StartAction();
      Act();
      CheckDuration(lastActions.empty() ? "the first action" : lastActions.back());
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
    std::erase_if(controls, IsForbiddenSighting);
    if (controls.empty()) return TapAnywhere();

    const Sighting& control = controls[Uniform(0, static_cast<int>(controls.size()) - 1)];
    const std::optional<Vector2> point = player.TapPoint(control);
    Note(fmt::format("tap {} \"{}\"", control.object->Path(), control.text));
    player.Tap(*point);
  }

  void TapAnywhere() {
    const std::optional<Vector2> point = AllowedPoint();
    if (!point) return Wait(Real(0.05, 1));
    Note(fmt::format("tap {:.0f} {:.0f}", point->x, Screen::Height() - point->y));
    player.Tap(*point);
  }

  // A finger that lifts where it pressed, having dragged nothing, clicks: so the start must be allowed.
  void DragAnywhere() {
    const std::optional<Vector2> start = AllowedPoint();
    if (!start) return Wait(Real(0.05, 1));
    const Vector2 from = *start;
    const Vector2 to = AnyPoint();
    const double seconds = Real(0.05, 2.5);
    Note(fmt::format("drag {:.0f} {:.0f} {:.0f} {:.0f} {:.2f}", from.x, Screen::Height() - from.y, to.x,
                     Screen::Height() - to.y, seconds));
    player.Drag(from, to, seconds);
  }

  void PressKey() {
    const Key key = kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)];
    // Return clicks the button that the arrow keys selected.
    if (key == Key::Return && IsForbidden(Control::Selected())) return Wait(Real(0.05, 1));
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
    if (!IsRunInProgress() || ShowsDeletion()) return Wait(Real(0.5, 2));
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
    StartAction();
    for (int step = 0; step < kMostStepsHome; ++step) {
      if (IsHome()) {
        ++tripsHome;
        return;
      }
      CheckDuration("the way home");
      const bool tapped = TapFirstOf(
          {"RESUME", "CONTINUE", "Close", "Leave", "Claim", "GREAT!", "Accept", "Confirm", "Collect", "OK", "HomeTab"});
      if (tapped) {
        // Whatever it opens gets a moment below.
      } else if (IsRunInProgress() && !ShowsDeletion()) {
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

  // The bot presses blind where the joystick is, so it does not play while a way to deletion is in reach.
  bool ShowsDeletion() const { return std::ranges::any_of(player.ReachableControls(), IsForbiddenSighting); }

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
        if (!control || !control->IsUsable() || !point || IsForbidden(control)) continue;
        Note(fmt::format("tap {} on the way home", found.object->Path()));
        player.Tap(*point);
        return true;
      }
    }
    return false;
  }

  void StartAction() { actionStart = Time::FrameCount(); }

  // Frames are what the play waits for; a spell in the background only moves the clock.
  void CheckDuration(std::string_view action) const {
    const double seconds = static_cast<double>(Time::FrameCount() - actionStart) * Player::kFrameSeconds;
    if (seconds > kLongestAction) {
      Fail(fmt::format("{} took more than {:.0f} seconds of play", action, kLongestAction));
    }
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

  // A random point that presses nothing on the way to deletion; absent when none turns up.
  std::optional<Vector2> AllowedPoint() {
    for (int attempt = 0; attempt < kTriesForAPoint; ++attempt) {
      const Vector2 point = AnyPoint();
      if (!IsForbiddenPoint(point)) return point;
    }
    return std::nullopt;
  }
  int Uniform(int low, int high) { return std::uniform_int_distribution(low, high)(random); }
  float Real(double low, double high) { return static_cast<float>(std::uniform_real_distribution(low, high)(random)); }

  Player& player;
  PlayScript& script;
  std::mt19937_64 random;
  std::deque<std::string> lastActions;
  int tripsHome = 0;
  int actionStart = 0;
};

}  // namespace

void AddMonkeyCommand(PlayScript& script, Player& player, uint64_t seed) {
  const auto nextSeed = std::make_shared<uint64_t>(seed);
  script.AddCommand("monkey", [&script, &player, nextSeed](const PlayArguments& arguments) {
    const double actions = arguments.Numbers(1)[0];
    Monkey(player, script, (*nextSeed)++).Play(static_cast<int>(actions));
  });
}
