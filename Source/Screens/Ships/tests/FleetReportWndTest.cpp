// The fleet report on its package: the figures counted backwards from the battle log (shots,
// damage both ways, ships and crews lost, a third civilization's shot counted for side 2), the
// verdict seen from the human player, the thirteen rows, and the report forgetting the fleets the
// battle's end disbands.
#include "ShipScreensTestSupport.h"

#include "Screens/Ships/FleetReportWnd.h"
#include "Window/CustomListBox.h"

namespace {

// The fixture sets two fleets of three ships against each other on one tile and lets a test write
// the battle log by hand. Log appends the shots to the first fleet, MemberHitPoints decides who is
// left standing, and Report makes the window the first time it is asked for. After SetFleets a
// test reads the counted figures from the window, or shows it and reads the rows. The ids come
// from the galaxy's counter, since the report finds its fleets by id.
class FleetReportTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ShipScreenTest::SetUp();
        // The third civilization exists for the stranger's shot, which comes from neither fleet's
        // owner.
        PlaceCivilization(*galaxy, 2);
        hull = Design("Frigate", {}, 30);
        // The current player is a global that the verdict test changes, so each test starts again
        // from player 0.
        g_currentPlayer = 0;
        first = Fleet(0, "First Fleet");
        second = Fleet(1, "Second Fleet");
    }
    void TearDown() override {
        DropWindow(report);
        ShipScreenTest::TearDown();
    }
    classStarShip* Numbered(int32_t owner, const std::string& name) {
        classStarShip* ship = AddShip(owner, 2, 2, hull, name.c_str());
        // Ships and fleets draw from the same counter, so no ship shares an id with a fleet.
        ship->SetId(galaxy->nextShipId++);
        return ship;
    }
    // Owner 0 gets fleet number 20 and owner 1 gets 21. The fleet takes its id before its three
    // members are made and added.
    CFleet* Fleet(int32_t owner, const char* name) {
        CFleet* fleet = AddFleet(owner, 2, 2, 20 + owner, name);
        fleet->SetId(galaxy->nextShipId++);
        for (int32_t i = 0; i < 3; ++i) {
            fleet->AddShip(Numbered(owner, std::string(name) + " " + std::to_string(i)), 1, 1);
        }
        return fleet;
    }
    // The entry goes into the first fleet's log whoever fired, so this one log holds both sides'
    // shots in the order of the calls. The default kind, 2, is one the report counts.
    void Log(classStarShip* shooter, classStarShip* target, int32_t damage, bool destroyed, int32_t kind = 2) {
        BattleLogEntry entry;
        entry.kind = kind;
        entry.shooter = shooter;
        entry.target = target;
        entry.damage = damage;
        entry.targetDestroyed = destroyed ? 1 : 0;
        first->vecBattleLog.push_back(entry);
    }
    // The members unhurt (hit points above 0) or worn down to none; the fleet's hit points are
    // counted from them.
    static void MemberHitPoints(CFleet* fleet, int32_t hitPoints) {
        // The argument only tells zero from more than zero, so 40, 9 and 5 have the same effect.
        // Above zero the damage is 0 and the ship has its full hit points; at zero the damage
        // equals the maximum and nothing is left.
        for (classStarShip* member : fleet->GetMembers()) {
            member->nHitPoints = hitPoints > 0 ? 1 : 0;
            const int32_t most = member->CalcMaxHitPoints();
            member->nDamage = hitPoints > 0 ? 0 : most;
            member->nHitPoints = most - member->nDamage;
        }
    }
    // Later calls return the same window, so a test can hand it new fleets or show it several
    // times and see what it remembers.
    CFleetReportWnd& Report() {
        if (!report) {
            report = std::make_unique<CFleetReportWnd>(GetDesktopWindow());
            EXPECT_EQ(report->CreateSprite(device.Get()), gfx::kOk);
            report->Create();
        }
        return *report;
    }
    // Gives the row's label, side 1 and side 2 as elements 0, 1 and 2. The cast is unchecked, so
    // the table must be filled and the index within it.
    static std::vector<std::string> Row(CFleetReportWnd& wnd, int32_t index) {
        auto* row = static_cast<CFleetReportEntryWnd*>(wnd.GetTable()->GetEntry(index));
        return {Text(*row, "FleetReport_Entry_Collum_Title_1"), Text(*row, "FleetReport_Entry_Collum_Title_2"),
                Text(*row, "FleetReport_Entry_Collum_Title_3")};
    }

    classShipTypes* hull = nullptr;
    CFleet* first = nullptr;
    CFleet* second = nullptr;
    std::unique_ptr<CFleetReportWnd> report;
};

