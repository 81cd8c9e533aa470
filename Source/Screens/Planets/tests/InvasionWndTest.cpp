// The invasion tactics dialog and the invasion screen on their packages: the tactics listed by
// technology, a kind-5 tactic's citizens, Attack at war and at peace; the units of 2500 troops, the
// icons on too few good tiles, the movie stages at their bounds, the replay's shots, and a whole
// invasion played headless through the invasion process from Attack to Done.
#include "CombatScreensTestSupport.h"

#include "Battles/Scenes/PresentationRandom.h"
#include "Foundation/FormatString.h"
#include "Graphics/OverlayGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/PlanetSurface.h"
#include "Rules/InvasionTactic.h"
#include "Screens/Planets/InvasionOptionsWnd.h"
#include "Graphics/LitNode.h"
#include "Screens/Planets/InvasionWnd.h"
#include "Screens/Planets/PlanetScreens.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellState.h"
#include "Window/BinkMovieWin.h"
#include "Window/ListBoxWin.h"
#include "Window/MWinEditFields.h"
#include "Window/PictureFrameWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <cstdlib>
#include <string>
#include <strings.h>

namespace {

// Fixture for both invasion windows. Civilization 0 is the player and civilization 1 the defender;
// each window is made on first use, and the popup manager is real, so that pressing Attack can be
// checked by the request it queues.
class InvasionScreenTest : public CombatScreenTest {
protected:
    void SetUp() override {
        CombatScreenTest::SetUp();
        // The invasion movies by name, as the shell registers them at start (the content folder is
        // current).
        RegisterMovieFiles("Movies\\Invasion\\*.bik", MovieFileTag());
        Shell().popups = std::make_unique<PopupManager>();
        defender = &PlaceCivilization(*galaxy, 1);
        g_currentPlayer = 0;
    }
    void TearDown() override {
        // The desktop must drop its children before they are freed. A test may have made just one
        // of the windows, or neither, so null is skipped.
        for (auto* window : {static_cast<MWin*>(options.get()), static_cast<MWin*>(invasion.get())}) {
            if (window != nullptr) {
                GetDesktopWindow()->RemoveChild(window);
            }
        }
        // The windows show planets and ships of the galaxy, so they are freed before the base
        // class deletes the ships and takes down the rest.
        options.reset();
        invasion.reset();
        Shell().popups.reset();
        ShutdownMovieFiles();
        CombatScreenTest::TearDown();
    }
    CInvasionOptionsWnd& Options() { return EnsureScreen(options, "CInvasionOptionsWnd"); }
    CInvasionWnd& Invasion() { return EnsureScreen(invasion, "CInvasionWnd"); }
    // Fills in a tactic of the galaxy's list. The shown name differs from the key, so a test can
    // tell which of the two a screen displays. Low and high are the ends of the tactic's bonus
    // range.
    classInvasionTactic* Tactic(const char* name, const char* tech, int32_t kind, int32_t low, int32_t high) {
        classInvasionTactic* tactic = galaxy->FindOrAddInvasionTactic(name);
        tactic->displayName = std::string(name) + " Shown";
        tactic->techRequirement = tech;
        tactic->bonusType = kind;
        tactic->bonusValueMin = low;
        tactic->bonusValueMax = high;
        tactic->image = "Tactic_Conventional";
        return tactic;
    }
    // Hands the screen a timer event with the elapsed milliseconds, so a battle can be played
    // without waiting in real time.
    static void Tick(CInvasionWnd& wnd, int32_t ms) {
        wnd.OnEvent(nullptr, EventCode(wevent::TimerTick, 0), static_cast<EventParam>(ms), 0);
    }

