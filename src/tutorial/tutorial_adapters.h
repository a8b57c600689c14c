// What ties the tutorial to the rest of the game: the save, analytics, and the popups' comings and goings.
#pragma once

#include "tutorial/tutorial_service.h"

class IAnalyticsService;
class UIPopupLayer;
struct PopupEventArgs;

// Keeps the progress in the record "tutorial", and flushes every change.
class TutorialPersistency : public ITutorialPersistency {
 public:
  struct Data;

  void Save(const TutorialData& data) override;
  TutorialData Load() override;
};

class TutorialAnalytics : public ITutorialAnalytics {
 public:
  explicit TutorialAnalytics(IAnalyticsService& service) : analytics(service) {}

  void SendTutorialStepEvent(const std::string& flowId, const std::string& stepId, int index) override;

 private:
  IAnalyticsService& analytics;
};

// From the end of start-up, sends a tutorial event for every popup that opens or closes.
class TutorialManager : public AbstractService {
 public:
  void OnInit() override;
  void OnDestroy() override;

 private:
  void GameStarted();
  void OnPopupOpened(UIPopupLayer& layer, const PopupEventArgs& popup);
  void OnPopupClosed(UIPopupLayer& layer, const PopupEventArgs& popup);
};
