// The options screen's table of options.
#include "Screens/FrontEnd/OptionTable.h"

#include "Foundation/FormatString.h"

#include <algorithm>

namespace {
using K = OptionKind;
using R = OptionRestart;
// Builds the fixed list of option rows once and answers lookups on it by id or by section and key.
// Small helpers fill in the fields that rows of one kind share, BuildRows strings them together in
// screen order, and OptionTableRows keeps the result for the rest of the run, so pointers from
// both FindOptionRow overloads stay valid. ClampOptionValue and OptionChoiceKeys work on a row the
// caller already has. The preset table stands beside the rows and refers to them only by key text.
// The short name here marks a default that has to be replaced by a real value before use.
constexpr int32_t kLive = kLiveOptionDefault;

// Layout rows carry id 0, which both FindOptionRow overloads skip. "Header" in the section field
// is therefore never matched as a preferences section, even where the title equals a real one, as
// with "Video" or "GameOptions".
OptionsTableRow Header(int8_t tab, const char* title) {
    return {K::Header, 0, tab, "Header", title, 0, 0, 0, 0, R::Never, nullptr};
}
// A break shares the section text "Divider" with a divider row, so code has to tell the two apart
// by kind and not by section.
OptionsTableRow Break(int8_t tab) {
    return {K::ColumnBreak, 0, tab, "Divider", "0", 0, 0, 0, 0, R::Never, nullptr};
}
OptionsTableRow Divider(int8_t tab) {
    return {K::Divider, 0, tab, "Divider", "", 0, 0, 0, 0, R::Never, nullptr};
}
// The range 0 to 1 lets ClampOptionValue turn a stored 7 into 1 and a stored -1 into 0. Restart
// defaults to Never, so a setting that needs a restart must say so in its row.
OptionsTableRow Check(int8_t tab, int16_t id, const char* section, const char* key, int32_t fallback,
                      R restart = R::Never) {
    return {K::Checkbox, id, tab, section, key, fallback, 0, 1, 0, restart, nullptr};
}
// The minimum is fixed at 0, and zero steps sets this apart from a notch slider. A slider with
// another lower bound has to be written out as a full row.
OptionsTableRow Slide(int8_t tab, int16_t id, const char* section, const char* key, int32_t fallback, int32_t maximum,
                      R restart = R::Never) {
    return {K::Slider, id, tab, section, key, fallback, 0, maximum, 0, restart, nullptr};
}
// The last index is inclusive: last 3 means four choices, 0 to 3. A null pattern means that the
// texts can't be made by counting, so OptionChoiceKeys has to know the key or returns nothing.
OptionsTableRow Choice(int8_t tab, int16_t id, const char* section, const char* key, int32_t fallback, int32_t last,
                       const char* pattern, R restart = R::Never) {
    return {K::TextSpinner, id, tab, section, key, fallback, 0, last, 0, restart, pattern};
}

// The order of the rows is the order on the screen and follows neither tab nor id: tab 3 comes
// first, then 2, 0 and 1. A new row goes where it should appear, with an id no other row uses,
// because a search stops at the first match.
std::vector<OptionsTableRow> BuildRows() {
    // Rows keep bare pointers. That works after the return because these locals point to string
    // literals, which live as long as the program; text from a temporary string would dangle.
    const char* v = "Video";
    const char* g = "GameOptions";
    const char* d = "Display";
    const char* s = "Sound";
    const char* p = "Prompts";
    const char* in = "Interface";
    return {
        // Tab 3: video.
        Header(3, "VideoPresets"),
        {K::NotchSlider, 92, 3, v, "Preset", 4, 0, 4, 4, R::Never, "VidPreset%lu"},
        Header(3, "Video"),
        // The display sizes' last index is decided by the device's list.
        Choice(3, 3, v, "Resolution", 0, INT32_MAX, nullptr, R::User),
        {K::Spinner, 1, 3, v, "Multisample", kLive, 0, 16, 1, R::User, nullptr},
        Check(3, 2, v, "Fullscreen", kLive, R::User),
        Check(3, 5, v, "HardwareMouseCursor", 0),
        Slide(3, 6, v, "Brightness", 50, 100),
        Slide(3, 7, v, "Contrast", 50, 100),
        Slide(3, 8, v, "AmbientLight", 25, 100),
        Slide(3, 9, v, "SpecularIntensity", 100, 100),
        Break(3),
        Header(3, "PerformanceOptions"),
        Check(3, 64, v, "GfxForceTnL", 0, R::Always),
        Check(3, 65, v, "GfxForceNoTexShips", 0, R::Always),
        Check(3, 66, v, "GfxForceNoTexPlanets", 0, R::Always),
        Check(3, 84, v, "GfxForceNoCityLights", 0, R::Always),
        Check(3, 67, v, "GfxForceNoTexAnomalies", 0, R::Always),
        Check(3, 68, v, "GfxForceNoTexResources", 0, R::Always),
        Check(3, 69, v, "GfxForceNoTexStars", 0, R::Always),
        Check(3, 70, v, "GfxForceNoTexDamage", 0, R::Always),
        Check(3, 71, v, "GfxForceNoTexWeaponsDefenses", 0, R::Always),
        Check(3, 72, v, "GfxForceNoTexRallyPoints", 0, R::Always),
        Check(3, 85, v, "GfxForceNoTexAsteroidFields", 0, R::Always),
        Check(3, 73, v, "GfxForceNoBump", 0, R::Always),
        Check(3, 79, v, "GfxForceNoPointSprites", 0, R::Always),
        Check(3, 80, v, "AllowMixedVPMode", 0, R::Always),
        Check(3, 74, v, "GfxThrottleFrameRate", 1),
        Check(3, 95, v, "GfxUseEnhancedRendering", 0, R::Always),
        Slide(3, 90, v, "PlanetSurfaceVariety", 100, 100, R::Always),
        Check(3, 97, v, "FlushResourceManager", 1),
        Check(3, 98, v, "EnableAnimatedComponents", 1),
        // Tab 2: sound.
        Break(2),
        Header(2, "Sound"),
        Slide(2, 10, s, "MusicVolume", kLive, 10000),
        Slide(2, 11, s, "EventMusicVolume", kLive, 10000),
        Slide(2, 12, s, "SFXVolume", kLive, 10000),
        Check(2, 14, s, "Sfx", 1),
        Check(2, 15, s, "Music", 1),
        Check(2, 16, s, "EventMusic", 1),
        // Tab 0: prompts and game options.
        Header(0, "Prompts"),
        Check(0, 19, p, "PromptToUpgradeStarbase", 1),
        Check(0, 20, p, "PromptToPayForUpgrade", 1),
        Check(0, 21, p, "PromptToHarvestResource", 1),
        Check(0, 22, p, "ImpDonePopup", 1),
        Check(0, 23, p, "ShowAnomalyPopup", 1),
        Break(0),
        Header(0, "GameOptions"),
        Check(0, 26, g, "EnableMods", 0, R::Always),
        {K::Mods, 27, 0, g, "ModsDir", 0, 0, 0, 0, R::Always, nullptr},
        Check(0, 28, g, "SaveShipDesignsToDisk", 1),
        Check(0, 99, g, "DesignShipsForPlayer", 1),
        Check(0, 31, g, "AutoTurn", 0),
        Check(0, 35, g, "LoseRemainingMoves", 1),
        Check(0, 34, g, "CancelDestinationOnClick", 0),
        Check(0, 32, g, "AutoFocus", 1),
        Check(0, 33, g, "AutoSelectShip", 1),
        Check(0, 45, g, "AutoSave", 1),
        Slide(0, 46, g, "TurnsBeforeAutoSaving", 12, 24),
        Check(0, 47, g, "AutoBuild", 1),
        Check(0, 48, g, "AutoLaunch", 0),
        Check(0, 49, g, "RallyPointsUseAutoLaunch", 0),
        Check(0, 51, g, "AutoLaunchTransports", 0),
        Slide(0, 50, g, "MinDefendersInOrbit", 3, 10),
        Check(0, 52, g, "GNN", 1),
        Check(0, 53, g, "EmptyQueue", 0),
        Check(0, 57, g, "ShowQuarterlyReport", 1),
        Check(0, 82, g, "ScrollToSelectedPlanetsInColonyManager", 0),
        Check(0, 100, g, "AutoMoveFleetAwayFromTerrorStar", 1),
        Check(0, 93, g, "AIMaxCPU", 0),
        Choice(0, 96, g, "ScreenShotFormat", 0, 4, nullptr),
        // Tab 1: display, movement and battles.
        Header(1, "Display"),
        Check(1, 25, g, "EnableToolTips", 1),
        Check(1, 24, d, "DrawGrid", 0),
        Check(1, 75, d, "ShowTradeRouteLines", 1),
        Check(1, 77, d, "ShowAutoPilotLines", 1),
        Check(1, 87, d, "ShowAsteroidFieldBonusLines", 1),
        Check(1, 91, d, "ShowShipsInOrbit", 1),
        Check(1, 94, d, "ShowPlanetLaunchDir", 1),
        Check(1, 58, d, "SnapBack", 0),
        Slide(1, 54, d, "BackgroundStars", 1500, 5000, R::Always),
        Slide(1, 55, d, "BackgroundNebulas", 40, 200, R::Always),
        Slide(1, 63, d, "TacticalMapZoom", 25, 100),
        Slide(1, 86, d, "LevelOfDetailZoomLevel", 4, 100),
        Slide(1, 56, d, "EdgeScrollSpeed", 50, 100),
        Check(1, 81, in, "HideNebulasAndStars", 0),
        Divider(1),
        Header(1, "ShipMovement"),
        Check(1, 62, g, "WatchAutoPilot", 0),
        Break(1),
        Header(1, "BattleOptions"),
        Check(1, 59, g, "ViewAttacks", 1),
        Check(1, 36, g, "ShowShipBattles", 1),
        Check(1, 37, g, "ShowAIShipBattles", 0),
        Check(1, 38, g, "ShowShipDamage", 1),
        Check(1, 39, g, "ShowExplosions", 1),
        Check(1, 83, g, "SimpleExplosions", 0),
        Check(1, 40, g, "NoEngineTrails", 0),
        Check(1, 60, g, "AlwaysWatchPlayerShips", 0),
        Choice(1, 41, g, "BattleType", 2, 3, "BattleType%lu"),
        Check(1, 42, g, "FullFleetBattles", 1),
        Check(1, 43, g, "FullFleetBattlesBothFleets", 1),
        Check(1, 44, g, "AutoPlayFullBattles", 1),
        Check(1, 88, g, "ShowOrbitingShipInPlanetWhenFighting", 1),
        Header(1, "ShipDesigner"),
        Choice(1, 76, in, "RotateParts", 1, 6, "RotatePartsOption%lu"),
        Check(1, 78, in, "StripComponentsWhenUpgrading", 1),
    };
}
} // namespace