    classCivilization* defender = nullptr;
    std::unique_ptr<CInvasionOptionsWnd> options;
    std::unique_ptr<CInvasionWnd> invasion;
};

TEST_F(InvasionScreenTest, TacticsAreListedByTechnologyAndDescribed) {
    Tactic("TraditionalWarfare", "Root", 1, 0, 0);
    // The technology tree has no such entry, so of the three tactics made here two are listed.
    Tactic("Unknown", "NoSuchTech", 1, 10, 20);
    classInvasionTactic* propaganda = Tactic("Propaganda", "Root", 5, 10, 30);
    classPlanet* planet = AddColony(5, 1, 2000);
    planet->GetColony()->approval = 60;
    classStarShip* ship = AddTroopShip(0, 3000);
    ship->nCargo = 3000;
    civ->abilityTotals[16] = 25;
    CInvasionOptionsWnd& wnd = Options();
    wnd.SetInvasion(planet, ship);
    ListBoxWin* list = wnd.GetTacticList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 2) << "a tactic whose technology the tree lacks is not listed";
    // SetInvasion picks a tactic by itself, so Attack can be pressed without a click in the list.
    EXPECT_EQ(wnd.GetSelectedTactic(), galaxy->FindInvasionTactic("TraditionalWarfare"));
    EXPECT_NE(Text(wnd, "Invasion_Left_FText").find("Advantage: 2"), std::string::npos)
        << Text(wnd, "Invasion_Left_FText");
    EXPECT_NE(Text(wnd, "Invasion_Left_FText").find("Troops: 3000"), std::string::npos);
    // Kind 5 turns its range into the unhappy citizens: (100 - 60) x 2000 / 100 = 800 -> 80 to 240.
    const std::string effects = wnd.DescribeTactic(*propaganda);
    EXPECT_NE(effects.find("80 to 240"), std::string::npos) << effects;
    // The player's click on the second tactic shows its details.
    wnd.Show();
    // The row is found by the item's value and not its position, so the value of the second item
    // is looked up first.
    ASSERT_TRUE(ClickListRow(*list, list->ItemAtIndex(1)->value));
    EXPECT_EQ(wnd.GetSelectedTactic(), propaganda);
    EXPECT_EQ(Text(wnd, "Invasion_Details_Title"), "Propaganda Shown");
    EXPECT_EQ(CInvasionOptionsWnd::TacticPicture("Tactic_Shock"), "Gfx\\TacticImages\\Tactic_Shock.png");
    // A tactic picture is a bare name inside the tactics folder; a name that climbs out of it
    // gives an empty path.
    EXPECT_EQ(CInvasionOptionsWnd::TacticPicture("..\\..\\evil"), "");
    // The defending planet turns in its own model view.
    ASSERT_NE(wnd.GetDefenderView(), nullptr);
    ASSERT_NE(wnd.GetAttackerView(), nullptr);
    ISceneNode* defended = wnd.GetDefenderView()->GetModelNode();
    EXPECT_NE(dynamic_cast<CPlanetoidGraphic*>(defended), nullptr);
    // GetModelNode hands out a reference the caller must release. The check above does not stop
    // the test on null, hence the guard.
    if (defended != nullptr) {
        defended->Release();
    }
    WriteShot(wnd, "InvasionOptionsWnd.png");
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
    EXPECT_FALSE(log.Contains("String Not Found"));
}

TEST_F(InvasionScreenTest, AttackAtWarQueuesTheInvasionAndAtPeaceAsksForWar) {
    Tactic("TraditionalWarfare", "Root", 1, 0, 0);
    classPlanet* planet = AddColony(5, 1, 2000);
    classStarShip* ship = AddTroopShip(0, 3000);
    ship->nCargo = 3000;
    CInvasionOptionsWnd& wnd = Options();
    // Relation 1 is war and leads straight to the invasion; relation 3 in the second half is
    // peace.
    civ->SetRelation(1, 1);
    wnd.SetInvasion(planet, ship);
    wnd.Show();
    Click(wnd, wnd.Id("Invasion_Attack_Button"));
    PopupManager& popups = *Shell().popups;
    ASSERT_EQ(popups.Count(), 1u);
    EXPECT_EQ(popups.KindAt(0), kPopupInvasion);
    EXPECT_EQ(popups.RequestAt(0).Tactic, galaxy->FindInvasionTactic("TraditionalWarfare"));
    // Empties the queue, so the count and kind checked below belong to the second Attack alone.
    popups.Clear(0);
    civ->SetRelation(1, 3);
    wnd.SetInvasion(planet, ship);
    wnd.Show();
    Click(wnd, wnd.Id("Invasion_Attack_Button"));
    ASSERT_GE(popups.Count(), 1u);
    // Only the absence of an invasion request is checked here; the question itself and its answer
    // are played through in the shell test at the end.
    EXPECT_NE(popups.KindAt(0), kPopupInvasion) << "at peace the player is asked to declare war first";
}

