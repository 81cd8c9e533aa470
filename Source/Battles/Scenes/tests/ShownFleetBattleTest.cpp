// A fleet's attack on a single ship, settled at once ("BattleType" 0) and shown on the map (played
// out headless through the presentation hooks to its end step): both leave the fleet and each of
// its members as they are, the moves each member has left among them.
#include "Battles/BattleHooks.h"
#include "Battles/BattlePresentation.h"
#include "Battles/Scenes/SimpleShipBattleProcess.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "Battles/TurnProcesses.h"
#include "Core/ModelServices.h"
#include "Foundation/IniSettings.h"
#include "Foundation/RuntimeRandom.h"
#include "Ships/Fleet.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <sstream>
#include <string>

namespace {
// Battles nobody watches handed to their presentation, as a watched one would be.
class PresentUnwatchedBattles : public CBattlePresentationHooks {
public:
    using CBattlePresentationHooks::CBattlePresentationHooks;
    bool StartInstantBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed, int32_t targetChange,
                            int32_t attackerChange, XRObject* object) override {
        return StartSimpleBattle(attacker, target, destroyed, targetChange, attackerChange, object);
    }
};

// The map's simple battle played on two plain nodes whose ship graphics have two beam mounts.
class HeadlessSimpleBattles : public IBattleHooks {
public:
    void BeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender, const SimpleBattleResult& result,
                               classPlanet*) override {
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
    std::list<std::array<CSceneNode, 2>> nodes;
    int32_t shown = 0;
};

class ShownFleetBattleTest : public MapTest {
protected:
    void TearDown() override {
        GameProcessManager().DeleteAllProcesses(true);
        g_bPreventMoveShip = 0;
        for (CFleet* fleet : fleets) {
            fleet->vecMembers.clear();
        }
        galaxy->shipList = nullptr;
        for (classStarShip* ship : ships) {
            ship->SetNext(nullptr);
        }
        MapTest::TearDown();
    }

    // An armed ship of the owner with its speed and hit points, in the galaxy's ship list.
    classStarShip* Armed(int32_t owner, int32_t row, int32_t attack, int32_t speed, int32_t hitPoints) {
        classStarShip* ship = AddShip(owner, 3, row);
        classShipTypes* design = MakeDesign(attack);
        design->currentStats.speed = speed;
        design->currentStats.hitPoints = hitPoints;
        GiveDesign(ship, design);
        ship->nHitPoints = ship->CalcMaxHitPoints();
        ship->nTotalMoves = ship->CalcTotalMoves();
        ship->SetActive(1);
        ship->AddToList(galaxy->shipList);
        return ship;
    }

    // Three members of different speeds, each with its own moves left, attack a sturdier ship of
    // another owner from the same seed; the fleet, its members and the target as the battle leaves
    // them, once every presentation has played out.
    std::string Fight(int32_t battleType, int32_t row, int32_t& shown) {
        hooks.Preferences().SetInt("GameOptions", "BattleType", battleType);
        hooks.Preferences().SetInt("GameOptions", "ViewAttacks", 1);
        PresentUnwatchedBattles popups(GameProcessManager());
        HeadlessSimpleBattles scenes;
        ModelServices services = Services();
        services.popups = &popups;
        services.battles = &scenes;
        ScopedModelServices presented(services);

        auto* fleet = AddShip<CFleet>(1, 3, row);
        fleet->nAbilities = kShipAbilityFleet;
        fleet->nFleetID = 10 + row;
        fleet->SetActive(1);
        fleet->AddToList(galaxy->shipList);
        fleets.push_back(fleet);
        const std::array<int32_t, 3> speeds{3, 5, 6};
        const std::array<int32_t, 3> movesLeft{3, 4, 6};
        std::vector<classStarShip*> members;
        for (int32_t speed : speeds) {
            members.push_back(Armed(1, row, 4, speed, 8));
            EXPECT_EQ(fleet->AddShip(members.back()), 1);
        }
        for (size_t i = 0; i < members.size(); ++i) {
            members[i]->nMovesLeft = movesLeft[i];
        }
        fleet->RecalcStats();
        classStarShip* target = Armed(2, row + 1, 12, 2, 30);

        SeedRandomStream(RandomStream::Main, 31);
        fleet->Attack(target, nullptr);
        for (int32_t frame = 0; frame < 5000 && GameProcessManager().HasProcesses(); ++frame) {
            GameProcessManager().UpdateProcesses(16);
        }
        EXPECT_FALSE(GameProcessManager().HasProcesses()) << "the presentation played out";
        EXPECT_EQ(g_bPreventMoveShip, 0) << "the move block released";
        shown = scenes.shown;

        std::ostringstream out;
        out << "fleet" << (fleet->IsDestroyed() ? " destroyed" : "") << " members " << fleet->GetMemberCount()
            << " moves " << fleet->nMovesLeft << "/" << fleet->nTotalMoves << " damage " << fleet->nDamage << " battle "
            << fleet->pBattle << "\n";
        for (classStarShip* member : members) {
            out << "member" << (member->IsDestroyed() ? " destroyed" : "") << (member->IsInFleet() ? " in fleet" : "")
                << " moves " << member->nMovesLeft << "/" << member->nTotalMoves << " damage " << member->nDamage
                << " hit points " << member->nHitPoints << " battle " << member->pBattle << "\n";
        }
        out << "target" << (target->IsDestroyed() ? " destroyed" : "") << " damage " << target->nDamage << "\n";
        return out.str();
    }

    std::vector<CFleet*> fleets;
};
} // namespace

TEST_F(ShownFleetBattleTest, AShownFleetAttackLeavesTheFleetAndItsMembersAsASettledOne) {
    int32_t settledShown = 0;
    int32_t presentedShown = 0;
    const std::string settled = Fight(0, 2, settledShown);
    const std::string presented = Fight(1, 6, presentedShown);
    EXPECT_EQ(settledShown, 0);
    EXPECT_EQ(presentedShown, 1) << "the battle played on the map";
    EXPECT_NE(settled.find("damage"), std::string::npos);
    EXPECT_EQ(presented, settled);
}
