// The saved-game file: its outline, its checksum, a save read back and written again, the
// reader's version gates and its refusal of files that would reach outside the tables.
#include "SaveGameTestSupport.h"
#include "Core/FileVersions.h"
#include "Core/GameTexts.h"
#include "Foundation/SavedImage.h"
#include "Foundation/StringTable.h"
#include "Platform/Os/FileIo.h"

#include "Galaxy/Anomaly.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/ComponentDef.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipTypes.h"
#include "Rules/Tech.h"
#include "Ships/ShipDesigner.h"
#include "Turn/TurnPasses.h"
#include "Turn/TurnEventLog.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/time.h>

#include <ctime>

namespace {
constexpr const char* kOutline[] = {savegame::kCustomMap,    savegame::kDataDefs, savegame::kGame,
                                    savegame::kGalaxy,       savegame::kFogOfWar, savegame::kZoc,
                                    savegame::kPlanets,      savegame::kStars,    savegame::kAnomalies,
                                    savegame::kResources,    savegame::kCrystals, savegame::kAsteroidFields,
                                    savegame::kMiningBases,  savegame::kCivs,     "Colonies",
                                    savegame::kRallyPoints,  savegame::kShips,    savegame::kFleets,
                                    savegame::kTurnEventLog, savegame::kTreaties, savegame::kEnd};

// Where the Galaxy section's chunk starts (its length word).
size_t GalaxyChunk(const std::vector<uint8_t>& image) {
    return FindName(image, savegame::kGalaxy) + savegame::kNameBytes;
}
} // namespace

TEST_F(SaveGameTest, TheFileHasItsOutlineInOrder) {
    MakeGame();
    galaxy->endMode = 14;
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);

    EXPECT_EQ(ValueAt<int32_t>(image, 0), GetSaveVersion());
    EXPECT_EQ(ValueAt<int32_t>(image, 4), 14);
    // Without a campaign or scenario the custom map comes first, with 260 zero bytes when the
    // game is not made from one.
    EXPECT_EQ(FindName(image, savegame::kCustomMap), 8u);
    EXPECT_EQ(ValueAt<int32_t>(image, 28), 260);
    EXPECT_TRUE(std::all_of(image.begin() + 32, image.begin() + 32 + 260, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(FindName(image, savegame::kDataDefs), 32u + 260u);

    size_t at = 0;
    for (const char* name : kOutline) {
        const size_t found = FindName(image, name, at);
        ASSERT_NE(found, std::string::npos) << name;
        at = found + savegame::kNameBytes;
    }
    // The end name is followed by the checksum and nothing else.
    EXPECT_EQ(at + 4, image.size());
    // No turn event log: its name and a 0.
    EXPECT_EQ(ValueAt<int32_t>(image, FindName(image, savegame::kTurnEventLog) + savegame::kNameBytes), 0);
    // The treaty shared by two civilizations is written once.
    EXPECT_EQ(ValueAt<int32_t>(image, FindName(image, savegame::kTreaties) + savegame::kNameBytes), 1);
}

TEST_F(SaveGameTest, CampaignAndScenarioSectionsComeFirstWhenTheyRun) {
    MakeGame();
    galaxy->campaign = new CCampaign;
    galaxy->campaign->AddRef();
    galaxy->scenario = new CScenario;
    galaxy->scenario->AddRef();
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    EXPECT_EQ(FindName(image, savegame::kCampaignData), 8u);
    const size_t scenario = FindName(image, savegame::kScenarioData);
    ASSERT_NE(scenario, std::string::npos);
    EXPECT_LT(scenario, FindName(image, savegame::kCustomMap));

    ASSERT_EQ(Load(image), 1);
    EXPECT_NE(galaxy->campaign, nullptr);
    EXPECT_NE(galaxy->scenario, nullptr);
    EXPECT_EQ(SaveImageOf(*galaxy), image);
}

TEST_F(SaveGameTest, TheChecksumCoversEverythingUpToTheEndName) {
    MakeGame();
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    const size_t end = FindName(image, savegame::kEnd);
    EXPECT_EQ(ValueAt<uint32_t>(image, image.size() - 4), savegame::ChecksumOf(image.data(), end + 20));

    // An intact file loads unmarked; a changed byte still loads, marked as changed.
    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
    std::vector<uint8_t> changed = image;
    changed[GalaxyChunk(image) + 4 + 9 * 4] ^= 0x01; // the current turn
    ASSERT_EQ(Load(changed), 1);
    EXPECT_EQ(galaxy->invalidDataFlag, 1);
    EXPECT_EQ(galaxy->turn, 50 ^ 1);
}

TEST_F(SaveGameTest, ASaveReadBackWritesTheSameBytes) {
    MakeGame(2, 1234);
    const std::vector<uint8_t> first = SaveImageOf(*galaxy);
    const int32_t planets = galaxy->planetCount;
    const int32_t stars = galaxy->starCount;

    ASSERT_EQ(Load(first), 1);
    EXPECT_EQ(galaxy->planetCount, planets);
    EXPECT_EQ(galaxy->starCount, stars);
    EXPECT_EQ(galaxy->turn, 50);
    EXPECT_EQ(galaxy->endMode, 0);
    ASSERT_NE(galaxy->civs[4], nullptr);
    EXPECT_EQ(galaxy->civs[4]->displayName, "Civ4");
    EXPECT_EQ(galaxy->GetCivilizationByRace(1), galaxy->civs[1]);
    EXPECT_EQ(galaxy->civs[0]->treaties.size(), 1u);
    EXPECT_EQ(galaxy->civs[0]->treaties[0], galaxy->civs[1]->treaties[0]);
    EXPECT_EQ(galaxy->builtWonders, (std::set<int32_t>{3, 9}));
    EXPECT_EQ(galaxy->rallyPointCount, 2);
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
    EXPECT_EQ(galaxy->workerPasses, &GameTurnWorkerPasses()) << "a loaded game plans and runs its culture";

    const std::vector<uint8_t> second = SaveImageOf(*galaxy);
    for (const char* name : kOutline) {
        EXPECT_EQ(FindName(second, name), FindName(first, name)) << name;
    }
    ASSERT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first) << "the first difference is at byte "
                                 << std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin();
}

