/*
 * Joins the tutorial to the save service, to analytics and to the popup layer. Progress goes out
 * and comes back as one record under one key, while step events pass straight to analytics. The
 * manager listens in two stages: OnInit subscribes only to the end of start-up, and the handler of
 * that event subscribes to the popups, whose openings and closings then become tutorial events.
 */
#include "tutorial/tutorial_adapters.h"

#include "core/game_services.h"
#include "core/init.h"
#include "core/save/save_service.h"
#include "framework/services/analytics/analytics.h"
#include "framework/ui/ui_layers.h"
#include "tutorial/tutorial_events.h"

namespace {

constexpr char kRecordKey[] = "tutorial";

}  // namespace

struct TutorialPersistency::Data : GameSaveData {
  static void Describe(Description<Data>& d) {
    d.Field("data", &Data::data);
    d.Base<GameSaveData>();
  }

  TutorialData data;
};

void TutorialPersistency::Save(const TutorialData& data) {
  GameServices::Save().Save(kRecordKey, Data{{}, data}, /*flush=*/true);
}

// When there is no record to load, the caller gets a default TutorialData.
TutorialData TutorialPersistency::Load() { return GameServices::Save().Load<Data>(kRecordKey).value_or(Data()).data; }

void TutorialAnalytics::SendTutorialStepEvent(const std::string& flowId, const std::string& stepId, int index) {
  const EventData values{{"tutorial_flow_id", flowId}, {"tutorial_step_id", stepId}, {"tutorial_index", index}};
  analytics.TrackCustomEvent("tutorial_complete", values, AnalyticsEventType::Standard);
}

void TutorialManager::OnInit() {
  Init::InitializationCompleted.Add(this, &TutorialManager::GameStarted);
  Status = ServiceStatus::INITIALIZED;
}

void TutorialManager::OnDestroy() {
  // Takes back the subscriptions of both OnInit and GameStarted. The handlers are bound to this
  // object, so none may outlast it.
  Init::InitializationCompleted.Remove(this, &TutorialManager::GameStarted);
  UIPopupLayer::OnPopupOpen.Remove(this, &TutorialManager::OnPopupOpened);
  UIPopupLayer::OnPopupClose.Remove(this, &TutorialManager::OnPopupClosed);
  Status = ServiceStatus::DESTROYED;
}

void TutorialManager::GameStarted() {
  UIPopupLayer::OnPopupOpen.Add(this, &TutorialManager::OnPopupOpened);
  UIPopupLayer::OnPopupClose.Add(this, &TutorialManager::OnPopupClosed);
}

void TutorialManager::OnPopupOpened(UIPopupLayer&, const PopupEventArgs& popup) {
  TutorialEvents::PopupOpened.SendEvent(PopupOpenedTutorialEventData(popup.popupId));
}

void TutorialManager::OnPopupClosed(UIPopupLayer&, const PopupEventArgs& popup) {
  TutorialEvents::PopupClosed.SendEvent(PopupClosedTutorialEventData(popup.popupId));
}
