// The consent service's menu: a consent panel for the first start and a privacy panel for later.
#pragma once

#include <string>

#include "host/scene/scene_object.h"

class IGdprService;

class GdprMenu : public SceneComponent {
 public:
  static void Describe(Description<GdprMenu>& d);

  void Init(IGdprService& gdprService);
  void ShowConsent();
  void ShowPrivacy();

  void OnAcceptButton();
  void OnCloseButton();
  void OnTermsButton();
  void OnPrivacyButton();
  void OnDeleteButton();

 private:
  void OpenPage(const std::string& link);
  IGdprService& Service() const;

  IGdprService* service = nullptr;
  Ref<SceneObject> consentTransform;
  Ref<SceneObject> privacyTransform;
  // Says that a page could not be opened, since a deployment may have none.
  Ref<SceneObject> linkNotice;
};