TEST_F(InvasionScreenTest, UnitsIconsAndMovieStagesFollowTheirRules) {
    // 7200 fills two units of 2500 and leaves 2200 for a third. A force of 3 is raised to a unit
    // of 5, and with the flag off the troops stay in one unit whatever their number.
    EXPECT_EQ(CInvasionWnd::SplitTroops(7200, true), (std::vector<int32_t>{2500, 2500, 2200}));
    EXPECT_EQ(CInvasionWnd::SplitTroops(3, true), (std::vector<int32_t>{5}));
    EXPECT_EQ(CInvasionWnd::SplitTroops(7200, false), (std::vector<int32_t>{7200}));
    struct IconCase {
        int32_t a, d, g, wantA, wantD;
    };
    // 1 and 12 icons on 10 tiles leave 1 and 9; 3 and 3 on 4 leave 2 and 2. Each side keeps at
    // least one icon even when there is a single tile for both, as the second and fourth cases
    // show.
    for (const IconCase& c :
         {IconCase{1, 12, 10, 1, 9}, IconCase{1, 1, 1, 1, 1}, IconCase{3, 3, 4, 2, 2}, IconCase{1, 2, 1, 1, 1}}) {
        // ReduceIconCounts changes its first two arguments in place, so it works on copies and the
        // case keeps its numbers for the failure text.
        int32_t a = c.a, d = c.d;
        CInvasionWnd::ReduceIconCounts(a, d, c.g);
        EXPECT_EQ(a, c.wantA) << c.a << "+" << c.d << " on " << c.g;
        EXPECT_EQ(d, c.wantD) << c.a << "+" << c.d << " on " << c.g;
    }
    using W = CInvasionWnd;
    // The bounds belong to the worse stage at 0.4 but not at the ruin: exactly 0.1 is still
    // damaged, and only a smaller share, such as 0.09, ruins the capital.
    EXPECT_EQ(W::NextMovieStage(W::kNoStage, 1.0f), W::kNormal);
    EXPECT_EQ(W::NextMovieStage(W::kNormal, 400.0f / 1000.0f), W::kSmoking) << "exactly 0.4 smokes";
    EXPECT_EQ(W::NextMovieStage(W::kSmoking, 100.0f / 1000.0f), W::kDamaged) << "exactly 0.1 is damaged";
    EXPECT_EQ(W::NextMovieStage(W::kDamaged, 100.0f / 1000.0f), W::kDamaged) << "and stays";
    EXPECT_EQ(W::NextMovieStage(W::kDamaged, 0.09f), W::kRuined);
}

TEST_F(InvasionScreenTest, IconsOnAPlanetWithTenGoodTiles) {
    classPlanet* planet = AddColony(5, 1, 30000);
    CPlanetSurface* surface = planet->GetSurface();
    int32_t good = 0;
    for (int32_t y = 0; y < kSurfaceRows; ++y) {
        for (int32_t x = 0; x < kSurfaceColumns; ++x) {
            // The counter rises on every tile, so the first ten in row order become usable and all
            // later ones get terrain 8, which is not a good tile.
            surface->SetTerrain(x, y, good < 10 ? kTerrainUsable : 8);
            ++good;
        }
    }
    classStarShip* ship = AddTroopShip(0, 3000);
    ship->nCargo = 3000;
    CInvasionWnd& wnd = Invasion();
    wnd.SetInvasion(planet, ship, nullptr);
    // The attackers' 3000 troops stay in one unit, while the 30000 defenders split into 30000 /
    // 2500 = 12. These are the 1 and 12 of the first icon case above.
    EXPECT_EQ(wnd.GetAttackerUnits().GetCount(), 1);
    EXPECT_EQ(wnd.GetDefenderUnits().GetCount(), 12);
    int32_t attackers = 0, defenders = 0;
    for (const CInvasionWnd::ArmyIcon& icon : wnd.GetArmyIcons()) {
        (icon.attacker ? attackers : defenders) += 1;
        // Terrain below 7 counts as good, so this fails for an icon on any of the tiles set to 8.
        EXPECT_LT(surface->GetTerrain(icon.x, icon.y), 7);
    }
    EXPECT_EQ(attackers, 1);
    // Ten tiles less the attackers' one icon leave nine for the twelve defending units.
    EXPECT_EQ(defenders, 9);
}

