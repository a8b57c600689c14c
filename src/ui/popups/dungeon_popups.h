// The popups around a run: the pause, the haul at its end, a newly opened mine and the list of mines.
// Each reads the game when it comes on screen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ecs/fwd.h"
#include "framework/ui/ui_frame.h"
#include "ui/kit/ui_views.h"

// Ore ids, each with a count.
using OreCounts = std::vector<std::pair<std::string, int>>;

// Only its own buttons set the run going again, so a tap beside it must not close it.
class PausePopup : public UIPopup<> {
 public:
  static void Describe(Description<PausePopup>& d);

  void OnResumeButton();
  void OnClose();
  // Gives the run up.
  void OnHomeButton();
  void OnAudioButton();

 private:
  void OnBeforeAppear() override;
  void Resume();
  void RebuildLayouts();

  bool isAudioOn = false;
  std::vector<std::string> boosterList;
  bool hasBooster = false;
  OreCounts ores;
};

class CompleteDungeonPopup : public UIPopup<> {
 public:
  static void Describe(Description<CompleteDungeonPopup>& d);

  void OnClose() { Close(); }

 private:
  void OnBeforeAppear() override;

  bool isCompleted = false;
  int numberOfKills = 0;
  OreCounts ores;
};

class DungeonUnlockedPopup : public UIPopup<DungeonUnlockedPopupProperties> {
 public:
  static void Describe(Description<DungeonUnlockedPopup>& d);

 private:
  void OnBeforeAppear() override;

  ConfigEntityRef dungeonConfigEntity;
  OreCounts ores;
};

class DungeonsPopup : public UIPopup<DungeonsPopupProperties> {
 public:
  static void Describe(Description<DungeonsPopup>& d);

  void OnClose() { Close(); }

 private:
  void OnBeforeAppear() override;

  bool isDungeonEnd = false;
  ConfigEntityRef worldConfigEntity;
};

// Nothing opens the three below.

class DungeonResultsPopup : public UIPopup<> {};

class DungeonStartingPopup : public UIPopup<> {};

class PreDungeonPopup : public UIPopup<> {
 public:
  static void Describe(Description<PreDungeonPopup>& d);

  void OnItemsButton();
  void StartDungeon() {}
};
