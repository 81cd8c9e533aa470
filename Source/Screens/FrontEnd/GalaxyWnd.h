// The galaxy setup page, the first page of the new-game setup: the galaxy's size and contents on
// nine spinners, an optional custom map and scenario, the victory conditions and the game options.
// Next writes them into the new-game record and starts the galaxy's creation in the background.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class BinkMovieWin;
class ComboBoxWin;
class SpinnerWin;
struct NewGameSetup;

// The spinners in the order GetSpinnerChoice names them.
enum GalaxySpinnerKind : int32_t {
    kSpinnerSize = 0,
    kSpinnerAnomalies = 1,
    kSpinnerDensity = 2,
    kSpinnerTechRate = 3,
    kSpinnerStars = 4,
    kSpinnerPlanets = 5,
    kSpinnerHabitable = 6,
    kSpinnerAsteroids = 7,
    kSpinnerMinorRaces = 8,
    kGalaxySpinnerCount = 9,
};

// Display names to file paths, ordered and searched without regard to case.
struct SetupNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using SetupFileTable = std::map<std::string, std::string, SetupNameLess>;

class CGalaxyWnd : public classEditFieldWin {
public:
    explicit CGalaxyWnd(MWin* parent);
    ~CGalaxyWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Stores the chosen index of a spinner; true when it is the random item. Other kinds: false.
    bool GetSpinnerChoice(int32_t kind, int32_t* index);
    // The scenario chooser's name, selected without a change notice.
    void SetScenarioSelection(const std::string& name);
    void ShowVictoryChecks();
    // False only when every choice equals the record (a random choice always differs).
    bool HasChanged();
    void CommitSettings();
    // Each spinner on its random item (but the minor races') gives the record one of its real items.
    void DrawRandomChoices(NewGameSetup& setup);
    void DescribeVictoryConditions();
    void OnCustomMapChanged();
    void OnScenarioChanged();
    // Next and Back, as their buttons do.
    void GoNext();
    void GoBack();

    SpinnerWin* GetSpinner(int32_t kind) const { return m_spinners[static_cast<size_t>(kind)]; }
    ComboBoxWin* GetCustomMapCombo() const { return m_mapCombo; }
    ComboBoxWin* GetScenarioCombo() const { return m_scenarioCombo; }
    const std::string& GetCustomMapName() const { return m_mapName; }
    const std::string& GetScenarioName() const { return m_scenarioName; }
    const std::string& GetVictoryDescription() const { return m_victoryText; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    // The size's movie in its frame (the movie of the index, looping).
    void PlaySizeMovie(int32_t index);

private:
    void BuildLayout();
    void FillSpinners();
    void FillCustomMapList();
    void FillScenarioList();
    void ReadOptionsFromPreferences();
    void ShowIcon(int32_t kind);
    void OnSpinnerChanged(uint32_t control, int32_t index);
    int32_t SpinnerKindOf(uint32_t control) const;
    int32_t SpinnerIndex(int32_t kind) const;
    int32_t SpinnerLast(int32_t kind) const;
    int32_t CustomSizeIndex() const;

    std::array<SpinnerWin*, kGalaxySpinnerCount> m_spinners{};
    std::array<uint32_t, kGalaxySpinnerCount> m_spinnerIds{};
    ComboBoxWin* m_mapCombo = nullptr;
    ComboBoxWin* m_scenarioCombo = nullptr;
    BinkMovieWin* m_sizeMovie = nullptr;
    std::string m_mapName;
    std::string m_scenarioName;
    std::string m_victoryText;
    bool m_created = false;
    bool m_hasRandom = false;
    ClickTable m_clicks;
};

// The galaxy page, once made.
CGalaxyWnd* GetGalaxyPage();
// The process-wide tables of the custom maps and the scenarios the page listed.
SetupFileTable& CustomMapTable();
SetupFileTable& ScenarioTable();
// The path of a name: a display name, or (as the preferences store them) a file's base name;
// empty when neither is listed.
std::string ResolveSetupFile(const SetupFileTable& table, const std::string& name);
// The display name a stored name stands for (display name or base name), empty when not listed.
std::string FindSetupDisplayName(const SetupFileTable& table, const std::string& name);
// Resolves the two names into the record: paths, the custom map's players and the scenario.
void ApplyCustomMapAndScenario(const std::string& mapName, const std::string& scenarioName);
// Forgets the tables (tests).
void ResetGalaxyPageTables();
// A setup file's fault (the key of its reason among the galaxy page's texts; empty when the file is
// sound) told to the player in a message box that names the file and why, under the caption given
// (the galaxy page's when none), and logged; a detail (the section a cut scenario ends before) goes
// into the reason's text. True when the file is refused.
bool RefuseDamagedSetupFile(const std::string& path, const std::string& fault, const char* caption = nullptr,
                            const std::string& detail = {});