// Games the scripted player played from the title screen (saved by the game's own writer at turns
// 50 and 100): loaded, saved and loaded again, the second save writes the first's bytes, and every
// civilization has its names back.
TEST_F(SaveGameTest, APlayedGamesSaveReadsBackStably) {
    for (const char* file : {"player_turn50.sav", "player_turn100.sav"}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(HALVANE_SOURCE_DIR) + "/fuzz/corpus/saved_game/" + file, std::ios::binary);
        const std::vector<uint8_t> played((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(played.empty());
        ASSERT_EQ(Load(played), 1);
        const std::vector<uint8_t> first = SaveImageOf(*galaxy);
        ASSERT_EQ(Load(first), 1);
        const std::vector<uint8_t> second = SaveImageOf(*galaxy);
        ASSERT_EQ(second.size(), first.size());
        EXPECT_TRUE(second == first) << "the first difference is at byte "
                                     << std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin();
        for (const classCivilization* civ : galaxy->civs) {
            if (civ != nullptr) {
                EXPECT_FALSE(civ->name.empty()) << civ->displayName;
                EXPECT_FALSE(civ->displayName.empty()) << civ->slotIndex;
            }
        }
    }
}

// The file holds the image byte for byte: its whole 4 KiB blocks go straight to the disk where the
// file system takes direct writes, the rest through the usual path, and a second save over the
// first writes the same file again.
TEST_F(SaveGameTest, TheSavedFileIsTheImageByteForByte) {
    MakeGame(2, 1234);
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    ASSERT_GT(image.size(), 8192u);
    ASSERT_NE(image.size() % 4096, 0u) << "the last part block goes the usual way";
    const std::string path = (std::filesystem::path(folder.Path()) / "whole.sav").string();
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(galaxy->SaveGame(path.c_str())) << "pass " << pass;
        std::string text;
        ASSERT_TRUE(os::ReadWholeFile(path, text));
        const std::vector<uint8_t> file(text.begin(), text.end());
        ASSERT_EQ(file.size(), image.size()) << "pass " << pass;
        EXPECT_TRUE(file == image) << "pass " << pass << ": the first difference is at byte "
                                   << std::mismatch(image.begin(), image.end(), file.begin()).first - image.begin();
    }
}

TEST_F(SaveGameTest, AColonyReadBackEmptyStartsAgainWithTenPeople) {
    MakeGame();
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        if (galaxy->colonies[static_cast<size_t>(id)] != nullptr) {
            ids.push_back(id);
        }
    }
    ASSERT_GE(ids.size(), 2u);
    galaxy->colonies[static_cast<size_t>(ids[0])]->population = 0;
    const uint32_t kept = galaxy->colonies[static_cast<size_t>(ids[1])]->population;
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    hooks.calls.clear();

    ASSERT_EQ(Load(image), 1);
    const classColony* emptied = galaxy->colonies[static_cast<size_t>(ids[0])];
    const classColony* other = galaxy->colonies[static_cast<size_t>(ids[1])];
    ASSERT_NE(emptied, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(emptied->population, 10u);
    EXPECT_EQ(other->population, kept);
    EXPECT_EQ(emptied->launchedShip, nullptr);
    int32_t populationNotices = 0;
    for (const auto& call : hooks.CallsNamed("NotifyMapViewObject")) {
        if (call.code == kNoticePopulationChanged) {
            EXPECT_EQ(call.object, galaxy->planets[static_cast<size_t>(ids[0])]);
            ++populationNotices;
        }
    }
    EXPECT_EQ(populationNotices, 1) << "only the emptied colony's planet is told";
}

TEST_F(SaveGameTest, ALoadedGameCountsItsCultureSharesAgain) {
    MakeGame();
    // Colonies large enough that their zones cover whole percents of the map.
    for (classColony* colony : galaxy->colonies) {
        if (colony != nullptr) {
            colony->population = 400000;
        }
    }
    mapper->UpdateZoc(galaxy.get());
    std::vector<int32_t> shares;
    for (classCivilization* civ : galaxy->civs) {
        if (civ != nullptr) {
            civ->CalcTerritoryShare();
            shares.push_back(civ->territoryShare);
        }
    }
    ASSERT_TRUE(std::any_of(shares.begin(), shares.end(), [](int32_t share) { return share > 0; }))
        << "the fixture's civilizations hold territory";
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    ASSERT_EQ(Load(image), 1);
    std::vector<int32_t> loaded;
    for (const classCivilization* civ : galaxy->civs) {
        if (civ != nullptr) {
            loaded.push_back(civ->territoryShare);
        }
    }
    EXPECT_EQ(loaded, shares) << "the shares are not in the civilizations' images: counted again after loading";
}

// What the turn's step counted and a load would count otherwise comes back as saved: the
// territory shares (the zones may have changed since the step), the influence totals (a war declared
// after the step changes the popularity) and the share treaties' bonuses (the source's income has
// moved since); and the destabilization spending the player set.
TEST_F(SaveGameTest, ALoadedGameKeepsTheSharesInfluenceAndTreatyBonusesTheTurnCounted) {
    MakeGame();
    classCivilization& source = *galaxy->civs[0];
    classCivilization& target = *galaxy->civs[1];
    ASSERT_FALSE(source.treaties.empty());
    IShareBonusTreaty* share = AsShareBonusTreaty(source.treaties.front());
    ASSERT_NE(share, nullptr);
    source.territoryShare = 37;
    target.territoryShare = 5;
    source.influenceTotal = 4321;
    share->RestoreBonus(77);
    source.SetDestabilization(12, 1);
    const int32_t counted = source.CalcGrossIncome(1) / 10;
    ASSERT_NE(counted, 77) << "the fixture's bonus counted on load would differ";
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->civs[0]->territoryShare, 37);
    EXPECT_EQ(galaxy->civs[1]->territoryShare, 5);
    EXPECT_EQ(galaxy->civs[0]->influenceTotal, 4321);
    EXPECT_EQ(galaxy->civs[0]->GetDestabilization(1), 12) << "the player's destabilization spending";
    ASSERT_FALSE(galaxy->civs[1]->treaties.empty());
    EXPECT_EQ(galaxy->civs[1]->GetShareTreatyBonus(kTreatyShareEconomy), 77);
    EXPECT_TRUE(SaveImageOf(*galaxy) == image) << "a load followed by a save gives the same bytes";
}

