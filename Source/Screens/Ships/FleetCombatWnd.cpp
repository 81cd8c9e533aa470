// The fleet battle screen.
#include "Screens/Ships/FleetCombatWnd.h"

#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/FleetCombat.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/SoundManager.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "Graphics/Starbox.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/MapViewHooks.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Camera.h"
#include "Screens/Ships/CombatLogEntryWnd.h"
#include "Screens/Ships/CombatLogTextEntryWnd.h"
#include "Screens/Ships/FleetCombatShipsEntryWnd.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ObjectThumbnails.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/EventRouting.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Runs the fleet battle screen: it wraps single ships in fleets, builds the 3D battle in a scene
// view and writes hits and kills into ship lists, a log and figures for each side. SetCombatants
// stores the sides; the next Refresh with both fleets present calls StartBattle, which leaves
// everything set up but paused. Play lets OnTick advance the battle, which answers through
// FleetCombatScreenLink. LeaveBattle applies the final damage, drops the scene, ends both sides in
// the model and closes the screen.
const char* const kFleetCombatTexts = "FleetCombatWnd";
constexpr uint32_t kFleetCombatSceneViewType = 12348;
// The order is the order in which the speed button steps. The index also picks the caption text in
// Refresh (Speed0, Speed1 and so on), so moving an entry here means moving its text too.
constexpr float kSpeedFactors[CFleetCombatWnd::kSpeedSettings] = {1.0f, 2.0f, 5.0f, 10.0f, 0.5f};
// Counted down in OnTick while the scene is paused; it delays only the automatic start.
constexpr int32_t kStartCountdownMs = 1000;
constexpr int32_t kMostBackgroundStars = 1000;
constexpr int32_t kMostBackgroundNebulas = 8;
// The view's camera while a battle is shown.
constexpr float kBattleCameraSmoothingSeconds = 0.3f;
constexpr float kBattleCameraNear = 100.0f;
constexpr float kBattleCameraFar = 6000.0f;
constexpr float kBattleCameraLeastDistance = 0.1f;
constexpr float kBattleCameraGreatestDistance = 2700.0f;
constexpr float kBattleCameraDistance = 1000.0f;
// Map-view notices of the end of a battle: gone at once, gone with an explosion, back on the map,
// redrawn.
constexpr int32_t kNoticeShipGone = 1029;
constexpr int32_t kNoticeShipExploding = 1030;
constexpr int32_t kNoticeShipBack = 1031;
constexpr int32_t kNoticeShipRedraw = 1032;
// The side controls' endings and the six figures in the order the screen writes them.
const char* const kSideEndings[2] = {"_1", "_2"};
struct FleetFigureRow {
    const char* name;
    bool attack;
    int32_t combatClass;
};
// combatClass indexes the three-slot arrays of the side's figures and must stay within 0 to 2,
// while attack chooses between the attack and defence arrays. The name is part of the control
// names: "Beam" on side 1 becomes FleetCombat_Beam_Value_1 and FleetCombat_Beam_Image_1.
const FleetFigureRow kFleetFigureRows[] = {{"Beam", true, 1},   {"Shield", false, 1}, {"Mass", true, 0},
                                           {"Armor", false, 0}, {"Missile", true, 2}, {"Point", false, 2}};

int32_t FleetCombatOption(const char* section, const char* key, int32_t fallback) {
    return GameFolders().Preferences().GetInt(section, key, fallback);
}

// Side 1 gets "_1" and every other number "_2", so a wrong side number ends up on the defender's
// controls instead of outside the array.
std::string SideControl(const char* name, int32_t side) {
    return std::string(name) + kSideEndings[side == 1 ? 0 : 1];
}

const classCivilization* FleetSideCiv(const classStarShip* ship) {
    return ship != nullptr ? GameView::Civ(ship->GetOwner()) : nullptr;
}

// The result stops at 99 because 100 marks a destroyed entry: OnShipDestroyed skips entries at
// 100, so a ship listed at 100 would never have its figures taken off its side.
int32_t StartDamagePercent(const classStarShip* ship) {
    if (ship == nullptr || ship->nBattleStartMaxHitPoints <= 0) {
        return 0;
    }
    // Multiplied before dividing, as this is integer arithmetic: 45 damage of 60 gives 4500 / 60 =
    // 75, while 45 / 60 first would give 0.
    const int32_t percent = ship->nBattleStartDamage * 100 / ship->nBattleStartMaxHitPoints;
    return std::clamp(percent, 0, 99);
}

std::vector<classStarShip*> SideMembers(CFleet* fleet) {
    std::vector<classStarShip*> members;
    if (fleet != nullptr) {
        fleet->GetShips(members);
    }
    return members;
}

// The planet of a battle at a planet as the map draws it (its surface texture, population lights,
// clouds and colour), standing alone for the battle's backdrop without its moon or ring; null
// without a texture. The battle lights it from its own direction.
ISceneNode* CreateBattlePlanetGraphic(IScene* scene, classPlanet* planet) {
    if (scene == nullptr || planet == nullptr) {
        return nullptr;
    }
    PlanetSceneLook look;
    look.radius = 6.0f;
    look.moonAndRing = false;
    return CreatePlanetSceneGraphic(scene, *planet, look);
}

// What the 3D battle asks of the screen: its ship lists, damage, kills and log lines.
class FleetCombatScreenLink : public IFleetCombatScreen {
public:
    explicit FleetCombatScreenLink(CFleetCombatWnd& screen) : m_screen(screen) {}
    void ClearShipLists() override { m_screen.ClearShips(); }
    void AddShipToList(int32_t side, classStarShip* ship, int32_t damagePercent) override {
        if (ship == nullptr) {
            return;
        }
        // Keeps a living ship below the destroyed mark of 100, just as StartDamagePercent does for
        // ships listed without a scene.
        const int32_t percent = std::clamp(damagePercent, 0, 99);
        if (side == 1) {
            m_screen.AddAttackerShip(EnsureShipThumbnail(ship), ship->GetId(), percent, ship->GetName());
        } else {
            m_screen.AddDefenderShip(EnsureShipThumbnail(ship), ship->GetId(), percent, ship->GetName());
        }
    }
    void RefreshShipLists() override { m_screen.Refresh(); }
    void MarkShipDestroyed(classStarShip* ship) override {
        if (ship != nullptr) {
            m_screen.OnShipDestroyed(ship->GetId(), true);
        }
    }
    void AddTargetDamage(classStarShip* ship, int32_t damage) override {
        if (ship != nullptr) {
            m_screen.OnShipDamaged(ship->GetId(), damage);
        }
    }
    void AddTextLogLine(const std::string& text) override { m_screen.AddLogText(text); }
    void AddCombatLogLine(classStarShip* shooter, classStarShip* target, int32_t damage, bool destroyed, bool beam,
                          bool massDriver, bool missile) override {
        m_screen.AddLogEntry(shooter, target, damage, destroyed, beam, massDriver, missile);
    }
    // The details panel covers the lower part of the view: the overviews keep a wider margin.
    bool IsViewMarginOn() override { return m_screen.IsDetailsShown(); }
    // Goes straight to the view. The screen's own SetScenePaused passes the call to the battle,
    // which comes here, so calling the screen back would never end.
    void SetScenePaused(bool paused) override {
        if (CSceneViewWnd* view = m_screen.GetSceneView()) {
            view->SetAnimationPaused(paused ? 1 : 0);
        }
    }

private:
    // The screen owns this link through m_battleScreen, and its destructor drops the battle, the
    // link's user, before the members go.
    CFleetCombatWnd& m_screen;
};
} // namespace

