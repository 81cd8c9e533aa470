// The screen creation table and the screens' key maps.
#include "Shell/ScreenCreation.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/EditFieldWin.h"
#include "Window/MWin.h"

#include <array>
#include <cstring>
#include <vector>

namespace {
// Builds the game's screens from a fixed table and keeps them findable by row or class name.
// Factories and key callbacks are registered by class name first; CreateMainWindows then loads the
// game data, walks the table, stores each screen in its row of g_screens and attaches the key maps
// in two passes, the default one and then the screens' own. The registrations count only if they
// are made before that call, which does its work once until ResetScreenCreation.
constexpr int32_t kScreenRows = 70;
constexpr int32_t kVkPlus = 187, kVkMinus = 189, kVkAdd = 107, kVkSubtract = 109;
constexpr int32_t kKeyDelete = 270, kKeyUp = 266, kKeyDown = 268, kKeyLeft = 265, kKeyRight = 267;
constexpr int32_t kCtrl = 0x4000;

// Rows whose screens are built get their factory here as they land.
const ScreenCreationRow kScreenRowsTable[kScreenRows] = {
    {"CGalaxyWnd", false, false, false, nullptr},
    {"CCreditsWnd", false, false, false, nullptr},
    {"CHighScoresWnd", false, false, false, nullptr},
    {"CLarkmoorWnd", false, false, false, nullptr},
    {"CTournamentWnd", false, false, false, nullptr},
    {"CCampaignSaveListWnd", false, false, false, nullptr},
    {"CMissionWnd", false, false, false, nullptr},
    {"CCampaignWnd", false, false, false, nullptr},
    {"COptionsWnd", false, true, false, nullptr},
    {"CBrowseWnd", false, false, false, nullptr},
    {"CSaveGameWnd", false, false, false, nullptr},
    {"CTutorialWnd", false, true, true, nullptr},
    {"CColorPickerWnd", false, false, false, nullptr},
    {"CRaceWnd", false, false, false, nullptr},
    {"CCustomRaceWnd", false, false, false, nullptr},
    {"CCustomShipStyleWnd", false, false, false, nullptr},
    {"CSaveRaceWnd", false, false, false, nullptr},
    {"COpponentWnd", false, false, false, nullptr},
    {"CSaveCustomShipStyleWnd", false, false, false, nullptr},
    {"CMessageBoxWnd", true, false, false, &CreateMessageBoxWnd},
    {"CGameScreen", true, true, false, nullptr},
    {"CShipDesignScreen", true, true, false, nullptr},
    {"CShipDetailsWnd", true, true, false, nullptr},
    {"CStarbaseDetailsWnd", true, true, false, nullptr},
    {"CPlanetDetailsWnd", true, true, false, nullptr},
    {"CImprovementSummaryWnd", true, true, false, nullptr},
    {"CTechDetailsWnd", true, true, false, nullptr},
    {"CPlanetWnd", true, true, false, nullptr},
    {"CGovernorWnd", false, true, false, nullptr},
    {"CDomesticWnd", false, true, false, nullptr},
    {"CDomesticGovernmentWnd", false, true, false, nullptr},
    {"CForeignWnd", false, true, false, nullptr},
    {"CPlaceAgentWnd", false, true, false, nullptr},
    {"CResearchWnd", false, true, false, nullptr},
    {"CHeadlineWnd", false, true, false, nullptr},
    {"CMainGraphWnd", false, true, false, nullptr},
    {"CTradeWnd", false, true, false, nullptr},
    {"CShipDesignFocusWnd", false, true, false, nullptr},
    {"CShipYardWnd", false, true, false, nullptr},
    {"CDavudiVizuzidWnd", false, true, false, nullptr},
    {"CStarportWnd", true, true, false, nullptr},
    {"CStarbaseWnd", false, true, false, nullptr},
    {"CFleetCombatWnd", false, true, false, nullptr},
    {"CUpgradeShipWnd", false, true, false, nullptr},
    {"CFleetManagerWnd", false, true, false, nullptr},
    {"CFleetReportWnd", false, true, false, nullptr},
    {"CElectionWnd", false, true, false, nullptr},
    {"CRandomEventWnd", true, true, false, nullptr},
    {"CInvasionOptionsWnd", false, false, false, nullptr},
    {"CInvasionWnd", false, true, false, nullptr},
    {"CPlanetShipListWnd", false, true, false, nullptr},
    {"CQuickProjectWnd", false, true, false, nullptr},
    {"CSaveItemWnd", true, true, false, nullptr},
    {"CRallyPointWnd", false, true, false, nullptr},
    {"CTroopLoadingWnd", false, true, false, nullptr},
    {"CCombatWnd", false, true, false, nullptr},
    {"CPurchaseWnd", false, true, false, nullptr},
    {"CQuarterlyWnd", false, true, true, nullptr},
    {"CAlienMsgWnd", false, true, false, nullptr},
    {"CAlertWnd", false, true, false, nullptr},
    {"CAchievementWnd", false, true, false, nullptr},
    {"CGNNWnd", false, true, false, nullptr},
    {"CRaceLegendWnd", false, true, false, nullptr},
    {"CShipReportWnd", false, true, false, nullptr},
    {"CScenarioWnd", false, true, false, nullptr},
    {"CSummaryWnd", false, true, false, nullptr},
    {"CCivManagerWnd", false, true, false, nullptr},
    {"CEthicsWnd", false, true, false, nullptr},
    {"CMiningBaseWnd", false, true, false, nullptr},
    {"CMiniMapWnd", false, true, false, nullptr},
};
// Must stay the position of CMessageBoxWnd in the table above, counted from 0; a row inserted
// before it shifts the special treatment in CreateMainWindows to another screen.
constexpr int32_t kMessageBoxRow = 19;

// Plus and minus are each bound twice, for the main keyboard and the numeric pad, with the same
// codes: kVkPlus and kVkAdd both carry 264 and 23. The arrow keys count only together with kCtrl.
const KeyBindingEntry kShipDesignBindings[] = {
    {'H', 0, 256, 1, 256},          {kKeyDelete, 0, 257, 1, 257},
    {'M', 0, 262, 1, 262},          {'1', 0, 258, 1, 258},
    {'2', 0, 261, 1, 261},          {'3', 0, 259, 1, 259},
    {'4', 0, 260, 1, 260},          {kVkPlus, 0, 264, 1, 23},
    {kVkMinus, 0, 263, 1, 24},      {kVkAdd, 0, 264, 1, 23},
    {kVkSubtract, 0, 263, 1, 24},   {kKeyUp, kCtrl, 265, 1, 65},
    {kKeyDown, kCtrl, 272, 1, 66},  {kKeyLeft, kCtrl, 274, 1, 67},
    {kKeyRight, kCtrl, 273, 1, 68}, {0, 0, 0, -1, 0},
};
const KeyBindingEntry kPlanetManagerBindings[] = {
    {'Z', 0, 257, 1, 257}, {'X', 0, 256, 1, 256}, {'T', 0, 259, 1, 259}, {kKeyDelete, 0, 258, 1, 258}, {0, 0, 0, -1, 0},
};
const KeyBindingEntry kCivManagerBindings[] = {
    {'T', 0, 0x1000000, 1, 0x1000000},
    {0, 0, 0, -1, 0},
};
const KeyBindingEntry kResearchBindings[] = {
    {kVkPlus, 0, 0, 1, 0},
    {kVkMinus, 0, 1, 1, 1},
    {0, 0, 0, -1, 0},
};

// The screens' own key maps, attached in this order after the default ones; a name shared by
// several screens is one map, bound to the screen that set it last.
struct OwnKeyMapRow {
    const char* className;
    const char* keyMap;
    const KeyBindingEntry* table;
};
const OwnKeyMapRow kOwnKeyMaps[] = {
    {"CShipDesignScreen", "ShipDesignKeyCallback", kShipDesignBindings},
    {"CShipYardWnd", "ShipDesignKeyCallback", kShipDesignBindings},
    {"CStarportWnd", "ShipDesignKeyCallback", kShipDesignBindings},
    {"CPlanetWnd", "PlanetManagerKeyCallback", kPlanetManagerBindings},
    {"CPlanetDetailsWnd", "PlanetManagerKeyCallback", kPlanetManagerBindings},
    {"CCivManagerWnd", "CivManagerKeyCallback", kCivManagerBindings},
    {"CResearchWnd", "ResearchKeyCallback", kResearchBindings},
};
constexpr size_t kOwnKeyMapCount = sizeof kOwnKeyMaps / sizeof kOwnKeyMaps[0];
// Runs parallel to kOwnKeyMaps by index, so an entry shared by name still has a callback slot for
// each screen. A null slot means that the screen gets no own key map.
std::array<KeyCallback, kOwnKeyMapCount> g_ownKeyCallbacks{};

// Indexed by table row. The pointers are only held here: nothing in this code deletes a screen, so
// a destroyed one has to be taken out through ForgetCreatedScreen.
std::array<classEditFieldWin*, kScreenRows> g_screens{};
// Factories registered by the program for rows whose table entry has none.
std::array<classEditFieldWin* (*)(MWin*), kScreenRows> g_registeredFactories{};
bool g_mainWindowsCreated = false;
bool g_confirmedOnce = false;
} // namespace

