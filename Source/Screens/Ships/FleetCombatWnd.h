// The fleet battle screen: the full-screen viewer of a battle between two fleets (or a fleet and a
// ship, or two ships). It hosts the battle's scene view with the 3D battle replayed in it
// (CFleetCombat), drives its clock at the chosen speed, keeps the running combat
// log, both sides' statistics and ship lists, and on Done ends the battle in the model and on the
// map: the dead are removed, a temporary fleet made around a single ship is disbanded, the fleets
// get their moves back and the ship-move block is lifted.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCustomListBox;
class CFleet;
class CFleetCombat;
class IFleetCombatScreen;
class CFleetCombatShipsEntryWnd;
class CSceneViewWnd;
class CStarbox;
class XRObject;
class classStarShip;

// One side's figures on the fleet battle screen. Index 0 mass driver / armor, 1 beam / shield,
// 2 missile / point defence.
struct FleetBattleSideStats {
    int32_t ships = 0;
    int32_t hitPoints = 0;
    int32_t maxHitPoints = 0;
    std::array<int32_t, 3> attackBase{};
    std::array<int32_t, 3> attackAssist{};
    std::array<int32_t, 3> attackBonus{};
    std::array<int32_t, 3> firstRound{};
    std::array<int32_t, 3> defenceBase{};
    std::array<int32_t, 3> defenceAssist{};
    std::array<int32_t, 3> defenceBonus{};
};

// The battle background's counts and pictures.
struct FleetBattleBackground {
    int32_t stars = 0;
    int32_t nebulas = 0;
    std::vector<std::string> nebulaImages;
};

class CFleetCombatWnd : public classEditFieldWin {
public:
    static constexpr int32_t kSpeedSettings = 5;
    static constexpr int32_t kCameraModes = 13;

    explicit CFleetCombatWnd(MWin* parent);
    ~CFleetCombatWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // Lays the combat log out once per frame when lines came in since the last one.
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    // The combat log laid out now (lines added since the last frame take their places).
    void LayOutLog();

    // The two sides; a single ship is wrapped in a temporary fleet named after it.
    void SetCombatants(classStarShip* attacker, classStarShip* defender, XRObject* location);
    void StartBattle();
    void PlayBattle();
    // Done: the battle ends in the model and on the map and the screen closes.
    void LeaveBattle();
    void OnEndOfBattle();
    void Close();

    void AddLogEntry(classStarShip* attacker, classStarShip* target, int32_t damage, bool killed, bool beam, bool mass,
                     bool missile);
    void AddLogText(const std::string& text);
    void ClearLog();
    void ShowDetails(bool show);
    bool IsDetailsShown() const { return m_detailsShown; }
    // Pauses the battle's scene (the fleet report over it); the player's pause state is kept.
    void PauseBattle();
    void ResumeBattle();
    // After the device was reset (the scene view has rebuilt its ship graphics): the battle's
    // saved ship poses and engine trail points are taken again from the rebuilt ships. Nothing
    // without a battle or its scene.
    void RestoreBattleGraphics();
    // The scene paused or running: the battle's (its view's own animation) and the ticks' clock.
    void SetScenePaused(bool paused);

    void ComputeBattleStats();
    void OnShipDamaged(int32_t shipId, int32_t damage);
    void OnShipDestroyed(int32_t shipId, bool refresh);
    void EndFirstRound();
    // The side's list gets the ship with its damage at the start of the battle (at most 99 percent).
    void AddShip(int32_t side, classStarShip* ship);
    void AddAttackerShip(const std::string& thumbnail, int32_t shipId, int32_t damagePercent, const std::string& tip);
    void AddDefenderShip(const std::string& thumbnail, int32_t shipId, int32_t damagePercent, const std::string& tip);
    void ClearShips();

    static float SpeedFactor(int32_t setting);
    // The background's star and nebula counts from the display settings (negative ones count 0),
    // the nebula draw and the battle tile's owner; draws from the presentation stream.
    static FleetBattleBackground ChooseBackground(int32_t starSetting, int32_t nebulaSetting, int32_t tileOwner);
    // A side's figure after a destroyed ship's real-valued part is taken off it.
    static int32_t SubtractPart(int32_t stored, float part);

