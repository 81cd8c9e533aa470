// Victory and the end of the game: the victory check at the end of every player turn, the close of
// an ended game (final statistics, the end-of-game save, movie, story and the screens after it) and
// the end of a computer-test game.
#include "Turn/TurnShared.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Core/TurnHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ScenarioRules.h"
#include "Turn/StoryGenerator.h"

#include <array>
#include <chrono>
#include <thread>

namespace {
// Scenario conditions come in eight kinds; kind k ends the game with mode 11 + 2k (a defeat) or
// 12 + 2k (a victory).
constexpr int32_t kScenarioConditionKinds = 8;
constexpr int32_t kFirstScenarioEndMode = 11;
constexpr int32_t kScenarioRetiredEndMode = 13;
constexpr int32_t kAscensionTarget = 1000;
constexpr int32_t kCultureVictoryShare = 75;
constexpr int32_t kCultureCountdownTurns = 10;
constexpr int32_t kFirstCultureYear = 2228;
constexpr int32_t kVictoryTechIndex = 1;
// The end mode that writes no ending story (no story event, final story log or epic).
constexpr int32_t kEndModeWithoutStory = 8;
// Victory switches, in the order the setup keeps them.
enum VictorySwitch : size_t { kCulture = 0, kResearch = 1, kAlliance = 2, kComputerResearch = 3, kAscension = 4 };

struct EndModePresentation {
    int32_t mode;
    const char* movie;
    int32_t storyId;
};
constexpr std::array<EndModePresentation, 12> kEndModes = {{
    {1, "movies\\Victory_Military.bik", 107},
    {2, "movies\\Victory_Research.bik", 108},
    {3, "movies\\You_Lose.bik", 110},
    {4, "movies\\Victory_Alliance.bik", 109},
    {5, "movies\\You_Lose.bik", 110},
    {6, "movies\\Victory_Culture.bik", 106},
    {7, "movies\\You_Lose.bik", 111},
    {9, "movies\\You_Lose.bik", 110},
    {27, "movies\\You_Lose.bik", 110},
    {28, "movies\\Victory_Ascension.bik", 108},
    {29, "movies\\You_Lose.bik", 111},
    {30, "movies\\Victory_Military.bik", 107},
}};

bool Switch(const classGalaxy& galaxy, VictorySwitch which) {
    return galaxy.victorySwitches[which] == 1;
}

bool KnowsVictoryTech(classGalaxy& galaxy, classCivilization& civ) {
    const int32_t id = galaxy.specialTechIds[kVictoryTechIndex];
    return id >= 0 && civ.HasTech(id);
}

// Sets the civilization's at-war flag: at war with another living major civilization.
void UpdateAtWarWithMajor(const classGalaxy& galaxy, classCivilization& civ) {
    civ.atWarWithMajor = 0;
    for (int32_t other = 0; other < kMaxMajorCivs; ++other) {
        if (other != civ.slotIndex && turn::LivingCivAt(galaxy, other) != nullptr &&
            civ.GetRelation(other) == turn::kRelationWar) {
            civ.atWarWithMajor = 1;
        }
    }
}

// How long the end of a game waits for the workers' passes to end (steps of 1 ms).
constexpr int32_t kWorkerPassWaitSteps = 30000;

// The end of a game reads and changes what the workers' passes change (eliminations, the final
// statistics, the end-of-game save): a game ended during the human player's turn, by the player
// retiring or by a debug key, waits for the passes to end first. At the end of the turn they
// have ended already.
void WaitForWorkerPasses(const classGalaxy& galaxy) {
    for (int32_t step = 0; step < kWorkerPassWaitSteps && !turn::BothWorkersDone(galaxy); ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!turn::BothWorkersDone(galaxy)) {
        DebugMessage("EndGame: the workers' passes did not end; the game ends without them.");
    }
}

} // namespace

int32_t classGalaxy::IsHumanVictory() const {
    switch (endMode) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 28:
    case 30:
        return 1;
    default:
        return endMode >= 12 && endMode <= 26 && endMode % 2 == 0 ? 1 : 0;
    }
}