const ScreenCreationRow* ScreenCreationTable(int32_t* count) {
    *count = kScreenRows;
    return kScreenRowsTable;
}

classEditFieldWin* GetCreatedScreen(int32_t row) {
    // The range check also serves FindCreatedScreen, which passes on the -1 of an unknown class
    // name and so gets null.
    return row >= 0 && row < kScreenRows ? g_screens[static_cast<size_t>(row)] : nullptr;
}

namespace {
// Compares the whole name, case included, and gives -1 for null or an unknown name. Callers must
// test for that before they use the row as an index.
int32_t ScreenRowOfClass(const char* className) {
    if (className == nullptr) {
        return -1;
    }
    for (int32_t row = 0; row < kScreenRows; ++row) {
        if (std::strcmp(kScreenRowsTable[row].className, className) == 0) {
            return row;
        }
    }
    return -1;
}
} // namespace

classEditFieldWin* FindCreatedScreen(const char* className) {
    return GetCreatedScreen(ScreenRowOfClass(className));
}

bool RegisterScreenFactory(const char* className, classEditFieldWin* (*create)(MWin* parent)) {
    const int32_t row = ScreenRowOfClass(className);
    if (row < 0) {
        return false;
    }
    // Registering again replaces the earlier factory. A row with a factory in the table itself
    // keeps using that one, since CreateMainWindows looks there first.
    g_registeredFactories[static_cast<size_t>(row)] = create;
    return true;
}

