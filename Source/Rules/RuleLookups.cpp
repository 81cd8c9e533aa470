// The base lookups: no technologies, trees or options; race ids from the built-in name table.
#include "Rules/RuleLookups.h"

#include "Galaxy/Galaxy.h"

#include <cstring>

namespace {
IRuleLookups* g_installedLookups = nullptr;

struct KnownRace {
    const char* name;
    int32_t id;
};
// The races the rules know by name.
constexpr KnownRace kKnownRaces[] = {
    {"Zoduru Zazazidu", 0},
    {"Dividez Empire", 1},
    {"Vodadoda Republic", 2},
    {"Zeriru Empire", 3},
    {"Zuzeza Confederation", 4},
    {"Vuz Adadevovur", 5},
    {"Dominion of Vodo", 6},
    {"Vorev Legion", 7},
    {"Redivo Empire", 8},
    {"Ravavuz Refuge", 9},
    {"Zirude Clan", 10},
    {"Zerar", 11},
    {"Custom Race", 12},
    {"Quellith", 13},
    {"Tarvossi", 14},
    {"Amberine Collective", 15},
    {"Skorrani", 16},
    {"Nhulvar", 18},
    {"Pellucid Choir", 17},
    {"Ostrakai", 19},
    {"Vintari Drift", 20},
    {"Kesh Varins", 23},
    {"Pirates", 26},
};
} // namespace

bool IRuleLookups::FindTechnology(const char*, bool, TechnologyInfo&) {
    return false;
}
int32_t IRuleLookups::GetTechnologyCount() {
    return 0;
}
bool IRuleLookups::GetTechnology(int32_t, TechnologyInfo&) {
    return false;
}
void IRuleLookups::ExcludeTechInAllGameTrees(const char*) {}
int32_t IRuleLookups::GetDialogueTagNumber(const char*) {
    return 0;
}
void IRuleLookups::ReloadConversationTopics(const std::string&) {}
bool IRuleLookups::IsAbilityLevelOffered(int32_t, int32_t level) {
    return level == 0;
}
int32_t IRuleLookups::GetAbilityLevelCost(int32_t, int32_t level) {
    return level == 0 ? 0 : -1;
}

int32_t IRuleLookups::GetDefaultRaceId(const char* raceName, int32_t civType) {
    if (raceName != nullptr) {
        for (const KnownRace& race : kKnownRaces) {
            if (std::strcmp(race.name, raceName) == 0) {
                return race.id;
            }
        }
    }
    if (civType == 4) {
        return 12;
    }
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->nextCustomRaceId++ : 31;
}

CAsteroidFieldMiningBaseModule* IRuleLookups::FindMiningModule(const char*) {
    return nullptr;
}

IRuleLookups& RuleLookups() {
    static IRuleLookups baseLookups;
    return g_installedLookups ? *g_installedLookups : baseLookups;
}

void SetRuleLookups(IRuleLookups* lookups) {
    g_installedLookups = lookups;
}
