// The battle presentation's scene-free processes on a fake clock: the camera wait before a battle
// is shown, the begin steps they hand over to, the move block's release on every end path, the
// end of a mining-base attack, the overlay fade, the creation functions, and the geometry helpers.
#include "Battles/BattleGeometry.h"
#include "Battles/BattleProcesses.h"
#include "Battles/FleetBattleProcesses.h"
#include "TestSupport/BattleTestSupport.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
// Time moves only through Run, so each process sees exactly the milliseconds a test hands it, and
// counts of updates can be checked as exactly as their effects.
class BattleProcessesTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        scope = std::make_unique<BattleHooksScope>(&battle);
    }
    void TearDown() override {
        // Emptied before the hooks scope and the map fixture go, so a process that a failed test
        // left behind is not still attached when they are torn down.
        manager.DeleteAllProcesses(true);
        scope.reset();
        MapTest::TearDown();
    }
    // Each frame is an update of its own, so Run(16, 3) is not the same as Run(48): a step that
    // follows another may need a later update, however much time has passed.
    void Run(int32_t ms, int32_t frames = 1) {
        for (int32_t i = 0; i < frames; ++i) {
            manager.UpdateProcesses(ms);
        }
    }
    void SetViewAttacks(bool on) { hooks.Preferences().SetInt("GameOptions", "ViewAttacks", on ? 1 : 0); }

    // Declared before the scope that is given its address, so it is destroyed after it.
    RecordingBattleHooks battle;
    // Held by pointer so that a test can take the hooks away early and run without a map.
    std::unique_ptr<BattleHooksScope> scope;
    CProcessManager manager;
};
} // namespace

TEST_F(BattleProcessesTest, TheFleetBattleWaitsForTheCameraOrTwoSeconds) {
    struct Case {
        const char* what;
        bool viewAttacks;
        bool camera;
        float cameraX;
        float cameraY;
        int32_t framesOf100Ms; // updates after which the popup is queued
    };
    // The target is (500, 300). A camera at (519, 281) is 19 off on both axes and counts as near,
    // while y = 320 is 20 off and does not. Waiting goes on at exactly 2000 ms, which is update
    // 20, so the popup comes with update 21 at 2100 ms.
    const Case cases[] = {
        {"camera already near on both axes", true, true, 519.0f, 281.0f, 1},
        {"near on one axis only", true, true, 519.0f, 320.0f, 21},
        {"far away: waits while 2000 ms or less have passed", true, true, 0.0f, 0.0f, 21},
        {"option off", false, true, 0.0f, 0.0f, 1},
        {"no map camera", true, false, 0.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SetViewAttacks(c.viewAttacks);
        battle.hasCamera = c.camera;
        battle.cameraX = c.cameraX;
        battle.cameraY = c.cameraY;
        // Without this the popup recorded for the case before would end the counting loop at 0
        // frames.
        battle.calls.clear();
        FleetBattleRecord record;
        // The recorded call carries this value, which ties the popup to the record handed in here.
        record.values[0] = 77;
        manager.Attach(NewStartFleetBattleProcess(500.0f, 300.0f, record));
        int32_t frames = 0;
        // The limit lies well above the longest expected wait of 21, so a popup that never opens
        // fails the count instead of hanging the test.
        while (battle.Count("FleetBattlePopup 77") == 0 && frames < 40) {
            Run(100);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesOf100Ms) << c.what;
        // One update more shows that the popup is not queued again and that the process has gone.
        Run(100);
        EXPECT_EQ(battle.Count("FleetBattlePopup 77"), 1) << c.what;
        EXPECT_FALSE(manager.HasProcesses()) << c.what;
    }
}

TEST_F(BattleProcessesTest, TheSimpleBattleScrollsFirstAndBeginsOnce) {
    classStarShip* attacker = AddShip(1, 2, 2, 3);
    classStarShip* defender = AddShip(2, 2, 3, 3);
    SimpleBattleResult result;
    result.damageToDefender = 6;
    // The camera already stands on the battle, so the wait adds no delay and three updates are
    // enough.
    battle.cameraX = 250.0f;
    battle.cameraY = 350.0f;
    manager.Attach(NewStartSimpleBattleProcess(250.0f, 350.0f, attacker, defender, result, nullptr));
    Run(16, 3);
    // Comparing the whole list checks the order, the damage passed on, and that nothing is
    // repeated in the updates left over.
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"Scroll 250,350", "BeginSimpleShipBattle 6"}));

    battle.calls.clear();
    manager.Attach(NewStartMiningBaseBattleProcess(250.0f, 350.0f, attacker, nullptr));
    Run(16, 3);
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"Scroll 250,350", "BeginMiningBaseBattle"}));
}