// A civilization's industry total is what the turn counted at its start, from its colonies' industry
// then; the colonies change during the turn, and the next start counts it again. A game saved in
// between comes back with the total it had: the statistics and reports read it, and the turn's end
// records it.
TEST_F(SaveGameTest, ALoadedGameKeepsTheIndustryTotalTheTurnCounted) {
    MakeGame();
    galaxy->civs[1]->industrySum = 9876;
    ASSERT_NE(galaxy->civs[1]->CalcTotalIndustry(), 9876) << "a count of the colonies would give another";
    galaxy->civs[1]->industrySum = 9876;
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->civs[1]->industrySum, 9876);
    EXPECT_TRUE(SaveImageOf(*galaxy) == image) << "a load followed by a save gives the same bytes";
}

// The victory checks' state of the running game comes back as saved: a human player holding the
// culture lead wins on the same check as in the game never saved (announced once, the countdown
// going on), and a terror star's defeat or victory decided during the turn still ends the game.
TEST_F(SaveGameTest, ALoadedGameKeepsItsVictoryChecksState) {
    constexpr int32_t kChecksBeforeSave = 4;
    constexpr int32_t kChecksToCultureWin = 12;
    const auto leadCulture = [this] {
        galaxy->year = 2230;
        galaxy->civs[0]->territoryShare = 76;
        galaxy->civs[1]->relations[0] = 0;
        // The human player and the rival hold their colonies: neither is eliminated.
        galaxy->civs[0]->CountColonies();
        galaxy->civs[1]->CountColonies();
    };
    MakeGame();
    leadCulture();
    for (int32_t check = 0; check < kChecksBeforeSave; ++check) {
        ASSERT_EQ(galaxy->CheckVictory(), 0) << "mode " << galaxy->endMode;
    }
    ASSERT_EQ(galaxy->cultureLeadAnnounced, 1);
    ASSERT_EQ(Load(SaveImageOf(*galaxy)), 1);
    EXPECT_EQ(galaxy->cultureLeadAnnounced, 1);
    EXPECT_EQ(galaxy->cultureWinCountdown, kChecksBeforeSave - 1);
    leadCulture();
    for (int32_t check = kChecksBeforeSave + 1; check < kChecksToCultureWin; ++check) {
        ASSERT_EQ(galaxy->CheckVictory(), 0) << "check " << check;
    }
    EXPECT_EQ(galaxy->CheckVictory(), 1);
    EXPECT_EQ(galaxy->endMode, 6);

    struct Case {
        const char* name;
        int32_t classGalaxy::*flag;
        int32_t mode;
    };
    for (const Case& c :
         {Case{"a terror star took the human player's last world", &classGalaxy::terrorStarLossFlag, 27},
          Case{"a terror star left no rival", &classGalaxy::terrorStarWinFlag, 30}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeGame();
        galaxy.get()->*c.flag = 1;
        ASSERT_EQ(Load(SaveImageOf(*galaxy)), 1);
        EXPECT_EQ(galaxy->CheckVictory(), 1);
        EXPECT_EQ(galaxy->endMode, c.mode);
    }

    TearDown();
    SetUp();
    MakeGame();
    galaxy->cultureDefeatWarned = 1;
    ASSERT_EQ(Load(SaveImageOf(*galaxy)), 1);
    EXPECT_EQ(galaxy->cultureDefeatWarned, 1) << "the warning of a rival's culture lead is not given twice";
}

// A game the turn's start marks as tampered with (the player's planet-quality ability beyond its
// bound) keeps the mark in its saved file: the load reads it back and the game report carries it.
TEST_F(SaveGameTest, TheTurnStartsTamperMarkIsSavedWithTheGame) {
    MakeGame();
    galaxy->civs[0]->SetAssignedAbility(kAbilityPlanetQuality, 60);
    galaxy->civs[0]->RecalcAllAbilities();
    ASSERT_GT(galaxy->civs[0]->GetAbilityBonus(kAbilityPlanetQuality), 40);
    ASSERT_EQ(galaxy->invalidDataFlag, 0);
    galaxy->BeginPlayerTurnChecks();
    ASSERT_EQ(Load(SaveImageOf(*galaxy)), 1);
    EXPECT_EQ(galaxy->invalidDataFlag, 1);
}

// A game saved in the player's phase after the computer players' pass of the turn says so: the
// pass its load starts plans again without a second round of the turn's diplomacy (a save made
// before the pass, as the autosave is, has its load run the whole pass).
TEST_F(SaveGameTest, ASaveAfterTheTurnsComputerPassSaysSoAndItsLoadKeepsIt) {
    MakeGame();
    galaxy->turnPhase = 0;
    const struct {
        int32_t plannedTurn;
        bool marked;
    } cases[] = {{-1, false}, {galaxy->turn - 1, false}, {galaxy->turn, true}};
    for (const auto& c : cases) {
        galaxy->plannedTurn = c.plannedTurn;
        const std::vector<uint8_t> image = SaveImageOf(*galaxy);
        const size_t marked = FindName(image, savegame::kTurnPlanned);
        EXPECT_EQ(marked != std::string::npos, c.marked) << c.plannedTurn;
        if (c.marked) {
            EXPECT_EQ(marked, FindName(image, savegame::kFogOfWar) - savegame::kNameBytes)
                << "an empty section right after the galaxy's";
        }
        galaxy->plannedTurn = 12345;
        ASSERT_EQ(Load(image), 1);
        EXPECT_EQ(galaxy->plannedTurn, c.marked ? galaxy->turn : -1) << c.plannedTurn;
    }
}

TEST_F(SaveGameTest, ATooShortFileLeavesTheRunningGame) {
    MakeGame();
    const int32_t planets = galaxy->planetCount;
    const std::vector<uint8_t> stub = {72, 0, 0, 0};
    EXPECT_EQ(Load(stub), 0);
    EXPECT_EQ(galaxy->planetCount, planets);
    EXPECT_NE(galaxy->civs[0], nullptr);
}

// Cuts bytes out of the Galaxy section and fixes its length, as an older writer would have left them out.
std::vector<uint8_t> WithoutGalaxyBytes(std::vector<uint8_t> image, size_t from, size_t count) {
    const size_t chunk = GalaxyChunk(image);
    image.erase(image.begin() + static_cast<std::ptrdiff_t>(from),
                image.begin() + static_cast<std::ptrdiff_t>(from + count));
    const int32_t length = ValueAt<int32_t>(image, chunk) - static_cast<int32_t>(count);
    std::memcpy(image.data() + chunk, &length, 4);
    return image;
}

void SetVersion(std::vector<uint8_t>& image, int32_t version) {
    std::memcpy(image.data(), &version, 4);
}

// The number of the next new minor civilization's texts goes on after a load: counted from 1 again,
// the loaded game would find the first one's name taken and no new civilization would come. An
// older file, which does not keep it, counts it again from the new civilizations the game holds.
TEST_F(SaveGameTest, ALoadedGameNumbersItsNextNewCivilizationOn) {
    GameStrings().SetString("EventScreen", "NewCiv_1", "Kelvari Compact");
    GameStrings().SetString("EventScreen", "NewCiv_2", "Orun Reach");
    MakeGame();
    galaxy->civs[4]->displayName = "Kelvari Compact";
    galaxy->civs[4]->nameHashValid = 0;
    galaxy->newCivilizationCounter = 2;
    std::vector<uint8_t> image = SaveImageOf(*galaxy);
    galaxy->newCivilizationCounter = 1;
    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->newCivilizationCounter, 2);

    // The same game as version 73 wrote it: the counter is not there.
    image = WithoutGalaxyBytes(image, FindName(image, savegame::kFogOfWar) - 4, 4);
    SetVersion(image, 73);
    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->newCivilizationCounter, 2) << "the Kelvari Compact took the first texts";
}

