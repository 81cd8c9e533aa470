// The ended game's report facts and file.
#include "Shell/EndOfGameReport.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Online/GameReport.h"
#include "Saves/Scenario.h"

#include <string>

// Fills the ended game's report in two layers: facts about the game as a whole, then details of
// one civilization where the facts have a place for it. Only a missing galaxy makes it fail;
// without a usable civilization it still succeeds, leaving that part as the general gathering left
// it. WriteEndOfGameReport gathers first and writes only on success.
bool GatherEndOfGameReportFacts(GameReportFacts& facts) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return false;
    }
    GatherGameReportFacts(*galaxy, facts);
    if (CGameModeInfo* mode = GetGameModeInfo()) {
        facts.playerName = mode->GetCharacterName();
        facts.characterId = mode->GetCharacterId();
    }
    facts.difficulty = galaxy->difficultyLevel;
    // Guards the slot: a current player of -1 scores 0, even when the observed civilization is
    // described below.
    facts.score = g_currentPlayer >= 0 && g_currentPlayer < kMaxCivs
                      ? galaxy->CalcScore(g_currentPlayer, galaxy->endMode, nullptr)
                      : 0;
    facts.campaignTitle = galaxy->campaign != nullptr ? galaxy->campaignTitle : std::string();
    facts.scenarioName = galaxy->scenario != nullptr && galaxy->scenario->GetBaseName() != nullptr
                             ? galaxy->scenario->GetBaseName()
                             : "";
    if (!facts.civilization) {
        return true;
    }
    // The civilization the online subsystem chose: the human player's, or the observed one of a
    // game without a human.
    int32_t slot = g_currentPlayer;
    // A valid current player wins; the observed slot is range-checked below too.
    if ((slot < 0 || slot >= kMaxCivs) && g_computerTestGame) {
        slot = g_observedPlayer;
    }
    classCivilization* civ = slot >= 0 && slot < kMaxCivs ? galaxy->civs[static_cast<size_t>(slot)] : nullptr;
    if (civ == nullptr) {
        return true;
    }
    GameReportCivilization& report = *facts.civilization;
    report.raceName = civ->name;
    report.leaderName = civ->raceLeader;
    report.raceLogo = CivilizationLogoPicture(civ);
    report.interfaceColor = static_cast<int32_t>(civ->interfaceColor);
    // The index is the technology id: knownTechs[5] answers HasTech(5), and the container's size
    // sets the range asked.
    for (size_t id = 0; id < report.knownTechs.size(); ++id) {
        report.knownTechs[id] = civ->HasTech(static_cast<int32_t>(id));
    }
    report.alignment = civ->alignmentScore;
    report.totalPopulation = civ->GetPopulation();
    return true;
}

bool WriteEndOfGameReport() {
    GameReportFacts facts;
    if (!GatherEndOfGameReportFacts(facts)) {
        return false;
    }
    std::string text;
    return WriteGameReport(facts, text);
}
