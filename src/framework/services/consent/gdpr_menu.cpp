/*
 * Switches between the consent and privacy panels and passes button presses on to the consent
 * service. Init must come first, since most buttons need the service it stores. Showing either
 * panel hides the other, and closing hides both along with the menu object.
 */
#include "framework/services/consent/gdpr_menu.h"

#include "framework/services/consent/gdpr_service.h"
#include "host/device.h"

void GdprMenu::Describe(Description<GdprMenu>& d) {
  d.Base<SceneComponent>();
  d.Field("consentTransform", &GdprMenu::consentTransform);
  d.Field("privacyTransform", &GdprMenu::privacyTransform);
  d.Field("linkNotice", &GdprMenu::linkNotice);
  d.Handler("OnAcceptButton", &GdprMenu::OnAcceptButton);
  d.Handler("OnCloseButton", &GdprMenu::OnCloseButton);
  d.Handler("OnTermsButton", &GdprMenu::OnTermsButton);
  d.Handler("OnPrivacyButton", &GdprMenu::OnPrivacyButton);
  d.Handler("OnDeleteButton", &GdprMenu::OnDeleteButton);
}

void GdprMenu::Init(IGdprService& gdprService) {
  // Only a plain pointer is kept, so the service must outlive the menu's use of it.
  service = &gdprService;
  ShowConsent();
}

void GdprMenu::ShowConsent() {
  // Closing deactivates the whole object, so it must be activated again or the panel would stay
  // hidden.
  Object().SetActive(true);
  consentTransform->SetActive(true);
  privacyTransform->SetActive(false);
}

void GdprMenu::ShowPrivacy() {
  Object().SetActive(true);
  consentTransform->SetActive(false);
  privacyTransform->SetActive(true);
}

void GdprMenu::OnAcceptButton() {
  Service().SetConsent(true);
  // Closing alone records no answer, so consent has to be set separately, before this call.
  OnCloseButton();
}

void GdprMenu::OnCloseButton() {
  // Clears an old notice, which would otherwise show again when the menu is next opened.
  linkNotice->SetActive(false);
  consentTransform->SetActive(false);
  privacyTransform->SetActive(false);
  Object().SetActive(false);
}

void GdprMenu::OnTermsButton() { OpenPage(Service().GetSettings().termsOfServiceLink); }

void GdprMenu::OnPrivacyButton() { OpenPage(Service().GetSettings().privacyLink); }

void GdprMenu::OnDeleteButton() { CallIfSet(Service().GetDeleteAction()); }

// The notice follows the latest attempt: a failed opening shows it and a later success hides it.
void GdprMenu::OpenPage(const std::string& link) { linkNotice->SetActive(!Device::OpenUrl(link)); }

IGdprService& GdprMenu::Service() const { return Require(service, "The consent service"); }