TEST_F(InvasionScreenTest, ShotsReplayTheLossesWithTheLosersLastTroopLast) {
    classPlanet* planet = AddColony(5, 1, 100);
    classStarShip* ship = AddTroopShip(0, 200);
    ship->nCargo = 100;
    CInvasionWnd& wnd = Invasion();
    wnd.SetInvasion(planet, ship, nullptr);
    // Shots are fired by units, so they are made before the schedule, with 100 troops on each
    // side.
    wnd.CreateGroundUnits(100, 100);
    // A fixed seed gives the same order of shots in each run, which keeps the share tested below
    // stable.
    SeedPresentationRandom(7);
    wnd.ScheduleShots(30, 70, false);
    const auto& shots = wnd.GetShots();
    ASSERT_FALSE(shots.empty());
    int32_t attackerLost = 0, defenderLost = 0, hitsOnDefenders = 0;
    for (const CInvasionWnd::Shot& shot : shots) {
        EXPECT_LE(shot.lost, 2) << "step 2 for 100 losses";
        EXPECT_GT(shot.lost, 0);
        (shot.defendersShoot ? attackerLost : defenderLost) += shot.lost;
        hitsOnDefenders += shot.defendersShoot ? 0 : 1;
    }
    EXPECT_EQ(attackerLost, 30);
    EXPECT_EQ(defenderLost, 70);
    EXPECT_FALSE(shots.back().defendersShoot) << "the losing defenders' last troop falls last";
    EXPECT_EQ(shots.back().lost, 1);
    // With 70 of 100 losses on the defenders' side, about 0.7 of the shots should hit them; the
    // wide bounds leave room for the random order.
    const double share = static_cast<double>(hitsOnDefenders) / static_cast<double>(shots.size());
    EXPECT_GT(share, 0.5);
    EXPECT_LT(share, 0.9);
    // Nothing to lose schedules nothing, and a side without units cannot stall the schedule.
    wnd.ScheduleShots(0, 0, true);
    EXPECT_TRUE(wnd.GetShots().empty());
    // Without units there is nobody to fire, so ten losses on each side must still end in an empty
    // schedule and not in an endless search for a shooter.
    wnd.ClearGroundUnits();
    wnd.ScheduleShots(10, 10, true);
    EXPECT_TRUE(wnd.GetShots().empty());
}

// Both screens show the defending planet's texture under the frame's overlay; the invasion screen
// takes the scene view control kind as well as its map window and movie kinds.
TEST_F(InvasionScreenTest, BothScreensShowThePlanetsTextureInItsFrame) {
    // A bare file name is looked for in the planets folder, a name with a folder in it is kept as
    // written with either kind of slash, and an empty name stays empty.
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {{"", ""},
                 {"C03.png", "./gfx/planets/C03.png"},
                 {"Gfx\\Planets\\Own.png", "Gfx\\Planets\\Own.png"},
                 {"Gfx/Planets/Own.png", "Gfx/Planets/Own.png"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CInvasionOptionsWnd::PlanetTexturePath(c.name), c.path) << c.name;
    }
    Tactic("TraditionalWarfare", "Root", 1, 0, 0);
    classPlanet* planet = AddColony(5, 1, 3000);
    planet->SetTextureFile("C03.png");
    classStarShip* ship = AddTroopShip(0, 3000);
    ship->nCargo = 3000;
    const auto shown = [](classEditFieldWin& wnd, const char* name) {
        auto* frame = dynamic_cast<PictureFrameWin*>(wnd.GetField(wnd.GetObjId(name)));
        // A missing control gives a text of its own, so it cannot be mistaken for a frame without
        // a picture, whose name is empty.
        return frame != nullptr ? frame->GetImageName() : std::string("(no frame)");
    };
    const auto endsWith = [](const std::string& text, const std::string& end) {
        // Compares only the end of the path and ignores case, since the folder in front and its
        // spelling may differ from the name in the test.
        return text.size() >= end.size() && strcasecmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
    };
    CInvasionOptionsWnd& tactics = Options();
    tactics.SetInvasion(planet, ship);
    EXPECT_PRED2(endsWith, shown(tactics, "Invasion_Planet_Texture_Frame"), "planets/C03.png");
    EXPECT_PRED2(endsWith, shown(tactics, "Invasion_Planet_Overlay"), "Invasion_Planet_Overlay.png");
    CInvasionWnd& wnd = Invasion();
    // One control kind is registered under a name and the other under a number; both must be found
    // in the same control set.
    EXPECT_NE(wnd.GetControlSet()->FindCustomType("SceneViewWindow"), nullptr);
    EXPECT_NE(wnd.GetControlSet()->FindCustomType(13448), nullptr);
    wnd.SetInvasion(planet, ship, nullptr);
    EXPECT_PRED2(endsWith, shown(wnd, "Invasion_Planet_Texture_Frame"), "planets/C03.png");
    EXPECT_PRED2(endsWith, shown(wnd, "Invasion_Planet_Overlay"), "Invasion_Planet_Overlay.png");
    wnd.SetPopup(1);
    wnd.Show();
    WriteShot(wnd, "InvasionWnd_Planet.png");
    // A planet whose own picture lies outside the game's folders shows none.
    planet->SetTextureFile("../../Own.png");
    wnd.SetInvasion(planet, ship, nullptr);
    // The frame showed C03.png a moment ago, so this also proves that a second SetInvasion clears
    // the old picture.
    EXPECT_EQ(shown(wnd, "Invasion_Planet_Texture_Frame"), "");
}

