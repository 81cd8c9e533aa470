// A seeded game of computer players with every battle presented: the battles go through the
// presentation hooks and are played out headless on scene nodes (volleys, deaths, the end step),
// and the game comes out exactly as the same game with "BattleType" 0, where the model settles
// each battle at once: the same main-stream draws, the same civilizations, planets and ships, and
// turn by turn the same saved image of the game.
#include "Battles/BattleHooks.h"
#include "Battles/BattlePresentation.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Battles/Scenes/SimpleShipBattleProcess.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "Foundation/IniSettings.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"
#include "Battles/TurnProcesses.h"
#include "Core/ModelServices.h"
#include "Graphics/ShipConfig.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"
#include "Rendra/ResourceManager.h"
#include "Platform/Gfx/NullDevice.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Saves/SaveGameFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <filesystem>
#include <list>
#include <vector>
#include <memory>
#include <sstream>
#include <string>

namespace {
// Every battle handed to its presentation, the ones nobody watches as well.
class PresentEveryBattle : public CBattlePresentationHooks {
public:
    explicit PresentEveryBattle(CProcessManager& manager) : CBattlePresentationHooks(manager) {}
    bool StartInstantBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed, int32_t targetChange,
                            int32_t attackerChange, XRObject* object) override {
        ++battles;
        return StartSimpleBattle(attacker, target, destroyed, targetChange, attackerChange, object);
    }
    int32_t battles = 0;
};

// The map's simple battle played on two plain nodes with ship graphics of two beam mounts, or on
// two real ship graphics (a shipped battleship each, on the null device) through the battles' view
// of them.
class HeadlessBattleScenes : public IBattleHooks {
public:
    explicit HeadlessBattleScenes(bool realGraphics = false) : m_real(realGraphics) {
        if (!m_real) {
            return;
        }
        gfx::NullDevice::Create(gfx::PresentParams(), m_device.Out());
        DestroyGlobalResourceManager();
        InitializeGlobalResourceManager();
        m_manager = GetGlobalResourceManager();
        InContent([] {
            for (const char* pattern : {"*.png", "*.dds", "*.x", "*.X", "*.fx"}) {
                ResourceManagerRegisterFiles("Gfx", pattern);
            }
        });
    }
    ~HeadlessBattleScenes() override {
        for (CShipGraphic* ship : m_ships) {
            ship->Release();
        }
        if (m_real) {
            FlushShipModelCaches(false);
            ClearShipConfigCache();
            if (m_manager != nullptr) {
                m_manager->Release();
            }
            DestroyGlobalResourceManager();
        }
    }
    void BeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender, const SimpleBattleResult& result,
                               classPlanet*) override {
        if (m_real) {
            ISceneNode* pair[2] = {RealShip(), RealShip()};
            for (ISceneNode* node : pair) {
                for (int32_t weaponClass : {kWeaponMassDriver, kWeaponBeam, kWeaponMissile}) {
                    std::vector<ShipGraphicFrame> frames;
                    shipGraphics.GetWeaponHardpoints(node, weaponClass, frames);
                    weaponFrames += static_cast<int32_t>(frames.size());
                }
            }
            ++shown;
            GameProcessManager().Attach(SmartPtr<CProcess>(new CSimpleShipBattleProcess(
                shipGraphics, nullptr, attacker, pair[0], defender, pair[1], result, nullptr)));
            return;
        }
        auto& pair = nodes.emplace_back();
        for (CSceneNode& node : pair) {
            node.AddRef();
            graphics.nodes[&node].weapons[1] = FakeVolleyGraphics::Frames(2);
            graphics.nodes[&node].hardpoints = FakeVolleyGraphics::Frames(3, 10);
        }
        ++shown;
        GameProcessManager().Attach(SmartPtr<CProcess>(
            new CSimpleShipBattleProcess(graphics, nullptr, attacker, &pair[0], defender, &pair[1], result, nullptr)));
    }
    FakeVolleyGraphics graphics;
    CShipVolleyGraphics shipGraphics;
    std::list<std::array<CSceneNode, 2>> nodes;
    int32_t shown = 0;
    int32_t weaponFrames = 0;

