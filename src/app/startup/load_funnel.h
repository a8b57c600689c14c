// Records how far start-up has come and when, and sends the steps as analytics events, one a frame,
// once the framework's services are ready.
#pragma once

#include <deque>
#include <string>

#include "framework/services/analytics/analytics.h"
#include "host/scene/scene_object.h"

class AppLoadFunnelEventController : public SceneComponent {
 public:
  struct LoadFunnelData {
    std::string step;
    // Real seconds from the application's start to the step.
    float duration = 0;
    int frame = 0;
  };

  // Null before the controller is created.
  static Ref<AppLoadFunnelEventController> Instance();

  void AddStep(std::string step);

 private:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnInitialized() { isInitialized = true; }
  static void SendLoadFunnelEvent(const LoadFunnelData& data);
  static void TrackEvent(const std::string& key, const EventData& eventData);

  std::deque<LoadFunnelData> loadFunnelEventsData;
  bool isInitialized = false;
};
