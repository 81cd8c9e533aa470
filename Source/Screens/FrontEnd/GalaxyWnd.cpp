// The galaxy setup page: its lists and spinners, the choices' effects, and the commit into the
// new-game record with the background creation of the galaxy.
#include "Screens/FrontEnd/GalaxyWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/Paths.h"
#include "Saves/Campaign.h"
#include "Saves/CustomMapFile.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndRandom.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/ScenarioSetup.h"
#include "Screens/FrontEnd/ScenarioWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellWorkers.h"
#include "Window/BinkMovieWin.h"
#include "Window/ComboBoxWin.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

#include <strings.h>

namespace {
// Lets the player choose a galaxy's size, contents, map, scenario, victory kinds and options, and
// turns those choices into the new-game record. Create loads the layout, fills the lists from
// files and text tables and restores the preferences; the event handlers then keep spinners,
// combos and check boxes in step. GoNext compares the page with the record, commits it when needed
// and starts the galaxy's creation. The row tables tie each control to its preference key and
// record field, and the two file tables map displayed titles to paths for both the combos and the
// commit.
const char* const kGalaxyTexts = "GalaxyWnd";
const char* const kSetupSection = "GalaxySetup";
// Paths are cut to this many characters when they are stored in the record.
constexpr size_t kMaxPathChars = 260;
constexpr size_t kMaxDescriptionChars = 1000;
// The standard galaxy sizes are 0 to this.
constexpr int32_t kLargestStandardSize = 6;
// The scenario's technology rate is given in percent steps of this.
constexpr int32_t kTechRateStep = 20;
// The index used when no scenario file sets a rate, and written to the record when a scenario is
// loaded.
constexpr int32_t kDefaultTechRateIndex = 2;

// One row carries everything the loops need for a spinner. The member pointer lets CommitSettings,
// HasChanged and DrawRandomChoices reach the right record field without a switch, so a row's
// position must match its kind.
struct SpinnerRow {
    const char* control;
    const char* key;
    int32_t fallback;
    int32_t NewGameSetup::*field;
    const char* iconControl; // null: no icon
    const char* iconStem;
    // Index 0 of the stars spinner shows Stars_1, while the minor races use 0, so that index 3
    // shows MinorRaces_3 and the picture's number equals the count.
    int32_t iconOffset; // added to the index in the icon's name
};
// By GalaxySpinnerKind.
const SpinnerRow kSpinnerRows[kGalaxySpinnerCount] = {
    {"Size_Spinner_Back", "GalaxySize", 1, &NewGameSetup::galaxySize, nullptr, nullptr, 0},
    {"Anomalies_Spinner_Back", "NumAnomalies", 4, &NewGameSetup::anomalySetting, "Anomalies_Icon", "Anomaly", 1},
    {"Clusters_Spinner_Back", "StarDensity", 0, &NewGameSetup::starDensity, "Clusters_Icon", "Density", 1},
    {"Galaxy_Tech_Back", "TechnologyRate", 2, &NewGameSetup::techRate, "Tech_Icon", "Tech", 1},
    {"Stars_Spinner_Back", "NumStars", 3, &NewGameSetup::starSetting, "Stars_Icon", "Stars", 1},
    {"Planets_Spinner_Back", "NumPlanets", 2, &NewGameSetup::planetSetting, "Planets_Icon", "Planets", 1},
    {"Habitable_Spinner_Back", "HabitablePlanets", 2, &NewGameSetup::habitableSetting, "Habitable_Icon", "Habitable",
     1},
    {"Asteroids_Spinner_Back", "NumAsteroidFields", 4, &NewGameSetup::asteroidSetting, "Asteroids_Icon",
     "AsteroidFields", 1},
    {"Minor_Spinner_Back", "NumMinorRaces", 9, &NewGameSetup::minorRaces, "Minor_Icon", "MinorRaces", 0},
};

// The victory kinds: check box (null: none), record index, preference key.
struct VictoryRow {
    // A kind without a box cannot be changed on the page: its switch comes from the preferences or
    // a scenario file, and the commit leaves it as it is.
    const char* box;
    size_t index;
    const char* key;
};
// These are positions in the record's victorySwitches. OnScenarioChanged writes the same array by
// plain position from kScenarioVictoryKeys, so both orders must stay equal.
constexpr size_t kCulturalVictory = 0, kResearchVictory = 1, kAllianceVictory = 2, kAiTechVictory = 3,
                 kAscensionVictory = 4;
const VictoryRow kVictoryRows[] = {
    {"Scenaro_Colture_Checkbox", kCulturalVictory, "CulturalVictory"},
    {"Scenaro_Research_Checkbox", kResearchVictory, "TechVictory"},
    {"Scenaro_Population_Checkbox", kAllianceVictory, "AlliedVictory"},
    {nullptr, kAiTechVictory, "AITechVictory"},
    {"Scenaro_Ascention_Checkbox", kAscensionVictory, "AscensionVictory"},
};
// The game options: check box (null: none), record index, key, default.
struct OptionRow {
    // As with the victory kinds, a null box means that the option follows its preference alone and
    // is skipped by CommitSettings and HasChanged.
    const char* box;
    size_t index;
    const char* key;
    int32_t fallback;
};
const OptionRow kOptionRows[] = {
    {"Scenario_Game_Options_1_Checkbox", 0, "DisableTechTrading", 0},
    {"Scenario_Game_Options_2_Checkbox", 1, "BlindExploration", 0},
    {"Scenario_Game_Options_3_Checkbox", 2, "MegaEvents", 1},
    {"Scenario_Game_Options_3_Checkbox2", 3, "SuperAbilities", 1},
    {"Scenaro_Surender_Checkbox", 4, "AllowSurrenders", 1},
    {nullptr, 5, "ConqueredShipsSurvive", 1},
    {"Scenario_Game_Options_5_Checkbox", 6, "AllowTechStealing", 1},
};
// The scenario file's victory keys in the record's order (cultural, research, alliance, AI tech,
// ascension).
const char* const kScenarioVictoryKeys[] = {"CulturalVictory", "ResearchVictory", "AllianceVictory", "AITech",
                                            "AscensionVictory"};

// Filled when the page builds its layout and shared by all lookups: the key is the title shown in
// the combo, the value the path of the file.
SetupFileTable g_customMaps;
SetupFileTable g_scenarios;

// Gives null for a key the table lacks, which lets FillSpinners test whether a random item is to
// be offered.
const char* QuietText(const char* table, const std::string& key) {
    return GameStrings().GetString(table, key.c_str(), true, false);
}

NewGameSetup* SetupRecord() {
    return GameFlowHooks().SetupRecord();
}

IniSettings& Prefs() {
    return GameFolders().Preferences();
}

// Accepts both kinds of slash and cuts at the last dot only: "Maps\\Twin.Arms.xr2map" gives
// "Twin.Arms". A name without a dot is returned whole.
std::string FileBaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The scenario's description: "|" becomes a line break, at most 1000 characters.
std::string ScenarioDescription(IniSettings& file) {
    std::string text = file.GetString("INFO", "Description", GameString(kGalaxyTexts, "NormalScenario"));
    // Cutting before the replacement is enough, since each "|" becomes exactly one character and
    // the length stays the same.
    if (text.size() > kMaxDescriptionChars) {
        text.resize(kMaxDescriptionChars);
    }
    for (char& c : text) {
        if (c == '|') {
            c = '\n';
        }
    }
    return text;
}

// The files of the masks in order; a later file of the same name replaces an earlier one.
std::vector<std::string> FindSetupFiles(const std::vector<std::string>& masks) {
    std::vector<std::string> files;
    for (const std::string& mask : masks) {
        std::vector<std::string> found = os::FindFiles(mask);
        if (found.empty()) {
            DebugMessage("No files found matching mask %s", mask.c_str());
        }
        // The search lists names: each file is kept with the folder it was found in.
        const std::string folder = os::FolderOfPath(mask);
        for (const std::string& name : found) {
            const std::string path = folder + "/" + name;
            bool replaced = false;
            for (std::string& earlier : files) {
                // Folder, extension and case are left out of the comparison. With Ring.xr2map in
                // the game's folder and ring.xr2map in the mod's, the mod's path takes the earlier
                // one's place in the list, so the masks' order decides which file wins.
                if (os::EqualNoCase(FileBaseName(earlier), FileBaseName(path))) {
                    earlier = path;
                    replaced = true;
                }
            }
            if (!replaced) {
                files.push_back(path);
            }
        }
    }
    return files;
}

// In another language than English, a setup file's title is read from the language's copy of the
// file: the path with its folder part "from" put into the language data folder. The file's own path
// in English, when the path lies elsewhere, or when the language has no copy.
std::string LanguageCopyOf(const std::string& path, const std::string& from) {
    IGameFolders& folders = GameFolders();
    if (folders.GetLanguage() == "English") {
        return path;
    }
    const size_t at = path.find(from);
    if (at == std::string::npos) {
        return path;
    }
    std::string copy = path;
    copy.replace(at, from.size(), folders.GetLanguageDataFolder());
    // The copy serves to read a title; the lists still store the original path, so the same file
    // is loaded in every language.
    return os::FileExists(copy) ? copy : path;
}

void FillCombo(ComboBoxWin* combo, const SetupFileTable& table, const char* first) {
    if (combo == nullptr) {
        return;
    }
    combo->Clear();
    // The table is ordered without regard to case: the combo lists it as it stands, its first item
    // the choice of none.
    int32_t value = 0;
    // Value 0 goes to the choice of none, so the files are numbered from 1: two maps get 1 and 2.
    combo->AddItem(first, value++, listplace::Last);
    for (const auto& [name, path] : table) {
        combo->AddItem(name.c_str(), value++, listplace::Last);
    }
}
} // namespace

