/*
 * Runs defaults, fetch and activation as one chain of routines, with Refresh as the entry for both
 * triggers. A chain that finds no network or a failed fetch stops early: it raises nothing and
 * leaves isRemoteConfigActivated as it was. Values activated earlier therefore still count as
 * activated after a later failure.
 */
#include "framework/services/remote_config_service.h"

#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/firebase_service.h"
#include "framework/utils/dbg.h"
#include "host/log.h"
#include "host/web/network.h"

void RemoteConfigService::OnInit() {
  // Ready means only subscribed, so start-up does not wait for the network. Code that needs
  // fetched values checks IsRemoteConfigActivated or listens to OnRemoteConfigActivated.
  firebaseService.OnReady.Add({this, &RemoteConfigService::OnFirebaseServiceReady});
  Status = ServiceStatus::INITIALIZED;
}

void RemoteConfigService::OnDestroy() {
  lifecycle.RemovePauseListener({this, &RemoteConfigService::OnPause});
  firebaseService.OnReady.Remove({this, &RemoteConfigService::OnFirebaseServiceReady});
  Status = ServiceStatus::DESTROYED;
}

TextMap RemoteConfigService::GetRemoteConfig() const {
  TextMap values;
  for (const auto& [key, value] : sdk->AllValues()) {
    // The prefix is "prod_android_", and the keys keep it in the result:
    // "prod_android_min_version" is returned under that full name.
    if (key.starts_with(RemoteConfigConstants::Prefix)) values.emplace(key, value);
  }
  return values;
}

void RemoteConfigService::OnFirebaseServiceReady() {
  // Added only now, so that a return from the background before Firebase is ready cannot start a
  // fetch.
  lifecycle.AddPauseListener({this, &RemoteConfigService::OnPause});
  Refresh().Start(Lifetime::Of(this));
}

void RemoteConfigService::OnPause(bool paused) {
  if (!paused) Refresh().Start(Lifetime::Of(this));
}

Routine RemoteConfigService::Refresh() {
  co_await CreateDefaultInstance();
  co_await FetchRemoteConfigAsync();
}

Routine RemoteConfigService::CreateDefaultInstance() {
  if (isDefaultsSet) co_return;
  co_await Completion(sdk->SetDefaults(PrepareDefaults()));
  // Set only after the SDK has finished, so an attempt that does not get this far is repeated by
  // the next Refresh.
  isDefaultsSet = true;
}

TextMap RemoteConfigService::PrepareDefaults() {
  return {{RemoteConfigConstants::MinVersionKey, RemoteConfigConstants::DefaultMinVersion}};
}

Routine RemoteConfigService::FetchRemoteConfigAsync() {
  if (!Network::IsReachable()) {
    Dbg::Log("Network is not reachable. Do not fetch FirebaseRemoteConfig.");
    co_return;
  }
  Dbg::Log("Fetching FirebaseRemoteConfig...");

  // A failed fetch is not raised here: its status tells what happened.
  const SdkTask<void> fetchTask = sdk->Fetch(RemoteConfigConstants::ConfigCacheExpiration);
  while (!IsCompleted(fetchTask)) co_await Wait::NextFrame();
  co_await ActivateRemoteConfig(fetchTask);
}

Routine RemoteConfigService::ActivateRemoteConfig(SdkTask<void> fetchTask) {
  if (!IsCompleted(fetchTask)) {
    Dbg::LogError("FirebaseRemoteConfig retrieval hasn't finished.");
    co_return;
  }
  const ConfigInfo info = sdk->Info();
  // The task being complete says only that the fetch ended; success is read from the SDK's own
  // record.
  if (info.lastFetchStatus != LastFetchStatus::Success) {
    Log::Error("ActivateRemoteConfig was unsuccessful\nLastFetchStatus: " + EnumName(info.lastFetchStatus));
    co_return;
  }
  co_await Completion(sdk->Activate());
  RemoteConfigActivated(info);
}

void RemoteConfigService::RemoteConfigActivated(const ConfigInfo& info) {
  Dbg::Log("RemoteConfig loaded and ready for use. Last fetch time {}.", info.fetchTime.ToText());
  // Set before the event, so that a listener asking IsRemoteConfigActivated gets true. The event
  // comes after each successful refresh, so listeners must cope with hearing it more than once.
  isRemoteConfigActivated = true;
  OnRemoteConfigActivated.Raise();
}