// The first battleship of the game is announced once, also when the game was saved and loaded in
// between (the galaxy's first-time flags are in the saved game).
TEST_F(SaveGameTest, TheFirstBattleshipIsAnnouncedOnceThroughASaveAndALoad) {
    MakeGame();
    CComponentDef hull;
    hull.AddProperty("Model", "Hull_Medium_01");
    hull.CacheValues();
    auto* design = new classShipTypes;
    design->name = "Lancer";
    design->currentStats.cost = 10;
    design->currentStats.hitPoints = 10;
    design->currentStats.attack.x = 5.0f;
    design->currentStats.abilityFlags |= kShipAbilityAttack;
    galaxy->AddShipType(design);
    const auto launch = [this, &hull]() -> classStarShip* {
        for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
            auto* lancer = static_cast<classShipTypes*>(node);
            if (lancer->name == "Lancer" && lancer->components.empty()) {
                lancer->components.push_back(&hull);
            }
        }
        for (classColony* colony : galaxy->colonies) {
            if (colony != nullptr && colony->owner == g_currentPlayer) {
                CopyTextField(colony->shipDesignName, sizeof colony->shipDesignName, "Lancer");
                colony->shipProgress = 10;
                return colony->AdvanceShipConstruction();
            }
        }
        return nullptr;
    };
    ASSERT_NE(launch(), nullptr);
    ASSERT_EQ(hooks.CallsNamed("QueueMiniEventMessage").size(), 1u) << "the first battleship is announced";
    // Loaded by a program that has played no game yet.
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    TearDown();
    SetUp();
    ASSERT_EQ(Load(image), 1);
    const size_t announced = hooks.CallsNamed("QueueMiniEventMessage").size();
    ASSERT_NE(launch(), nullptr);
    EXPECT_EQ(hooks.CallsNamed("QueueMiniEventMessage").size(), announced) << "the next one is not announced";
}

