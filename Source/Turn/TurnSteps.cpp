// The end and start of the player's turn: every civilization's end-of-turn records, the large
// start-of-turn update, the clean-up of lingering dead ships, and the civilization and colony ranks.
#include "Turn/TurnShared.h"
#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Core/ModelHooks.h"
#include "Core/TurnHooks.h"
#include "Core/TurnTimings.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Foundation/QVLinkedList.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/DVIssue.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

namespace {
constexpr int32_t kIntegrityAbilityLimit = 40;
constexpr int32_t kLawExpiredStoryId = 7;
// Every civilization's figures go into the story every this many turns; the short ones and the
// colony rankings every fourth turn.
constexpr int32_t kRaceStatusTurns = 24;
constexpr int32_t kStatusStoryTurns = 4;

// Ranks 1 + the number of strictly higher scores (equal scores share a rank).
template <class Scores, class Ranks> void RankByScore(const Scores& scores, Ranks& ranks) {
    for (size_t i = 0; i < scores.size(); ++i) {
        if (scores[i].first < 0) {
            continue;
        }
        int32_t higher = 0;
        for (const auto& other : scores) {
            higher += other.first >= 0 && other.second > scores[i].second ? 1 : 0;
        }
        ranks[static_cast<size_t>(scores[i].first)] = 1 + higher;
    }
}
} // namespace

void classGalaxy::EndPlayerTurnUpdate() {
    TurnHooks().SetTurnControls(1);
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = turn::LivingCivAt(*this, slot);
        if (civ == nullptr) {
            continue;
        }
        civ->RecordTurnHistory(turn);
        for (int32_t other = 0; other < kMaxCivs; ++other) {
            if (civ->GetAgentsOn(other) > 0 && civ->GetEspionageLevel(other) < turn::kTopEspionageLevel) {
                civ->UpdateIntelligence(other);
            }
        }
    }
}

