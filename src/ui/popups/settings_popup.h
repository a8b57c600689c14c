// The switches for sound, music and notifications, the links to privacy and support, and the version.
#pragma once

#include <string>

#include "framework/services/crm/crm_service.h"
#include "framework/services/settings.h"
#include "framework/ui/ui_frame.h"

class AnimatedToggle;
class Label;

// Where players find help and each other.
class SupportSettings : public SettingsAsset<SupportSettings> {
 public:
  static constexpr std::string_view path = "ZarnSupportSettings";
  static void Describe(Description<SupportSettings>& d);

  std::string VisibleName() const override { return "Support"; }

  std::string supportLink;
  std::string discordLink;
};

class SettingsPopup : public UIPopup<> {
 public:
  static void Describe(Description<SettingsPopup>& d);
  // The variant of each test that has one, as a JSON object.
  static std::string GetVariants(const ICrmService::Tests& tests);

  void OnSoundsEffect(bool isOn);
  void OnMusic(bool isOn);
  void OnNotification(bool isOn);
  // The game has no haptics, and the switch stays hidden.
  void OnHaptic(bool /*isOn*/) {}

  void OnPrivacy();
  void OnSupport();
  void OpenDiscord();
  // Counts taps on a hidden area, and after ten shows the player's A/B-test variants.
  void ShowSecretInfo();

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void OnBeforeAppear() override;

  Ref<AnimatedToggle> soundEffectsToggle;
  Ref<AnimatedToggle> musicToggle;
  Ref<AnimatedToggle> notificationToggle;
  Ref<AnimatedToggle> hapticToggle;
  Ref<Label> buildInfo;
  Ref<Label> variantsInfo;
  Ref<SceneObject> hapticContainer;
  Ref<SceneObject> secretInfoContainer;
  int count = 0;
};