bool SetCreatedScreen(const char* className, classEditFieldWin* screen) {
    const int32_t row = ScreenRowOfClass(className);
    if (row < 0) {
        return false;
    }
    // The previous screen of the row is overwritten, not deleted, and null empties the row.
    g_screens[static_cast<size_t>(row)] = screen;
    return true;
}

void ForgetCreatedScreen(const classEditFieldWin* screen) {
    if (screen == nullptr) {
        return;
    }
    // The scan goes through all rows because SetCreatedScreen can put one screen in several. Only
    // the pointer is compared, so a screen already in its destructor can be passed.
    for (classEditFieldWin*& held : g_screens) {
        if (held == screen) {
            held = nullptr;
        }
    }
}

bool RegisterScreenKeyCallback(const char* className, KeyCallback callback) {
    for (size_t i = 0; i < kOwnKeyMapCount; ++i) {
        if (className != nullptr && std::strcmp(kOwnKeyMaps[i].className, className) == 0) {
            // Only stored here; CreateMainWindows attaches it. Each screen needs its own
            // registration, even where the map name is shared, as with CShipYardWnd and
            // CStarportWnd.
            g_ownKeyCallbacks[i] = callback;
            return true;
        }
    }
    return false;
}

const KeyBindingEntry* ShipDesignKeyBindings() {
    return kShipDesignBindings;
}
const KeyBindingEntry* PlanetManagerKeyBindings() {
    return kPlanetManagerBindings;
}
const KeyBindingEntry* CivManagerKeyBindings() {
    return kCivManagerBindings;
}
const KeyBindingEntry* ResearchKeyBindings() {
    return kResearchBindings;
}