void classGalaxy::BeginPlayerTurnChecks() {
    if (classCivilization* human = HumanCivilization();
        human != nullptr && human->GetAbilityBonus(kAbilityPlanetQuality) > kIntegrityAbilityLimit) {
        invalidDataFlag = 1;
    }
    if (g_firstTurnPending == 0) {
        const int32_t comeback = eventState[kEventComebackCiv];
        if (comeback >= 0 && comeback < kMaxCivs) {
            if (classCivilization* civ = turn::LivingCivAt(*this, comeback)) {
                const int32_t r = RuntimeRand();
                if (r % (civ->intelligence + 100) > 20) {
                    const int32_t ability = RuntimeRand() % kAbilityCount;
                    civ->SetAssignedAbility(ability, civ->GetAssignedAbility(ability) + 1);
                }
            }
        }
        if (--autosaveCountdown < 1) {
            const bool wanted = GameFolders().Preferences().GetInt("GameOptions", "AutoSave", 1) != 0;
            autosaveDue = wanted && !g_computerTestGame ? 1 : 0;
            autosaveCountdown = autosaveInterval;
        }
        for (int32_t law = 0; law < kMaxUpLaws; ++law) {
            // The council's stipend ends only once its year is past; every other law in its year.
            const int32_t expiry = GetLawExpiryYear(this, law);
            const bool ends = law == kLawCouncilStipend ? expiry < year : expiry == year;
            if (!IsLawInForce(this, law) || !ends) {
                continue;
            }
            const int32_t value = GetLawValue(this, law);
            RepealLaw(this, law);
            const classDVIssue* issue = GetDVIssue(law);
            if (issue != nullptr && storyGenerator != nullptr) {
                auto* event = new CStoryEvent(kLawExpiredStoryId, turn, -1, -1);
                event->AddNumber(value, -1);
                event->AddText(issue->internalName, -1);
                storyGenerator->AddEvent(event);
            }
        }
    }
    RefreshSectors();
    if (storyGenerator != nullptr && turn % kStatusStoryTurns == 0) {
        ScopedTurnTiming timing(TurnTimingKind::News);
        // The game's settings and its human player open the story; every civilization's full
        // figures twice a year, the short ones every fourth turn in between, then the colony
        // rankings.
        if (turn == 0) {
            storyGenerator->LogGalaxyStatus();
        }
        if (turn % kRaceStatusTurns == 0) {
            storyGenerator->LogRaceStatus();
        } else {
            storyGenerator->LogMiniRaceStatus();
        }
        storyGenerator->LogRankings();
    }

    if (g_firstTurnPending != 0) {
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            classCivilization* civ = turn::LivingCivAt(*this, slot);
            if (civ == nullptr) {
                continue;
            }
            if (civ->accumulatedInfluence == 0) {
                civ->accumulatedInfluence += civ->CalcInfluence();
            }
            civ->CalcGrossIncome(0);
            civ->CalcTotalExpenses();
            civ->CheckFirstContacts();
            civ->CalcMilitaryMight();
            civ->CalcEnemyMight();
            civ->UpdateTreaties();
        }
        statisticsReady = 1;
        return;
    }

    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = turn::LivingCivAt(*this, slot);
        if (civ == nullptr) {
            continue;
        }
        // Messages shown for three turn starts (or about a planet that changed hands) are released.
        civ->AgeMessages();
        civ->UpdateTradeRoutes();
        // The ethics choice: technology effects held back since the last start of the turn.
        civ->ApplyPendingTechEffects();
        // The per-turn colony counter: each colony's turn adds its research on top of its spending.
        civ->researchPoints = 0;
        ForEachOwnColony(slot, [](classColony& colony) { colony.ProcessTurn(); });
    }

    statisticsReady = 1;
    UpdateTotalPopulation();
    RankColonies();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (classCivilization* civ = turn::LivingCivAt(*this, slot)) {
            civ->UpdateStatistics();
        }
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (classCivilization* civ = turn::LivingCivAt(*this, slot)) {
            civ->RankStatistics();
        }
    }
    RefreshColonyScores();
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (classCivilization* civ = turn::LivingCivAt(*this, slot)) {
            civ->lastGrossIncome = civ->grossIncome;
        }
    }

    // Nothing in this loop rebuilds the zones of control: the map is counted once for everybody.
    const ZocTileCounts zocTiles = CountZocTiles();
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = turn::LivingCivAt(*this, slot);
        if (civ == nullptr) {
            continue;
        }
        if (slot != g_currentPlayer) {
            civ->PlaceRallyPoints();
        }
        civ->CalcTerritoryShare(zocTiles);
        // The colony sums: the population is summed from the colonies whenever it is read, so the
        // count of colonies and their industry are what is kept.
        civ->CountColonies();
        civ->CalcTotalIndustry();
        civ->accumulatedInfluence += civ->CalcInfluence();
        civ->ascensionPoints += civ->CountOwnedCrystals();
        civ->CountShipsByRole();
        civ->CalcMilitaryMight();
        civ->CalcEnemyMight();
        // The timed bonuses are the leases (counted down, the paid ones dropped, the rest summed).
        civ->UpdateLeases();
        RankCivColonies(slot);
        civ->EndTradeRoutesUnderWarLaw();
        civ->UpdateTreasury();
        // The timed relations are the payments between civilizations, likewise.
        civ->UpdatePayments();
        civ->TryCreativeBreakthrough();
        civ->ApplyResearchPoints(civ->GetShareTreatyBonus(kTreatyShareResearch));
        // The agents' action: a theft of technology when the game allows it.
        civ->TryStealTech();
        civ->CheckFirstContacts();
        // The planet statistics: the score counters from last turn's records.
        civ->UpdateScore(turn);
        if (civ->nextElectionTurn >= 0 && civ->nextElectionTurn <= turn) {
            if (slot == g_currentPlayer) {
                TurnHooks().QueueElectionPopup();
            } else {
                civ->RunElection();
            }
        }
        if (slot == g_currentPlayer) {
            civ->RunShipAutomation();
        }
        civ->UpdateDebtTurns();
        civ->UpdateTreaties();
    }
}