int32_t classGalaxy::CheckComputerTechVictory() {
    if (victorySwitches[kResearch] == 1) {
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            classCivilization* civ = civs[static_cast<size_t>(slot)];
            if (slot == g_currentPlayer || civ == nullptr || civ->CheckEliminated()) {
                continue;
            }
            winnerSlot = slot;
            if (KnowsVictoryTech(*this, *civ)) {
                endMode = 7;
                return 1;
            }
        }
    }
    winnerSlot = -1;
    endMode = 0;
    return 0;
}

int32_t classGalaxy::CheckVictory() {
    winnerSlot = -1;
    classCivilization* human = HumanCivilization();
    if (human == nullptr) {
        return 0;
    }
    if (CheckComputerTechVictory()) {
        return 1;
    }
    if (terrorStarLossFlag) {
        endMode = 27;
        return 1;
    }
    if (terrorStarWinFlag) {
        endMode = 30;
        return 1;
    }
    // A civilization's total population is summed from its colonies whenever it is read
    // (GetPopulation) and never cached, so nothing needs recounting before the elimination tests;
    // those read the colony count, which every change of a planet's owner counts again.
    if (human->CheckEliminated()) {
        endMode = 3;
        return 1;
    }
    if (scenario != nullptr) {
        IScenarioRules* rules = RulesModelLink().ScenarioRules(scenario);
        int32_t kind = 0;
        int32_t outcome = 0;
        if (rules != nullptr && rules->FindMetCondition(*this, kind, outcome)) {
            if (kind >= 0 && kind < kScenarioConditionKinds && (outcome == 0 || outcome == 1)) {
                endMode = kFirstScenarioEndMode + 2 * kind + outcome;
                winnerSlot = outcome == 1 ? g_currentPlayer : -1;
                return 1;
            }
            // A condition whose outcome or kind no end mode describes cannot end the game (it
            // would end with no end mode at all): it is logged and the game goes on.
            DebugMessage("Scenario condition of kind %d with outcome %d ignored", kind, outcome);
        }
        if (human->retired) {
            endMode = kScenarioRetiredEndMode;
            return 1;
        }
    } else if (human->retired) {
        endMode = 9;
        return 1;
    }
    if (Switch(*this, kResearch) && aiTechWinAnnounced == 0 && KnowsVictoryTech(*this, *human)) {
        endMode = 2;
        return 1;
    }
    if (victorySwitches[kComputerResearch] != 0 && Switch(*this, kResearch)) {
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            classCivilization* civ = civs[static_cast<size_t>(slot)];
            if (slot == g_currentPlayer || civ == nullptr || !KnowsVictoryTech(*this, *civ)) {
                continue;
            }
            if (aiTechWinAnnounced == 0) {
                std::string text;
                const std::string name = turn::CivNameOf(civ);
                FormatString(text, GameString("EndOfGame", "AITechWin"), name.c_str());
                PopupHooks().QueueMessageBoxAt(GetPlayerMessagePortrait(), text, "", false, 0, 0, 0);
            }
            victorySwitches[kResearch] = 0;
            aiTechWinAnnounced = 1;
            break;
        }
    }
    if (Switch(*this, kAscension)) {
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* civ = turn::LivingCivAt(*this, slot);
            if (civ != nullptr && civ->ascensionPoints >= kAscensionTarget) {
                endMode = slot == g_currentPlayer ? 28 : 29;
                return 1;
            }
        }
    }
    bool rivalAlive = false;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = civs[static_cast<size_t>(slot)];
        if (civ != nullptr && !civ->CheckEliminated() && slot != g_currentPlayer) {
            rivalAlive = true;
        }
    }
    classCivilization* keshVarin = GetCivilizationByRace(turn::kKeshVarinRaceId);
    if (!rivalAlive && (keshVarin == nullptr || keshVarin->CheckEliminated())) {
        endMode = 1;
        return 1;
    }
    if (Switch(*this, kAlliance)) {
        int32_t others = 0;
        int32_t allied = 0;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            if (slot == g_currentPlayer || turn::LivingCivAt(*this, slot) == nullptr) {
                continue;
            }
            ++others;
            allied += human->GetRelation(slot) >= turn::kRelationAllied ? 1 : 0;
        }
        if (others >= 1 && allied == others) {
            endMode = 4;
            winnerSlot = g_currentPlayer;
            return 1;
        }
    }
    if (Switch(*this, kCulture) && year >= kFirstCultureYear) {
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            classCivilization* civ = turn::LivingCivAt(*this, slot);
            if (civ == nullptr || civ->territoryShare <= kCultureVictoryShare) {
                continue;
            }
            UpdateAtWarWithMajor(*this, *civ);
            if (civ->atWarWithMajor) {
                continue;
            }
            if (slot == g_currentPlayer) {
                if (cultureLeadAnnounced) {
                    if (++cultureWinCountdown > kCultureCountdownTurns) {
                        endMode = 6;
                        winnerSlot = g_currentPlayer;
                        return 1;
                    }
                } else {
                    PopupHooks().QueueMessageBoxAt(GetPlayerMessagePortrait(),
                                                   GameString("EventScreen", "FirstCloseToCWin"), "", false, 0, 0, 0);
                    cultureLeadAnnounced = 1;
                    if (storyGenerator != nullptr) {
                        auto* event = new CStoryEvent(126, turn, -1, -1);
                        event->AddPlayer(slot, -1);
                        storyGenerator->AddEvent(event);
                    }
                }
                continue;
            }
            if (civ->GetRelation(g_currentPlayer) == 0) {
                break;
            }
            if (cultureDefeatWarned == 0) {
                if (RuntimeRand() % 10 == 5) {
                    WarnCulturalDefeat(slot);
                    cultureDefeatWarned = 1;
                    if (storyGenerator != nullptr) {
                        auto* event = new CStoryEvent(126, turn, -1, -1);
                        event->AddPlayer(slot, -1);
                        storyGenerator->AddEvent(event);
                    }
                }
            } else if (RuntimeRand() % 10 == 5) {
                endMode = 5;
                winnerSlot = slot;
                return 1;
            }
        }
    }
    endMode = 0;
    return 0;
}