TEST_F(InvasionScreenTest, AnInvasionPlaysHeadlessFromAttackToDone) {
    Tactic("TraditionalWarfare", "Root", 1, 0, 0);
    classPlanet* planet = AddColony(5, 1, 3000);
    Build(planet, "Factory", {3, 2});
    classStarShip* ship = AddTroopShip(0, 9000, "Lancer");
    ship->nCargo = 9000;
    CInvasionWnd& wnd = Invasion();
    // The galaxy's ambient light is off while the screen shows and on again after Done.
    const gfx::Color ambient(0.3f, 0.3f, 0.3f, 1.0f);
    // Switched on here because the checks below need to see it go off with Show and come back
    // after Done.
    CLitNode::SetGlobalAmbient(&ambient);
    wnd.SetInvasion(planet, ship, nullptr);
    wnd.SetPopup(1);
    wnd.Show();
    EXPECT_FALSE(CLitNode::IsGlobalAmbientOn());
    // SetInvasion was given no tactic, so the screen falls back to TraditionalWarfare.
    EXPECT_EQ(wnd.GetTactic(), galaxy->FindInvasionTactic("TraditionalWarfare"));
    EXPECT_EQ(Text(wnd, "Invasion_Window_Title"), "Invasion of Colony5");
    EXPECT_EQ(Text(wnd, "Invasion_Right_Troops_Value"), "3000");
    EXPECT_EQ(Text(wnd, "Invasion_Left_Troops_Value"), "9000");
    // 3000 defenders make a unit of 2500 and one of 500.
    EXPECT_EQ(wnd.GetDefenderUnits().GetCount(), 2);
    EXPECT_EQ(wnd.GetMovieStage(), CInvasionWnd::kNormal);
    EXPECT_EQ(wnd.GetMovies()[0], "movies/Invasion/NeutralCivCapitol_Normal.bik");
    // Five ticks of 50 ms pass with the process waiting; time alone must not decide the invasion.
    for (int32_t i = 0; i < 5; ++i) {
        Tick(wnd, 50);
    }
    ASSERT_NE(wnd.GetProcess(), nullptr);
    EXPECT_EQ(planet->GetOwner(), 1) << "nothing is decided before Attack";
    auto* movie = dynamic_cast<BinkMovieWin*>(wnd.GetField(wnd.Id("InvasionBattle_Screen_Back")));
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->IsOpen()) << "the planet's movie plays above the surface";
    WriteShot(wnd, "InvasionWnd.png");

    // The outcome is settled at this press. What follows on the screen only replays it, which is
    // why the process is gone and the ship destroyed before the first shot.
    Click(wnd, wnd.Id("Invasion_Attack_Button"));
    EXPECT_TRUE(wnd.IsStarted());
    EXPECT_EQ(wnd.GetProcess(), nullptr) << "the decided invasion's process is taken and freed";
    EXPECT_TRUE(ship->IsDestroyed()) << "the troop ship landed";
    EXPECT_EQ(Text(wnd, "Invasion_Attack_Button"), GameString("InvasionWnd", "SkipBattleBtn"));
    // Either side may win, so the result is noted and the closing text is compared with whichever
    // outcome came about.
    const bool taken = planet->GetOwner() == 0;
    int32_t ticks = 0;
    // The limit of 2000 ticks, 100 seconds of battle time, ends the loop if the replay never
    // finishes.
    while (!wnd.IsFinished() && ticks < 2000) {
        Tick(wnd, 50);
        ++ticks;
    }
    EXPECT_TRUE(wnd.IsFinished());
    // 40 ticks of 50 ms are the two seconds of delay alone, so a battle with any shots must take
    // longer.
    EXPECT_GT(ticks, 40) << "two seconds' delay, then a shot every 200 ms";
    EXPECT_TRUE(wnd.GetShots().empty());
    // The replayed losses must arrive at the numbers in the battle records, for the defenders here
    // and the attackers below.
    EXPECT_EQ(wnd.GetDefenderLost(), wnd.GetDefenderRecord().troopsAtStart - wnd.GetDefenderRecord().troopsNow);
    EXPECT_EQ(wnd.GetAttackerLost(), wnd.GetAttackerRecord().troopsAtStart - wnd.GetAttackerRecord().troopsNow);
    EXPECT_EQ(Text(wnd, "Invasion_Left_FText"), GameString("InvasionWnd", taken ? "Successful" : "Thwarted"));
    EXPECT_EQ(Text(wnd, "Invasion_Attack_Button"), GameString("InvasionWnd", "DoneBtn"));
    WriteShot(wnd, "InvasionWnd_End.png");
    // One button serves the whole battle: Attack, then Skip Battle, then Done, according to the
    // state of the screen.
    Click(wnd, wnd.Id("Invasion_Attack_Button"));
    EXPECT_NE(wnd.IsHiddenInTree(), 0);
    EXPECT_TRUE(CLitNode::IsGlobalAmbientOn());
    // The ambient light is global, so it is reset for the tests that run afterwards.
    CLitNode::ResetGlobalAmbient();
    EXPECT_EQ(wnd.GetAttackerUnits().GetCount(), 0);
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
    EXPECT_FALSE(log.Contains("String Not Found"));
}