// Null when no battle screen is registered under the name, so each caller tests the result.
CFleetCombatWnd* GetFleetCombatScreen() {
    return dynamic_cast<CFleetCombatWnd*>(FindCreatedScreen("CFleetCombatWnd"));
}

// Stops the scene without changing the player's own choice in m_pauseState, which
// ResumeFleetBattle later returns to.
void PauseFleetBattle() {
    if (CFleetCombatWnd* battle = GetFleetCombatScreen()) {
        battle->PauseBattle();
    }
}

void ResumeFleetBattle() {
    if (CFleetCombatWnd* battle = GetFleetCombatScreen()) {
        battle->ResumeBattle();
    }
}

bool IsFleetBattleShown() {
    const CFleetCombatWnd* battle = GetFleetCombatScreen();
    return battle != nullptr && battle->IsHiddenInTree() == 0;
}

// The link is made from *this before the body runs; it only stores the reference and calls nothing
// on the unfinished screen.
CFleetCombatWnd::CFleetCombatWnd(MWin* parent)
    : classEditFieldWin(parent), m_battleScreen(std::make_unique<FleetCombatScreenLink>(*this)) {
    // The battle screen made last is the one the shell and the report reach.
    SetCreatedScreen("CFleetCombatWnd", this);
    // Registered before LoadLayout reads the package, so that the 3D field can be made by
    // CreateSceneViewControl and the cast to CSceneViewWnd finds the class it expects.
    GetControlSet()->RegisterCustomType(kFleetCombatSceneViewType, &CreateSceneViewControl, nullptr, nullptr,
                                        "SceneViewWindow");
    SetName("FleetCombatWnd");
    Hide(1);
}

CFleetCombatWnd::~CFleetCombatWnd() {
    // The battle's processes and nodes live in the scene view, a child that outlives this body.
    m_battle.reset();
    // A newer battle screen may have taken the name meanwhile. Clearing the entry without this
    // test would hide that screen from GetFleetCombatScreen.
    if (FindCreatedScreen("CFleetCombatWnd") == this) {
        SetCreatedScreen("CFleetCombatWnd", nullptr);
    }
}

// A setting outside the table runs at normal speed instead of reading past the array.
float CFleetCombatWnd::SpeedFactor(int32_t setting) {
    return setting >= 0 && setting < kSpeedSettings ? kSpeedFactors[setting] : 1.0f;
}

int32_t CFleetCombatWnd::Create() {
    if (!m_created) {
        // Set before loading, so a call that comes back here during LoadLayout does not load the
        // package twice.
        m_created = true;
        LoadLayout();
        EnableTickEvents();
    }
    return classEditFieldWin::Create();
}

void CFleetCombatWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The tint can be asked for before the window was created, so the layout is loaded first; the
    // pending mark is cleared only after the tint is set.
    if (!m_created) {
        Create();
    }
    SetTint(GetInterfaceColor());
    SetTintPending(0);
}

void CFleetCombatWnd::LoadLayout() {
    LoadPackage(*this, "screens\\FleetCombatWnd.dxpack", "FleetCombat_Screen_Back",
                {.tooltips = 1, .fit = BackFit::AtBack});
    const auto stepSpeed = [this](int32_t step) {
        // Adding kSpeedSettings keeps the sum from going negative, since % in C++ keeps the sign:
        // from setting 0 a step of -1 gives the last setting, not index -1.
        m_speedSetting = (m_speedSetting + step + kSpeedSettings) % kSpeedSettings;
        ApplySpeed();
    };
    const auto stepCamera = [this](int32_t step) {
        m_cameraMode = (m_cameraMode + step + kCameraModes) % kCameraModes;
        // Without a battle the mode is only remembered; CreateBattle hands it to the next one.
        if (m_battle != nullptr) {
            m_battle->SetCameraMode(m_cameraMode);
        }
        Refresh();
    };
    // The rest of the battle at once (its log lines, damage and kills), then its report: the report
    // never shows a battle half fought.
    const auto report = [this] {
        if (m_battle != nullptr) {
            m_battle->SkipToEnd();
        }
        ShowFleetReport(nullptr, nullptr, false);
    };
    m_clicks.Resolve(*this, {{"FleetCombat_Play_Button",
                              [this] {
                                  // Play does nothing until StartBattle has finished, as there
                                  // would be no battle to run.
                                  if (m_battleSetUp) {
                                      PlayBattle();
                                      // The player started it: the countdown must not start it again after he
                                      // pauses.
                                      m_autoStarted = true;
                                  }
                              }},
                             {"FleetCombat_Pause_Button",
                              [this] {
                                  PauseBattle();
                                  // PauseBattle alone does not record whose wish the pause was.
                                  // This makes it the player's, so ResumeBattle will not start the
                                  // scene again.
                                  m_pauseState = true;
                                  // Paused by the player before the countdown ran out: it must not
                                  // start the battle after him either.
                                  m_autoStarted = true;
                              }},
                             {"FleetCombat_End_Button", report},
                             {"FleetCombat_Report_Button", report},
                             {"FleetCombat_Start_Button",
                              [this] {
                                  // The battle again from its start, with the same draws.
                                  if (m_battle != nullptr) {
                                      CloseFleetReport();
                                      ClearLog();
                                      // The first showing took its damage and losses off m_stats,
                                      // so the figures are computed anew before Replay takes them
                                      // off again.
                                      ComputeBattleStats();
                                      m_battle->Replay();
                                      Refresh();
                                  }
                              }},
                             {"FleetCombat_Done_Button", [this] { LeaveBattle(); }},
                             {"FleetCombat_Speed_Button", [stepSpeed] { stepSpeed(1); }},
                             {"FleetCombat_Camera_Button", [stepCamera] { stepCamera(1); }},
                             {"FleetCombat_Details_Down_Button_Left", [this] { ShowDetails(false); }},
                             {"FleetCombat_Details_Down_Button_Right", [this] { ShowDetails(false); }},
                             {"FleetCombat_Show_Details_Button", [this] { ShowDetails(true); }}});
    for (int32_t side = 1; side <= 2; ++side) {
        // side is captured by value because the click comes long after this loop variable is gone.
        m_clicks.Add(*this, SideControl("FleetCombat_Stats_Tab", side).c_str(),
                     [this, side] { ShowSidePage(side, true); });
        m_clicks.Add(*this, SideControl("FleetCombat_Ships_Tab", side).c_str(),
                     [this, side] { ShowSidePage(side, false); });
    }
    m_rightClicks.Resolve(*this, {{"FleetCombat_Camera_Button", [stepCamera] { stepCamera(-1); }},
                                  {"FleetCombat_Speed_Button", [stepSpeed] { stepSpeed(-1); }}});
    m_view = dynamic_cast<CSceneViewWnd*>(GetField(GetObjId("FleetCombat_3D_Window")));
    if (m_view != nullptr) {
        m_view->Show();
        m_view->SetupCamera();
        m_view->SetRotationSpeed(0.0f);
        // Stays hidden until StartBattle has filled it.
        m_view->Hide(1);
    }
    // Pairs of control name and text key. The captions of the camera and speed buttons are missing
    // on purpose: they change with the setting, so Refresh writes them.
    const char* const captions[][2] = {{"FleetCombat_Show_Details_Title", "ShowDetails"},
                                       {"FleetCombat_Report_Button", "ReportBtn"},
                                       {"FleetCombat_Done_Button", "DoneBtn"},
                                       {"FleetCombat_Title", "Title"},
                                       {"FleetCombat_Log_Attack_Title", "LogAttackTitle"},
                                       {"FleetCombat_Log_Defending_Title", "LogDefendTitle"},
                                       {"FleetCombat_Log_WEP_Title", "WepTitle"},
                                       {"FleetCombat_Log_DEF_Title", "DefTitle"},
                                       {"FleetCombat_Log_Damage_Title", "DamageTitle"},
                                       {"FleetCombat_Play_Button", "PlayBtn"},
                                       {"FleetCombat_Pause_Button", "PauseBtn"},
                                       {"FleetCombat_Start_Button", "StartBtn"},
                                       {"FleetCombat_End_Button", "EndBtn"}};
    for (const auto& c : captions) {
        SetFieldText(GetObjId(c[0]), GameString(kFleetCombatTexts, c[1]));
    }
    for (int32_t side = 1; side <= 2; ++side) {
        const char* const sideCaptions[][2] = {{"FleetCombat_Stats_Tab_Title", "StatsTab"},
                                               {"FleetCombat_Ships_Tab_Title", "ShipsTab"},
                                               {"FleetCombat_Stats_Title", "StatsTitle"},
                                               {"FleetCombat_Stats_More_Title", "StatsMore"}};
        for (const auto& c : sideCaptions) {
            SetFieldText(GetObjId(SideControl(c[0], side).c_str()), GameString(kFleetCombatTexts, c[1]));
        }
        ShowSidePage(side, false);
    }
    // The casts give null when the layout has no such list, so the methods that fill or clear
    // these lists test for it.
    m_log = dynamic_cast<CCustomListBox*>(GetField(GetObjId("FleetCombat_Log_Back")));
    m_attackerList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("FleetCombat_Ships_Grid_Back_1")));
    m_defenderList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("FleetCombat_Ships_Grid_Back_2")));
    SetFieldHidden(GetObjId("FleetCombat_Desplay_Container"), 0, 0);
    SetFieldHidden(GetObjId("FleetCombat_Show_Details_Button"), 1, 0);
}

