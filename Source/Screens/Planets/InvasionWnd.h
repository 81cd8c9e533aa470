// The invasion screen: a ground invasion of a planet in which the human player attacks or defends.
// The two sides' figures side by side, a movie of the planet's most notable improvement that turns
// from normal to smoking, damaged and ruined as the defenders fall, the tilted planet surface with
// army icons, and, once Attack is pressed, the invasion process decides the invasion and the
// losses replay as ground units shooting at each other. At the end it reports what the invasion
// cost the planet.
#pragma once

#include "Battles/InvasionProcess.h"
#include "Battles/Scenes/GroundUnit.h"
#include "Foundation/Process.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BinkMovieWin;
class CTiltedPlanet3DWindow;
class SliderWin;
class classCivilization;
class classInvasionTactic;
class classPlanet;
class classStarShip;
class IPlanetImprovement;

class CInvasionWnd : public classEditFieldWin {
public:
    // One shot of the replay: which side shoots, the shooting unit, the unit hit and the troops it loses.
    struct Shot {
        bool defendersShoot = false;
        int32_t shooter = -1;
        int32_t target = -1;
        int32_t lost = 0;
    };
    // Where an army icon stands: the unit's side and index and the surface tile.
    struct ArmyIcon {
        bool attacker = false;
        int32_t unit = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    enum MovieStage : uint32_t { kNormal = 0, kSmoking = 1, kDamaged = 2, kRuined = 3, kNoStage = 4 };

    explicit CInvasionWnd(MWin* parent);
    ~CInvasionWnd() override;

    int32_t Create() override;
    void Show() override;
    int32_t Hide(int32_t alsoParent) override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetInvasion(classPlanet* planet, classStarShip* ship, classInvasionTactic* tactic);
    // Units of 2500 troops (and one for the rest) for the defenders, one unit for the attacker.
    void CreateGroundUnits(int32_t attackerTroops, int32_t defenderTroops);
    void ClearGroundUnits();
    void PlaceArmyIcons();
    void ChooseMovies();
    // The shots that replay the losses; the losing side's last troop falls in the last shot.
    void ScheduleShots(int32_t attackerLosses, int32_t defenderLosses, bool defenderWins);
    void UpdateAnimation(float seconds, bool finishing);
    void FinishAnimation();
    // Press Attack as the player does (Attack, Skip battle, Done by the state).
    void PressAttack();

    // True when p's movies come before q's: special improvements first, the capital and the
    // initial colony last.
    static bool CompareMovieImprovements(IPlanetImprovement* p, IPlanetImprovement* q);
    // Troops of each unit: 2500 while more remain when split, else the rest (at least 5).
    static std::vector<int32_t> SplitTroops(int32_t troops, bool split);
    // The icon counts of a attacking and d defending units on g good tiles.
    static void ReduceIconCounts(int32_t& attackers, int32_t& defenders, int32_t goodTiles);
    // The movie stage for the defenders' ratio left, from the current stage.
    static uint32_t NextMovieStage(uint32_t stage, float ratio);

    uint32_t Id(const char* name) const { return GetObjId(name); }
    classPlanet* GetPlanet() const { return m_planet; }
    classStarShip* GetShip() const { return m_ship; }
    classInvasionTactic* GetTactic() const { return m_tactic; }
    CInvasionProcess* GetProcess() const { return m_process.get(); }
    const InvasionSide& GetAttackerRecord() const { return m_attackerRecord; }
    const InvasionSide& GetDefenderRecord() const { return m_defenderRecord; }
    const UnitList& GetAttackerUnits() const { return m_attackerUnits; }
    const UnitList& GetDefenderUnits() const { return m_defenderUnits; }
    const std::deque<Shot>& GetShots() const { return m_shots; }
    const std::vector<ArmyIcon>& GetArmyIcons() const { return m_icons; }
    const std::array<std::string, 4>& GetMovies() const { return m_movies; }
    const std::string& GetInvasionSound() const { return m_invasionSound; }
    uint32_t GetMovieStage() const { return m_movieStage; }
    bool IsStarted() const { return m_started; }
    bool IsFinished() const { return m_finished; }
    int32_t GetAttackerLost() const { return m_attackerLost; }
    int32_t GetDefenderLost() const { return m_defenderLost; }
    int32_t GetQualityLost() const { return m_qualityLost; }
    int32_t GetImprovementsDestroyed() const { return m_improvementsDestroyed; }
    // The tiles (column, row) whose improvements the invasion destroyed, from its outcome.
    const std::vector<std::pair<int32_t, int32_t>>& GetDestroyedTiles() const { return m_destroyedTiles; }
    // Marks each listed tile that holds no improvement with the destroyed-improvement picture.
    void ShowDestroyedImprovements(const std::vector<std::pair<int32_t, int32_t>>& tiles);
    int32_t GetInfluenceLost() const { return m_influenceLost; }
    CTiltedPlanet3DWindow* GetPlanetMap() const { return m_map; }
    const std::string& GetSummary() const { return m_summary; }

private:
    void LoadLayout();
    void OnTick(int32_t elapsedMs);
    void CopyRecords();
    void ShowSideFigures(int32_t attackerTroops, int32_t defenderTroops);
    void TakeOutcome();
    void UpdateMovieStage();
    void PlayInvasionSound();
    Shot MakeShot(bool defendersShoot, int32_t amount, int32_t left);
    void ApplyShot(const Shot& shot, bool finishing);
    void UpdateUnits(bool finishing);
    void TintFrames();

    bool m_created = false;
    classPlanet* m_planet = nullptr;
    classStarShip* m_ship = nullptr;
    classInvasionTactic* m_tactic = nullptr;
    classCivilization* m_defenderCiv = nullptr;
    classCivilization* m_attackerCiv = nullptr;
    std::unique_ptr<CInvasionProcess> m_process;
    InvasionSide m_attackerRecord;
    InvasionSide m_defenderRecord;
    // The sides the ground units count their hits against.
    InvasionSide m_attackerUnitSide;
    InvasionSide m_defenderUnitSide;
    int32_t m_qualityLost = 0;
    int32_t m_improvementsDestroyed = 0;
    std::vector<std::pair<int32_t, int32_t>> m_destroyedTiles;
    int32_t m_influenceLost = 0;
    std::array<std::string, 4> m_movies;
    std::string m_invasionSound;
    std::string m_summary;
    int32_t m_clockMs = 0;
    CTiltedPlanet3DWindow* m_map = nullptr;
    bool m_savedLightOverride = false;
    SliderWin* m_defendingBar = nullptr;
    SliderWin* m_attackingBar = nullptr;
    std::unique_ptr<CProcessManager> m_effects;
    BinkMovieWin* m_movie = nullptr;
    bool m_halted = true;
    bool m_finished = false;
    bool m_started = false;
    bool m_autoClicking = false;
    float m_speed = 1.0f;
    int32_t m_shotInterval = 200;
    int32_t m_accumulated = 0;
    int32_t m_startDelay = 2000;
    int32_t m_endTime = 0;
    UnitList m_defenderUnits;
    UnitList m_attackerUnits;
    EntryList m_defenderRow;
    EntryList m_attackerRow;
    int32_t m_attackerLost = 0;
    int32_t m_defenderLost = 0;
    uint32_t m_movieStage = kNoStage;
    std::deque<Shot> m_shots;
    std::map<int32_t, int32_t> m_attackerLeft;
    std::map<int32_t, int32_t> m_defenderLeft;
    std::vector<ArmyIcon> m_icons;
    ClickTable m_clicks;
};

// The one invasion screen, null before it is made.
CInvasionWnd* GetInvasionScreen();