TEST_F(FleetReportTest, TheFiguresAreCountedBackwardsFromTheLog) {
    classStarShip* a0 = first->GetMembers()[0];
    classStarShip* b0 = second->GetMembers()[0];
    classStarShip* b1 = second->GetMembers()[1];
    classStarShip* stranger = Numbered(2, "Stranger");
    // The soldiers lost are read from the cargo of the destroyed ships: 500 and 700 give the 1200
    // expected below.
    b0->nCargo = 500;
    b1->nCargo = 700;
    // If this entry counted, side 1 would show three shots and 75 damage instead of two shots and
    // 30 + 25 = 55.
    Log(a0, b0, 20, false, 1); // a kind the report skips
    Log(a0, b0, 30, true);
    Log(a0, b1, 25, true);
    Log(b0, a0, 7, false);
    Log(stranger, a0, 4, false);
    MemberHitPoints(first, 40);
    MemberHitPoints(second, 0);
    CFleetReportWnd& wnd = Report();
    wnd.SetFleets(first, second);
    const FleetReportStats& one = wnd.GetStats(1);
    const FleetReportStats& two = wnd.GetStats(2);
    EXPECT_EQ(one.shotsFired, 2);
    EXPECT_EQ(one.damageInflicted, 55);
    EXPECT_EQ(two.shotsFired, 2) << "a third civilization's shot counts for side 2";
    // The 7 from the second fleet and the 4 from the stranger.
    EXPECT_EQ(two.damageInflicted, 11);
    EXPECT_EQ(two.shipsLost, 2);
    EXPECT_EQ(two.soldiersLost, 1200);
    EXPECT_EQ(one.shipsLost, 0);
    ASSERT_EQ(wnd.GetGrid(2)->GetEntryCount(), 2);
    // The ship destroyed last comes first in the grid.
    EXPECT_EQ(wnd.GetGrid(2)->GetEntry(0)->GetEntryData(), b1->GetId()) << "the log is read backwards";
    EXPECT_EQ(wnd.GetGrid(1)->GetEntryCount(), 0);
    wnd.SetPopup(1);
    wnd.Show();
    // Fatal, because the rows are read by index from here on.
    ASSERT_EQ(wnd.GetTable()->GetEntryCount(), CFleetReportWnd::kRows);
    EXPECT_EQ(Row(wnd, 0)[2], "11 " + std::string(GameString("Units", "HPUnit")));
    EXPECT_EQ(Row(wnd, 1)[1], Row(wnd, 0)[2]) << "side 1's damage received is side 2's inflicted";
    EXPECT_EQ(Row(wnd, 2)[2], "2");
    EXPECT_EQ(Row(wnd, 3)[2], "1200 " + std::string(GameString("Units", "Soldiers")));
    EXPECT_EQ(Text(wnd, "FleetReport_Title"), GameString("FleetReportWnd", "Victory"));
    EXPECT_EQ(Text(wnd, "FleetReport_Collum_Name_Title_1"), "First Fleet");
    WriteShot(wnd, "FleetReportWnd.png");
    ExpectCleanLog();
}

