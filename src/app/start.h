// The way into the game, for the program, the playtest tool and the tests.
#pragma once

#include <filesystem>
#include <vector>

class ComponentRegistry;

struct StartOptions {
  // Makes the developer tools available.
  bool dev = false;
};

// Adds every component above the host that templates may name.
void RegisterGameComponents(ComponentRegistry& registry);

// Whether a folder holds the game's assets, as far as starting the game needs them.
bool HoldsGameAssets(const std::filesystem::path& folder);

// Throws, in one line that names it, when a file that the game cannot play without is missing from
// the asset folders (AssetFoldersOf), or is there but cannot be read as the game reads it: the game's
// font, without which there would be no text, not even to say so, the screens' panel bases, without
// which a screen would lack its controls, the files of the data folder, and the templates that a run
// makes, the effects that the game plays and the templates that the data names, with every template that
// they include. A settings file may be missing, but one that is there must be a file of JSON. It only
// reads, so that a start it refuses writes nothing.
void CheckInstalledWhole(const std::vector<std::filesystem::path>& assetFolders);

// Starts the game in the current Host, whose frames then carry it on. Bad input does not throw: it
// ends in Application::Fail.
void StartGame(const StartOptions& options = {});
