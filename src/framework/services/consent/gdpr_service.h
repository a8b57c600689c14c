// Asks for the player's consent to the terms and the privacy policy, and shows the privacy page, from
// which all data can be deleted. Until the player has accepted, it holds up start-up.
#pragma once

#include <string>

#include "framework/services/service.h"
#include "framework/services/settings.h"
#include "host/scene/object_template.h"

class GdprMenu;
class ICorePersistenceService;

enum class GdprServiceInitType { CUSTOM_POPUP, NATIVE_OR_GOOGLE_CONSENT_POPUP };
BOOST_DESCRIBE_ENUM(GdprServiceInitType, CUSTOM_POPUP, NATIVE_OR_GOOGLE_CONSENT_POPUP)

class GdprSettings : public SettingsAsset<GdprSettings> {
 public:
  static constexpr std::string_view path = "ZarnGdprSettings";
  static void Describe(Description<GdprSettings>& d);

  std::string VisibleName() const override { return "Gdpr"; }

  // Carries a GdprMenu.
  ObjectTemplate menu;
  std::string privacyLink;
  std::string termsOfServiceLink;
  GdprServiceInitType initType = GdprServiceInitType::CUSTOM_POPUP;
};

class IGdprService : public virtual IService {
 public:
  virtual bool GetConsent() const = 0;
  // Either answer lets start-up go on.
  virtual void SetConsent(bool val) = 0;
  virtual const GdprSettings& GetSettings() const = 0;
  virtual Callback GetDeleteAction() const = 0;
  virtual void ShowPrivacy() = 0;
};

class GdprService : public AbstractService, public IGdprService {
 public:
  static constexpr const char* PERSISTENCY__IS_ACCEPTED = "is_accepted";

  Event<bool> OnConsent;

  // `action` deletes all of the player's data.
  GdprService(ICorePersistenceService& corePersistence, Callback action);

  void OnInit() override;
  void OnDestroy() override;

  bool GetConsent() const override { return isAccepted; }
  void SetConsent(bool val) override;
  const GdprSettings& GetSettings() const override;
  Callback GetDeleteAction() const override { return deleteAction; }
  void ShowPrivacy() override;
  void ShowConsent();

 private:
  ICorePersistenceService& corePersistence;
  Callback deleteAction;
  const GdprSettings* settings;
  Ref<GdprMenu> menu;
  bool isAccepted = false;
};