// Writes both tabs and both pages on every call, so a side ends with one page open whatever it
// showed before.
void CFleetCombatWnd::ShowSidePage(int32_t side, bool stats) {
    // A tab is checked while its page is hidden.
    SetFieldChecked(GetObjId(SideControl("FleetCombat_Stats_Tab", side).c_str()), stats ? 0 : 1);
    SetFieldChecked(GetObjId(SideControl("FleetCombat_Ships_Tab", side).c_str()), stats ? 1 : 0);
    SetFieldHidden(GetObjId(SideControl("FleetCombat_Stats_Back", side).c_str()), stats ? 0 : 1, 0);
    SetFieldHidden(GetObjId(SideControl("FleetCombat_Ships_Grid_Back", side).c_str()), stats ? 1 : 0, 0);
}

// The closing Refresh is what sets up the battle when SetCombatants has stored two fleets. Close
// later undoes the music change made here.
void CFleetCombatWnd::Show() {
    if (SoundManager* sound = Shell().sound.get()) {
        sound->FadeOutMusic(true);
    }
    classEditFieldWin::Show();
    Refresh();
}

void CFleetCombatWnd::SetCombatants(classStarShip* attacker, classStarShip* defender, XRObject* location) {
    m_location = location;
    // Recorded before the battle, because a fleet's total can change when members die. EndSide
    // takes the moves used off the total the fleet has afterwards.
    m_attackerMovesUsed = attacker != nullptr ? attacker->nTotalMoves - attacker->nMovesLeft : 0;
    m_defenderMovesUsed = defender != nullptr ? defender->nTotalMoves - defender->nMovesLeft : 0;
    m_attackerWrapped = attacker != nullptr && !attacker->IsFleet();
    m_defenderWrapped = defender != nullptr && !defender->IsFleet();
    m_attackerShip = m_attackerWrapped ? attacker : nullptr;
    m_defenderShip = m_defenderWrapped ? defender : nullptr;
    classGalaxy* galaxy = GameActions::Galaxy();
    // Without a galaxy no fleet can be made and the side stays null; Refresh then returns early
    // and no battle starts.
    auto wrap = [galaxy](classStarShip* ship) { return galaxy != nullptr ? galaxy->WrapShipInFleet(ship) : nullptr; };
    // The static cast holds because an unwrapped side is either null or has answered true to
    // IsFleet.
    m_attackerFleet = m_attackerWrapped ? wrap(attacker) : static_cast<CFleet*>(attacker);
    m_defenderFleet = m_defenderWrapped ? wrap(defender) : static_cast<CFleet*>(defender);
    // Makes the next Refresh start a new battle instead of only rewriting the texts.
    m_battleSetUp = false;
    DebugMessage("FLEET DEBUG INFO:\nCreated Fleet 1: %p  Ship 1: %p\nCreated Fleet 2: %p Ship 2: %p\n",
                 static_cast<void*>(m_attackerFleet), static_cast<void*>(attacker), static_cast<void*>(m_defenderFleet),
                 static_cast<void*>(defender));
}

// Each figure shows the total of base, assistance and bonus, and the tooltip on its number and its
// image breaks that total down. It reads m_stats only, so a change must be made there before
// Refresh is called.
void CFleetCombatWnd::ShowSideFigures(int32_t side) {
    const FleetBattleSideStats& s = GetStats(side);
    for (const FleetFigureRow& row : kFleetFigureRows) {
        const size_t c = static_cast<size_t>(row.combatClass);
        StrengthParts parts;
        parts.base = row.attack ? s.attackBase[c] : s.defenceBase[c];
        parts.assistance = row.attack ? s.attackAssist[c] : s.defenceAssist[c];
        parts.bonus = row.attack ? s.attackBonus[c] : s.defenceBonus[c];
        const std::string tip = StrengthTooltip(row.attack, row.combatClass, parts);
        const std::string value = SideControl((std::string("FleetCombat_") + row.name + "_Value").c_str(), side);
        const std::string image = SideControl((std::string("FleetCombat_") + row.name + "_Image").c_str(), side);
        SetFieldText(GetObjId(value.c_str()), FormatText("%d", parts.Total()).c_str());
        SetFieldToolTip(GetObjId(value.c_str()), tip.c_str());
        SetFieldToolTip(GetObjId(image.c_str()), tip.c_str());
    }
    SetFieldText(GetObjId(SideControl("FleetCombat_Stats_More_Value", side).c_str()),
                 FormatText("%d/%d", s.hitPoints, s.maxHitPoints).c_str());
    SetFieldText(GetObjId(SideControl("FleetCombat_Fleet_Count_Title", side).c_str()),
                 FormatText("%d %s", s.ships, GameString(kFleetCombatTexts, "Ships")).c_str());
}