TEST_F(BattleProcessesTest, WithoutAMapABattleThatShouldBeginReleasesTheBlock) {
    // The recording hooks are gone from here on; the reset in TearDown then finds an empty pointer
    // and does nothing.
    scope.reset();
    classStarShip* attacker = AddShip(1, 2, 2, 3);
    classStarShip* defender = AddShip(2, 2, 3, 3);
    for (bool miningBase : {false, true}) {
        // Set again for each kind of battle, or the second pass would succeed on the 0 left by the
        // first.
        g_bPreventMoveShip = 1;
        manager.Attach(miningBase ? NewStartMiningBaseBattleProcess(0.0f, 0.0f, attacker, nullptr)
                                  : NewStartSimpleBattleProcess(0.0f, 0.0f, attacker, defender, {}, nullptr));
        Run(16, 2);
        EXPECT_EQ(g_bPreventMoveShip, 0) << miningBase;
    }
}

TEST_F(BattleProcessesTest, TheAllowMovingStepClearsTheBlockAndSaysWhere) {
    g_bPreventMoveShip = 1;
    // This reference keeps the process alive after the manager has dropped it, so its state can
    // still be read below.
    SmartPtr<CProcess> process = NewAllowShipMovingProcess();
    ASSERT_TRUE(process);
    EXPECT_EQ(process->GetType(), kAllowShipMovingProcessType);
    manager.Attach(process);
    Run(16);
    EXPECT_EQ(g_bPreventMoveShip, 0);
    EXPECT_TRUE(process->IsDead());
    EXPECT_TRUE(log.Contains("Setting g_bPreventMoveShip = FALSE in CAllowShipMovingProcess::OnInitialize()"));
}

TEST_F(BattleProcessesTest, AMiningBaseAttackEndsWithTheBaseDemolishedOnce) {
    classStarShip* attacker = AddShip(1, 2, 2, 3);
    attacker->pBattle = 1;
    for (bool alreadyDemolished : {false, true}) {
        CAsteroidFieldMiningBase base;
        base.SetUnderAttack(1);
        if (alreadyDemolished) {
            // Its explosion could not be shown, so it went at once.
            base.Demolish();
        }
        // Drops what the setup and the pass before recorded, so the counts below belong to the end
        // step alone.
        hooks.calls.clear();
        battle.calls.clear();
        g_bPreventMoveShip = 1;
        SmartPtr<CProcess> end = NewEndMiningBaseBattleProcess(attacker, &base);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->GetType(), kEndMiningBaseBattleProcessType);
        manager.Attach(end);
        Run(16);
        EXPECT_EQ(g_bPreventMoveShip, 0);
        EXPECT_TRUE(base.IsDestroyed());
        EXPECT_EQ(base.IsUnderAttack(), 0);
        EXPECT_EQ(attacker->pBattle, 0);
        // The bonus lines are updated once when the base still stood and not at all when it was
        // already demolished, which shows that the end step does not demolish it twice.
        EXPECT_EQ(hooks.CallsNamed("UpdateMapBonusLines").size(), alreadyDemolished ? 0u : 1u);
        EXPECT_EQ(battle.calls, (std::vector<std::string>{"RefreshShownShipScreen", "RequestFleetPanelRefresh"}));
        EXPECT_TRUE(log.Contains("CEndBattleVsAsteroidFieldMiningBaseProcess::OnInitialize()"));
    }
}

TEST_F(BattleProcessesTest, TheOverlaysFadeOverTheDuration) {
    // False fades out, from 1 to 0: 100 of 200 ms gives 0.5.
    manager.Attach(SmartPtr<CProcess>(new COverlayFadeProcess(200.0f, false)));
    Run(100);
    EXPECT_FLOAT_EQ(GetOverlayFadeLevel(), 0.5f);
    // Now 250 of 200 ms have passed, and the level stops at 0 instead of going on to -0.25.
    Run(150);
    EXPECT_FLOAT_EQ(GetOverlayFadeLevel(), 0.0f);
    Run(16);
    EXPECT_FALSE(manager.HasProcesses());
    // True fades in. The level was left at 0 by the first fade, so the 1 below can only come from
    // this one.
    manager.Attach(SmartPtr<CProcess>(new COverlayFadeProcess(0.0f, true)));
    Run(16);
    EXPECT_FLOAT_EQ(GetOverlayFadeLevel(), 1.0f) << "a fade of no duration ends at once";
    Run(16);
    EXPECT_FALSE(manager.HasProcesses());
}

TEST_F(BattleProcessesTest, FleetBattleScreenStepsReachTheScreenOnce) {
    manager.Attach(SmartPtr<CProcess>(new CAddFleetBattleTextMessageProcess("Round 2")));
    manager.Attach(SmartPtr<CProcess>(new CEndFirstRoundProcess()));
    manager.Attach(SmartPtr<CProcess>(new CUpdateFleetContextControlsProcess()));
    // All three are attached together and their calls are expected in the order of attachment; the
    // spare updates would show a step that ran twice.
    Run(16, 3);
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"Text Round 2", "EndFirstRound", "RefreshFleetContextControls"}));
}

