// The category colour table and its reconciliation with the preferences file.
#include "Screens/Research/TechCategoryColours.h"

#include "Foundation/IniSettings.h"

namespace {
// Keeps one shared map of category names to ARGB colours, filled from a built-in table on first
// use and then matched with the preferences. Either the preferences override the map or, when they
// hold no colours yet, the map is written to them. Lookups made before that matching return the
// built-in colours.
std::map<std::string, uint32_t> g_categoryColours;
bool g_categoryColoursReconciled = false;

constexpr const char* kCategoryColourSection = "TechCategoryColors";

struct BuiltInCategoryColour {
    const char* name;
    uint32_t argb;
};
constexpr BuiltInCategoryColour kBuiltInCategoryColours[] = {
    {"Weapons", 0xFFCE1010u},   {"Propulsion", 0xFF218AB5u}, {"Culture", 0xFFE7DB18u},
    {"Defenses", 0xFFA551BDu},  {"Biology", 0xFF107129u},    {"Industry", 0xFFE67300u},
    {"Logistics", 0xFFEC007Fu}, {"Computing", 0xFF4F46E6u},  {"RaceSpecific", 0xFFE67300u},
};

void FillBuiltInCategoryColours() {
    // Filling only an empty map keeps colours already read from the preferences from being
    // overwritten by later lookups.
    if (!g_categoryColours.empty()) {
        return;
    }
    for (const BuiltInCategoryColour& row : kBuiltInCategoryColours) {
        g_categoryColours[row.name] = row.argb;
    }
}
} // namespace

const std::map<std::string, uint32_t>& TechCategoryColours() {
    FillBuiltInCategoryColours();
    return g_categoryColours;
}

uint32_t GetTechCategoryColour(const std::string& category) {
    FillBuiltInCategoryColours();
    // A name not in the map yields 0 and is added to the map with that value.
    return g_categoryColours[category];
}

void ReconcileTechCategoryColours(IniSettings& preferences) {
    FillBuiltInCategoryColours();
    // The "Weapons" key stands for the whole section: non-zero means colours were stored before.
    // Colours pass as signed integers, so opaque ones are negative (0xFFCE1010 is -3272688), hence
    // the test against 0 rather than for a positive value.
    if (preferences.GetInt(kCategoryColourSection, "Weapons", 0) != 0) {
        for (auto& [name, colour] : g_categoryColours) {
            // The current colour is the default, so a category without a key keeps it.
            colour =
                static_cast<uint32_t>(preferences.GetInt(kCategoryColourSection, name, static_cast<int32_t>(colour)));
        }
        return;
    }
    for (const auto& [name, colour] : g_categoryColours) {
        preferences.SetInt(kCategoryColourSection, name, static_cast<int32_t>(colour));
    }
}

void ReconcileTechCategoryColoursOnce(IniSettings& preferences) {
    if (!g_categoryColoursReconciled) {
        g_categoryColoursReconciled = true;
        ReconcileTechCategoryColours(preferences);
    }
}

// Clearing both together makes the next use start from the built-in colours and lets the next
// ReconcileTechCategoryColoursOnce read the preferences again.
void ResetTechCategoryColours() {
    g_categoryColours.clear();
    g_categoryColoursReconciled = false;
}