private:
    template <class F> static void InContent(F&& f) {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(HALVANE_CONTENT_DIR);
        f();
        std::filesystem::current_path(here);
    }
    CShipGraphic* RealShip() {
        auto* ship = new CShipGraphic();
        ship->AddRef();
        ship->SetResources(m_manager, m_device.Get());
        InContent([ship] { ship->LoadShipConfig("Data/ShipCfg/DE_Battleship.shipcfg"); });
        m_ships.push_back(ship);
        return ship;
    }

    bool m_real = false;
    CResourceManager* m_manager = nullptr; // one reference
    gfx::Ref<gfx::NullDevice> m_device;
    std::vector<CShipGraphic*> m_ships;
};

// The game's saved image after one turn, section by section as hashes: the sections that hold the
// game, from the fog of war on (the header's folders and time stamps differ between two runs of one
// game; the end's checksum covers them).
struct TurnImage {
    int32_t turn = 0;
    std::vector<std::pair<std::string, size_t>> sections;
};

TurnImage SaveTurnImage(classGalaxy& galaxy) {
    constexpr uint32_t kImageCapacity = 4u << 20;
    MemBuffer buffer(kImageCapacity, kImageCapacity, &GetMemPool(MemPool::UIGame));
    EXPECT_TRUE(galaxy.BuildSaveImage(buffer));
    const std::string_view image(reinterpret_cast<const char*>(buffer.GetDataPointer()), buffer.GetPosition());
    using namespace savegame;
    const char* names[] = {kFogOfWar,       kZoc,         kPlanets, kStars,    kAnomalies,   kResources, kCrystals,
                           kAsteroidFields, kMiningBases, kCivs,    kColonies, kRallyPoints, kShips,     kFleets,
                           kTurnEventLog,   kTreaties,    kEnd};
    std::vector<size_t> starts;
    for (const char* name : names) {
        std::string field(kNameBytes, '\0');
        std::memcpy(field.data(), name, std::strlen(name));
        starts.push_back(image.find(field, starts.empty() ? 0 : starts.back()));
    }
    TurnImage turn{galaxy.turn, {}};
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const bool found = starts[i] != std::string_view::npos && starts[i + 1] != std::string_view::npos;
        turn.sections.emplace_back(
            names[i], found ? std::hash<std::string_view>()(image.substr(starts[i], starts[i + 1] - starts[i])) : 0);
    }
    return turn;
}

// The first turn and section whose images differ; empty when every turn's images are the same.
std::string FirstImageDifference(const std::vector<TurnImage>& expected, const std::vector<TurnImage>& actual) {
    for (size_t t = 0; t < std::min(expected.size(), actual.size()); ++t) {
        for (size_t i = 0; i < expected[t].sections.size() && i < actual[t].sections.size(); ++i) {
            if (expected[t].sections[i] != actual[t].sections[i]) {
                return "turn " + std::to_string(expected[t].turn) + ", section " + expected[t].sections[i].first;
            }
        }
    }
    return expected.size() == actual.size() ? std::string() : std::string("a different number of turns");
}

struct PlayedGame {
    std::string fingerprint;
    std::string ships;
    std::vector<TurnImage> images;
    int32_t battles = 0;
    int32_t shown = 0;
    int32_t weaponFrames = 0;
};

std::string ShipDigest(classGalaxy& galaxy) {
    std::ostringstream out;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        out << ship->GetId() << ":" << ship->GetOwner() << "@" << ship->GetTileX() << "," << ship->GetTileY() << " d"
            << ship->nDamage << (ship->IsDestroyed() != 0 ? "x" : "") << " b" << ship->pBattle << "\n";
    }
    return out.str();
}

// Whether a battle still shows: its ships keep their battle mark until its end step.
bool AnyShipInABattle(classGalaxy& galaxy) {
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->pBattle != 0) {
            return true;
        }
    }
    return false;
}

// A shown battle played out before anything else happens. The game shows one battle at a time: its
// move loop waits behind the move block until the battle's end step lets it go, and the turn waits
// with it. Only the battle's own processes run meanwhile.
void PlayOutShownBattle(classGalaxy& galaxy) {
    for (int32_t frame = 0; frame < 5000 && AnyShipInABattle(galaxy); ++frame) {
        GameProcessManager().UpdateProcesses(16);
    }
    EXPECT_FALSE(AnyShipInABattle(galaxy)) << "turn " << galaxy.turn << ": the shown battle ended";
}