TEST_F(FleetReportTest, TheVerdictIsSeenFromTheHumanPlayer) {
    // The two hit point values, the player who looks at the report and the key of the expected
    // title. A side wins only when the other has nothing left, so both standing and both gone are
    // draws.
    struct Case {
        int32_t h1, h2, player;
        const char* title;
    };
    CFleetReportWnd& wnd = Report();
    for (const Case& c : {Case{40, 0, 0, "Victory"}, Case{40, 0, 1, "Defeat"}, Case{0, 9, 1, "Victory"},
                          Case{5, 5, 0, "Draw"}, Case{0, 0, 0, "Draw"}}) {
        MemberHitPoints(first, c.h1);
        MemberHitPoints(second, c.h2);
        g_currentPlayer = c.player;
        // The player and the hit points are set first, because the title is read straight after
        // this call without showing the window.
        wnd.SetFleets(first, second);
        EXPECT_EQ(wnd.GetTitle(), GameString("FleetReportWnd", c.title))
            << c.h1 << " " << c.h2 << " " << c.player << " now " << first->nHitPoints << " " << second->nHitPoints;
    }
    // After five complete pairs this also shows that nothing of the earlier figures survives a
    // missing fleet.
    wnd.SetFleets(first, nullptr);
    EXPECT_EQ(wnd.GetTitle(), GameString("FleetReportWnd", "Draw"));
    EXPECT_EQ(wnd.GetStats(1).attack, 0) << "a missing fleet clears the figures";
}

TEST_F(FleetReportTest, WhileNoShipIsLostEveryShowingCountsTheLogAgainForTheNext) {
    classStarShip* a0 = first->GetMembers()[0];
    classStarShip* b0 = second->GetMembers()[0];
    Log(a0, b0, 5, false);
    CFleetReportWnd& wnd = Report();
    wnd.SetFleets(first, second);
    EXPECT_EQ(wnd.GetStats(1).shotsFired, 1);
    // The replay goes on: two more shots, then the report is shown (End) and shown again (Report).
    Log(a0, b0, 6, false);
    Log(a0, b0, 7, false);
    wnd.SetPopup(1);
    wnd.Show();
    // The count made by SetFleets saw one shot. The first showing builds its rows from that count
    // and only then reads the log again, so the two new shots wait for the next showing.
    EXPECT_EQ(Row(wnd, 4)[1], "1 " + std::string(GameString("FleetReportWnd", "Shots"))) << "the rows just built stay";
    CloseFleetReport();
    wnd.Show();
    EXPECT_EQ(Row(wnd, 4)[1], "3 " + std::string(GameString("FleetReportWnd", "Shots")));
    // The damage of the three shots, 5 + 6 + 7.
    EXPECT_EQ(Row(wnd, 0)[1], "18 " + std::string(GameString("Units", "HPUnit")));
    // Once a ship is lost the figures stay those of the last count.
    Log(b0, a0, 9, true);
    CloseFleetReport();
    wnd.Show();
    // The count now holds a lost ship, which is the condition that stops further counting.
    ASSERT_EQ(wnd.GetGrid(1)->GetEntryCount(), 1);
    Log(a0, b0, 4, false);
    CloseFleetReport();
    wnd.Show();
    // The log has a fourth shot from side 1 by now, but the figure stays at three.
    EXPECT_EQ(wnd.GetStats(1).shotsFired, 3);
    CloseFleetReport();
}

TEST_F(FleetReportTest, AFleetTheBattlesEndDisbandsIsNoLongerRead) {
    classStarShip* a0 = first->GetMembers()[0];
    Log(a0, second->GetMembers()[0], 30, true);
    CFleetReportWnd& wnd = Report();
    wnd.SetFleets(first, second);
    ASSERT_EQ(wnd.GetFleet(2), second);
    // Stands in for the end of a battle. The report is not told about it and has to notice by
    // itself.
    second->Disband();
    EXPECT_EQ(wnd.GetFleet(2), nullptr) << "found by id, a disbanded fleet is missing";
    wnd.Refresh();
    // The log still holds a destroyed ship of side 2, but with one fleet missing no winner is
    // named.
    EXPECT_EQ(Text(wnd, "FleetReport_Title"), GameString("FleetReportWnd", "Draw"));
    wnd.Clear();
    // The first fleet still exists, so the null comes from the report having forgotten it and not
    // from a failed search.
    EXPECT_EQ(wnd.GetFleet(1), nullptr);
    EXPECT_EQ(wnd.GetGrid(2)->GetEntryCount(), 0);
}

} // namespace
