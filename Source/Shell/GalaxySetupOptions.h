// The new game's set-up options kept in the preferences, so that the set-up screens, the quick
// start and the next run begin from the last game's choices.
#pragma once

struct NewGameSetup;
class IniSettings;

// The most opponents a read from the preferences enables.
constexpr int kMaxEnabledOpponents = 10;

// Writes the record (nothing while a campaign runs; the relations not while a scenario is loaded).
void SaveGalaxySetupOptions(const NewGameSetup& setup, IniSettings& preferences);
void LoadGalaxySetupOptions(NewGameSetup& setup, IniSettings& preferences);