void classGalaxy::WarnCulturalDefeat(int32_t slot) {
    const classCivilization* leader = slot >= 0 && slot < kMaxCivs ? civs[static_cast<size_t>(slot)] : nullptr;
    const std::string leaderName = turn::CivNameOf(leader);
    const std::string humanName = turn::CivNameOf(HumanCivilization());
    std::string text;
    FormatString(text, GameString("SocialNews", "CulturalDefeat_Warning"), leaderName.c_str(), leaderName.c_str(),
                 humanName.c_str());
    PopupHooks().QueueMiniEventMessage("mini_meanwhile", text);
}

int32_t classGalaxy::EndGame(uint32_t mode) {
    if (g_computerTestGame) {
        return 0;
    }
    WaitForWorkerPasses(*this);
    if (mode == 0) {
        if (CheckVictory() == 0) {
            return 0;
        }
    } else {
        endMode = static_cast<int32_t>(mode);
    }
    TurnHooks().ClearPopupQueue();
    turnPhase = 0;
    TurnHooks().SetTurnControls(0);

    DebugMessage("Doing final stat calculations.");
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (classCivilization* civ = civs[static_cast<size_t>(slot)]) {
            civ->UpdateStatistics();
        }
    }
    if (turn < 13 && IsHumanVictory()) {
        invalidDataFlag = 1;
        DebugMessage("Won in 12 weeks or less. Cheater.");
    }

    DebugMessage("%s", GameString("SaveGame", "End_Game_Save"));
    const std::string saveName = GameString("SaveGame", "EndGameSave");
    if (campaign == nullptr) {
        TurnHooks().SaveEndOfGame("", saveName);
        if (storyGenerator != nullptr) {
            WriteStoryLog(saveName);
        }
    } else {
        TurnHooks().SaveEndOfGame(campaignFileName, std::string(scenarioName) + "_" + saveName);
    }

    TurnHooks().FadeOutMusic();
    const int32_t gameMode = GameFolders().GetGameMode();
    const bool online = gameMode == 2 || gameMode == 3;
    TurnHooks().LeaveGame();

    if (scenario != nullptr) {
        // A scenario ends with its own movie, and only when the human player won it; the end-mode
        // table and its story belong to the game's own victories.
        IScenarioRules* rules = RulesModelLink().ScenarioRules(scenario);
        const std::string movie = rules != nullptr && IsHumanVictory() ? rules->GetEndingMovie() : std::string();
        if (!movie.empty()) {
            TurnHooks().HideMainScreen();
            TurnHooks().QueueMoviePopup(movie);
        }
    } else {
        const char* movie = "movies\\You_Lose.bik";
        int32_t storyId = 110;
        for (const EndModePresentation& entry : kEndModes) {
            if (entry.mode == endMode) {
                movie = entry.movie;
                storyId = entry.storyId;
            }
        }
        TurnHooks().HideMainScreen();
        TurnHooks().QueueMoviePopup(movie);
        // End mode 8 closes the game without an ending story: no event, story log or epic.
        if (storyGenerator != nullptr && endMode != kEndModeWithoutStory) {
            auto* event = new CStoryEvent(storyId, turn, -1, -1);
            event->AddPlayer(g_currentPlayer, -1);
            storyGenerator->AddEvent(event);
            WriteStoryLog(FormatText("Final_Log_For_Game_%d", gameId));
            storyGenerator->BuildEpic(FormatText("FinalEpic_%d", gameId));
        }
    }

    TurnHooks().QueueSummaryPopup();
    if (scenario != nullptr && campaign != nullptr && endMode != 9) {
        // A mission of a campaign: a won one advances the campaign by its score; then the next
        // mission, the campaign screen, or the credits once the campaign is over.
        const bool won = IsHumanVictory() != 0;
        const int32_t score = CalcScore(g_currentPlayer, endMode, nullptr);
        if (!TurnHooks().HandOffCampaignMission(won, score)) {
            if (won) {
                TurnHooks().QueueMissionScreens();
            } else if (gameMode == 3) {
                TurnHooks().QueueTitleScreen();
            } else {
                TurnHooks().QueueCampaignScreen();
            }
        } else if (online) {
            TurnHooks().QueuePostOutcomePrompt();
        } else {
            TurnHooks().QueueCredits();
        }
    } else if (online) {
        TurnHooks().QueuePostOutcomePrompt();
    } else {
        TurnHooks().WriteGameReport();
        TurnHooks().QueueTitleScreen();
    }
    return 1;
}

