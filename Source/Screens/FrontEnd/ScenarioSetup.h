// What the front end's scenario screens write into the new-game record for a scenario's game, and
// how the mission briefing and the tournament screen hand the player's race to the race designer.
#pragma once

#include <cstdint>

class CScenario;
struct NewGameSetup;

// The scenario's game: the custom map size, the scenario's victory switches, and its player slot as
// the human's, on the race the player designed for it when the user folder has that race's file.
// Answers the player's slot.
int32_t ApplyScenarioToSetup(NewGameSetup& setup, CScenario& scenario);
// Lets go of the record's campaign and forgets its name.
void ReleaseSetupCampaign(NewGameSetup& setup);
// The human's political party, from the race configuration of the player's slot.
void ApplyHumanParty(NewGameSetup& setup, int32_t player);
// The designer (already prepared) opens on the human's race, in that race's interface colour.
void OpenDesignerOnHumanRace(const NewGameSetup* setup);