int32_t CreateMainWindows() {
    if (g_mainWindowsCreated) {
        return 0;
    }
    // Set before any work, so that a call made while the screens are still being built returns at
    // once instead of building them twice.
    g_mainWindowsCreated = true;
    if (classGalaxy* galaxy = GetGalaxy()) {
        // The data is loaded before the first factory runs, so screens can rely on it in their
        // constructors when a galaxy exists.
        galaxy->LoadGameData(0);
    }
    const bool english = GameFolders().GetLanguage() == "English";
    std::vector<classEditFieldWin*> defaultKeyMapList;
    MWin* root = GetDesktopWindow();
    for (int32_t row = 0; row < kScreenRows; ++row) {
        const ScreenCreationRow& r = kScreenRowsTable[row];
        auto* create = r.create != nullptr ? r.create : g_registeredFactories[static_cast<size_t>(row)];
        if (create == nullptr || (r.englishOnly && !english)) {
            // A skipped row is left untouched, so a screen put there earlier with SetCreatedScreen
            // stays and can still receive its own key map below.
            continue;
        }
        classEditFieldWin* screen = create(root);
        // Stored even when null, so a factory that fails leaves its row empty rather than holding
        // an older screen.
        g_screens[static_cast<size_t>(row)] = screen;
        if (screen == nullptr) {
            continue;
        }
        if (r.hide) {
            screen->Hide(1);
        }
        // The message box takes the default key map at once and becomes a popup, although its row
        // has defaultKeyMap false; it therefore never enters the deferred list.
        if (row == kMessageBoxRow) {
            screen->SetPopup(1);
            screen->UseDefaultKeyMap(1);
        } else if (r.defaultKeyMap) {
            defaultKeyMapList.push_back(screen);
        }
    }
    // Deferred until the loop above has finished, so every screen exists before the first of these
    // takes the map.
    for (classEditFieldWin* screen : defaultKeyMapList) {
        screen->UseDefaultKeyMap(1);
    }
    // The screens' own key maps take the place of the default one on their screens.
    for (size_t i = 0; i < kOwnKeyMapCount; ++i) {
        // Has to follow the default pass, which would otherwise replace these maps. The lookup is
        // by name, so screens whose row is empty are passed over.
        classEditFieldWin* screen = FindCreatedScreen(kOwnKeyMaps[i].className);
        if (screen != nullptr && g_ownKeyCallbacks[i] != nullptr) {
            screen->SetKeyMap(kOwnKeyMaps[i].keyMap, kOwnKeyMaps[i].table, g_ownKeyCallbacks[i]);
        }
    }
    NamedEventTable& events = ShellEvents();
    events.SignalUntilSeen(kGameWindowsCreatedEvent);
    // The event is checked only until the first run has got past this point. g_confirmedOnce
    // survives ResetScreenCreation, so a later rebuild signals again but does not assert.
    if (!g_confirmedOnce && !events.IsSignalled(kGameWindowsCreatedEvent)) {
        _AssertMsg("Shell2", 1953);
    }
    g_confirmedOnce = true;
    Shell().mainWindowsCreated = true;
    return 0;
}

void ForgetScreenFactories() {
    // Factories written in the table itself are not affected, so the message box is still created
    // afterwards.
    g_registeredFactories.fill(nullptr);
}

void ResetScreenCreation() {
    // Drops the pointers without deleting the windows. Registered factories and key callbacks are
    // kept, so the next CreateMainWindows builds the same set again.
    g_screens.fill(nullptr);
    g_mainWindowsCreated = false;
}