    uint32_t Id(const char* name) const { return GetObjId(name); }
    CFleet* GetAttackerFleet() const { return m_attackerFleet; }
    CFleet* GetDefenderFleet() const { return m_defenderFleet; }
    bool IsAttackerWrapped() const { return m_attackerWrapped; }
    bool IsDefenderWrapped() const { return m_defenderWrapped; }
    bool IsBattleSetUp() const { return m_battleSetUp; }
    // The battle stands still (set up, paused by the player or under the fleet report).
    bool IsPaused() const { return m_scenePaused; }
    // The player's own choice, restored when the fleet report closes.
    bool GetPauseState() const { return m_pauseState; }
    bool IsAutoStarted() const { return m_autoStarted; }
    int32_t GetSpeedSetting() const { return m_speedSetting; }
    float GetSpeedFactor() const { return m_speedFactor; }
    int32_t GetCameraMode() const { return m_cameraMode; }
    const FleetBattleSideStats& GetStats(int32_t side) const { return side == 1 ? m_stats[0] : m_stats[1]; }
    CCustomListBox* GetLog() const { return m_log; }
    CCustomListBox* GetShipList(int32_t side) const { return side == 1 ? m_attackerList : m_defenderList; }
    CFleetCombatShipsEntryWnd* FindShipEntry(int32_t side, int32_t shipId) const;
    const FleetBattleBackground& GetBackground() const { return m_background; }
    // The 3D battle shown, null without a scene view or battle.
    CFleetCombat* GetBattle() const { return m_battle.get(); }
    CSceneViewWnd* GetSceneView() const { return m_view; }

private:
    void LoadLayout();
    void ShowSidePage(int32_t side, bool stats);
    void ShowSideFigures(int32_t side);
    void ApplySpeed();
    void OnTick(uint32_t elapsedMs);
    void EndSide(CFleet*& fleet, classStarShip* ship, bool wrapped, int32_t movesUsed);
    // The ships and fleets whose map graphics go with this battle (before the dead are removed).
    std::vector<classStarShip*> DyingOnMap() const;
    void CreateBattleBackground(int32_t tileOwner);
    // The view's camera set for a battle: smoothing, ground plane, clip planes and the distance of
    // the player's own camera.
    void SetUpBattleCamera();
    // The 3D battle on the scene view; false (and the lists filled from the fleets) without one.
    bool CreateBattle();
    void EndBattleScene();
    // Runs the battle's processes and motion for the real milliseconds at the chosen speed.
    void AdvanceBattle(uint32_t elapsedMs);

    bool m_created = false;
    CFleet* m_attackerFleet = nullptr;
    CFleet* m_defenderFleet = nullptr;
    classStarShip* m_attackerShip = nullptr;
    classStarShip* m_defenderShip = nullptr;
    XRObject* m_location = nullptr;
    bool m_attackerWrapped = false;
    bool m_defenderWrapped = false;
    CSceneViewWnd* m_view = nullptr;
    bool m_battleSetUp = false;
    int32_t m_speedSetting = 0;
    float m_speedFactor = 1.0f;
    int32_t m_cameraMode = 0;
    int32_t m_startCountdown = 1000;
    CCustomListBox* m_log = nullptr;
    CCustomListBox* m_attackerList = nullptr;
    CCustomListBox* m_defenderList = nullptr;
    bool m_autoStarted = false;
    bool m_logLaidOut = true;
    bool m_detailsShown = true;
    bool m_pauseState = true;
    bool m_scenePaused = true;
    bool m_dragging = false;
    int16_t m_dragX = 0;
    int16_t m_dragY = 0;
    // Battle milliseconds not yet handed to the processes (speeds below 1 and fractions).
    float m_pendingBattleMs = 0.0f;
    std::unique_ptr<IFleetCombatScreen> m_battleScreen;
    std::unique_ptr<CFleetCombat> m_battle;
    int32_t m_attackerMovesUsed = 0;
    int32_t m_defenderMovesUsed = 0;
    std::vector<EditFieldDef> m_logLayouts;
    std::vector<EditFieldDef> m_logTextLayouts;
    std::vector<EditFieldDef> m_shipLayouts;
    std::array<FleetBattleSideStats, 2> m_stats{};
    FleetBattleBackground m_background;
    ClickTable m_clicks;
    // The right-click of the speed and camera buttons steps back.
    ClickTable m_rightClicks;
};

// The one fleet battle screen, null before it is made.
CFleetCombatWnd* GetFleetCombatScreen();
