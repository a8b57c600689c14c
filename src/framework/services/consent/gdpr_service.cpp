/*
 * Loads the stored consent, creates the menu and decides whether start-up must wait for the
 * player. With a custom popup and no consent yet, the service stays uninitialised until SetConsent
 * is called. Otherwise the menu is hidden and the service is ready at once.
 */
#include "framework/services/consent/gdpr_service.h"

#include "framework/persistence/core_persistence_service.h"
#include "framework/services/consent/gdpr_menu.h"
#include "framework/utils/dbg.h"

void GdprSettings::Describe(Description<GdprSettings>& d) {
  d.Base<ZarnSettingsObject>();
  d.Field("menu", &GdprSettings::menu);
  d.Field("privacyLink", &GdprSettings::privacyLink);
  d.Field("termsOfServiceLink", &GdprSettings::termsOfServiceLink);
  d.Field("initType", &GdprSettings::initType);
}

GdprService::GdprService(ICorePersistenceService& corePersistence, Callback action)
    : corePersistence(corePersistence), deleteAction(std::move(action)), settings(GdprSettings::Instance()) {
  // A missing asset is only logged here; GetSettings is where it is required.
  if (!settings) Dbg::LogError("The consent settings asset {} was not found", GdprSettings::path);
}

void GdprService::OnInit() {
  Dbg::Log("Initialization of Gdpr Service");
  // With nothing stored, the fallback of false treats the player as not having accepted.
  isAccepted = corePersistence.Get(PERSISTENCY__IS_ACCEPTED, false);

  menu = GetSettings().menu.Instantiate().GetComponent<GdprMenu>();
  menu->Init(*this);
  // Returns with the consent panel still open, as Init has just shown it. Any other case must hide
  // it again below.
  if (GetSettings().initType == GdprServiceInitType::CUSTOM_POPUP && !isAccepted) return;

  menu->Object().SetActive(false);
  Status = ServiceStatus::INITIALIZED;
}

void GdprService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

void GdprService::SetConsent(bool val) {
  isAccepted = val;
  corePersistence.Set(PERSISTENCY__IS_ACCEPTED, isAccepted);
  // Also set when the answer is false: start-up waits for an answer, not for agreement.
  Status = ServiceStatus::INITIALIZED;
}

const GdprSettings& GdprService::GetSettings() const { return Require(settings, "The asset ZarnGdprSettings"); }

// The menu is created in OnInit, so this and ShowConsent must not be called earlier.
void GdprService::ShowPrivacy() { menu->ShowPrivacy(); }

void GdprService::ShowConsent() { menu->ShowConsent(); }