TEST_F(SaveGameTest, GalaxyFieldsFollowTheirVersions) {
    MakeGame();
    galaxy->nextCrystalId = 4;
    galaxy->dataChecksumB = "TOURNAMENTSUM";
    galaxy->terrorStarLossFlag = 1;
    galaxy->terrorStarWinFlag = 1;
    galaxy->cultureLeadAnnounced = 1;
    galaxy->cultureWinCountdown = 6;
    galaxy->cultureDefeatWarned = 1;
    galaxy->difficultyLevel = 7;
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    const size_t fields = GalaxyChunk(image) + 4;
    const size_t crystalFields = fields + 16 * 4;

    struct Case {
        int32_t version;
        bool crystals;
        bool tournament;
        bool secondTrigger;
        bool cultureState;
    };
    for (const Case& c :
         {Case{GetSaveVersion(), true, true, true, true}, Case{73, true, true, true, false},
          Case{65, true, true, true, false}, Case{64, true, true, false, false}, Case{61, false, true, false, false},
          Case{56, false, true, false, false}, Case{55, false, false, false, false}}) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        std::vector<uint8_t> old = image;
        const std::string sum = "TOURNAMENTSUM";
        const size_t tournament = std::search(old.begin(), old.end(), sum.begin(), sum.end()) - old.begin() - 4;
        // From the end backwards, so that earlier offsets stay right. Only the newest files end with
        // the new-civilization counter.
        if (!c.cultureState) {
            const size_t end = FindName(old, savegame::kFogOfWar);
            old = WithoutGalaxyBytes(old, end - 4, 4);
        }
        if (!c.secondTrigger) {
            const size_t end = FindName(old, savegame::kFogOfWar);
            old = WithoutGalaxyBytes(old, end - 4, 4);
        }
        if (!c.tournament) {
            old = WithoutGalaxyBytes(old, tournament, 4 + sum.size());
        }
        if (!c.crystals) {
            old = WithoutGalaxyBytes(old, crystalFields, 8);
        }
        // The section is read alone: the other sections of the file keep the current layout, which
        // an older version's reader refuses.
        const size_t chunk = GalaxyChunk(old);
        uint32_t used = 0;
        galaxy->nextCrystalId = 0;
        ASSERT_EQ(galaxy->LoadGalaxySection(old.data() + chunk + 4, ValueAt<uint32_t>(old, chunk), &used, c.version),
                  1);
        EXPECT_EQ(used, ValueAt<uint32_t>(old, chunk));
        EXPECT_EQ(galaxy->nextCrystalId, c.crystals ? 4 : 0);
        EXPECT_EQ(galaxy->dataChecksumB, c.tournament ? sum : "");
        EXPECT_EQ(galaxy->terrorStarLossFlag, 1);
        EXPECT_EQ(galaxy->terrorStarWinFlag, c.secondTrigger ? 1 : 0);
        // Older files hold copies of victory switches where the culture victory's state stands.
        EXPECT_EQ(galaxy->cultureLeadAnnounced, c.cultureState ? 1 : 0);
        EXPECT_EQ(galaxy->cultureWinCountdown, c.cultureState ? 6 : 0);
        EXPECT_EQ(galaxy->cultureDefeatWarned, c.cultureState ? 1 : 0);
        // The fields after the gaps are still found where they are.
        EXPECT_EQ(galaxy->difficultyLevel, 7);
        EXPECT_EQ(galaxy->turn, 50);
        EXPECT_EQ(galaxy->gameOptions, (std::array<int32_t, kGameOptionCount>{0, 1, 1, 0, 1, 1, 0}));
    }
}

// Older files numbered ships and fleets alike with the fleet counter and kept the ship id at 0:
// their ships and fleets go on from past every id they hold; a newer file keeps both counters.
TEST_F(SaveGameTest, ShipIdsAndFleetNumbersReadBackFromOlderAndNewerFiles) {
    MakeGame();
    struct Case {
        int32_t savedShipId;
        int32_t savedFleetNumber;
        int32_t shipIdAfter;
    };
    for (const Case& c : {Case{0, 517, 517}, Case{900, 12, 900}}) {
        SCOPED_TRACE(c.savedShipId);
        galaxy->nextShipId = c.savedShipId;
        galaxy->fleetCounters[0] = c.savedFleetNumber;
        const std::vector<uint8_t> image = SaveImageOf(*galaxy);
        galaxy->nextShipId = -1;
        galaxy->fleetCounters[0] = -1;
        const size_t chunk = GalaxyChunk(image);
        uint32_t used = 0;
        ASSERT_EQ(galaxy->LoadGalaxySection(image.data() + chunk + 4, ValueAt<uint32_t>(image, chunk), &used, 72), 1);
        EXPECT_EQ(galaxy->nextShipId, c.shipIdAfter);
        EXPECT_EQ(galaxy->fleetCounters[0], c.savedFleetNumber);
    }
}

// A saved improvement database that cannot be read leaves an empty database; the definitions
// after it in the file are read all the same.
TEST_F(SaveGameTest, AnUnreadableImprovementDatabaseLeavesTheLaterDefinitionsLoaded) {
    MakeGame(2, 1234);
    auto* design = new classShipTypes;
    design->name = "Probe";
    galaxy->AddShipType(design);
    galaxy->FindOrAddTechTreeDef("KeptTree");
    const auto count = [](QVLinkedList* list) {
        size_t n = 0;
        for (QVLinkedList* node = list; node != nullptr; node = node->GetNext()) {
            ++n;
        }
        return n;
    };
    const size_t designs = count(galaxy->shipTypes);
    const size_t styles = galaxy->shipStyles.size();
    const size_t trees = galaxy->techTrees.size();
    ASSERT_GT(designs, 0u);
    ASSERT_GT(trees, 0u);
    std::vector<uint8_t> image = SaveImageOf(*galaxy);
    const size_t database = FindName(image, "ImprovementDB");
    ASSERT_LT(database, image.size());
    image[database + savegame::kNameBytes + 4] ^= 0xFF; // the database's version word
    ASSERT_EQ(Load(image), 1);
    ASSERT_NE(galaxy->improvementDb, nullptr);
    EXPECT_EQ(galaxy->improvementDb->GetCount(), 0);
    EXPECT_EQ(count(galaxy->shipTypes), designs);
    EXPECT_EQ(galaxy->shipStyles.size(), styles);
    EXPECT_EQ(galaxy->techTrees.size(), trees);
    EXPECT_NE(galaxy->FindShipType("Probe", 1, 0), nullptr);
}

TEST_F(SaveGameTest, NineGameOptionsKeepTheFirstSevenWithAWarning) {
    MakeGame();
    galaxy->gameOptions = {1001, 1002, 1003, 1004, 1005, 1006, 1007};
    galaxy->modsActive = 1;
    galaxy->modName = "Deep Space";
    std::vector<uint8_t> image = SaveImageOf(*galaxy);
    const std::vector<int32_t> stored = {28, 1001, 1002, 1003, 1004, 1005, 1006, 1007};
    const auto* first = reinterpret_cast<const uint8_t*>(stored.data());
    const size_t at = std::search(image.begin(), image.end(), first, first + 32) - image.begin();
    ASSERT_LT(at, image.size());
    const int32_t nine = 36;
    std::memcpy(image.data() + at, &nine, 4);
    const std::vector<int32_t> extra = {1008, 1009};
    image.insert(image.begin() + static_cast<std::ptrdiff_t>(at + 32), reinterpret_cast<const uint8_t*>(extra.data()),
                 reinterpret_cast<const uint8_t*>(extra.data()) + 8);
    const size_t chunk = GalaxyChunk(image);
    const int32_t length = ValueAt<int32_t>(image, chunk) + 8;
    std::memcpy(image.data() + chunk, &length, 4);

    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->gameOptions, (std::array<int32_t, kGameOptionCount>{1001, 1002, 1003, 1004, 1005, 1006, 1007}));
    EXPECT_TRUE(log.Contains("WARNING: More game options found in saved game file than exist in game."));
    EXPECT_EQ(galaxy->modsActive, 1);
    EXPECT_EQ(galaxy->modName, "Deep Space");
}