void CFleetCombatWnd::Refresh() {
    if (m_attackerFleet == nullptr || m_defenderFleet == nullptr) {
        return;
    }
    SetFieldText(GetObjId("FleetCombat_Fleetname_Title_1"), m_attackerFleet->GetName().c_str());
    SetFieldText(GetObjId("FleetCombat_Fleetname_Title_2"), m_defenderFleet->GetName().c_str());
    ShowSideFigures(1);
    ShowSideFigures(2);
    SetFieldText(GetObjId("FleetCombat_Camera_Button"),
                 GameString(kFleetCombatTexts, FormatText("Camera%d", m_cameraMode).c_str()));
    SetFieldText(GetObjId("FleetCombat_Speed_Button"),
                 FormatText("%s (%s)", GameString(kFleetCombatTexts, "SpeedBtn"),
                            GameString(kFleetCombatTexts, FormatText("Speed%d", m_speedSetting).c_str()))
                     .c_str());
    // StartBattle calls Refresh itself and sets m_battleSetUp before that call; without the flag
    // the two would call each other without end.
    if (!m_battleSetUp) {
        StartBattle();
    }
}

FleetBattleBackground CFleetCombatWnd::ChooseBackground(int32_t starSetting, int32_t nebulaSetting, int32_t tileOwner) {
    FleetBattleBackground out;
    // The cap applies to the setting, not to the product: 300 gives 1500 stars, while 4000 is cut
    // to 1000 and gives 5000.
    out.stars = 5 * std::clamp(starSetting, 0, kMostBackgroundStars);
    // A draw of 23 with setting 4 gives (3 + 6) * 4 = 36 nebulas, halved below to 18 for owner -1.
    // That is also the value StartBattle passes when it has no sector mapper to ask.
    out.nebulas = (PresentationRand() % 10 + 6) * std::clamp(nebulaSetting, 0, kMostBackgroundNebulas);
    if (tileOwner == -1) {
        out.nebulas /= 2;
    }
    // Listed owners add one or two images of their own. Others, -1 included, have only the two
    // drawn after the switch, so the list holds two to four names and is not empty.
    switch (tileOwner) {
    case 0:
    case 2:
        out.nebulaImages = {"battles/nebula_blue0.png", "battles/nebula2.png"};
        break;
    case 1:
    case 10:
    case 23:
        out.nebulaImages = {"battles/nebula_red0.png", "battles/nebula_red1.png"};
        break;
    case 3:
    case 7:
        out.nebulaImages = {"battles/nebula_yellow0.png", "battles/nebula5.png"};
        break;
    case 4:
    case 8:
    case 11:
        out.nebulaImages = {"battles/nebula_green0.png", "battles/nebula1.png"};
        break;
    case 5:
    case 9:
        out.nebulaImages = {"battles/nebula_purple0.png", "battles/nebula6.png"};
        break;
    case 6:
        out.nebulaImages = {"battles/nebula_white0.png"};
        break;
    default:
        break;
    }
    // These draws come from the same stream as the battle's seed, which CreateBattle takes later.
    // Adding, removing or skipping a draw here changes the battle a seeded game shows.
    out.nebulaImages.push_back(FormatText("battles/Nebula_generic%d.png", PresentationRand() % 3));
    out.nebulaImages.push_back(FormatText("battles/nebula%d.png", PresentationRand() % 8));
    return out;
}

void CFleetCombatWnd::CreateBattleBackground(int32_t tileOwner) {
    m_background = ChooseBackground(FleetCombatOption("Display", "BackgroundStars", 300),
                                    FleetCombatOption("Display", "BackgroundNebulas", 4), tileOwner);
    // Takes away the stars only; the nebulas keep their count.
    if (FleetCombatOption("Video", "GfxForceNoPointSprites", 0) == 1) {
        m_background.stars = 0;
    }
    IScene* scene = m_view != nullptr ? m_view->GetScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    auto* box = new CStarbox();
    // Holds the box through Init. The Release at the end gives this reference back whether Init
    // succeeded or not, so the box must not be used after it.
    box->AddRef();
    box->SetStarCount(m_background.stars);
    box->SetRadiusRange(250.0f, 500.0f);
    box->SetNebulaRange(1000.0f, 1500.0f);
    box->SetNebulaCount(m_background.nebulas);
    box->SetTextureFolder("./gfx/Space/");
    for (const std::string& image : m_background.nebulaImages) {
        box->AddNebulaTexture(image.c_str());
    }
    box->SetPointSprites(1, 16.0f, 3.0f, 0.0f, 0.0f, 1.0f);
    // Only a box that was initialised becomes the background; after a failure the battle goes on
    // without a new one.
    if (gfx::Succeeded(box->Init(scene, false, false))) {
        m_view->SetBackgroundNode(box);
    }
    box->Release();
}

void CFleetCombatWnd::StartBattle() {
    // Out of sight while the scene is rebuilt; the last step of this method shows it again.
    if (m_view != nullptr) {
        m_view->Hide(1);
    }
    // The sector's owner at the defender's tile decides the colours of the nebulas.
    int32_t tileOwner = -1;
    if (m_defenderFleet != nullptr) {
        if (CSectorMapper* mapper = m_defenderFleet->GetSectorMapper()) {
            tileOwner = mapper->GetZocMap().GetOwner(m_defenderFleet->GetTileX(), m_defenderFleet->GetTileY());
        }
    }
    CreateBattleBackground(tileOwner);
    CloseFleetReport();
    m_startCountdown = kStartCountdownMs;
    m_autoStarted = false;
    for (int32_t side = 1; side <= 2; ++side) {
        const classCivilization* civ = FleetSideCiv(side == 1 ? m_attackerFleet : m_defenderFleet);
        const uint32_t logo = GetObjId(SideControl("FleetCombat_Stats_Logo", side).c_str());
        SetPictureFrame(logo, civ != nullptr ? civ->Race().logo.c_str() : "");
        SetFieldToolTip(logo, civ != nullptr ? civ->displayName.c_str() : "");
    }
    // The main screen stays hidden for the whole battle, and Close shows it again.
    if (classEditFieldWin* main = FindCreatedScreen("CGameScreen")) {
        main->Hide(1);
    }
    // Done before CreateBattle, which hands this same camera to the battle.
    SetUpBattleCamera();
    ClearLog();
    m_pauseState = true;
    m_scenePaused = true;
    // Drops the part of a millisecond left over from an earlier battle.
    m_pendingBattleMs = 0.0f;
    // The 3D battle fills the lists as it enters each ship; without a scene they come from the fleets.
    if (!CreateBattle()) {
        ClearShips();
        for (classStarShip* member : SideMembers(m_attackerFleet)) {
            AddShip(1, member);
        }
        for (classStarShip* member : SideMembers(m_defenderFleet)) {
            AddShip(2, member);
        }
    }
    m_battleSetUp = true;
    ShowFleetReport(m_attackerFleet, m_defenderFleet, true);
    // Starts from zero again, so whatever was taken off the figures while the scene was built does
    // not count. The Refresh after it writes the new values.
    ComputeBattleStats();
    Refresh();
    if (m_view != nullptr) {
        m_view->Show();
    }
}

