/*
 * Queues the steps of start-up and hands them to analytics from the oldest on. AddStep may be
 * called before the services are ready: steps wait in the queue until OnInitialized lets
 * OnLateFrame send them. Time and frame are taken in AddStep, so the wait does not alter them.
 */
#include "app/startup/load_funnel.h"

#include "core/constants.h"
#include "framework/services/app_services.h"
#include "host/time.h"

Ref<AppLoadFunnelEventController> AppLoadFunnelEventController::Instance() {
  return ProcessState<Ref<AppLoadFunnelEventController>>();
}

void AppLoadFunnelEventController::OnCreate() {
  ProcessState<Ref<AppLoadFunnelEventController>>() = this;
  AppServices::OnInitialized.Add(this, &AppLoadFunnelEventController::OnInitialized);
}

void AppLoadFunnelEventController::AddStep(std::string step) {
  loadFunnelEventsData.push_back({std::move(step), static_cast<float>(Time::RealtimeSinceStart()), Time::FrameCount()});
}

void AppLoadFunnelEventController::OnLateFrame() {
  if (!isInitialized || loadFunnelEventsData.empty()) return;

  // Moved out before pop_front, which destroys the element at the front.
  const LoadFunnelData oldest = std::move(loadFunnelEventsData.front());
  loadFunnelEventsData.pop_front();
  SendLoadFunnelEvent(oldest);
}

void AppLoadFunnelEventController::SendLoadFunnelEvent(const LoadFunnelData& data) {
  TrackEvent(Constants::Analytics::LOAD_FUNNEL,
             {{"step", data.step}, {"duration", data.duration}, {"frame", data.frame}});
}

void AppLoadFunnelEventController::TrackEvent(const std::string& key, const EventData& eventData) {
  AppServices::Analytics().TrackCustomEvent(key, eventData, AnalyticsEventType::Basic);
}
