// A fleet battle of shipped battleships drawn off-screen on the OpenGL device after a few rounds of
// its log: both fleets stand in the picture under the battle's wide camera, and the picture is
// written for people to look at (graphics-shots/fleet-battle.png).
#include "Graphics/tests/GraphicsPixelSupport.h"

#include "Battles/Scenes/FleetCombat.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"

#include "Graphics/ShipConfig.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"

#include "Rendra/ResourceManager.h"
#include "Rules/ComponentDef.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipDesignFile.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Foundation/FileRegistry.h"

#include <pugixml.hpp>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Draws fleet battles with real ship models, loaded from the shipped content through relative
// paths, which is why the fixture moves the working directory there and back. Fleet() builds
// fleets and ships in memory, and a node factory given to CFleetCombat turns each ship into a
// CShipGraphic. A test then calls SetUp and Initialize, and steps the process manager in
// milliseconds and the battle in seconds side by side. One test inspects the rendered picture, the
// other the frame matrices after a replay.
class FleetCombatPixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        // Starts from a fresh global resource manager, so files registered by an earlier test
        // can't leak into this one.
        rendra::SetGlobalResourceManager(nullptr);
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        previous = std::filesystem::current_path();
        // The paths below, such as Gfx and Data/English, are relative and resolve against this
        // directory. The old one is kept for teardown and for writing the picture.
        std::filesystem::current_path(HALVANE_CONTENT_DIR);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.X", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file("Data/English/XR2Types.xml"));
        ReadComponentFile(document, false);
        FileRegistry files;
        ASSERT_GT(files.AddFiles(HALVANE_CONTENT_DIR "/Data/FleetFormations/*.fleet", true, 0), 5u);
        LoadFleetFormations(files);
        MapPixelFixture::SetUp();
        ClearShipConfigCache();
    }
    void TearDown() override {
        // The battle goes first, since it works with the manager, the fleets, the ships and the
        // scene, all of which are still alive at this point. The caches and registries are emptied
        // after the ships that use them.
        combat.reset();
        manager.DeleteAllProcesses(true);
        for (auto& fleet : fleets) {
            // The member list holds plain pointers to ships owned by the ships vector, so it is
            // emptied before either vector is cleared.
            fleet->vecMembers.clear();
            fleet->nMemberCount = 0;
        }
        fleets.clear();
        ships.clear();
        FlushShipModelCaches(false);
        ResetShipConfigRegistry();
        ClearComponentDefs();
        ResetRulesLoader();
        MapPixelFixture::TearDown();
        scene = nullptr;
        ClearShipConfigCache();
        DestroyGlobalResourceManager();
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
    }

    CFleet* Fleet(int32_t owner, int32_t count) {
        fleets.push_back(std::make_unique<CFleet>());
        CFleet* fleet = fleets.back().get();
        fleet->SetOwner(owner);
        fleet->nAbilities |= kShipAbilityFleet;
        for (int32_t i = 0; i < count; ++i) {
            ships.push_back(std::make_unique<classStarShip>());
            classStarShip* ship = ships.back().get();
            ship->SetOwner(owner);
            // Ids stay apart between owners as long as a fleet has at most 100 ships: the second
            // ship of owner 2 gets 201.
            ship->SetId(owner * 100 + i);
            ship->nHitPoints = ship->nBattleStartMaxHitPoints = 40;
            // Members are entered directly rather than through AddShip, so nMemberCount has to be
            // set to match after the loop.
            fleet->vecMembers.push_back(ship);
        }
        fleet->nMemberCount = static_cast<uint32_t>(count);
        return fleet;
    }

    std::filesystem::path previous;
    CProcessManager manager;
    std::vector<std::unique_ptr<CFleet>> fleets;
    std::vector<std::unique_ptr<classStarShip>> ships;
    // Declared last and so destroyed first, ahead of the ships, fleets and manager it was given.
    std::unique_ptr<CFleetCombat> combat;
};

} // namespace

TEST_F(FleetCombatPixelTest, TwoFleetsOfBattleshipsFightUnderTheWideCamera) {
    CFleet* attackers = Fleet(1, 3);
    CFleet* defenders = Fleet(2, 3);
    for (int32_t i = 0; i < 12; ++i) {
        BattleLogEntry entry;
        entry.kind = 3;
        // Sides take turns and members rotate. Entry 0 is attacker 0 on defender 0, entry 1 is
        // defender 0 on attacker 1, and entry 5 is defender 2 on attacker 0.
        entry.shooter = (i % 2 == 0 ? attackers : defenders)->GetMembers()[static_cast<size_t>(i / 2 % 3)];
        entry.target = (i % 2 == 0 ? defenders : attackers)->GetMembers()[static_cast<size_t>((i + 1) / 2 % 3)];
        entry.damage = 4;
        entry.weaponsFired = {2, 4, 2};
        // The log is kept newest first, so inserting at the front makes entry 0 the oldest.
        attackers->vecBattleLog.insert(attackers->vecBattleLog.begin(), entry);
    }
    combat = std::make_unique<CFleetCombat>();
    combat->SetSeed(2026);
    // The node is handed over with the one reference taken here. On a failed load that reference
    // is released and null returned, and the check on six tracks then stops the test.
    combat->SetNodeFactory([](IScene* on, classStarShip*) -> ISceneNode* {
        auto* ship = new CShipGraphic();
        ship->AddRef();
        ship->Init(on);
        if (gfx::Failed(ship->LoadShipConfig("Data/ShipCfg/DE_Battleship.shipcfg"))) {
            ship->Release();
            return nullptr;
        }
        ship->CloneFrames();
        gfx::Vec3 light(-0.5f, -1.0f, 0.5f);
        ship->SetLightDirection(&light);
        return ship;
    });
    combat->SetUp(&manager, attackers, defenders, nullptr, scene, scene->GetCamera());
    combat->Initialize();
    ASSERT_EQ(combat->GetTracks().size(), 6u);
    combat->SetCameraMode(0);
    // A few rounds: the volleys of the first entries fly.
    for (int32_t t = 0; t < 3000; t += 20) {
        // Both clocks advance by the same 20 ms: the manager counts in milliseconds, the battle in
        // seconds.
        manager.UpdateProcesses(20);
        combat->Update(0.02f);
    }
    EXPECT_LT(combat->GetEntriesLeft(), 12u) << "rounds have been played";
    ASSERT_EQ(scene->FrameMove(0.02f), gfx::kOk);
    const std::vector<uint32_t> pixels = RenderPixels();
    // The picture is written from the directory the test was started in, then the content
    // directory is restored for what still loads relative paths.
    std::filesystem::current_path(previous);
    WriteShot(pixels, "fleet-battle");
    std::filesystem::current_path(HALVANE_CONTENT_DIR);
    int lit = 0;
    for (uint32_t p : pixels) {
        // Addition binds tighter than the comparison, so the sum of red, green and blue is tested:
        // 20 + 20 + 10 = 50 counts as lit. The top byte is left out.
        lit += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 40 ? 1 : 0;
    }
    EXPECT_GT(lit, 500) << "the ships are in the picture";
    // Every ship stands inside the camera's picture.
    for (const CombatShipTrack& track : combat->GetTracks()) {
        // The position is the matrix's translation row, projected to pixels of the square picture.
        const gfx::Matrix* m = track.node->GetLocalTransform(nullptr);
        const gfx::Vec2 at = Project(gfx::Vec3((*m)(3, 0), (*m)(3, 1), (*m)(3, 2)));
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, static_cast<float>(kSize));
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, static_cast<float>(kSize));
    }
}

