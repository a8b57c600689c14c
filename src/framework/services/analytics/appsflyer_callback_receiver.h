// Starts AppsFlyer and hears what it reports: attribution, invite links and deep links. A deep link's
// referrer is kept in the core-persistence record.
#pragma once

#include "framework/services/vendors/vendor_sdks.h"
#include "host/scene/scene_object.h"

// Declares a scene component that is also the object AppsFlyer calls back. Requests go out through
// GenerateLink and SetLink, and their results return later through the callbacks and the public
// events. The SDK is given a plain pointer to the component, which therefore has to stay alive
// while reports can still come.
class ICorePersistenceService;

class AppsflyerCallbackReceiver : public SceneComponent, public IAppsFlyerCallbacks {
 public:
  void Init(ICorePersistenceService& corePersistenceService);
  void OnDeepLink(const DeepLinkEventArgs& args);

  // Returns no link: listen to OnLinkGenerated and OnLinkGeneratedFailure before calling.
  void GenerateLink(const TextMap& parameters) { sdk->generateUserInviteLink(parameters, this); }
  // Invite links are built on this OneLink id, so set it before GenerateLink.
  void SetLink(const std::string& code) { sdk->setAppInviteOneLinkID(code); }

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;
  void onInviteLinkGenerated(const std::string& link) override;
  void onInviteLinkGeneratedFailure(const std::string& error) override;
  void onOpenStoreLinkGenerated(const std::string& link) override;

  Event<const std::string&> OnLinkGenerated;
  Event<const std::string&> OnStoreLinkGenerated;
  Event<const std::string&> OnLinkGeneratedFailure;
  Event<const DeepLinkEventArgs&> OnDeepLinkReceived;

 private:
  void StoreReferrer(const DeepLinkEventArgs& args, const std::string& parameter, const std::string& key);
  void LogDeepLink(const std::string& message);

  std::shared_ptr<IAppsFlyerSdk> sdk = VendorSdks::Current().appsFlyer;
  // Unset until Init.
  Ref<ICorePersistenceService> corePersistence;
};