// Sets a file's modification time to a local date and time.
void SetModified(const std::string& path, int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const struct timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

TEST_F(SaveGameTest, Version66IsDecidedByTheFilesTime) {
    MakeGame();
    std::vector<uint8_t> image = SaveImageOf(*galaxy);
    SetVersion(image, 66);
    folder.Write("old.sav", std::string(image.begin(), image.end()));
    const std::string path = folder.File("old.sav");
    struct Case {
        int second;
        const char* read;
    };
    for (const Case& c : {Case{49, "Saved game version 67"}, Case{48, "Saved game version 66"}}) {
        SetModified(path, 2008, 3, 6, 18, 23, c.second);
        LogCapture capture;
        // The version is decided before any section is read; the sections of the current layout
        // need not load under an older version.
        galaxy->LoadGame(path.c_str());
        EXPECT_TRUE(capture.Contains(c.read)) << c.second;
    }
    SetVersion(image, 51);
    EXPECT_EQ(Load(image), 0);
    EXPECT_TRUE(log.Contains("the saved game is version 51"));
}

TEST_F(SaveGameTest, ARankedGameRecordThatSaysOtherwiseIsRepaired) {
    MakeGame();
    mode.SetModeWithoutData(kGameModeRanked);
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    mode.SetModeWithoutData(kGameModeNormal);
    // The game record of the file says normal; the Galaxy section's ranked flag wins.
    std::vector<uint8_t> changed = image;
    const size_t game = FindName(changed, savegame::kGame) + savegame::kNameBytes + 4;
    const int32_t normal = kGameModeNormal;
    std::memcpy(changed.data() + game, &normal, 4);
    ASSERT_EQ(Load(changed), 1);
    EXPECT_EQ(mode.GetMode(), kGameModeRanked);
    EXPECT_TRUE(log.Contains("Should be a larkmoor game, but is reporting that it isn't. Attempting to fix"));
}

TEST_F(SaveGameTest, DamagedCountsAndIdsStayInsideTheTables) {
    MakeGame();
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    // Counts the file cannot hold fail the load (SaveGameRefusalTest). A civilization image that
    // names a slot outside the table is dropped.
    std::vector<uint8_t> damaged = image;
    const size_t civ = FindName(damaged, savegame::kCivs) + savegame::kNameBytes + 8;
    const int32_t slot = 99;
    std::memcpy(damaged.data() + civ, &slot, 4);
    ASSERT_EQ(Load(damaged), 1);
    EXPECT_EQ(galaxy->civs[0], nullptr);
    EXPECT_NE(galaxy->civs[1], nullptr);
}

TEST_F(SaveGameTest, ATreatyNamingAMissingCivilizationIsDropped) {
    MakeGame();
    // The treaty's other side leaves the game before the save: its image names a slot no
    // civilization of the file fills.
    classCivilization* target = galaxy->civs[1];
    galaxy->civs[1] = nullptr;
    std::vector<uint8_t> image = SaveImageOf(*galaxy);
    galaxy->civs[1] = target;
    ASSERT_EQ(Load(image), 1);
    EXPECT_TRUE(galaxy->civs[0]->treaties.empty());
    EXPECT_TRUE(log.Contains("names a civilization the game does not have"));
}

namespace {
void PutWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int32_t shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    PutWord(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void PutChunk(std::vector<uint8_t>& out, const std::vector<uint8_t>& chunk) {
    PutWord(out, static_cast<uint32_t>(chunk.size()));
    out.insert(out.end(), chunk.begin(), chunk.end());
}

// One ship configuration as a game that keeps its ship graphics' table writes it: path, hull and
// key, then its placements.
std::vector<uint8_t> ShipConfigurationChunk(const std::string& path, int32_t placements) {
    std::vector<uint8_t> config;
    PutText(config, path);
    PutText(config, "Hull_A");
    PutText(config, path);
    PutWord(config, static_cast<uint32_t>(placements));
    for (int32_t i = 0; i < placements; ++i) {
        std::vector<uint8_t> entry;
        PutText(entry, "S0_Gun_A.x");
        PutText(entry, "Gun A");
        PutText(entry, "HP0" + std::to_string(i));
        for (float value : {1.0f, 0.5f, 0.0f, 0.25f, 2.0f}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, 4);
            PutWord(entry, bits);
        }
        PutWord(entry, 2);
        PutChunk(config, entry);
    }
    std::vector<uint8_t> chunk;
    PutChunk(chunk, config);
    return chunk;
}

// The image with the hardpoint table replaced by the given bytes, its definition chunk's length
// and the file's checksum made to match.
std::vector<uint8_t> WithHardpointTable(const std::vector<uint8_t>& image, const std::vector<uint8_t>& table) {
    std::vector<uint8_t> out = image;
    const size_t at = FindName(out, "ParsedHardpoints") + savegame::kNameBytes;
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + 4));
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), table.begin(), table.end());
    // After the name: the mod folder (a length word and 260 bytes), the mod flag, the checksum,
    // then the chunk's length.
    const size_t length = FindName(out, savegame::kDataDefs) + savegame::kNameBytes + 4 + 260 + 4 + 4;
    const uint32_t grown = ValueAt<uint32_t>(out, length) + static_cast<uint32_t>(table.size()) - 4;
    std::memcpy(out.data() + length, &grown, 4);
    const size_t end = FindName(out, savegame::kEnd) + savegame::kNameBytes;
    const uint32_t checksum = savegame::ChecksumOf(out.data(), static_cast<uint32_t>(end));
    std::memcpy(out.data() + end, &checksum, 4);
    return out;
}
} // namespace