TEST_F(InvasionScreenTest, OnlyTilesWithAnImprovementADestroyedMarkOrAnArmyIconStayEnabled) {
    classPlanet* planet = AddColony(5, 1, 3000);
    Build(planet, "Factory", {3, 2});
    classStarShip* ship = AddTroopShip(0, 9000, "Lancer");
    ship->nCargo = 9000;
    CInvasionWnd& wnd = Invasion();
    wnd.SetInvasion(planet, ship, nullptr);
    CTiltedPlanet3DWindow* map = wnd.GetPlanetMap();
    ASSERT_NE(map, nullptr);
    IPlanetSurface* surface = planet->GetSurfaceInterface();
    ASSERT_NE(surface, nullptr);
    int32_t columns = 0, rows = 0;
    surface->GetSize(columns, rows);
    // Icons are placed by the screen, so the test asks where they are instead of assuming fixed
    // tiles.
    auto iconAt = [&](int32_t column, int32_t row) {
        for (const CInvasionWnd::ArmyIcon& icon : wnd.GetArmyIcons()) {
            if (icon.x == column && icon.y == row) {
                return true;
            }
        }
        return false;
    };
    // A destroyed improvement's tile away from the icons and the factory.
    PlanetTileRef destroyed{-1, -1};
    // The outer condition ends the search once the inner loop has found a tile; its break leaves
    // only the row loop.
    for (int32_t c = 0; c < columns && destroyed.column < 0; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            if (!iconAt(c, r) && surface->GetImprovement(c, r) == nullptr) {
                destroyed = {c, r};
                break;
            }
        }
    }
    ASSERT_GE(destroyed.column, 0);
    // The mark is set on a tile with no improvement and no icon, so nothing but the mark can keep
    // that tile enabled.
    wnd.ShowDestroyedImprovements({{destroyed.column, destroyed.row}});
    int32_t hidden = 0;
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            COverlayGraphic* overlay = map->GetOverlay({c, r});
            ASSERT_NE(overlay, nullptr);
            // The three reasons for a tile to stay enabled. The comparison below works both ways,
            // so a tile wrongly hidden fails as well as one wrongly shown.
            const bool enabled = surface->GetImprovement(c, r) != nullptr || iconAt(c, r) ||
                                 (c == destroyed.column && r == destroyed.row);
            EXPECT_EQ(overlay->IsHidden(), !enabled) << c << "," << r;
            hidden += overlay->IsHidden() ? 1 : 0;
        }
    }
    EXPECT_GT(hidden, 0) << "tiles with nothing on them are disabled";
    EXPECT_FALSE(map->GetOverlay({3, 2})->IsHidden()) << "the factory's tile";
}

