// The messages about relations between civilizations that the model asks the shell for: the
// alliance and super-organizer questions and notices, the government hint, the technology victory
// warning, the mining base's decommission question, and the dispatch of the model's civilization
// popups (news of wars, peace and surrenders included) to them.
#pragma once

#include "Core/ModelHooks.h"

#include <cstdint>

class CAsteroidFieldMiningBase;
class classPlanet;

// Questions (portrait, Yes/No, queued). Each asks nothing when a civilization is missing or dead.
void AskHonorAlliance(int32_t ally, int32_t enemy);
void AskHelpSuperOrganizer(int32_t first, int32_t second);
// The hint text of the government ("Government%lu" of "Dialog"); "Yes" changes to it.
void AskChangeGovernment(int32_t government);
// Nothing for a missing base or one under attack while a battle holds the ships.
void AskDecommissionMiningBase(CAsteroidFieldMiningBase* base);

// Notices (queued message boxes with a portrait); nothing when either civilization is missing.
void ShowSuperOrganizerTriggeredWar(int32_t first, int32_t second);
void ShowHelpForSuperOrganizer(int32_t first, int32_t second);
void ShowAllianceTriggeredWar(int32_t first, int32_t second);
void ShowAllianceAidPlayer(int32_t first, int32_t second);
// The civilization is about to win by technology; the technology is looked up in its own tree.
void ShowTechVictoryWarning(int32_t civSlot, int32_t techId);

// The hint of what an intelligence level (1-4) lets the player see, queued.
void ShowEspionageTip(int32_t level);
// A planet or mining base went over from the former owner to another civilization: an alert with
// the portrait naming both; the planet's window follows the planet's alert.
void ShowPlanetDefection(classPlanet* planet, int32_t formerOwner, int32_t civSlot);
void ShowMiningBaseDefection(XRObject* base, int32_t formerOwner, int32_t civSlot);

// Agent placement on a planet: the reason it is refused (espionage off, a minor race, counter
// espionage, no agents, no planet or colony) at once with the portrait; otherwise the placement
// window takes the planet and shows. Answers whether the placement went ahead.
bool OpenAgentPlacement(classPlanet* planet);

// Carries out one of the model's civilization popups (the arguments as CivilizationPopup names them).
void QueueCivilizationPopupFor(CivilizationPopup kind, int32_t first, int32_t second);