void CFleetCombatWnd::SetUpBattleCamera() {
    ICamera* camera = m_view != nullptr ? m_view->GetCamera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    // The player's own camera (the free mode) orbits the battle from a distance that shows both
    // fleets; the battle's modes place the eye themselves inside these limits.
    camera->SetSmoothing(true, kBattleCameraSmoothingSeconds);
    camera->SetYUp(true);
    // Half a turn in all, from straight below to straight above, so the orbit does not tip over
    // the poles.
    camera->SetPitchLimits(-std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2);
    const WindowRect r = GetScreenRect();
    // The fields are unsigned: a left edge of -8 would otherwise turn into 4294967288, so negative
    // edges and sizes become 0.
    const gfx::Viewport viewport = {static_cast<uint32_t>(std::max<int32_t>(r.left, 0)),
                                    static_cast<uint32_t>(std::max<int32_t>(r.top, 0)),
                                    static_cast<uint32_t>(std::max<int32_t>(r.right - r.left, 0)),
                                    static_cast<uint32_t>(std::max<int32_t>(r.bottom - r.top, 0)),
                                    kBattleCameraNear,
                                    kBattleCameraFar};
    camera->SetViewport(viewport);
    camera->SetDistanceLimits(kBattleCameraLeastDistance, kBattleCameraGreatestDistance);
    // Set after the limits, so that limits from an earlier use of the camera do not bear on it;
    // 1000 lies between 0.1 and 2700.
    camera->SetDistance(kBattleCameraDistance, true);
}

// Any earlier battle is ended first, even if no new one can be made. False means that there is no
// scene, process manager or fleet to work with, and StartBattle then fills the ship lists from the
// fleets.
bool CFleetCombatWnd::CreateBattle() {
    EndBattleScene();
    IScene* scene = m_view != nullptr ? m_view->GetScene() : nullptr;
    if (scene == nullptr || m_view->GetProcessManager() == nullptr || m_attackerFleet == nullptr ||
        m_defenderFleet == nullptr) {
        return false;
    }
    m_battle = std::make_unique<CFleetCombat>();
    // The battle's seed comes from the presentations' stream: a replay repeats the battle, and a
    // seeded game shows the same battle again.
    m_battle->SetSeed(static_cast<uint32_t>(PresentationRand()));
    // The screen's own star and nebula background stands behind the battle.
    m_battle->SetStarBackground(false);
    m_battle->SetPlanetFactory(&CreateBattlePlanetGraphic);
    // The cast gives null when the battle is not at a planet, and CreateBattlePlanetGraphic makes
    // no backdrop for a null planet.
    m_battle->SetUp(m_view->GetProcessManager(), m_attackerFleet, m_defenderFleet,
                    dynamic_cast<classPlanet*>(m_location), scene, m_view->GetCamera(), m_battleScreen.get());
    // The screen runs the battle's processes itself, at the chosen speed and only while playing.
    m_view->SetProcessesPaused(1);
    m_battle->Initialize();
    // Speed and camera mode belong to the screen and outlive a battle, so each new one is told the
    // present choice.
    m_battle->SetSpeed(m_speedFactor);
    m_battle->SetCameraMode(m_cameraMode);
    // Set up and paused: the scene stands still until Play.
    SetScenePaused(true);
    // A ship the scene could not show (no graphic, no formation left) is still listed.
    for (int32_t side = 1; side <= 2; ++side) {
        for (classStarShip* member : SideMembers(side == 1 ? m_attackerFleet : m_defenderFleet)) {
            if (member != nullptr && FindShipEntry(side, member->GetId()) == nullptr) {
                AddShip(side, member);
            }
        }
    }
    return true;
}

// Does nothing without a battle, so it can be called twice. The camera is released while the
// battle object still exists, which is why it comes before the reset.
void CFleetCombatWnd::EndBattleScene() {
    if (m_battle == nullptr) {
        return;
    }
    m_battle->ReleaseCamera();
    // Its destructor ends its processes in the view's manager and takes its nodes off the scene.
    m_battle.reset();
}

void CFleetCombatWnd::AdvanceBattle(uint32_t elapsedMs) {
    if (m_battle == nullptr || m_view == nullptr) {
        return;
    }
    // The clock is scaled in fractions but spent in whole milliseconds. At half speed 15 ms adds
    // 7.5: 7 are run and 0.5 waits, so the next 15 ms makes 8. Without the remainder slow speeds
    // would lose time on each tick.
    m_pendingBattleMs += static_cast<float>(elapsedMs) * m_speedFactor;
    const auto whole = static_cast<int32_t>(m_pendingBattleMs);
    if (whole < 1) {
        return;
    }
    m_pendingBattleMs -= static_cast<float>(whole);
    // The battle takes seconds and the process manager milliseconds. Both get the same whole step,
    // so ship motion and effects stay together.
    m_battle->Update(static_cast<float>(whole) / 1000.0f);
    if (CProcessManager* processes = m_view->GetProcessManager()) {
        processes->UpdateProcesses(whole);
    }
}

// m_scenePaused is what OnTick looks at to choose between advancing and waiting. It says whether
// the scene stands now; m_pauseState says whether it should stand after a resume.
void CFleetCombatWnd::SetScenePaused(bool paused) {
    m_scenePaused = paused;
    if (m_battle != nullptr) {
        // The battle pauses or resumes the view's own animation through the screen link.
        m_battle->SetScenePaused(paused);
    } else if (m_view != nullptr) {
        m_view->SetAnimationPaused(paused ? 1 : 0);
    }
}

void CFleetCombatWnd::PlayBattle() {
    SetScenePaused(false);
    m_pauseState = false;
    // Gives battle00 to battle02. The draw comes after the battle took its seed, so it does not
    // alter the battle being played.
    InterfaceHooks().PlaySound(FormatText("battle%02d", PresentationRand() % 3));
}

// Leaves m_pauseState alone so that ResumeBattle can tell a passing stop from the player's pause.
void CFleetCombatWnd::PauseBattle() {
    SetScenePaused(true);
}

void CFleetCombatWnd::ResumeBattle() {
    // Back to the player's own choice: a battle he paused stays paused.
    if (m_battleSetUp) {
        SetScenePaused(m_pauseState);
    }
}

void CFleetCombatWnd::RestoreBattleGraphics() {
    IScene* scene = m_view != nullptr ? m_view->GetScene() : nullptr;
    if (!m_battle || scene == nullptr) {
        return;
    }
    m_battle->RestoreSceneAnimations(scene);
    m_battle->RebuildGraphics();
}

void CFleetCombatWnd::AddLogEntry(classStarShip* attacker, classStarShip* target, int32_t damage, bool killed,
                                  bool beam, bool mass, bool missile) {
    if (m_log == nullptr) {
        return;
    }
    auto* entry = new CCombatLogEntryWnd(m_log, &m_logLayouts);
    entry->SetEntry(attacker, target, damage, killed, beam, mass, missile);
    // Placed at the next frame: laying the whole log out for every line would make a long battle's
    // log quadratic.
    entry->Hide(1);
    m_log->InsertEntry(entry, 0, 0);
    // Asks the next Render to lay the log out, once for all the lines added since the last frame.
    m_logLaidOut = false;
    // With explosions turned off the ship is marked as soon as its log line arrives. Should the
    // battle report the same kill again, OnShipDestroyed finds the entry at 100 and takes nothing
    // off a second time.
    if (killed && target != nullptr && FleetCombatOption("GameOptions", "ShowExplosions", 1) == 0) {
        OnShipDestroyed(target->GetId(), false);
        Refresh();
    }
}