TEST_F(SaveGameTest, AHardpointTableIsReadThroughAndWrittenEmpty) {
    MakeGame();
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    ASSERT_EQ(ValueAt<uint32_t>(image, FindName(image, "ParsedHardpoints") + savegame::kNameBytes), 0u)
        << "the game keeps no parsed hardpoint table: the section holds an empty one";

    std::vector<uint8_t> table;
    PutWord(table, 3);
    for (const auto& chunk :
         {ShipConfigurationChunk("Data\\ShipCfg\\S0_Frigate.shipcfg", 2), std::vector<uint8_t>{0, 0, 0, 0},
          ShipConfigurationChunk("Data\\ShipCfg\\S0_Scout.shipcfg", 0)}) {
        table.insert(table.end(), chunk.begin(), chunk.end());
    }
    ASSERT_EQ(Load(WithHardpointTable(image, table)), 1);
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
    const std::vector<uint8_t> again = SaveImageOf(*galaxy);
    EXPECT_TRUE(again == image) << "the definitions after the table read as before; the first difference is at byte "
                                << std::mismatch(image.begin(), image.end(), again.begin()).first - image.begin();

    // A table that claims more configurations than its bytes hold is refused without reading past
    // them, and with it the load: the definitions are not half read.
    std::vector<uint8_t> claiming;
    PutWord(claiming, 1000);
    const std::vector<uint8_t> one = ShipConfigurationChunk("S0_Frigate.shipcfg", 1);
    claiming.insert(claiming.end(), one.begin(), one.end());
    EXPECT_EQ(Load(WithHardpointTable(image, claiming)), 0);
    EXPECT_TRUE(log.Contains("the section \"Data Defs\" could not be read"));
}

TEST_F(SaveGameTest, AGameWithShipGraphicsKeepsItsHardpointTable) {
    MakeGame();
    // Two parsed configurations (the contents of their chunks, as the graphics hand them over) and
    // an empty one.
    auto contents = [](const std::vector<uint8_t>& chunk) {
        return std::vector<uint8_t>(chunk.begin() + 4, chunk.end());
    };
    const std::vector<std::vector<uint8_t>> parsed = {
        contents(ShipConfigurationChunk("Data\\ShipCfg\\S0_Frigate.shipcfg", 2)), std::vector<uint8_t>{},
        contents(ShipConfigurationChunk("Data\\ShipCfg\\S0_Scout.shipcfg", 0))};
    hooks.parsedHardpoints = parsed;
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    ASSERT_EQ(ValueAt<uint32_t>(image, FindName(image, "ParsedHardpoints") + savegame::kNameBytes), 3u);
    hooks.parsedHardpoints.clear();
    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
    EXPECT_EQ(hooks.loadedParsedHardpoints, parsed);
    EXPECT_GT(hooks.loadedParsedHardpointsVersion, 0);
    // Saved again, the table is what was read.
    hooks.parsedHardpoints = hooks.loadedParsedHardpoints;
    EXPECT_TRUE(SaveImageOf(*galaxy) == image);
}

TEST_F(SaveGameTest, TheGamesOwnRulesReadBackToTheSameBytes) {
    // The definitions of the default content, as a new game loads them.
    RegisterDefaultAbilityTags();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(HALVANE_CONTENT_DIR);
    galaxy->LoadGameData(kDataNormal);
    std::filesystem::current_path(previous);
    MakeGame(0, 21);
    ASSERT_NE(galaxy->shipTypes, nullptr);
    const std::vector<uint8_t> first = SaveImageOf(*galaxy);
    ASSERT_EQ(Load(first), 1);
    EXPECT_NE(galaxy->shipTypes, nullptr);
    EXPECT_GT(galaxy->techCount, 0);
    const std::vector<uint8_t> second = SaveImageOf(*galaxy);
    const size_t defs = FindName(first, savegame::kDataDefs);
    const size_t game = FindName(first, savegame::kGame);
    ASSERT_EQ(FindName(second, savegame::kGame), game);
    EXPECT_TRUE(std::equal(first.begin() + static_cast<std::ptrdiff_t>(defs),
                           first.begin() + static_cast<std::ptrdiff_t>(game),
                           second.begin() + static_cast<std::ptrdiff_t>(defs)));
    EXPECT_TRUE(second == first);
}

TEST_F(SaveGameTest, LoadingBuildsNoHeightFieldUntilOneIsNeeded) {
    MakeGame(2, 4321);
    // Every planet's heights as the running game built them.
    std::map<int32_t, std::vector<float>> heights;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->IsActive() && planet->GetEffectiveQuality() > 0) {
            heights[id] = HeightsOf(planet->GetSurface()->GetHeightField());
            ASSERT_FALSE(heights[id].empty()) << id;
        }
    }
    ASSERT_GE(heights.size(), 5u);

    ASSERT_EQ(Load(SaveImageOf(*galaxy)), 1);
    for (const auto& [id, before] : heights) {
        CPlanetSurface* surface = galaxy->planets[static_cast<size_t>(id)]->GetGeneratedSurface();
        ASSERT_NE(surface, nullptr) << id;
        EXPECT_FALSE(surface->HasHeightField()) << id;
    }
    for (const auto& [id, before] : heights) {
        CPlanetSurface* surface = galaxy->planets[static_cast<size_t>(id)]->GetSurface();
        EXPECT_TRUE(HeightsOf(surface->GetHeightField()) == before) << id;
    }
}