// The list is built on the first call and is const from then on. Nothing can make the vector
// reallocate, so callers may hold on to row pointers.
const std::vector<OptionsTableRow>& OptionTableRows() {
    static const std::vector<OptionsTableRow> rows = BuildRows();
    return rows;
}

// Asking for id 0 gives null although many rows carry it, since those rows have no setting to
// find.
const OptionsTableRow* FindOptionRow(int32_t id) {
    for (const OptionsTableRow& row : OptionTableRows()) {
        if (row.id != 0 && row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

// Comparing a std::string with the row's pointers compares the characters, case included. Both
// parts must match: "DrawGrid" is found under "Display" but not under "GameOptions".
const OptionsTableRow* FindOptionRow(const std::string& section, const std::string& key) {
    for (const OptionsTableRow& row : OptionTableRows()) {
        if (row.id != 0 && section == row.section && key == row.key) {
            return &row;
        }
    }
    return nullptr;
}

// A Brightness of 250 becomes 100. The live default is INT32_MIN and would come out as the row's
// minimum, 0, so it must be resolved before this call. Resolution has INT32_MAX as its maximum, so
// here it is only kept from going negative; the real upper limit has to come from the device's
// list.
int32_t ClampOptionValue(const OptionsTableRow& row, int32_t value) {
    // std::clamp is undefined when the upper bound lies below the lower one; the inner max rules
    // that out for any row.
    return std::clamp(value, row.minimum, std::max(row.minimum, row.maximum));
}

// The position of a key in the result is the option value it stands for, so BattleType with last
// index 3 gives BattleType0 to BattleType3.
std::vector<std::string> OptionChoiceKeys(const OptionsTableRow& row) {
    std::vector<std::string> keys;
    // The std::string makes this a comparison of text; two char pointers would compare addresses.
    // The test comes before the null check because this row has no pattern either. The five keys
    // must stay in value order and agree with the row's last index, 4.
    if (row.key == std::string("ScreenShotFormat")) {
        return {"ScreenShotFormatJPG", "ScreenShotFormatBMP", "ScreenShotFormatTGA", "ScreenShotFormatPNG",
                "ScreenShotFormatDIB"};
    }
    // Resolution leaves here with an empty list. It must not reach the loop below, whose inclusive
    // test could never fail with a maximum of INT32_MAX.
    if (row.choicePattern == nullptr) {
        return keys;
    }
    for (int32_t i = 0; i <= row.maximum; ++i) {
        keys.push_back(FormatText(row.choicePattern, static_cast<unsigned long>(i)));
    }
    return keys;
}

// Each row is read by preset number: GfxForceNoBump {1, 1, 1, 0, 0} is on for presets 0 to 2 and
// off for 3 and 4. Column 4 equals the defaults of the same options in the main table, and 4 is
// also the default of "Preset", so a change to one of these defaults should be made in both
// places. The keys must match the main table's "Video" keys letter for letter.
const std::vector<OptionPresetRow>& OptionPresetRows() {
    static const std::vector<OptionPresetRow> rows = {
        {"HardwareMouseCursor", {1, 0, 0, 0, 0}},      {"GfxForceTnL", {1, 1, 0, 0, 0}},
        {"GfxForceNoTexShips", {1, 0, 0, 0, 0}},       {"GfxForceNoTexPlanets", {1, 0, 0, 0, 0}},
        {"GfxForceNoCityLights", {1, 1, 1, 1, 0}},     {"GfxForceNoTexAnomalies", {1, 1, 0, 0, 0}},
        {"GfxForceNoTexResources", {1, 1, 0, 0, 0}},   {"GfxForceNoTexStars", {1, 0, 0, 0, 0}},
        {"GfxForceNoTexDamage", {1, 0, 0, 0, 0}},      {"GfxForceNoTexWeaponsDefenses", {1, 0, 0, 0, 0}},
        {"GfxForceNoTexRallyPoints", {1, 1, 0, 0, 0}}, {"GfxForceNoTexAsteroidFields", {1, 0, 0, 0, 0}},
        {"GfxForceNoPointSprites", {1, 1, 0, 0, 0}},   {"GfxForceNoBump", {1, 1, 1, 0, 0}},
        {"GfxThrottleFrameRate", {1, 1, 1, 1, 1}},
    };
    return rows;
}