void CFleetCombatWnd::AddLogText(const std::string& text) {
    if (m_log == nullptr) {
        return;
    }
    // This class loads its own package, so its lines have a layout cache apart from the hit lines.
    auto* entry = new CCombatLogTextEntryWnd(m_log, &m_logTextLayouts);
    entry->SetText(text);
    entry->Hide(1);
    m_log->InsertEntry(entry, 0, 0);
    m_logLaidOut = false;
}

// Fifty lines added between two frames cost one UpdateScrollRange here instead of fifty.
void CFleetCombatWnd::LayOutLog() {
    if (!m_logLaidOut && m_log != nullptr) {
        m_log->UpdateScrollRange();
    }
    m_logLaidOut = true;
}

gfx::Result CFleetCombatWnd::Render(gfx::Device* device, FontManager* fonts) {
    // Before the base class draws, so that lines added since the last frame have their places in
    // this one.
    LayOutLog();
    return classEditFieldWin::Render(device, fonts);
}

void CFleetCombatWnd::ClearLog() {
    if (m_log != nullptr) {
        m_log->RemoveAllEntries();
    }
}

void CFleetCombatWnd::ShowDetails(bool show) {
    SetFieldHidden(GetObjId("FleetCombat_Desplay_Container"), show ? 0 : 1, 0);
    SetFieldHidden(GetObjId("FleetCombat_Show_Details_Button"), show ? 1 : 0, 0);
    // Set before the battle takes its camera mode again, so IsViewMarginOn already gives the new
    // answer if the battle asks for it.
    m_detailsShown = show;
    // The camera frames the view the panel leaves free.
    if (m_battle != nullptr) {
        m_battle->SetCameraMode(m_cameraMode);
    }
}

void CFleetCombatWnd::ComputeBattleStats() {
    for (int32_t side = 1; side <= 2; ++side) {
        CFleet* fleet = side == 1 ? m_attackerFleet : m_defenderFleet;
        FleetBattleSideStats& s = m_stats[side == 1 ? 0 : 1];
        // The hit points below are added up, so old values must go first. A side without a fleet
        // is left at zero.
        s = FleetBattleSideStats{};
        if (fleet == nullptr) {
            continue;
        }
        // Brings the fleet's own totals up to date before they are read below.
        fleet->RecalcStats();
        for (int32_t c = 0; c < 3; ++c) {
            const auto k = static_cast<size_t>(c);
            s.attackBase[k] = fleet->GetAttack(c);
            s.defenceBase[k] = fleet->GetDefense(c);
            s.defenceBonus[k] = fleet->GetDefenseBonus(c, 1);
            s.attackBonus[k] = fleet->GetAttackBonus(c, side == 1 ? 1 : 0, 1);
            // What the first round alone gives the attacker: 12 with the flag and 9 without it
            // stores 3, which EndFirstRound takes off again. The defender's bonus was read without
            // the flag, so its share is 0.
            s.firstRound[k] = side == 1 ? fleet->GetAttackBonus(c, 1, 1) - fleet->GetAttackBonus(c, 0, 1) : 0;
        }
        const std::vector<classStarShip*> members = SideMembers(fleet);
        s.ships = static_cast<int32_t>(fleet->GetMemberCount());
        // Summed as fractions over the whole fleet and turned into figures once at the end, so
        // small shares of several ships can add up to a whole point.
        std::array<float, 3> attackHelp{}, defenceHelp{};
        for (classStarShip* member : members) {
            const std::array<float, 3> a = member->GetStarbaseAttackAssist();
            const std::array<float, 3> d = member->GetStarbaseDefenseAssist();
            for (size_t k = 0; k < 3; ++k) {
                attackHelp[k] += a[k];
                defenceHelp[k] += d[k];
            }
            // Counts what each ship had left at the start: 60 with 15 damage and 40 with 10 give
            // 75 of 100. Using the starting values lets a replay begin with the same numbers.
            s.hitPoints += member->nBattleStartMaxHitPoints - member->nBattleStartDamage;
            s.maxHitPoints += member->nBattleStartMaxHitPoints;
        }
        for (size_t k = 0; k < 3; ++k) {
            s.attackAssist[k] = TruncateAssistance(attackHelp[k]);
            s.defenceAssist[k] = TruncateAssistance(defenceHelp[k]);
        }
        // Only the sum is kept from going below zero, not each ship's share.
        s.hitPoints = std::max(s.hitPoints, 0);
    }
}

// Searches by the ship id that AddAttackerShip and AddDefenderShip store as entry data. Null means
// no list or no such ship on that side, so callers who know only the id try both sides.
CFleetCombatShipsEntryWnd* CFleetCombatWnd::FindShipEntry(int32_t side, int32_t shipId) const {
    CCustomListBox* list = GetShipList(side);
    return list != nullptr ? dynamic_cast<CFleetCombatShipsEntryWnd*>(list->FindEntryByData(shipId)) : nullptr;
}

void CFleetCombatWnd::OnShipDamaged(int32_t shipId, int32_t damage) {
    const classGalaxy* galaxy = GameView::Galaxy();
    auto* ship = galaxy != nullptr ? dynamic_cast<classStarShip*>(galaxy->FindObject(0, shipId)) : nullptr;
    for (int32_t side = 1; side <= 2; ++side) {
        CFleetCombatShipsEntryWnd* entry = FindShipEntry(side, shipId);
        if (entry == nullptr) {
            continue;
        }
        const int32_t before = entry->GetDamage();
        // A missing ship or one without hit points adds no percent.
        const int32_t most = ship != nullptr ? ship->CalcMaxHitPoints() : 0;
        if (most > 0) {
            // Cut to whole percents: 7 damage of 60 is 11.67 and adds 11. The bar can therefore
            // lag a little behind the hit points.
            entry->AddDamage(static_cast<int32_t>(static_cast<float>(damage) * 100.0f / static_cast<float>(most)));
        }
        // Hits alone may not reach the destroyed mark: 95 plus 11 is capped at 100 and set back to
        // 99. Otherwise OnShipDestroyed would take the ship for one already counted. An entry that
        // was at 100 before the hit stays there.
        if (before < 100 && entry->GetDamage() == 100) {
            entry->SetDamage(99);
        }
        FleetBattleSideStats& s = m_stats[side == 1 ? 0 : 1];
        s.hitPoints = std::max(s.hitPoints - damage, 0);
    }
    // While StartBattle is still building, a Refresh would start the battle over again.
    if (m_battleSetUp) {
        Refresh();
    }
}

// Cuts toward zero: 10 less 2.5 gives 7, and 1 less 2.5 gives -1.
int32_t CFleetCombatWnd::SubtractPart(int32_t stored, float part) {
    // Signed arithmetic in double precision: a figure below zero stays a small negative number
    // instead of wrapping through an unsigned read.
    return static_cast<int32_t>(std::trunc(static_cast<double>(stored) - static_cast<double>(part)));
}

