// How the front end's screens ask one another for a step without each other's classes; each is
// answered in the file of the screen that takes it, and does nothing while that screen is not made.
#pragma once

#include <cstdint>
#include <string>

// The galaxy page (GalaxyWnd.cpp) selects the scenario of that name, and shows the setup's victory
// conditions on its check boxes.
void SelectGalaxyPageScenario(const std::string& name);
void ShowGalaxyPageVictoryChecks();
// The options screen (OptionsWnd.cpp) puts an option's stored value into effect.
void ApplyOptionOnOptionsScreen(int16_t id, bool userChange);
// Gives up the setup's running campaign and its scenario (CampaignWnd.cpp; nothing without them).
void ReleaseRunningCampaign();
