/*
 * Connects the settings window to the audio, notification, consent and test services. The toggles
 * are subscribed in OnCreate and released in OnDestroy. Each appearance copies the services' state
 * into the sound, music and notification toggles, and a change of one of them goes straight back
 * to its service, so the popup stores no settings itself. The link buttons open a page or fall
 * back to a generic popup, and repeated taps uncover the test variants.
 */
#include "ui/popups/settings_popup.h"

#include "framework/services/app_services.h"
#include "framework/services/audio.h"
#include "framework/services/consent/gdpr_service.h"
#include "framework/services/notification_service.h"
#include "host/device.h"
#include "host/host.h"
#include "host/widgets/label.h"
#include "ui/kit/animated_widgets.h"
#include "ui/kit/ui_views.h"

namespace {

// A deployment may have no such page, and a button must still answer.
void OpenPage(std::string SupportSettings::*link) {
  // The member pointer picks the link, so both buttons share this path. A missing settings object
  // and an OpenUrl that returns false end in the same notice.
  const SupportSettings* settings = SupportSettings::Instance();
  if (settings && Device::OpenUrl(settings->*link)) return;

  UIViews::Popup::Generic.Show([](GenericPopupProperties& popup) {
    popup.title = "Sorry";
    popup.text = "This page is not available.";
    popup.buttonText = "OK";
    // With this empty, GenericPopup has nothing to call when the notice closes.
    popup.onBeforeDisappear = {};
  });
}

}  // namespace

void SupportSettings::Describe(Description<SupportSettings>& d) {
  d.Base<ZarnSettingsObject>();
  d.Field("supportLink", &SupportSettings::supportLink);
  d.Field("discordLink", &SupportSettings::discordLink);
}

void SettingsPopup::Describe(Description<SettingsPopup>& d) {
  d.Base<UIPopup<>>();
  d.Field("soundEffectsToggle", &SettingsPopup::soundEffectsToggle);
  d.Field("musicToggle", &SettingsPopup::musicToggle);
  d.Field("notificationToggle", &SettingsPopup::notificationToggle);
  d.Field("hapticToggle", &SettingsPopup::hapticToggle);
  d.Field("buildInfo", &SettingsPopup::buildInfo);
  d.Field("variantsInfo", &SettingsPopup::variantsInfo);
  d.Field("hapticContainer", &SettingsPopup::hapticContainer);
  d.Field("secretInfoContainer", &SettingsPopup::secretInfoContainer);
  d.Handler("OnPrivacy", &SettingsPopup::OnPrivacy);
  d.Handler("OnSupport", &SettingsPopup::OnSupport);
  d.Handler("OpenDiscord", &SettingsPopup::OpenDiscord);
  d.Handler("ShowSecretInfo", &SettingsPopup::ShowSecretInfo);
}

void SettingsPopup::OnCreate() {
  // Without core settings the label keeps the text it already has.
  if (const CoreSettings* core = CoreSettings::Instance()) {
    buildInfo->text = fmt::format("Version: {} BuildNumber: {}", Application::Version(), core->buildNumber);
  }
  soundEffectsToggle->OnChange().Add(this, &SettingsPopup::OnSoundsEffect);
  musicToggle->OnChange().Add(this, &SettingsPopup::OnMusic);
  notificationToggle->OnChange().Add(this, &SettingsPopup::OnNotification);
  hapticToggle->OnChange().Add(this, &SettingsPopup::OnHaptic);
}

void SettingsPopup::OnDestroy() {
  // Each toggle is checked, since a reference may be empty by now. RemoveAll drops this popup's
  // subscriptions, so that a toggle which outlives it cannot call into a destroyed object.
  for (const Ref<AnimatedToggle>& toggle : {soundEffectsToggle, musicToggle, notificationToggle, hapticToggle}) {
    if (toggle) toggle->OnChange().RemoveAll(this);
  }
}

void SettingsPopup::OnBeforeAppear() {
  // The state is read anew at each appearance, so changes made elsewhere in the meantime show up.
  soundEffectsToggle->SetValue(AppServices::Audio().IsEffectsEnabled());
  musicToggle->SetValue(AppServices::Audio().IsMusicEnabled());
  notificationToggle->SetValue(AppServices::Notification().isNotificationsEnable());
  hapticToggle->SetValue(false);
  hapticContainer->SetActive(false);
  // The panel is hidden again, but the tap count is kept: once the limit has been passed, a single
  // tap brings the panel back.
  secretInfoContainer->SetActive(false);
}

void SettingsPopup::OnSoundsEffect(bool isOn) { AppServices::Audio().EnableEffects(isOn); }

void SettingsPopup::OnMusic(bool isOn) { AppServices::Audio().EnableMusic(isOn); }

void SettingsPopup::OnNotification(bool isOn) { AppServices::Notification().EnableNotifications(isOn); }

// The privacy panel is framed like this window as it usually stands, so that it hides the window whole,
// close button and all; the grown window would stick out above it.
void SettingsPopup::OnPrivacy() {
  secretInfoContainer->SetActive(false);
  AppServices::Gdpr().ShowPrivacy();
}

void SettingsPopup::OnSupport() { OpenPage(&SupportSettings::supportLink); }

void SettingsPopup::OpenDiscord() { OpenPage(&SupportSettings::discordLink); }

void SettingsPopup::ShowSecretInfo() {
  constexpr int kSilentTaps = 10;
  // Taps 1 to 10 return here, and the eleventh raises the count to 11 and goes on. Later taps pass
  // as well and refresh the text.
  if (++count <= kSilentTaps) return;

  secretInfoContainer->SetActive(true);
  variantsInfo->text = GetVariants(AppServices::CrmService().GetTests());
}

std::string SettingsPopup::GetVariants(const ICrmService::Tests& tests) {
  OrderedMap<std::string, OptionalText> variants;
  for (const auto& [key, participation] : tests) {
    // A test without a variant is left out, not written as an empty entry: two tests of which one
    // has a variant give an object with one key.
    if (participation.Variant) variants[key] = participation.VariantKey();
  }
  return ToJson(variants);
}