TEST_F(InvasionScreenTest, SkipBattlePlaysTheRestAtOnce) {
    classPlanet* planet = AddColony(5, 1, 6000);
    classStarShip* ship = AddTroopShip(0, 9000);
    ship->nCargo = 4000;
    CInvasionWnd& wnd = Invasion();
    wnd.SetInvasion(planet, ship, nullptr);
    wnd.PressAttack();
    ASSERT_TRUE(wnd.IsStarted());
    // The second press is Skip Battle: all the remaining shots are applied in one call, without a
    // single tick.
    wnd.PressAttack();
    EXPECT_TRUE(wnd.IsFinished());
    EXPECT_TRUE(wnd.GetShots().empty());
    // How far the capital is damaged depends on the outcome, so the stage is only held to its
    // upper end.
    EXPECT_EQ(wnd.GetMovieStage() <= CInvasionWnd::kRuined, true);
}

TEST_F(InvasionScreenTest, ComputerTestGamesPressAttackThemselves) {
    classPlanet* planet = AddColony(5, 1, 2000);
    classStarShip* ship = AddTroopShip(0, 9000);
    ship->nCargo = 6000;
    // With this switch on, Refresh presses Attack itself. The switch lives in the shared shell
    // state, so it is put back right after the refresh and before the checks.
    Shell().switches.aiTest = 1;
    CInvasionWnd& wnd = Invasion();
    wnd.SetInvasion(planet, ship, nullptr);
    wnd.Refresh();
    Shell().switches.aiTest = 0;
    EXPECT_TRUE(wnd.IsStarted());
    EXPECT_EQ(wnd.GetProcess(), nullptr) << "the invasion was decided";
    EXPECT_TRUE(ship->IsDestroyed());
}

// The invasions as the running program presents them, through the shell's hooks: the player's
// troop ship at a planet at war opens the tactics dialog, whose Attack opens the invasion screen; a
// computer's troop ship at the player's planet opens the invasion screen for the defender.
class ShellInvasionTest : public InvasionScreenTest {
protected:
    void SetUp() override {
        // Stops here if the base set-up failed, since the lines below rely on the galaxy and the
        // popup manager.
        ASSERT_NO_FATAL_FAILURE(InvasionScreenTest::SetUp());
        const char* previous = std::getenv("HALVANE_USER_DIR");
        m_hadUserDir = previous != nullptr;
        // The text is copied because the pointer from getenv may no longer be valid after setenv.
        // A variable that was not set is remembered apart from an empty one, so TearDown can unset
        // it again.
        m_previousUserDir = m_hadUserDir ? previous : "";
        // Points the user folder at the test's own folder before the shell services start.
        setenv("HALVANE_USER_DIR", folder.Path().c_str(), 1);
        InstallShellServices();
        InstallPlanetScreens(&m_link);
        for (classEditFieldWin* window :
             {static_cast<classEditFieldWin*>(&Options()), static_cast<classEditFieldWin*>(&Invasion())}) {
            // Both windows start hidden, so a visible one later means that the popup queue opened
            // it.
            window->Hide(1);
        }
        // Registers the fixture's windows under the names the shell looks them up by, so the tests
        // observe the same windows the popups show.
        SetCreatedScreen("CInvasionOptionsWnd", options.get());
        SetCreatedScreen("CInvasionWnd", invasion.get());
        Tactic("TraditionalWarfare", "Root", 1, 0, 0);
    }
    void TearDown() override {
        // The queue, the registered windows and the hooks are let go before the base class frees
        // the windows and the popup manager.
        Shell().popups->Clear(0);
        ResetScreenCreation();
        InstallPlanetScreens(nullptr);
        RemoveShellServices();
        if (m_hadUserDir) {
            setenv("HALVANE_USER_DIR", m_previousUserDir.c_str(), 1);
        } else {
            unsetenv("HALVANE_USER_DIR");
        }
        InvasionScreenTest::TearDown();
    }

    // A troop ship of 3000 troops of the owner sets out to invade colony 5 of the other side, the two
    // sides at the relation.
    classPlanet* Invade(int32_t shipOwner, int32_t relation) {
        // There are only two sides, so 1 - shipOwner is the other one: the player's ship meets a
        // colony of civilization 1, and civilization 1's ship one of the player's.
        classPlanet* planet = AddColony(5, 1 - shipOwner, 2000);
        invader = AddTroopShip(shipOwner, 3000);
        invader->nCargo = 3000;
        // Each civilization keeps its own relation to the other, so both records are set and
        // agree.
        civ->SetRelation(1, relation);
        defender->SetRelation(0, relation);
        // The order that starts it all: the installed hooks take over from here and queue the
        // first popup.
        invader->InvadePlanet(planet);
        return planet;
    }