void classGalaxy::CleanUpDeadShips() {
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->GetOwner() == g_currentPlayer) {
            continue;
        }
        if (ship->nHitPoints <= 0 && !ship->IsDestroyed()) {
            if (ship->IsInFleet()) {
                DebugError("Assertion failed: Source/EndTurn line 2391");
            }
            if (ship->pOrbitPlanet != nullptr) {
                DebugError("Assertion failed: Source/EndTurn line 2397");
            }
            ship->Destroy(0);
            DebugMessage("ERROR: Had to force clean up on dead ships that were lingering! (Ship Name: %s)",
                         ship->GetName().c_str());
        }
    }
}

void classGalaxy::UpdateCivRanks() {
    std::vector<std::pair<int32_t, int32_t>> scores;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        civRank[static_cast<size_t>(slot)] = 0;
        if (turn::LivingCivAt(*this, slot) != nullptr) {
            scores.emplace_back(slot, CalcScore(slot, 31, nullptr));
        }
    }
    std::vector<int32_t> ranks(kMaxMajorCivs, 0);
    RankByScore(scores, ranks);
    for (const auto& [slot, score] : scores) {
        civRank[static_cast<size_t>(slot)] = ranks[static_cast<size_t>(slot)];
    }
}

uint32_t classGalaxy::GetCivRank(int32_t slot) const {
    if (slot < 0 || slot >= kMaxMajorCivs) {
        return kMaxCivs;
    }
    return static_cast<uint32_t>(civRank[static_cast<size_t>(slot)]);
}

void classGalaxy::RefreshColonyScores() {
    for (classColony* colony : colonies) {
        if (colony != nullptr) {
            colony->UpdateRating();
        }
    }
}

void classGalaxy::RankColonies() {
    std::fill(colonyRanks.begin(), colonyRanks.end(), 0);
    std::vector<std::pair<int32_t, int32_t>> scores;
    for (int32_t id = 0; id < kMaxPlanets; ++id) {
        if (const classColony* colony = colonies[static_cast<size_t>(id)]) {
            scores.emplace_back(id, colony->rating);
        }
    }
    RankByScore(scores, colonyRanks);
}

// The civilization's colonies ranked among themselves are its colony groups: the computer players
// look their planets up by group (FindPlanetInColonyGroup), group 1 the best rated colony.
void classGalaxy::RankCivColonies(int32_t slot) {
    classCivilization* civ = slot >= 0 && slot < kMaxCivs ? turn::LivingCivAt(*this, slot) : nullptr;
    if (civ == nullptr) {
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> scores;
    for (int32_t id = 0; id < kMaxPlanets; ++id) {
        const classColony* colony = colonies[static_cast<size_t>(id)];
        if (colony != nullptr && colony->owner == slot) {
            scores.emplace_back(id, colony->rating);
        }
    }
    civ->colonyGroups.fill(0);
    RankByScore(scores, civ->colonyGroups);
}

int32_t classGalaxy::RandomAbilityDrift() {
    auto drawSlot = [] {
        int32_t slot = 0;
        do {
            slot = RuntimeRand() % kMaxMajorCivs;
        } while (slot == g_currentPlayer);
        return slot;
    };
    classCivilization* civ = turn::LivingCivAt(*this, drawSlot());
    if (civ == nullptr) {
        return 0;
    }
    if (RuntimeRand() % 12 == 1 && RuntimeRand() % (civ->alignmentScore + 1) < 5) {
        const int32_t ability = RuntimeRand() % kAbilityCount;
        civ->SetAssignedAbility(ability, civ->GetAssignedAbility(ability) + RuntimeRand() % 3);
    }
    civ = turn::LivingCivAt(*this, drawSlot());
    if (civ == nullptr) {
        return 0;
    }
    if (RuntimeRand() % (civ->intelligence + 1) > 80) {
        const int32_t ability = RuntimeRand() % kAbilityCount;
        civ->SetAssignedAbility(ability, civ->GetAssignedAbility(ability) + RuntimeRand() % 2);
    }
    return 1;
}