bool RefuseDamagedSetupFile(const std::string& path, const std::string& fault, const char* caption,
                            const std::string& detail) {
    // An empty fault means a sound file and shows nothing. Otherwise the fault is itself the key
    // of the reason's text, and true tells the caller to drop the file or go back to its earlier
    // choice.
    if (fault.empty()) {
        return false;
    }
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A reason with a detail (the section a cut file ends before) names it.
    const std::string reason = detail.empty() ? std::string(GameString(kGalaxyTexts, fault.c_str()))
                                              : FormatText(GameString(kGalaxyTexts, fault.c_str()), detail.c_str());
    const std::string text = FormatText(GameString(kGalaxyTexts, "SetupFileRefused"), name.c_str(), reason.c_str());
    DebugMessage("Setup file %s refused: %s", path.c_str(), fault.c_str());
    QueueTitledMessageBox("", text.c_str(),
                          caption != nullptr ? caption : GameString(kGalaxyTexts, "SetupFileRefusedTitle"), "");
    return true;
}

// Titles that differ in case alone are one key. When two files share a title, the later path
// replaces the earlier one while the spelling entered first stays.
bool SetupNameLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// Null while the page is not made; the requests below then do nothing.
CGalaxyWnd* GetGalaxyPage() {
    return dynamic_cast<CGalaxyWnd*>(FindCreatedScreen("CGalaxyWnd"));
}

void SelectGalaxyPageScenario(const std::string& name) {
    if (CGalaxyWnd* page = GetGalaxyPage()) {
        page->SetScenarioSelection(name);
    }
}

void ShowGalaxyPageVictoryChecks() {
    if (CGalaxyWnd* page = GetGalaxyPage()) {
        page->ShowVictoryChecks();
    }
}
SetupFileTable& CustomMapTable() {
    return g_customMaps;
}
SetupFileTable& ScenarioTable() {
    return g_scenarios;
}
void ResetGalaxyPageTables() {
    g_customMaps.clear();
    g_scenarios.clear();
}

