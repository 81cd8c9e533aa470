// The shell's answers to the model's requests that put a screen up for the human player: other
// civilizations' greetings and technology swaps, invasions (the tactics dialog for the player's
// troop ship, the invasion screen for an invasion of the player's planet, the process between
// computer players), a constructor at an own starbase, the war questions over a mining base and
// before a terror star's strike, the starbase a constructor cannot pay for, a mining base module's
// missing technology and the senate's election.
#include "Shell/ShellModelHooks.h"

#include "Battles/TurnProcesses.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellTurnHooks.h"
#include "Ships/StarShip.h"

void ShellPopupHooks::QueueAlienGreeting(const std::string& portrait, const std::string& text, const std::string& music,
                                         int32_t speakerSlot, int32_t x, int32_t y) {
    QueueAlienMessage(portrait.c_str(), text.c_str(), music.c_str(), speakerSlot, x, y);
}

int32_t ShellPopupHooks::QueueRaceMessagePopup(const std::string& picture, const std::string& message,
                                               const std::string& sound, int32_t raceId, int32_t first,
                                               int32_t second) {
    if (GetPopupManager() == nullptr) {
        return 0;
    }
    // The two values are the map position the message points at.
    QueueAlienMessage(picture.empty() ? nullptr : picture.c_str(), message.c_str(), sound.c_str(), raceId, first,
                      second);
    return 1;
}

void ShellPopupHooks::QueueTechTradeProposal(int32_t fromSlot, int32_t /*code*/, int32_t offeredTech,
                                             int32_t wantedTech) {
    // The trade window opens on the swap: the speaker's technology for the player's.
    classGalaxy* galaxy = GetGalaxy();
    classTech* offered = galaxy != nullptr ? galaxy->GetTech(offeredTech, true) : nullptr;
    if (offered != nullptr) {
        QueueTechTrade(fromSlot, offered, wantedTech);
    }
}

bool ShellPopupHooks::ShowInvasionScreen(classPlanet* planet, classStarShip* ship) {
    // The player's troop ship: the tactics dialog comes first, its Attack asks for the invasion.
    if (planet == nullptr || ship == nullptr || GetPopupManager() == nullptr) {
        return false;
    }
    QueueInvasionOptions(planet, ship);
    return true;
}

bool ShellPopupHooks::RequestInvasion(classPlanet* planet, classStarShip* ship) {
    if (planet == nullptr || ship == nullptr) {
        return false;
    }
    return ::RequestInvasion(planet, ship, nullptr);
}

bool ShellPopupHooks::StartInvasionProcess(classPlanet* planet, classStarShip* ship) {
    if (planet == nullptr || ship == nullptr) {
        return false;
    }
    // Between computer players the first step decides it; a process still running goes on with the
    // others.
    if (ProcessPtr process = StartInvasion(planet, ship, nullptr)) {
        GameProcessManager().Attach(process);
    }
    return true;
}

bool ShellPopupHooks::PromptUpgradeStarbase(classStarShip* ship, classStarShip* starbase) {
    // Asked unless the player switched the question off in the options.
    if (ship == nullptr || starbase == nullptr || GetPopupManager() == nullptr ||
        GameFolders().Preferences().GetInt("Prompts", "PromptToUpgradeStarbase", 1) == 0) {
        return false;
    }
    AskUpgradeStarbase(ship, starbase);
    return true;
}

bool ShellPopupHooks::PromptStarbaseModule(classStarShip* ship, classStarShip* starbase) {
    if (ship == nullptr || starbase == nullptr || GetPopupManager() == nullptr) {
        return false;
    }
    ShowStarbaseWindowFor(ship, starbase);
    return true;
}

bool ShellPopupHooks::PromptFleetUpgradeStarbase(classStarShip* fleet, classStarShip* starbase) {
    // The starbase window takes the constructors out of the fleet on the starbase's tile.
    return PromptStarbaseModule(fleet, starbase);
}

bool ShellPopupHooks::PromptStartWarMiningBase(classStarShip* ship, XRObject* base) {
    if (ship == nullptr || base == nullptr || GetPopupManager() == nullptr) {
        return false;
    }
    AskStartWarMiningBase(ship, base);
    return true;
}

bool ShellPopupHooks::PromptTerrorStarWar(classStarShip* ship, classStar* star, const std::string& text, bool war) {
    // Wars the strike would start go to the senate first; a strike that starts none does not.
    if (ship == nullptr || star == nullptr || GetPopupManager() == nullptr) {
        return false;
    }
    AskStartWarWithText(ship, star, text, war ? 1 : 0);
    return true;
}

void ShellTurnHooks::QueueElectionPopup() {
    QueueElectionWindow();
}