// Takes a lost ship's strength off its side's figures, once per ship. Hit points are left alone
// because OnShipDamaged already takes them off hit by hit. With refresh false the caller has to
// call Refresh itself.
void CFleetCombatWnd::OnShipDestroyed(int32_t shipId, bool refresh) {
    const classGalaxy* galaxy = GameView::Galaxy();
    auto* ship = galaxy != nullptr ? dynamic_cast<classStarShip*>(galaxy->FindObject(0, shipId)) : nullptr;
    for (int32_t side = 1; side <= 2; ++side) {
        CFleetCombatShipsEntryWnd* entry = FindShipEntry(side, shipId);
        // An entry at 100 has been counted already; a second pass would take its figures off
        // twice.
        if (entry == nullptr || entry->GetDamage() == 100) {
            continue;
        }
        entry->AddDamage(100);
        // The entry is marked even if the galaxy no longer knows the ship, but then there are no
        // figures to take off.
        if (ship == nullptr) {
            continue;
        }
        FleetBattleSideStats& s = m_stats[side == 1 ? 0 : 1];
        s.ships -= 1;
        std::array<float, 3> attackBonus{}, defenceBonus{};
        ship->GetAttackBonuses(attackBonus, 0, 1, 1);
        ship->GetDefenseBonuses(defenceBonus, 1, 1);
        const std::array<float, 3> attackHelp = ship->GetStarbaseAttackAssist();
        const std::array<float, 3> defenceHelp = ship->GetStarbaseDefenseAssist();
        for (size_t k = 0; k < 3; ++k) {
            s.attackBase[k] -= ship->GetAttack(static_cast<int32_t>(k));
            s.defenceBase[k] -= ship->GetDefense(static_cast<int32_t>(k));
            // The stored figures are whole numbers while a ship's share has fractions, hence
            // SubtractPart here and plain subtraction for the base values.
            s.attackAssist[k] = SubtractPart(s.attackAssist[k], attackHelp[k]);
            s.attackBonus[k] = SubtractPart(s.attackBonus[k], attackBonus[k]);
            s.defenceBonus[k] = SubtractPart(s.defenceBonus[k], defenceBonus[k]);
            s.defenceAssist[k] = SubtractPart(s.defenceAssist[k], defenceHelp[k]);
        }
    }
    if (refresh) {
        Refresh();
    }
}

// Takes the attacker's first-round share off its bonus. The share is not cleared, so this may run
// only once after each ComputeBattleStats.
void CFleetCombatWnd::EndFirstRound() {
    for (FleetBattleSideStats& s : m_stats) {
        for (size_t k = 0; k < 3; ++k) {
            s.attackBonus[k] -= s.firstRound[k];
        }
    }
    Refresh();
}

// For ships listed straight from a fleet, with damage as it stood at the start; ships the 3D
// battle enters bring their own percent through the link.
void CFleetCombatWnd::AddShip(int32_t side, classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    if (side == 1) {
        AddAttackerShip(EnsureShipThumbnail(ship), ship->GetId(), StartDamagePercent(ship), ship->GetName());
    } else {
        AddDefenderShip(EnsureShipThumbnail(ship), ship->GetId(), StartDamagePercent(ship), ship->GetName());
    }
}

void CFleetCombatWnd::AddAttackerShip(const std::string& thumbnail, int32_t shipId, int32_t damagePercent,
                                      const std::string& tip) {
    if (m_attackerList == nullptr) {
        return;
    }
    auto* entry = new CFleetCombatShipsEntryWnd(m_attackerList, &m_shipLayouts);
    entry->SetShip(thumbnail, damagePercent);
    // FindShipEntry looks for this id; without it the entry would get no damage and no kill.
    entry->SetEntryData(shipId);
    if (!tip.empty()) {
        entry->SetToolTipText(tip);
    }
    m_attackerList->AppendEntry(entry, 0, 1);
}

void CFleetCombatWnd::AddDefenderShip(const std::string& thumbnail, int32_t shipId, int32_t damagePercent,
                                      const std::string& tip) {
    if (m_defenderList == nullptr) {
        return;
    }
    auto* entry = new CFleetCombatShipsEntryWnd(m_defenderList, &m_shipLayouts);
    entry->SetShip(thumbnail, damagePercent);
    entry->SetEntryData(shipId);
    if (!tip.empty()) {
        entry->SetToolTipText(tip);
    }
    m_defenderList->AppendEntry(entry, 0, 1);
}