std::string FindSetupDisplayName(const SetupFileTable& table, const std::string& name) {
    if (name.empty()) {
        return {};
    }
    // A title is tried first and returned in the table's own spelling, whatever the case of the
    // name asked for.
    if (table.count(name) != 0) {
        return table.find(name)->first;
    }
    // The preferences keep a file's base name.
    for (const auto& [display, path] : table) {
        // Falls back to the file's name: a stored "ring" finds the title "The Ring" when its path
        // ends in Ring.xr2map. If several files fit, the first in title order is taken.
        if (os::EqualNoCase(FileBaseName(path), name)) {
            return display;
        }
    }
    return {};
}

std::string ResolveSetupFile(const SetupFileTable& table, const std::string& name) {
    const std::string display = FindSetupDisplayName(table, name);
    // A name the table does not hold gives an empty path, which the callers read as no choice. The
    // combos' first items, which are not table entries, rely on this.
    return display.empty() ? std::string() : table.find(display)->second;
}

void ApplyCustomMapAndScenario(const std::string& mapName, const std::string& scenarioName) {
    NewGameSetup* setup = SetupRecord();
    if (setup == nullptr) {
        return;
    }
    // Gives up the record's reference and clears the pointer with it, so that a later call cannot
    // release the same scenario twice.
    auto releaseScenario = [setup] {
        if (setup->scenario != nullptr) {
            setup->scenario->Release();
            setup->scenario = nullptr;
        }
    };
    CGalaxyWnd* page = GetGalaxyPage();
    // The file tables are filled while the page builds its layout, so without a created page no
    // name could be resolved. Both choices are dropped instead of keeping those of an earlier
    // setup.
    if (page == nullptr || page->IsCreated() == 0) {
        setup->customMapPath.clear();
        setup->scenarioPath.clear();
        releaseScenario();
        return;
    }
    // A damaged file builds no game: it counts as no choice.
    std::string map = ResolveSetupFile(CustomMapTable(), mapName);
    if (!map.empty() && RefuseDamagedSetupFile(map, CustomMapFileFault(map))) {
        map.clear();
    }
    if (!map.empty()) {
        setup->customMapPath = map.substr(0, kMaxPathChars);
        setup->customMapPlayers = CountCustomMapPlayers(map);
    } else {
        setup->customMapPlayers = 0;
        // An index above 6 is the custom or random item of the size list and means nothing without
        // a map. The remainder by 7 puts a standard size of 0 to 6 in its place.
        if (setup->galaxySize > kLargestStandardSize) {
            DebugMessage("No custom map selected. Setting random galaxy size.");
            setup->galaxySize = FrontEndRand() % (kLargestStandardSize + 1);
        }
        setup->customMapPath.clear();
    }
    std::string scenario = ResolveSetupFile(ScenarioTable(), scenarioName);
    // Filled by the fault check and read through a reference inside RefuseDamagedSetupFile, so the
    // detail is there by the time it is used, whatever order the arguments are evaluated in.
    std::string missing;
    if (!scenario.empty() &&
        RefuseDamagedSetupFile(scenario, ScenarioFileFault(scenario, &missing), nullptr, missing)) {
        scenario.clear();
    }
    if (!scenario.empty()) {
        // Must be worked out before scenarioPath is overwritten. Choosing the same file again
        // keeps the loaded scenario instead of reading it a second time.
        const bool sameFile = setup->scenario != nullptr && setup->scenarioPath == scenario;
        setup->scenarioPath = scenario.substr(0, kMaxPathChars);
        if (!sameFile) {
            releaseScenario();
            auto* loaded = new CScenario;
            // This is the record's own reference, the one releaseScenario gives back.
            loaded->AddRef();
            loaded->LoadDefinition(scenario);
            setup->scenario = loaded;
        }
    } else {
        releaseScenario();
        setup->scenarioPath.clear();
    }
}

// ----------------------------------------------------------------------------------------------
CGalaxyWnd::CGalaxyWnd(MWin* parent) : classEditFieldWin(parent) {
    // Entered under this name so that GetGalaxyPage and the requests built on it can find the
    // page.
    SetCreatedScreen("CGalaxyWnd", this);
    Hide(1);
    if (MWinEditFields* controls = GetControlSet()) {
        // Registered before BuildLayout loads the package, because the size picture is then looked
        // up as a BinkMovieWin.
        RegisterMovieWindowType(*controls);
    }
    SetName("GalaxyWnd");
}

CGalaxyWnd::~CGalaxyWnd() {
    // Takes the page out of the table of screens, so that later lookups do not return a destroyed
    // window.
    ForgetCreatedScreen(this);
}

void CGalaxyWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    // The page may be made before the program's movies are registered: a size movie that could
    // not be opened then is opened when the page shows, so its frame is not left empty.
    if (m_sizeMovie != nullptr && !m_sizeMovie->IsOpen()) {
        PlaySizeMovie(SpinnerIndex(kSpinnerSize));
    }
    classEditFieldWin::Show();
}