int32_t classGalaxy::CheckComputerTestEnd() {
    if (!g_computerTestGame || endMode != 0) {
        return endMode != 0 ? 1 : 0;
    }
    winnerSlot = -1;
    int32_t living = 0;
    int32_t last = -1;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = civs[static_cast<size_t>(slot)];
        if (civ != nullptr && !civ->CheckEliminated()) {
            ++living;
            last = slot;
        }
    }
    if (Switch(*this, kResearch)) {
        for (int32_t slot = 0; slot < kMaxMajorCivs && endMode == 0; ++slot) {
            classCivilization* civ = turn::LivingCivAt(*this, slot);
            if (civ != nullptr && KnowsVictoryTech(*this, *civ)) {
                endMode = kEndModeComputerTestResearch;
                winnerSlot = slot;
            }
        }
    }
    if (endMode == 0 && Switch(*this, kAscension)) {
        for (int32_t slot = 0; slot < kMaxMajorCivs && endMode == 0; ++slot) {
            const classCivilization* civ = turn::LivingCivAt(*this, slot);
            if (civ != nullptr && civ->ascensionPoints >= kAscensionTarget) {
                endMode = kEndModeComputerTestAscension;
                winnerSlot = slot;
            }
        }
    }
    if (endMode == 0 && living <= 1) {
        endMode = kEndModeComputerTestConquest;
        winnerSlot = last;
    }
    if (endMode == 0 && computerTestTurnLimit > 0 && turn >= computerTestTurnLimit) {
        endMode = kEndModeComputerTestTurnLimit;
    }
    if (endMode == 0) {
        return 0;
    }
    DebugMessage("Computer test game over: end mode %ld, winner slot %ld, turn %ld", static_cast<long>(endMode),
                 static_cast<long>(winnerSlot), static_cast<long>(turn));
    turnPhase = 0;
    TurnHooks().LeaveGame();
    return 1;
}
