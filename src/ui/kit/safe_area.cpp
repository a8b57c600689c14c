/*
 * Anchors a rectangle to the safe area that the screen, or a simulated device, reports. An
 * instance applies the area when it is created and looks again a little later, because the first
 * report may be wrong. Refresh applies an area that differs from the last one, while the console
 * command goes through the shared list of instances and applies it regardless.
 */
#include "ui/kit/safe_area.h"

#include "framework/utils/console_declarations.h"
#include "framework/utils/dbg.h"
#include "host/platform/screen.h"
#include "host/time.h"
#include "host/widgets/ui_rect.h"

namespace {

ProcessStatic<std::vector<Ref<SafeArea>>> safeAreas;

std::string ToText(const Rect& rect) {
  return fmt::format("(x: {}, y: {}, width: {}, height: {})", rect.position.x, rect.position.y, rect.size.x,
                     rect.size.y);
}

// Until it knows better, a device reports the whole screen or nonsense.
bool IsReported(const Rect& area) {
  // Cut to whole pixels, so that 0.4 by 0.7 counts as empty. NaN differs from everything, passes
  // the first two comparisons and needs the third.
  const Vector2 size = glm::trunc(area.size);
  return size != Vector2(Screen::Size()) && size != Vector2{} && !glm::any(glm::isnan(size));
}

}  // namespace

void SafeArea::Describe(Description<SafeArea>& d) {
  d.Base<SceneComponent>();
  d.Field("devices", &SafeArea::devices);
}

void SafeArea::PrintSafeArea(const std::function<void(const std::string&)>& printLine) {
  const std::vector<Rect> cutouts = Screen::Cutouts();
  printLine(fmt::format("Size: ({}, {})", Screen::Width(), Screen::Height()));
  printLine("Safe Area: " + ToText(Screen::SafeArea()));
  printLine(fmt::format("Cutout Count: {}", cutouts.size()));
  for (const Rect& cutout : cutouts) printLine("Cutout: " + ToText(cutout));
}

void SafeArea::PrintSafeAreaToConsole() { PrintSafeArea(&ConsoleOutput::Line); }

ConsoleTypeDeclarations SafeArea::ConsoleDeclarations() {
  return {
      .name = "SafeArea",
      .operations = {ConsoleOperation::Of("PrintSafeArea", &SafeArea::PrintSafeAreaToConsole).Command("safe_area"),
                     ConsoleOperation::Of("RefreshSafeArea", &SafeArea::RefreshSafeArea).Command("refresh_safe_area")}};
}

void SafeArea::RefreshSafeArea() {
  for (const Ref<SafeArea>& area : safeAreas) {
    Dbg::Log("{}", area->Object().Path());
    area->ApplySafeArea(area->GetSafeArea());
  }
}

void SafeArea::OnCreate() {
  Refresh();
  StartRoutine(RefreshWhenReported());
  safeAreas.push_back(this);
}

void SafeArea::OnDestroy() {
  // Also clears out references whose object is already gone.
  std::erase_if(safeAreas, [this](const SafeArea* area) { return !area || area == this; });
}

void SafeArea::Refresh() {
  const Rect area = GetSafeArea();
  if (area != lastSafeArea) ApplySafeArea(area);
}

Rect SafeArea::GetSafeArea() const {
  if (Simulator.empty()) return Screen::SafeArea();

  const Vector2 screen = Screen::Size();
  for (const SimData& simulated : devices) {
    if (simulated.device != Simulator) continue;
    // A square screen takes the landscape rectangle. For iPhoneX on 1125 by 2436 pixels, the
    // portrait one comes to a y of about 102 and a height of about 2202.
    const Rect& share = screen.x < screen.y ? simulated.portraitRect : simulated.landscapeRect;
    return {share.position * screen, share.size * screen};
  }
  // A simulated name that isn't in the list gets the whole screen, not the real safe area.
  return {{}, screen};
}

void SafeArea::ApplySafeArea(const Rect& area) {
  lastSafeArea = area;
  const Vector2 screen = Screen::Size();
  // Anchors are fractions, hence the division: an area from y 102 to 2304 on a screen 2436 high
  // gets about 0.042 and 0.946.
  UIRect::Of(Object()).SetAnchors(area.Min() / screen, area.Max() / screen);
}

Routine SafeArea::RefreshWhenReported() {
  constexpr float kFirstLook = 0.5f;
  constexpr float kPatience = 1;

  co_await Wait::Seconds(kFirstLook);
  // The limit is needed because a screen without cutouts goes on reporting its full size, which
  // never counts as reported. Refresh runs either way.
  for (float left = kPatience; !IsReported(Screen::SafeArea());) {
    left -= Time::Delta();
    if (left <= 0) break;
    co_await Wait::NextFrame();
  }
  Refresh();
}