int32_t CGalaxyWnd::Create() {
    // The layout is built once; later calls return 0 and leave the player's choices alone.
    if (m_created) {
        return 0;
    }
    m_created = true;
    // Comes before the preferences are applied, since their values are limited by the number of
    // items the spinners hold.
    BuildLayout();
    EnableTickEvents();
    for (int32_t kind = 0; kind < kGalaxySpinnerCount; ++kind) {
        const SpinnerRow& row = kSpinnerRows[kind];
        if (SpinnerWin* spinner = GetSpinner(kind)) {
            const int32_t value = Prefs().GetInt(kSetupSection, row.key, row.fallback);
            // A stored value outside the list is moved to its nearest end. The minor races default
            // to 9, which is the random item after the counts 0 to 8; without a random item the
            // list ends at 8 and 9 becomes 8.
            spinner->SetIndex(std::min(std::max(value, 0), spinner->GetItemCount() - 1));
        }
        // Follows SetIndex because the icon is named after the spinner's current index.
        ShowIcon(kind);
    }
    PlaySizeMovie(SpinnerIndex(kSpinnerSize));
    // Needs the tables that BuildLayout has filled. A preference whose file is gone finds no title
    // and falls back to the text for none; the combos themselves take these remembered names in
    // Refresh.
    std::string map = FindSetupDisplayName(CustomMapTable(), Prefs().GetString(kSetupSection, "CustomMap", ""));
    m_mapName = map.empty() ? GameString(kGalaxyTexts, "None") : map;
    std::string scenario = FindSetupDisplayName(ScenarioTable(), Prefs().GetString(kSetupSection, "Scenario", ""));
    m_scenarioName = scenario.empty() ? GameString(kGalaxyTexts, "Normal") : scenario;
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

void CGalaxyWnd::BuildLayout() {
    LoadPackage(*this, "screens\\GalaxyWnd.dxpack", nullptr, {.tooltips = 1});
    m_clicks.Resolve(*this, {{"Next", [this] { GoNext(); }},
                             {"Back", [this] { GoBack(); }},
                             {"Scenario_Details_Button", [this] {
                                  if (auto* chooser = dynamic_cast<CScenarioWnd*>(FindCreatedScreen("CScenarioWnd"))) {
                                      // The chooser is given the page's current scenario before it
                                      // shows, so it opens on the same choice.
                                      chooser->SetScenarioName(m_scenarioName);
                                      chooser->SetPopup(1);
                                      chooser->Show();
                                  }
                              }}});
    SetFieldTexts(*this, kGalaxyTexts,
                  {
                      {"Next", "NextBtn"},
                      {"Back", "BackBtn"},
                      {"Galaxy_Title", "ScreenTitle"},
                      {"Galaxcy_Size_Title", "GalaxySize"},
                      {"Clusters_Title", "StarDensity"},
                      {"Anomalies_Title", "Anomalies"},
                      {"Habitable_Title", "HabitablePlanets"},
                      {"Tech_Title", "TechnologyRate"},
                      {"Stars_Title", "NumOfStars"},
                      {"Planets_Title", "NumOfPlanets"},
                      {"Asteroids_Title", "NumAsteroids"},
                      {"Minor_Title", "NumMinorRaces"},
                      {"Galaxcy_Settings_Title", "GalaxySettings"},
                      {"Scenario_Title", "Scenario"},
                      {"Galaxy_Custom_Title", "CustomMap"},
                      {"Scenaro_Victory_Title", "VictoryConditions"},
                      {"Scenaro_Victory_Title2", "GameOptions"},
                      {"Scenaro_Research_Title", "ResearchVictory"},
                      {"Scenaro_Population_Title", "AllianceVictory"},
                      {"Scenaro_Colture_Title", "CulturalVictory"},
                      {"Scenaro_Ascention_Title", "AscensionVictory"},
                      {"Scenario_Game_Options_1_Title", "DisableTechTrading"},
                      {"Scenario_Game_Options_2_Title", "BlindExploration"},
                      {"Scenario_Game_Options_3_Title", "MegaEvents"},
                      {"Scenario_Game_Options_3_Title2", "SuperAbilities"},
                      {"Scenaro_Surender_Title", "AllowSurrenders"},
                      {"Scenario_Game_Options_5_Title", "AllowTechStealing"},
                      {"Scenario_Details_Button", "DetailsBtn"},
                  });
    SetFieldFormattedText(GetObjId("Scenaro_Details_FormattedText"), GameString(kGalaxyTexts, "NormalScenario"));
    SetPictureIfFound(*this, GetObjId("Galaxy_Back"), "./Velmora/gfx/TitleBack.png");
    m_sizeMovie = dynamic_cast<BinkMovieWin*>(FindByName("Size_PictureFrame"));
    for (int32_t kind = 0; kind < kGalaxySpinnerCount; ++kind) {
        // The ids are kept beside the pointers so that SpinnerKindOf can turn an event's control
        // back into a kind.
        m_spinnerIds[static_cast<size_t>(kind)] = GetObjId(kSpinnerRows[kind].control);
        m_spinners[static_cast<size_t>(kind)] =
            dynamic_cast<SpinnerWin*>(GetField(m_spinnerIds[static_cast<size_t>(kind)]));
        if (kSpinnerRows[kind].iconControl != nullptr) {
            SetPictureFrame(GetObjId(kSpinnerRows[kind].iconControl), nullptr);
        }
    }
    m_mapCombo = dynamic_cast<ComboBoxWin*>(GetField(GetObjId("Galaxy_Custom_Combo_Back")));
    m_scenarioCombo = dynamic_cast<ComboBoxWin*>(GetField(GetObjId("Scenario_Combo_Container")));
    // Sets the check boxes first, as the victory description that follows is put together from
    // them.
    ReadOptionsFromPreferences();
    DescribeVictoryConditions();
    FillCustomMapList();
    FillScenarioList();
    FillSpinners();
}

void CGalaxyWnd::ReadOptionsFromPreferences() {
    // The record may be absent; the boxes are then still set from the preferences.
    NewGameSetup* setup = SetupRecord();
    for (const VictoryRow& v : kVictoryRows) {
        // A victory kind without a stored preference counts as on.
        const int32_t on = Prefs().GetInt(kSetupSection, v.key, 1);
        if (setup != nullptr) {
            setup->victorySwitches[v.index] = on;
        }
        if (v.box != nullptr) {
            SetFieldChecked(GetObjId(v.box), on);
        }
    }
    for (const OptionRow& o : kOptionRows) {
        // Game options have their own defaults: tech trading is disabled only on request, while
        // mega events are on unless switched off.
        const int32_t on = Prefs().GetInt(kSetupSection, o.key, o.fallback);
        if (setup != nullptr) {
            setup->gameOptions[o.index] = on;
        }
        if (o.box != nullptr) {
            SetFieldChecked(GetObjId(o.box), on);
        }
    }
}

void CGalaxyWnd::FillSpinners() {
    m_hasRandom = QuietText(kGalaxyTexts, "Random") != nullptr;
    const char* random = m_hasRandom ? QuietText(kGalaxyTexts, "Random") : nullptr;
    for (int32_t kind = 0; kind < kGalaxySpinnerCount; ++kind) {
        SpinnerWin* spinner = GetSpinner(kind);
        if (spinner == nullptr) {
            continue;
        }
        // Emptied first, so that filling again does not append a second set of items.
        spinner->Clear();
        switch (kind) {
        case kSpinnerSize:
            AddNumberedTexts(*spinner, "Common", "GalaxySizeTxt%lu");
            // Skips the shared random item below, which would otherwise stand twice in this list
            // and shift the custom size from its place before the last.
            continue; // the size list holds its own custom and random items
        case kSpinnerDensity:
            AddNumberedTexts(*spinner, kGalaxyTexts, "Density%lu");
            break;
        case kSpinnerTechRate:
            AddNumberedTexts(*spinner, kGalaxyTexts, "TechnologyRate%lu");
            break;
        case kSpinnerMinorRaces:
            // Nine items, so that the index is the number of races. Only 1 takes the singular
            // text; 0 and 2 to 8 are formatted into the plural one.
            for (int32_t n = 0; n <= 8; ++n) {
                spinner->AddTextItem(n == 1 ? GameString(kGalaxyTexts, "MinorRaceSingular")
                                            : FormatText(GameString(kGalaxyTexts, "MinorRacePlural"), n).c_str(),
                                     0);
            }
            break;
        default:
            AddNumberedTexts(*spinner, kGalaxyTexts, "FrequencyText%lu");
            break;
        }
        // Added last on purpose: ShowIcon and DrawRandomChoices recognise the random item by its
        // being the final index.
        if (random != nullptr) {
            spinner->AddTextItem(random, 0);
        }
    }
}

void CGalaxyWnd::FillCustomMapList() {
    IGameFolders& folders = GameFolders();
    // The order is the precedence: a map in a later folder replaces one of the same file name
    // found earlier, so the user's own maps outrank all others.
    std::vector<std::string> masks = {folders.GetBaseGamePath() + "/Data/CustomMaps/*.xr2map",
                                      folders.GetFirstExpansionPath() + "/Data/CustomMaps/*.xr2map",
                                      "./Data/CustomMaps/*.xr2map"};
    if (!folders.GetModFolder().empty()) {
        masks.push_back(folders.GetModFolder() + "\\Data\\CustomMaps\\*.xr2map");
    }
    // The maps the game itself saves from a running galaxy go to the user's folder.
    if (!folders.GetUserGameFolder().empty()) {
        masks.push_back(folders.GetUserGameFolder() + "\\CustomMaps\\*.xr2map");
    }
    // Cleared so that maps whose files have gone do not stay in the list.
    CustomMapTable().clear();
    for (const std::string& path : FindSetupFiles(masks)) {
        // The map's title names it (its base name when it has none).
        CustomMapTable()[GetCustomMapTitle(LanguageCopyOf(path, folders.GetDataFolderRoot()))] = path;
    }
    FillCombo(m_mapCombo, CustomMapTable(), GameString(kGalaxyTexts, "None"));
    if (m_mapCombo != nullptr) {
        m_mapCombo->SelectText(m_mapName.c_str(), 0);
    }
    if (m_mapName == GameString(kGalaxyTexts, "None") && SpinnerIndex(kSpinnerSize) == CustomSizeIndex()) {
        // The custom size is valid only together with a map, so the list returns to index 1. A
        // missing spinner does not get here: its index reads as 0 and its custom index as -1.
        GetSpinner(kSpinnerSize)->SetIndex(1);
    }
}

void CGalaxyWnd::FillScenarioList() {
    IGameFolders& folders = GameFolders();
    const std::string english = "Data/English/";
    // The mod's folder comes last, so its scenarios replace the game's of the same file name.
    std::vector<std::string> masks = {folders.GetBaseGamePath() + "/" + english + "Scenarios/*.XR2Scenario",
                                      "./" + english + "Scenarios/*.XR2Scenario"};
    if (!folders.GetModFolder().empty()) {
        masks.push_back(folders.GetModFolder() + "\\Data\\Scenarios\\*.xr2scenario");
    }
    ScenarioTable().clear();
    for (const std::string& path : FindSetupFiles(masks)) {
        // The title may come from the language's copy, but the stored path is that of the file
        // found by the search.
        ScenarioTable()[ReadScenarioTitle(LanguageCopyOf(path, folders.GetDefaultLanguageDataFolder()))] = path;
    }
    FillCombo(m_scenarioCombo, ScenarioTable(), GameString(kGalaxyTexts, "Normal"));
    if (m_scenarioCombo != nullptr) {
        m_scenarioCombo->SelectText(m_scenarioName.c_str(), 0);
    }
}

int32_t CGalaxyWnd::SpinnerIndex(int32_t kind) const {
    SpinnerWin* spinner = GetSpinner(kind);
    // A control the layout lacks reads as index 0, so callers need no null check of their own.
    return spinner != nullptr ? spinner->GetIndex() : 0;
}

int32_t CGalaxyWnd::SpinnerLast(int32_t kind) const {
    SpinnerWin* spinner = GetSpinner(kind);
    return spinner != nullptr ? spinner->GetItemCount() - 1 : 0;
}

int32_t CGalaxyWnd::CustomSizeIndex() const {
    // The custom size stands just before the random item: with nine items the last index is 8 and
    // the custom size is 7.
    return SpinnerLast(kSpinnerSize) - 1;
}

int32_t CGalaxyWnd::SpinnerKindOf(uint32_t control) const {
    for (int32_t kind = 0; kind < kGalaxySpinnerCount; ++kind) {
        if (m_spinnerIds[static_cast<size_t>(kind)] == control) {
            return kind;
        }
    }
    // Not a valid kind; OnSpinnerChanged ignores it, since it acts on kinds from 0 up.
    return -1;
}

bool CGalaxyWnd::GetSpinnerChoice(int32_t kind, int32_t* index) {
    // The minor races lie past the asteroids and are refused here; index is not written in that
    // case.
    if (kind < 0 || kind > kSpinnerAsteroids || index == nullptr) {
        return false;
    }
    if (IsCreated() == 0) {
        Create();
    }
    *index = SpinnerIndex(kind);
    // True means the spinner stands on its last item, which is the random one in lists that have
    // it. The index is delivered either way.
    return *index == SpinnerLast(kind);
}

void CGalaxyWnd::ShowIcon(int32_t kind) {
    const SpinnerRow& row = kSpinnerRows[kind];
    if (row.iconControl == nullptr) {
        return;
    }
    const int32_t index = SpinnerIndex(kind);
    std::string icon;
    // Both tests are needed: in a list without a random item the last index is a real choice and
    // has its own picture.
    if (m_hasRandom && index == SpinnerLast(kind)) {
        icon = "Gfx/InfoIcons/Random_1.png";
    } else {
        // For the anomalies, index 2 with offset 1 gives Gfx/InfoIcons/Anomaly_3.png.
        icon = FormatText("Gfx/InfoIcons/%s_%d.png", row.iconStem, index + row.iconOffset);
    }
    SetPictureFrame(GetObjId(row.iconControl), icon.c_str());
}

void CGalaxyWnd::PlaySizeMovie(int32_t index) {
    if (m_sizeMovie != nullptr) {
        // The running movie is closed before the next one is opened in the same control. Index 3
        // plays galaxy_map_3.bik.
        m_sizeMovie->Close();
        m_sizeMovie->Open(FormatText("Movies\\galaxy_map_%lu.bik", static_cast<uint32_t>(index)).c_str(), 30.0, 1, 1);
    }
}

void CGalaxyWnd::OnSpinnerChanged(uint32_t control, int32_t index) {
    const int32_t kind = SpinnerKindOf(control);
    if (kind == kSpinnerSize) {
        PlaySizeMovie(index);
        // A standard or random size excludes a custom map, so the map choice goes back to none.
        // This mirrors OnCustomMapChanged, which moves the size when a map is picked.
        if (index != CustomSizeIndex()) {
            m_mapName = GameString(kGalaxyTexts, "None");
            if (m_mapCombo != nullptr) {
                m_mapCombo->SelectText(m_mapName.c_str(), 0);
            }
        }
    } else if (kind > 0) {
        // The size has no icon and was handled above; a control that is no spinner gives -1 and is
        // left out by the test for kinds above 0.
        ShowIcon(kind);
    }
}

void CGalaxyWnd::OnCustomMapChanged() {
    const char* text = m_mapCombo != nullptr ? m_mapCombo->GetSelectedText() : nullptr;
    const std::string none = GameString(kGalaxyTexts, "None");
    const std::string path = text != nullptr ? ResolveSetupFile(CustomMapTable(), text) : std::string();
    // A path can only be found when the combo exists and has a selection, which is why the combo
    // is used below without a null check.
    if (!path.empty() && RefuseDamagedSetupFile(path, CustomMapFileFault(path))) {
        // The earlier choice stands.
        m_mapCombo->SelectText(m_mapName.c_str(), 0);
        return;
    }
    // An empty selection is treated as the choice of none.
    m_mapName = text != nullptr && *text != '\0' ? text : none;
    SpinnerWin* size = GetSpinner(kSpinnerSize);
    if (size == nullptr) {
        return;
    }
    if (m_mapName != none) {
        size->SelectText(GameString(kGalaxyTexts, "Custom"));
        // The text is tried first; if the list holds no item of that name, the position before the
        // last still gives the custom size.
        if (size->GetIndex() != CustomSizeIndex()) {
            size->SetIndex(CustomSizeIndex());
        }
    } else if (size->GetIndex() == CustomSizeIndex()) {
        // Without a map the custom size cannot stand, so the size returns to index 1. Any other
        // size is the player's own and is kept.
        size->SetIndex(1);
    }
}

void CGalaxyWnd::OnScenarioChanged() {
    NewGameSetup* setup = SetupRecord();
    const char* text = m_scenarioCombo != nullptr ? m_scenarioCombo->GetSelectedText() : nullptr;
    const std::string path = text != nullptr ? ResolveSetupFile(ScenarioTable(), text) : std::string();
    std::string missing;
    if (!path.empty() && RefuseDamagedSetupFile(path, ScenarioFileFault(path, &missing), nullptr, missing)) {
        // The earlier choice stands.
        m_scenarioCombo->SelectText(m_scenarioName.c_str(), 0);
        return;
    }
    int32_t techIndex = kDefaultTechRateIndex;
    std::string description;
    if (!path.empty()) {
        m_scenarioName = text;
        IniSettings file(path);
        // Writes the rules to the record by position, with a missing key counting as on. AI tech
        // is set here too, although it has no check box.
        for (size_t i = 0; i < std::size(kScenarioVictoryKeys); ++i) {
            if (setup != nullptr) {
                setup->victorySwitches[i] = file.GetInt("RULES", kScenarioVictoryKeys[i], 1);
            }
        }
        // Brings the boxes in line with the switches just read; the description at the end of this
        // method reads the boxes, not the record.
        ShowVictoryChecks();
        description = ScenarioDescription(file);
        // Whole steps only: a rate of 60 gives index 3, while 50 gives 2. A file without the key
        // gives 0.
        techIndex = file.GetInt("UNIVERSE", "TechRate", 0) / kTechRateStep;
    } else {
        description = GameString(kGalaxyTexts, "NormalScenario");
        // Undoes the rules of a scenario chosen earlier by going back to the stored preferences,
        // for the game options as well as the victory kinds.
        ReadOptionsFromPreferences();
        m_scenarioName = GameString(kGalaxyTexts, "Normal");
    }
    SetFieldFormattedText(GetObjId("Scenaro_Details_FormattedText"), description.c_str());
    // A rate past the list takes its last real choice (never the random item).
    const int32_t lastReal = SpinnerLast(kSpinnerTechRate) - (m_hasRandom ? 1 : 0);
    // With five real rates and a random item the last real index is 4, so a rate of 120 asks for 6
    // and gets 4. Zero is enforced last, because a missing spinner makes lastReal -1.
    techIndex = std::max(0, std::min(techIndex, lastReal));
    if (SpinnerWin* tech = GetSpinner(kSpinnerTechRate)) {
        tech->SetIndex(techIndex);
    }
    DescribeVictoryConditions();
}

void CGalaxyWnd::SetScenarioSelection(const std::string& name) {
    m_scenarioName = name;
    if (m_scenarioCombo != nullptr) {
        m_scenarioCombo->SelectText(name.c_str(), 0);
    }
}

void CGalaxyWnd::ShowVictoryChecks() {
    NewGameSetup* setup = SetupRecord();
    // Without a record the boxes keep what they show.
    if (setup == nullptr) {
        return;
    }
    for (const VictoryRow& v : kVictoryRows) {
        if (v.box != nullptr) {
            SetFieldChecked(GetObjId(v.box), setup->victorySwitches[v.index]);
        }
    }
}

void CGalaxyWnd::DescribeVictoryConditions() {
    const struct {
        const char* box;
        const char* key;
    } parts[] = {{"Scenaro_Research_Checkbox", "ResearchVictoryDescription"},
                 {"Scenaro_Colture_Checkbox", "CulturalVictoryDescription"},
                 {"Scenaro_Population_Checkbox", "AllianceVictoryDescription"},
                 {"Scenaro_Ascention_Checkbox", "AscensionVictoryDescription"}};
    // The header is followed by one text per checked box, in the order of the rows above. With
    // research and alliance checked the result is header, research, alliance.
    std::string text = GameString(kGalaxyTexts, "VictoryConditionDescriptionHeader");
    bool any = false;
    for (const auto& p : parts) {
        if (IsFieldChecked(GetObjId(p.box)) != 0) {
            text += GameString(kGalaxyTexts, p.key);
            any = true;
        }
    }
    if (!any) {
        // Replaces the whole text, header included, when no box is checked.
        text = GameString(kGalaxyTexts, "MilitaryVictoryDescription");
    }
    for (char& c : text) {
        if (c == '|') {
            c = '\n';
        }
    }
    m_victoryText = text;
    SetFieldFormattedText(GetObjId("Scenaro_MoreDetails_FText"), text.c_str());
}

bool CGalaxyWnd::HasChanged() {
    NewGameSetup* setup = SetupRecord();
    if (setup == nullptr) {
        // With no record to compare against, the page counts as changed.
        return true;
    }
    for (int32_t kind = 0; kind < kGalaxySpinnerCount; ++kind) {
        // After a draw, a spinner left on random differs from the record: it may stand at 5 while
        // the record holds a drawn index of 0 to 4. Returning to the page and going on therefore
        // draws again. The minor races are not drawn, and their field keeps the spinner's own
        // index.
        if (SpinnerIndex(kind) != setup->*kSpinnerRows[kind].field) {
            return true;
        }
    }
    for (const OptionRow& o : kOptionRows) {
        if (o.box != nullptr && IsFieldChecked(GetObjId(o.box)) != setup->gameOptions[o.index]) {
            return true;
        }
    }
    // Compares files and not titles; the choice of none resolves to an empty path, which equals
    // the cleared one in the record.
    if (ResolveSetupFile(CustomMapTable(), m_mapName) != setup->customMapPath) {
        return true;
    }
    if (ResolveSetupFile(ScenarioTable(), m_scenarioName) != setup->scenarioPath) {
        return true;
    }
    for (const VictoryRow& v : kVictoryRows) {
        if (v.box != nullptr && IsFieldChecked(GetObjId(v.box)) != setup->victorySwitches[v.index]) {
            return true;
        }
    }
    return false;
}

void CGalaxyWnd::CommitSettings() {
    NewGameSetup* setup = SetupRecord();
    if (setup == nullptr) {
        return;
    }
    // Done first, so that the settings below are not written over a campaign's setup still held by
    // the record.
    ReleaseSetupCampaign(*setup);
    for (int32_t kind = 0; kind < kGalaxySpinnerCount; ++kind) {
        // Stores the raw indices, random and custom items included. DrawRandomChoices and
        // ApplyCustomMapAndScenario then replace those that cannot stand, so the three steps must
        // keep this order.
        setup->*kSpinnerRows[kind].field = SpinnerIndex(kind);
    }
    DrawRandomChoices(*setup);
    const char* map = m_mapCombo != nullptr ? m_mapCombo->GetSelectedText() : nullptr;
    const char* scenario = m_scenarioCombo != nullptr ? m_scenarioCombo->GetSelectedText() : nullptr;
    // The combos' current text goes before the remembered names, which serve when a combo is
    // missing or has no selection.
    ApplyCustomMapAndScenario(map != nullptr ? map : m_mapName, scenario != nullptr ? scenario : m_scenarioName);
    if (setup->scenario != nullptr) {
        // A loaded scenario overrides the technology spinner, whatever index it shows. This has to
        // follow the call above, which decides whether a scenario is loaded.
        setup->techRate = kDefaultTechRateIndex;
    }
    for (const VictoryRow& v : kVictoryRows) {
        // Switches without a box keep the value already in the record.
        if (v.box != nullptr) {
            setup->victorySwitches[v.index] = IsFieldChecked(GetObjId(v.box));
        }
    }
    for (const OptionRow& o : kOptionRows) {
        if (o.box != nullptr) {
            setup->gameOptions[o.index] = IsFieldChecked(GetObjId(o.box));
        }
    }
}

void CGalaxyWnd::DrawRandomChoices(NewGameSetup& setup) {
    // Without a random item the last index is a real choice and must not be redrawn.
    if (m_hasRandom) {
        // A spinner on its random item takes one of its real items; a list of the random item
        // alone takes index 0.
        for (int32_t kind : {kSpinnerHabitable, kSpinnerDensity, kSpinnerAnomalies, kSpinnerTechRate, kSpinnerStars,
                             kSpinnerPlanets, kSpinnerAsteroids}) {
            const int32_t last = SpinnerLast(kind);
            if (SpinnerIndex(kind) == last) {
                // The random item's index equals the number of real items before it: with five
                // real items last is 5, and the remainder gives 0 to 4. Only the record changes,
                // so the spinner goes on showing random.
                setup.*kSpinnerRows[kind].field = last > 0 ? FrontEndRand() % last : 0;
            }
        }
    }
    if (SpinnerIndex(kSpinnerSize) == SpinnerLast(kSpinnerSize)) {
        // The size list ends with its custom and random items.
        const int32_t standard = SpinnerLast(kSpinnerSize) + 1 - 2;
        // With nine items last is 8 and standard is 7, so the draw gives 0 to 6 and never the
        // custom size. The test for a positive count avoids a remainder by zero.
        setup.galaxySize = standard > 0 ? FrontEndRand() % standard : 0;
    }
}

void CGalaxyWnd::Refresh() {
    const bool ranked = IsLarkmoorGame();
    for (ComboBoxWin* combo : {m_mapCombo, m_scenarioCombo}) {
        if (combo == nullptr) {
            continue;
        }
        // A ranked game allows neither a custom map nor a scenario, so both lists are locked.
        combo->SetDisabled(ranked ? 1 : 0, 1);
    }
    if (ranked) {
        if (m_mapCombo != nullptr) {
            m_mapCombo->SelectFirst();
        }
        // Called directly after the selection so that the remembered name and the size follow it;
        // the scenario below is treated alike for its rules, description and technology rate.
        OnCustomMapChanged();
        if (m_scenarioCombo != nullptr) {
            m_scenarioCombo->SelectFirst();
        }
        OnScenarioChanged();
    } else {
        if (m_mapCombo != nullptr) {
            // In other games the combos are set from the remembered names, which is how the
            // choices restored in Create reach them.
            m_mapCombo->SelectText(m_mapName.c_str(), 0);
        }
        if (m_scenarioCombo != nullptr) {
            m_scenarioCombo->SelectText(m_scenarioName.c_str(), 0);
        }
    }
    SetFieldDisabled(GetObjId("Scenario_Details_Button"), ranked ? 1 : 0, 1);
    if (m_mapName == GameString(kGalaxyTexts, "None") && SpinnerIndex(kSpinnerSize) == CustomSizeIndex()) {
        // Keeps the rule that the custom size needs a map, here for a size restored from the
        // preferences whose map is no longer found.
        GetSpinner(kSpinnerSize)->SetIndex(1);
    }
    DescribeVictoryConditions();
}

void CGalaxyWnd::GoNext() {
    InterfaceHooks().PlaySound(kMenuClickSound);
    Hide(1);
    // A galaxy already being built from the same settings is kept. Otherwise the page is committed
    // before the process is attached, so that creation finds the finished record.
    if (!IsGalaxyThreadRunning() || HasChanged()) {
        CommitSettings();
        GameProcessManager().Attach(ProcessPtr(new CCreateGalaxyProcess));
    }
    if (classEditFieldWin* race = FindCreatedScreen("CRaceWnd")) {
        race->Show();
    }
}

void CGalaxyWnd::GoBack() {
    InterfaceHooks().PlaySound(kMenuClickSound);
    // A galaxy being built for a ranked or tournament game serves no other game: its creation
    // stops, or the title screen would keep New Game disabled for as long as it waits.
    if (IsLarkmoorGame() || IsTournamentGame()) {
        GameFlowHooks().StopGalaxyCreationThread();
    }
    Hide(1);
    // Queued after the page has hidden itself, so the two screens are not up together.
    QueueTitleScreen();
}

int32_t CGalaxyWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    // The low 16 bits carry the control's id; the kind of event is taken from the same code by
    // EventKind.
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::ButtonClicked: {
        // The buttons go first; only a click none of them takes is compared with the check boxes.
        if (!m_clicks.Dispatch(control)) {
            for (const VictoryRow& v : kVictoryRows) {
                if (v.box != nullptr && control == GetObjId(v.box)) {
                    // The page flips the box itself, from what it shows at the moment of the
                    // click.
                    const int32_t on = IsFieldChecked(control) != 0 ? 0 : 1;
                    SetFieldChecked(control, on);
                    if (NewGameSetup* setup = SetupRecord()) {
                        // A victory switch reaches the record at once, while a game option changes
                        // only its box here and is stored by CommitSettings.
                        setup->victorySwitches[v.index] = on;
                    }
                    DescribeVictoryConditions();
                }
            }
            for (const OptionRow& o : kOptionRows) {
                if (o.box != nullptr && control == GetObjId(o.box)) {
                    SetFieldChecked(control, IsFieldChecked(control) != 0 ? 0 : 1);
                }
            }
        }
        return 0;
    }
    case wevent::SpinnerStepped:
        // The event's first parameter is the new index, so a size movie can start without asking
        // the spinner.
        OnSpinnerChanged(control, static_cast<int32_t>(p1));
        return 1;
    case wevent::ComboChosen:
        if (m_mapCombo != nullptr && control == GetObjId("Galaxy_Custom_Combo_Back")) {
            OnCustomMapChanged();
        } else if (m_scenarioCombo != nullptr && control == GetObjId("Scenario_Combo_Container")) {
            OnScenarioChanged();
        }
        return 1;
    case wevent::TimerTick:
        // Checked again at each tick: Next stays disabled until the race page exists, since GoNext
        // would otherwise hide this page and show nothing in its place.
        SetFieldDisabled(GetObjId("Next"), FindCreatedScreen("CRaceWnd") == nullptr ? 1 : 0, 1);
        return 1;
    case wevent::MovieEnded:
    case wevent::MovieSkipped:
        // The size movie's end or skip needs no action and is kept from going further.
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
