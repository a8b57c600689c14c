/*
 * Sums frame times and, once per refresh interval, writes the average rate, the slowest frame and
 * the object and entity counts into a label. The console command and the quick-access entry both
 * lead to Open, which toggles the console and keeps its panel in process state, so later calls
 * switch the same panel.
 */
#include "devtools/debug_overlay.h"

#include <fmt/format.h>

#include "base/process_state.h"
#include "devtools/console/zarn_console.h"
#include "ecs/contexts.h"
#include "ecs/runtime/context.h"
#include "framework/utils/console_declarations.h"
#include "host/scene/object_template.h"
#include "host/scene/scene.h"
#include "host/time.h"
#include "host/widgets/label.h"

void DebugOverlay::Describe(Description<DebugOverlay>& d) {
  d.Base<SceneComponent>();
  d.Field("text", &DebugOverlay::text);
  d.Field("refreshInterval", &DebugOverlay::refreshInterval);
  d.Handler("Close", &DebugOverlay::Close);
}

void DebugOverlay::Open() {
  ZarnConsole::Instance().Toggle();
  Ref<SceneObject>& panel = ProcessState<Ref<SceneObject>>();
  // An empty ref leads to a new panel. The early return skips the toggle below, which would flip
  // the fresh panel's state at once.
  if (!panel) {
    const ObjectTemplate source = ObjectTemplate::Load("DebugOverlay");
    if (!source) throw std::runtime_error("There is no template DebugOverlay");
    panel = source.Instantiate();
    return;
  }
  panel->SetActive(!panel->IsActiveSelf());
}

void DebugOverlay::Close() { Object().SetActive(false); }

void DebugOverlay::OnFrame() {
  // Unscaled, so a slowed or paused game still gives the real rate: 30 frames in 0.5 s read as 60
  // fps.
  const float delta = Time::UnscaledDelta();
  elapsed += delta;
  frames += 1;
  slowestFrame = std::max(slowestFrame, delta);
  if (elapsed < refreshInterval || !text) return;

  std::string entities;
  for (const ContextCore* context : Contexts::sharedInstance().allContexts())
    entities += fmt::format("{} {}  ", context->contextInfo().name, context->count());
  text->text = fmt::format("{:.0f} fps   slowest {:.1f} ms   scale {}\n{} objects\n{}", frames / elapsed,
                           slowestFrame * 1000, Time::Scale(), Scene::Current().ObjectCount(), entities);
  elapsed = 0;
  frames = 0;
  slowestFrame = 0;
}

ConsoleTypeDeclarations DebugOverlay::Declarations() {
  return {.name = "DebugOverlay",
          .operations = {
              ConsoleOperation::Of("Open", &DebugOverlay::Open).Command("debug_overlay").QuickAccess("Default", -100)}};
}