    classStarShip* invader = nullptr;
    PlanetScreensLink m_link;
    bool m_hadUserDir = false;
    std::string m_previousUserDir;
};

TEST_F(ShellInvasionTest, ThePlayersInvasionOfAPlanetAtWarOpensTheTacticsDialogThenTheInvasion) {
    classPlanet* planet = Invade(0, kRelationWar);
    EXPECT_EQ(planet->GetOwner(), 1) << "nothing is decided before the player chose a tactic";
    EXPECT_FALSE(invader->IsDestroyed());
    PopupManager& popups = *Shell().popups;
    // Queued popups are shown by Update, so nothing is visible before this call.
    popups.Update();
    ASSERT_EQ(options->IsHiddenInTree(), 0) << "the tactics dialog is up";
    EXPECT_NE(Text(*options, "Invasion_Title").find("Colony5"), std::string::npos);
    ASSERT_TRUE(ClickControl(*options, "Invasion_Attack_Button"));
    EXPECT_NE(options->IsHiddenInTree(), 0) << "Attack closes the dialog";
    // The closed dialog and the next popup are given two updates between them, as the running
    // program would call Update again and again.
    popups.Update();
    popups.Update();
    ASSERT_EQ(invasion->IsHiddenInTree(), 0) << "the invasion screen follows";
    EXPECT_EQ(invasion->GetTactic(), galaxy->FindInvasionTactic("TraditionalWarfare"));
    // Choosing a tactic only opens the battle. The planet changes hands, if at all, after a second
    // Attack on the invasion screen.
    EXPECT_NE(invasion->GetProcess(), nullptr) << "the invasion waits for the player's Attack";
    EXPECT_EQ(planet->GetOwner(), 1);
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
}

TEST_F(ShellInvasionTest, AComputersInvasionOfThePlayersPlanetOpensTheInvasionScreen) {
    // Ship owner 1 makes the player the defender. There is no tactic to choose, so a single update
    // goes straight to the invasion screen.
    classPlanet* planet = Invade(1, kRelationWar);
    EXPECT_EQ(planet->GetOwner(), 0) << "the player watches the invasion on its screen";
    Shell().popups->Update();
    ASSERT_EQ(invasion->IsHiddenInTree(), 0);
    EXPECT_EQ(Text(*invasion, "Invasion_Window_Title"), "Invasion of Colony5");
    EXPECT_NE(invasion->GetProcess(), nullptr);
}

// At peace, Attack asks first whether to go to war over the invasion; yes declares the war and the
// invasion screen follows.
TEST_F(ShellInvasionTest, AttackAtPeaceAsksForWarOverTheInvasionAndYesInvades) {
    // The shell test fixture has no message box, so this test makes its own, hidden, and registers
    // it for the question to appear in.
    auto box = std::make_unique<CMessageBoxWnd>(GetDesktopWindow());
    box->Hide(1);
    box->Create();
    ASSERT_EQ(box->CreateSprite(device.Get()), gfx::kOk);
    SetCreatedScreen("CMessageBoxWnd", box.get());
    classPlanet* planet = Invade(0, kRelationFirstContact);
    PopupManager& popups = *Shell().popups;
    popups.Update();
    ASSERT_EQ(options->IsHiddenInTree(), 0);
    ASSERT_TRUE(ClickControl(*options, "Invasion_Attack_Button"));
    popups.Update();
    popups.Update();
    ASSERT_EQ(box->IsHiddenInTree(), 0) << "the player is asked about the war";
    ASSERT_NE(box->GetMessage(), nullptr);
    std::string question;
    // The names go in as defender, planet and the player's civilization; another order would give
    // a different sentence.
    FormatString(question, GameString("Dialog", "StartWarInvade"), defender->displayName, planet->GetName(),
                 civ->displayName);
    EXPECT_EQ(box->GetMessage()->text, question);
    // The box's cancel button is the one that answers yes to this question.
    ASSERT_TRUE(ClickWindow(*box->GetCancelButton()));
    EXPECT_EQ(civ->GetRelation(1), kRelationWar) << "yes declares the war";
    popups.Update();
    popups.Update();
    EXPECT_EQ(invasion->IsHiddenInTree(), 0) << "and the invasion follows";
    // The box belongs to this test and is freed when it ends, before TearDown runs, so the queue
    // is emptied and the desktop drops the box first.
    popups.Clear(0);
    GetDesktopWindow()->RemoveChild(box.get());
}

} // namespace