// A design whose player turned a weapon on its hardpoint, and spun another: a replay flies the ships
// again with the weapon still turned (the pose taken at set-up, not the model's), and the spinning
// part keeps the rest its spin is posed from.
TEST_F(FleetCombatPixelTest, AReplayKeepsAComponentTurnedOnItsHardpointTurned) {
    std::ifstream shipped("Data/ShipCfg/DE_Battleship.shipcfg");
    std::stringstream text;
    text << shipped.rdbuf();
    std::string config = text.str();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"W01_Yaw=0.000000", "W01_Yaw=0.900000"},
                                   {"W02_Yaw=0.000000", "W02_Yaw=0.600000"},
                                   {"W02_AnimationType=0.000000", "W02_AnimationType=2.000000"},
                                   {"W02_AnimationSpeed=0.000000", "W02_AnimationSpeed=1.000000"}}) {
        const size_t at = config.find(from);
        // Stops if the shipped design no longer contains the text to replace, since an unedited
        // design would turn nothing and prove nothing.
        ASSERT_NE(at, std::string::npos) << from;
        config.replace(at, from.size(), to);
    }
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("halvane-turned-" + std::to_string(::getpid()) + ".shipcfg");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before a ship loads it.
    std::ofstream(file) << config;
    struct Made {
        CShipGraphic* graphic;
        gfx::Matrix turned;
        gfx::Matrix weaponRest;
        gfx::Matrix spinRest;
    };
    std::vector<Made> made;
    combat = std::make_unique<CFleetCombat>();
    combat->SetSeed(5);
    combat->SetNodeFactory([&](IScene* on, classStarShip*) -> ISceneNode* {
        auto* ship = new CShipGraphic();
        ship->AddRef();
        ship->Init(on);
        // Both placements are checked for before at() is used on them below, because at() throws
        // on an absent key.
        if (gfx::Failed(ship->LoadShipConfig(file.string())) || ship->GetPlacements().count("W01") == 0 ||
            ship->GetPlacements().count("W02") == 0) {
            ship->Release();
            return nullptr;
        }
        ship->CloneFrames();
        const D3DXFRAME_EX* weapon = ship->GetPlacements().at("W01").attached;
        // Taken as the ship is made, before any motion: the weapon's turned pose, the rest pose it
        // was turned from, and the rest of the spinning part.
        made.push_back(
            {ship, weapon->TransformationMatrix, weapon->matSaved, ship->GetPlacements().at("W02").attached->matSaved});
        return ship;
    });
    CFleet* attackers = Fleet(1, 1);
    CFleet* defenders = Fleet(2, 1);
    combat->SetUp(&manager, attackers, defenders, nullptr, scene, scene->GetCamera());
    combat->Initialize();
    // Initialize has called the factory for both ships by now, so the file is no longer needed;
    // the count of two confirms it.
    std::filesystem::remove(file);
    ASSERT_EQ(made.size(), 2u);
    for (int32_t t = 0; t < 600; t += 20) {
        manager.UpdateProcesses(20);
        combat->Update(0.02f);
    }
    // The replay comes after 600 ms of play, so poses the animation changed have to be put back
    // rather than merely left alone.
    combat->Replay();
    for (const Made& m : made) {
        const D3DXFRAME_EX* weapon = m.graphic->GetPlacements().at("W01").attached;
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(weapon->Container(), nullptr) << "the weapon's own frame carries its mesh";
        // If the turned pose equalled the rest pose, the comparison below couldn't tell which of
        // the two the replay restored.
        ASSERT_FALSE(m.turned == m.weaponRest) << "the weapon is turned away from its model's pose";
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(weapon->TransformationMatrix(r, c), m.turned(r, c), 1e-5f) << "turned " << r << c;
                EXPECT_NEAR(m.graphic->GetPlacements().at("W02").attached->matSaved(r, c), m.spinRest(r, c), 1e-5f)
                    << "spin rest " << r << c;
            }
        }
    }
}