// The computer players do not seek battle yet: their armed ships are sent against other
// civilizations' ships through the ships' own attack, each ship in one battle at most, one battle
// at a time. (Shown all at once, the first battle's end step let the block go while the others
// still showed: the turns went on with their dying ships alive, and the start-of-turn purge freed
// one a later end step still held; and a fleet whose member was dying in one battle fought the next
// with it.)
void Engage(classGalaxy& galaxy, int32_t battles) {
    std::vector<classStarShip*> ships;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->IsDestroyed() == 0 && ship->GetOwner() >= 0) {
            ships.push_back(ship);
        }
    }
    std::vector<bool> used(ships.size(), false);
    for (size_t a = 0; a < ships.size() && battles > 0; ++a) {
        if (used[a] || ships[a]->GetAttack(-1) == 0) {
            continue;
        }
        for (size_t t = 0; t < ships.size(); ++t) {
            if (!used[t] && ships[t]->GetOwner() != ships[a]->GetOwner()) {
                used[a] = used[t] = true;
                ships[a]->Attack(ships[t], nullptr);
                PlayOutShownBattle(galaxy);
                --battles;
                break;
            }
        }
    }
}

PlayedGame Play(int32_t battleType, bool realGraphics = false) {
    ComputerTestGameSetup setup;
    setup.seed = 7;
    setup.galaxySize = 3;
    setup.civilizations = 8;
    ComputerTestGame game(setup);
    // The game's process manager runs the presentations, as the program's map does.
    CProcessManager& manager = GameProcessManager();
    PresentEveryBattle popups(manager);
    HeadlessBattleScenes scenes(realGraphics);
    ModelServices services = Services();
    services.popups = &popups;
    services.battles = &scenes;
    ScopedModelServices presented(services);
    game.ModelHooksRecord().Preferences().SetInt("GameOptions", "BattleType", battleType);
    game.ModelHooksRecord().Preferences().SetInt("GameOptions", "ViewAttacks", 1);
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    classGalaxy& galaxy = game.Galaxy();
    for (classColony* colony : galaxy.colonies) {
        if (colony != nullptr && colony->planet != nullptr && colony->planet->GetQuality() < 10) {
            colony->planet->SetQuality(10);
        }
    }
    SeedPresentationRandom(5);
    std::vector<TurnImage> images;
    for (int32_t turn = 2; turn <= 175; ++turn) {
        EXPECT_TRUE(game.PlayUntilTurn(turn));
        images.push_back(SaveTurnImage(galaxy));
        if (turn < 40 || turn > 160 || (turn - 40) % 15 != 0) {
            continue;
        }
        // The battles come where the game's moves come: after the turn's start steps and the
        // computer players' planning, which would otherwise run while a battle shows and see its
        // dying ships alive.
        for (int32_t frame = 0; frame < 5000 && manager.HasProcesses(); ++frame) {
            manager.UpdateProcesses(16);
        }
        Engage(galaxy, 4);
    }
    // A presentation still running at the last turn plays out.
    for (int32_t frame = 0; frame < 2000 && g_bPreventMoveShip != 0; ++frame) {
        game.Frame();
    }
    PlayedGame played{game.Fingerprint(), ShipDigest(galaxy), std::move(images),
                      popups.battles,     scenes.shown,       scenes.weaponFrames};
    EXPECT_EQ(g_bPreventMoveShip, 0) << "every presentation released the move block";
    manager.DeleteAllProcesses(true);
    return played;
}
} // namespace

TEST(PresentedGame, BattlesShownOnTheMapLeaveTheGameAsTheyFoundIt) {
    const PlayedGame settled = Play(0);
    const PlayedGame presented = Play(1);
    ASSERT_GT(presented.battles, 0) << "the game must fight for this to mean anything";
    EXPECT_EQ(presented.shown, presented.battles) << "every battle presented";
    EXPECT_EQ(settled.shown, 0);
    EXPECT_EQ(presented.battles, settled.battles);
    EXPECT_EQ(presented.fingerprint, settled.fingerprint);
    EXPECT_EQ(presented.ships, settled.ships);
    EXPECT_EQ(FirstImageDifference(settled.images, presented.images), "");
}

TEST(PresentedGame, BattlesOnRealShipGraphicsLeaveTheGameAsTheyFoundIt) {
    const PlayedGame settled = Play(0);
    const PlayedGame presented = Play(1, true);
    ASSERT_GT(presented.battles, 0);
    EXPECT_EQ(presented.shown, presented.battles);
    EXPECT_GT(presented.weaponFrames, 0) << "the battleships' weapons were found on their models";
    EXPECT_EQ(presented.fingerprint, settled.fingerprint);
    EXPECT_EQ(presented.ships, settled.ships);
    EXPECT_EQ(FirstImageDifference(settled.images, presented.images), "");
}