void CFleetCombatWnd::ClearShips() {
    for (CCustomListBox* list : {m_attackerList, m_defenderList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
}

void CFleetCombatWnd::ApplySpeed() {
    Refresh();
    // Also scales the time in AdvanceBattle, so the process manager speeds up along with the
    // battle.
    m_speedFactor = SpeedFactor(m_speedSetting);
    if (m_battle != nullptr) {
        m_battle->SetSpeed(m_speedFactor);
        // The ships' motion follows the new speed at once, not its running average.
        m_battle->ResetFrameAverage();
    }
}

// Brings one side back to the map. The fleet is passed by reference because a wrapping fleet is
// disbanded here and the screen's own pointer must be cleared with it; a real fleet keeps its
// pointer.
void CFleetCombatWnd::EndSide(CFleet*& fleet, classStarShip* ship, bool wrapped, int32_t movesUsed) {
    IMapViewHooks& map = MapViewHooks();
    const bool explosions = FleetCombatOption("GameOptions", "ShowExplosions", 1) != 0;
    if (wrapped) {
        if (ship != nullptr) {
            if (ship->IsDestroyed()) {
                // The map's death effect belongs to the map graphics; the ship leaves the map now.
                map.NotifyMapViewObject(explosions ? kNoticeShipExploding : kNoticeShipGone, ship);
            } else {
                // A ship in orbit gets neither notice; one in open space is put back and redrawn.
                if (ship->pOrbitPlanet == nullptr) {
                    map.NotifyMapViewObject(kNoticeShipBack, ship);
                    map.NotifyMapViewObject(kNoticeShipRedraw, ship);
                }
                ship->SetBattle(0);
            }
        }
        if (fleet != nullptr) {
            if (ship != nullptr) {
                // The wrapping fleet takes the ship's remaining moves before it is disbanded.
                fleet->SetMovesLeft(ship->nMovesLeft);
            }
            fleet->Disband();
        }
        fleet = nullptr;
        return;
    }
    if (fleet == nullptr) {
        return;
    }
    // A fleet is reported gone only when it has no members and is marked destroyed as well.
    if (fleet->GetMemberCount() > 0 || !fleet->IsDestroyed()) {
        if (fleet->GetMemberCount() > 1) {
            map.NotifyMapViewObject(kNoticeShipBack, fleet);
            map.NotifyMapViewObject(kNoticeShipRedraw, fleet);
        }
        // Charges the moves spent before the battle to the present total: with 3 used, a fleet
        // whose total is now 5 has 2 left.
        fleet->SetMovesLeft(fleet->nTotalMoves - movesUsed);
        fleet->SetBattle(0);
    } else {
        map.NotifyMapViewObject(explosions ? kNoticeShipExploding : kNoticeShipGone, fleet);
    }
}

std::vector<classStarShip*> CFleetCombatWnd::DyingOnMap() const {
    // What has a graphic of its own on the map and dies here: a wrapped ship, or a fleet that loses
    // every member.
    const auto dies = [](const classStarShip* ship) {
        // Ships that are dead by damage but not yet marked count too: of 60 points, 60 damage
        // leaves 0 and dies, 59 leaves 1 and lives.
        return ship->IsDestroyed() || ship->nBattleStartMaxHitPoints - ship->nDamage < 1;
    };
    std::vector<classStarShip*> dying;
    for (int32_t side = 1; side <= 2; ++side) {
        const bool wrapped = side == 1 ? m_attackerWrapped : m_defenderWrapped;
        classStarShip* ship = side == 1 ? m_attackerShip : m_defenderShip;
        CFleet* fleet = side == 1 ? m_attackerFleet : m_defenderFleet;
        if (wrapped) {
            if (ship != nullptr && dies(ship)) {
                dying.push_back(ship);
            }
            continue;
        }
        const std::vector<classStarShip*> members = SideMembers(fleet);
        // The empty test is needed because all_of is true for an empty range, which would report a
        // fleet without members as dying.
        if (fleet != nullptr && !members.empty() && std::all_of(members.begin(), members.end(), dies)) {
            dying.push_back(fleet);
        }
    }
    return dying;
}

void CFleetCombatWnd::OnEndOfBattle() {
    // Holds ship movement until AllowShipMoving. A return added between the two would leave ships
    // unable to move.
    g_bPreventMoveShip = 1;
    // The dead explode on the map while their graphics still stand there; ships move again after
    // the explosions.
    const bool explosions = FleetCombatOption("GameOptions", "ShowExplosions", 1) != 0;
    MapViewBattleHooks mapBattles;
    const bool blocked = explosions && mapBattles.ShowBattleDeathsOnMap(DyingOnMap());
    // The report holds the fleets this end disbands and the ships it removes: it forgets them first.
    ClearFleetReport();
    if (m_attackerWrapped && m_attackerFleet != nullptr && m_attackerShip != nullptr) {
        m_attackerFleet->SetMovesLeft(m_attackerShip->nMovesLeft);
    }
    if (m_defenderWrapped && m_defenderFleet != nullptr && m_defenderShip != nullptr) {
        m_defenderFleet->SetMovesLeft(m_defenderShip->nMovesLeft);
    }
    // The dead leave before EndSide runs, since it judges a fleet by the members it has left.
    for (CFleet* fleet : {m_attackerFleet, m_defenderFleet}) {
        if (fleet != nullptr && !fleet->IsDestroyed()) {
            fleet->RemoveDeadShips();
        }
    }
    EndSide(m_attackerFleet, m_attackerShip, m_attackerWrapped, m_attackerMovesUsed);
    EndSide(m_defenderFleet, m_defenderShip, m_defenderWrapped, m_defenderMovesUsed);
    m_battleSetUp = false;
    InterfaceHooks().RefreshMainScreenContext();
    // When explosions are being shown on the map, movement is not released here but after them.
    if (!blocked) {
        AllowShipMoving("CFleetCombatWnd::OnEndOfBattle");
    }
    DebugMessage("END OF BATTLE");
    if (m_view != nullptr) {
        m_view->ClearScene();
    }
}

void CFleetCombatWnd::LeaveBattle() {
    // Every ship's shown damage is brought to its final damage (a battle left half played shows
    // the rest), then the battle's camera is released and its processes and nodes go before the
    // model ends it.
    if (m_battle != nullptr) {
        m_battle->ApplyFinalDamage();
    }
    EndBattleScene();
    // The battle has ended its own processes by now; this clears whatever else still runs in the
    // view.
    if (m_view != nullptr && m_view->GetProcessManager() != nullptr) {
        m_view->GetProcessManager()->DeleteAllProcesses(true);
    }
    OnEndOfBattle();
    // Back on the map, the main screen shows no panel over it.
    if (GetGalaxyMapView() != nullptr) {
        if (CGameScreen* main = GetGameScreen()) {
            main->SetPanelMode(panelmode::None, false);
        }
    }
    // Closed with or without a map view: the battle is gone, so the screen has nothing left to show.
    Close();
    // The selected ship's panel shows its state after the battle.
    RefreshShownShipPanel();
}

// Undoes what Show and StartBattle did to the music and the main screen. A screen already hidden
// is left alone, so a second call does not touch the music. It does not end the battle;
// LeaveBattle does that first.
void CFleetCombatWnd::Close() {
    if (IsHiddenInTree() != 0) {
        return;
    }
    if (SoundManager* sound = Shell().sound.get()) {
        sound->SetEventMusicMode(true);
    }
    if (classGalaxy* galaxy = GameActions::Galaxy()) {
        galaxy->ChooseMusic(false, false);
    }
    CloseFleetReport();
    // A drag in progress ends with the screen: a hidden window must not keep the mouse.
    if (GetCaptureWindow() == this) {
        ReleaseCaptureWindow();
    }
    m_dragging = false;
    Hide(1);
    if (classEditFieldWin* main = FindCreatedScreen("CGameScreen")) {
        main->Show();
    }
}

// A running scene only advances the battle. A paused one counts down to the automatic start and
// moves the camera.
void CFleetCombatWnd::OnTick(uint32_t elapsedMs) {
    if (!m_scenePaused) {
        AdvanceBattle(elapsedMs);
        return;
    }
    // From 1000 with ticks of 16 ms, 62 ticks leave 8 and the 63rd gives -8, which passes the test
    // for less than 1.
    m_startCountdown -= static_cast<int32_t>(elapsedMs);
    if (!m_autoStarted && FleetCombatOption("GameOptions", "AutoPlayFullBattles", 0) != 0 && m_startCountdown < 1 &&
        m_battleSetUp) {
        PlayBattle();
        // The countdown stays below 1 from here on, so without this flag the next pause would be
        // ended at once.
        m_autoStarted = true;
    }
    // The scene stands still, but the camera keeps moving smoothly to where the player sent it.
    if (ICamera* camera = m_view != nullptr ? m_view->GetCamera() : nullptr) {
        // Milliseconds to seconds, the unit the camera takes.
        camera->Update(static_cast<float>(elapsedMs) * 0.001f);
    }
}

int32_t CFleetCombatWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::TimerTick) {
        return 0;
    }
    const EventPoint at = MouseEventPoint(p1, p2);
    switch (kind) {
    case wevent::MouseMove:
        // A drag moves the battle's camera; the screen holds the mouse from the press to the
        // release, so the drag goes on over the panels and its points stay in the screen's frame.
        if (GetCaptureWindow() == this) {
            if (m_dragging && m_battle != nullptr) {
                m_battle->OnMouseDrag(m_dragX, m_dragY, at.x, at.y);
            }
            // Each move hands over the step from the last point to this one. The point is stored
            // even without a battle, so a later step does not start from an old place.
            m_dragX = at.x;
            m_dragY = at.y;
        }
        return 1;
    case wevent::LeftClick:
        return 1;
    case wevent::LeftUp:
        // Another window may hold the mouse by now, and its capture must not be taken away.
        if (GetCaptureWindow() == this) {
            ReleaseCaptureWindow();
        }
        m_dragging = false;
        return 1;
    case wevent::LeftDown:
        SetCaptureWindow(this);
        m_dragging = true;
        // The first move is measured from the press: down at 100 and moved to 104 drags by 4, not
        // from where an earlier drag ended.
        m_dragX = at.x;
        m_dragY = at.y;
        return 1;
    case wevent::TimerTick:
        // For a timer tick p1 carries the elapsed milliseconds, not a mouse position.
        OnTick(static_cast<uint32_t>(p1));
        return 1;
    case wevent::ButtonClicked:
        m_clicks.Dispatch(code);
        return 1;
    case wevent::ButtonRightClicked:
        m_rightClicks.Dispatch(code);
        return 1;
    default:
        return 0;
    }
}