TEST_F(SaveGameTest, TheTurnEventLogIsWrittenAndReadThroughButNotKept) {
    MakeGame(1, 99);
    auto* log = new CXR2TurnEventLog;
    auto* move = new CTurnEventMoveShip;
    move->shipId = 7;
    move->toX = 12;
    log->AddEvent(move);
    log->AddEvent(nullptr);
    auto* combat = new CTurnEventShipCombat;
    combat->winner = 2;
    log->AddEvent(combat);
    galaxy->turnEventLog = log;
    MemBuffer expected(&GetMemPool(MemPool::UIGame));
    log->Save(&expected);
    const std::vector<uint8_t> logImage(expected.GetDataPointer(), expected.GetDataPointer() + expected.GetPosition());

    std::vector<uint8_t> image = SaveImageOf(*galaxy);
    const size_t at = FindName(image, savegame::kTurnEventLog) + savegame::kNameBytes;
    ASSERT_LE(at + logImage.size(), image.size());
    EXPECT_TRUE(std::equal(logImage.begin(), logImage.end(), image.begin() + static_cast<std::ptrdiff_t>(at)));
    EXPECT_EQ(FindName(image, savegame::kTreaties), at + logImage.size());

    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->turnEventLog, nullptr) << "a loaded game holds no turn event log";
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
    EXPECT_EQ(ValueAt<int32_t>(SaveImageOf(*galaxy), at), 0);

    // A log image whose count its bytes cannot hold is refused and logged, and with it the load.
    const int32_t hugeCount = 0x7FFFFFFF;
    std::memcpy(image.data() + at + 4, &hugeCount, 4);
    ASSERT_EQ(Load(image), 0);
    EXPECT_TRUE(MapTest::log.Contains("the section \"Turn Event Log\" could not be read"));
    EXPECT_EQ(galaxy->turnEventLog, nullptr);
    EXPECT_TRUE(MapTest::log.Contains("Turn event log: the image ends inside its entries"));
    EXPECT_TRUE(MapTest::log.Contains("the section is damaged"));
    EXPECT_EQ(galaxy->civs[0], nullptr) << "the refused load leaves a clean empty galaxy";
}

// A computer player's design waiting for the main thread goes into the file as it will be filed,
// while the running game keeps it waiting: saving changes nothing of the game that goes on. A
// redesign of a filed design is saved as filing makes it too: the filed one renamed to its
// revision, the new one a revision later.
namespace {
class WaitingDesignTest : public SaveGameTest {
protected:
    void SavesAsFiled(bool redesign) {
        MakeGame();
        classCivilization* civ = galaxy->civs[1];
        ASSERT_NE(civ, nullptr);
        classShipTypes* filed = nullptr;
        if (redesign) {
            filed = new classShipTypes;
            filed->name = "Waiting Frigate";
            galaxy->AddShipType(filed);
        }
        constexpr size_t kRole = 2;
        auto* waiting = new classShipTypes;
        waiting->name = "Waiting Frigate";
        waiting->designId = filed != nullptr ? filed->designId : -1;
        civ->currentDesigns[kRole] = waiting;
        civ->designPendingFlags[kRole] = 1;
        civ->designsPending = 1;
        const int32_t waitingId = waiting->designId;
        const int32_t nextId = galaxy->shipTypeCounters[2];

        const std::vector<uint8_t> image = SaveImageOf(*galaxy);
        EXPECT_EQ(waiting->designId, waitingId);
        EXPECT_EQ(waiting->revision, 0);
        EXPECT_EQ(civ->designPendingFlags[kRole], 1);
        EXPECT_EQ(civ->designsPending, 1);
        EXPECT_EQ(galaxy->shipTypeCounters[2], nextId);
        EXPECT_EQ(FindShipTypeInList(galaxy->shipTypes, "Waiting Frigate", true, 0, false), filed);
        if (filed != nullptr) {
            EXPECT_EQ(filed->name, "Waiting Frigate") << "the filed design keeps its name";
        }
        EXPECT_EQ(FindComponentDef("Waiting Frigate"), nullptr);
        EXPECT_TRUE(SaveImageOf(*galaxy) == image) << "a second save sees the same game";

        // Filed by the main thread, the design gives the image the save wrote.
        civ->ApplyQueuedDesignUpdates();
        ASSERT_EQ(waiting->designId, nextId);
        EXPECT_TRUE(SaveImageOf(*galaxy) == image) << "the file held the design as filed";

        ASSERT_EQ(Load(image), 1);
        const classShipTypes* loaded = galaxy->civs[1]->currentDesigns[kRole];
        ASSERT_NE(loaded, nullptr) << "the role keeps its new design";
        EXPECT_EQ(loaded->name, "Waiting Frigate");
        EXPECT_EQ(loaded->designId, nextId);
        EXPECT_EQ(loaded->revision, redesign ? 1 : 0);
        EXPECT_EQ(galaxy->shipTypeCounters[2], nextId + 1);
        EXPECT_NE(FindComponentDef("Waiting Frigate"), nullptr);
    }
};
} // namespace

TEST_F(WaitingDesignTest, AWaitingDesignIsSavedAsFiledWithoutFilingIt) {
    SavesAsFiled(false);
}

TEST_F(WaitingDesignTest, AWaitingRedesignIsSavedAsFiledWithoutRenamingTheFiledOne) {
    SavesAsFiled(true);
}

TEST_F(WaitingDesignTest, SavingLeavesTheFiledDesignsDefinitionPointingToIt) {
    MakeGame();
    classCivilization* civ = galaxy->civs[1];
    ASSERT_NE(civ, nullptr);
    auto* filed = new classShipTypes;
    filed->name = "Waiting Frigate";
    galaxy->AddShipType(filed);
    CComponentDef* definition = RegisterDesignAsComponent(filed);
    ASSERT_NE(definition, nullptr);
    constexpr size_t kRole = 2;
    auto* waiting = new classShipTypes;
    waiting->name = "Waiting Frigate";
    waiting->designId = filed->designId;
    civ->currentDesigns[kRole] = waiting;
    civ->designPendingFlags[kRole] = 1;
    civ->designsPending = 1;
    SaveImageOf(*galaxy);
    EXPECT_EQ(FindComponentDef("Waiting Frigate"), definition);
    EXPECT_EQ(definition->linkedDesign, filed) << "the definition still shows the filed design";
    EXPECT_EQ(filed->designComponent, definition);
    civ->ApplyQueuedDesignUpdates();
    EXPECT_EQ(definition->linkedDesign, waiting) << "filed, the new design takes the definition";
}