namespace {
// The screen's battle object: what its steps asked of it, in order.
class RecordingFleetBattle : public IFleetBattle {
public:
    void RunRound() override { calls.push_back("RunRound"); }
    void MarkEnded() override { calls.push_back("MarkEnded"); }
    // Kept apart from the screen hooks' list, so each list gives the order only among its own
    // calls.
    std::vector<std::string> calls;
};
} // namespace

// The rounds run through the battle object, the marquee line and the report reach the screen,
// and the report marks the battle ended after it is shown; without a battle only the screen hears.
TEST_F(BattleProcessesTest, FleetBattleRoundsMarqueeAndReportRunOnce) {
    classStarShip* ship = AddShip(1, 2, 2, 3);
    RecordingFleetBattle fleetBattle;
    manager.Attach(SmartPtr<CProcess>(new CCreateFleetBattleCombatProcess(&fleetBattle)));
    manager.Attach(SmartPtr<CProcess>(new CAddFleetBattleMessageToMarqueeProcess(ship, nullptr, 7, {1, 0, 2, 3})));
    manager.Attach(SmartPtr<CProcess>(new CBattleReportProcess(ship, 4, 9, &fleetBattle)));
    Run(16, 3);
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_EQ(fleetBattle.calls, (std::vector<std::string>{"RunRound", "MarkEnded"}));
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"Marquee 7 1 0 2 3", "Report same 9"}));

    battle.calls.clear();
    // A null battle must neither stop the process from ending nor keep the report from the screen.
    manager.Attach(SmartPtr<CProcess>(new CCreateFleetBattleCombatProcess(nullptr)));
    manager.Attach(SmartPtr<CProcess>(new CBattleReportProcess(ship, 4, 5, nullptr)));
    Run(16, 2);
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"Report same 5"}));
}

TEST_F(BattleProcessesTest, TheDestroyStepDestroysItsShip) {
    classStarShip* ship = AddShip(1, 2, 2, 3);
    manager.Attach(SmartPtr<CProcess>(new CDestroyShipProcess(ship)));
    // A null ship is accepted: the process ends without doing anything.
    manager.Attach(SmartPtr<CProcess>(new CDestroyShipProcess(nullptr)));
    Run(16, 2);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_FALSE(manager.HasProcesses());
}

TEST(BattleGeometry, HullScaleFactorsByClass) {
    // Indexed by hull class, 0 to 8.
    const float expected[] = {0.3f, 0.35f, 0.5f, 1.0f, 1.5f, 1.5f, 1.0f, 1.0f, 1.0f};
    for (int32_t hull = 0; hull < 9; ++hull) {
        EXPECT_FLOAT_EQ(HullScaleFactor(hull), expected[hull]) << hull;
    }
    // The number at the end of the name does not hinder the match, and a name that fits no class
    // gives kHullNone.
    EXPECT_EQ(HullClassFromName("Hull_Gigantic_02"), kHullGigantic);
    EXPECT_EQ(HullClassFromName("Hull_Cargo"), kHullCargo);
    EXPECT_EQ(HullClassFromName("Odd"), kHullNone);
}

// Yaw runs from +x towards +z and stays within 0 to 2 pi, so (1, 0, -1) gives 7 pi / 4 and not -pi
// / 4. Pitch is the rise along y. With x and z both 0 the yaw is 3 pi / 2, the same as for -z.
TEST(BattleGeometry, DirectionToAnglesCoversEveryQuadrant) {
    constexpr float kPi = std::numbers::pi_v<float>;
    struct Case {
        float to[3];
        float yaw;
        float pitch;
    };
    const Case cases[] = {
        {{1, 0, 0}, 0.0f, 0.0f},         {{0, 0, 1}, kPi / 2, 0.0f},
        {{0, 0, -1}, 3 * kPi / 2, 0.0f}, {{-1, 0, 1}, 3 * kPi / 4, 0.0f},
        {{-1, 0, 0}, kPi, 0.0f}, // straight along -x points back, not forward
        {{1, 0, -1}, 7 * kPi / 4, 0.0f}, {{0, 2, 0}, 3 * kPi / 2, kPi / 2},
        {{0, 0, 0}, 3 * kPi / 2, 0.0f}, // no direction: pitch 0
    };
    const float from[3] = {0, 0, 0};
    for (const Case& c : cases) {
        // No case expects a negative angle, so an output that was never written fails the
        // comparison.
        float yaw = -1.0f;
        float pitch = -1.0f;
        DirectionToAngles(from, c.to, yaw, pitch);
        EXPECT_NEAR(yaw, c.yaw, 1e-5f) << c.to[0] << "," << c.to[2];
        EXPECT_NEAR(pitch, c.pitch, 1e-5f) << c.to[1];
    }
}
