// Where a computer civilization sends its espionage agents: foreign agents are cleared from its
// own planets, then agents go to the planets of the civilizations most worth watching, onto the
// improvements that give the most.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Civs/CivMessage.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Planets/Agent.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"

#include <cmath>

using namespace ai;

namespace {

// Moves agents between a civilization's pool, the tiles of planet surfaces and the list of hostile
// agents, and informs the human player of some of these events. PlaceEspionageAgents is the
// planner: it removes agents through NullifyAgent, weighs the living civilizations by power score,
// then makes a fixed number of random tries that go through FindImprovementTileByBonus and
// PlaceAgentOnColony. A tile of -1, -1 means that none was found, and both the placing and the
// removing method refuse it.
constexpr int32_t kMessageAgentDetected = 22;
constexpr int32_t kMessageAgentNullified = 23;
constexpr const char* kSpyPicture = "./gfx/InfoIcons/Spy_Dropdown_Logo.png";
// Tries, not placements: a try that draws an unsuitable target is lost, and one try places at most
// one agent.
constexpr int32_t kPlacementAttempts = 13;

// The improvement property each bonus kind looks for, and whether the kind forces mode 1.
struct BonusKind {
    const char* property;
    bool forcesMode;
};
// The index is the bonus kind that callers pass as a number, so entries can't be reordered.
// PlaceEspionageAgents asks for 0, 6, 2, 9 and 8, which are ManufactureBonus, ResearchBonus,
// EconomicBonus, Research and Industry.
constexpr BonusKind kBonusKinds[17] = {
    {"ManufactureBonus", true},
    {"MoraleBonus", false},
    {"EconomicBonus", false},
    {"PrestigeBonus", false},
    {"PlanetaryDefenseBonus", false},
    {"StarshipQualityBonus", false},
    {"ResearchBonus", true},
    {"ResistBonus", false},
    {"Industry", false},
    {"Research", false},
    {"Maintenance", false},
    {"Food", false},
    {"", false},
    {"PopulationGrowthBonus", false},
    {"FoodProductionBonus", false},
    {"", false},
    {"StarshipHPBonus", false},
};

void PostAgentMessage(classCivilization& to, int32_t type, const std::string& text, const classPlanet& planet,
                      int32_t linkedSlot) {
    classCivMessage message;
    message.inUse = 1;
    message.type = type;
    // Cut one byte short of the limit to leave room for the terminating zero.
    message.SetText(text.substr(0, kMessageTextBytes - 1).c_str());
    message.SetPicture(kSpyPicture);
    message.objectId = planet.GetId();
    message.sender = linkedSlot;
    to.PostMessage(message);
}

} // namespace

std::pair<int32_t, int32_t> classCivilization::FindImprovementTileByBonus(classColony* colony, uint32_t kind,
                                                                          int32_t mode) {
    classPlanet* planet = colony ? colony->planet : nullptr;
    CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
    // The range test must stand before the table lookup, which would otherwise read past the 17
    // entries.
    if (surface == nullptr || kind > 16 || kBonusKinds[kind].property[0] == '\0') {
        return {-1, -1};
    }
    if (kBonusKinds[kind].forcesMode) {
        mode = 1;
    }
    // Any other mode falls back to 0, so the surface only ever receives 0, 1 or 2.
    if (mode != 1 && mode != 2) {
        mode = 0;
    }
    const SurfacePos tile = surface->FindBestAgentTile(kBonusKinds[kind].property, mode);
    return {tile.x, tile.y};
}

void classCivilization::PlaceAgentOnColony(classColony* colony, int32_t column, int32_t row) {
    const classGalaxy* galaxy = GetGalaxy();
    classPlanet* planet = colony ? colony->planet : nullptr;
    if (galaxy == nullptr || galaxy->IsEspionageDisabled() || column == -1 || row == -1 || agentsAvailable == 0 ||
        planet == nullptr || planet->GetSurface() == nullptr) {
        return;
    }
    classCivilization* owner = CivilizationOfSlot(planet->GetOwner());
    // An unowned planet passes this test; own planets and owned ones with counter-espionage are
    // refused.
    if (owner != nullptr && (owner == this || planet->HasCounterEspionage())) {
        return;
    }
    if (!planet->GetSurface()->PlaceAgent(column, row, slotIndex)) {
        return;
    }
    if (owner != nullptr && IsHuman(owner)) {
        std::string text;
        FormatString(text, "%s %s", GameString("GNNWnd", "AgentDetected"), planet->GetName());
        // The -1 goes in as the sender, so the message doesn't tell the owner whose agent it is.
        PostAgentMessage(*owner, kMessageAgentDetected, text, *planet, -1);
    }
}

bool classCivilization::NullifyAgent(int32_t column, int32_t row, int32_t planetId) {
    if (column == -1 || row == -1 || hostileAgents.empty() || agentsAvailable == 0) {
        return false;
    }
    classAgent* found = nullptr;
    for (const auto& agent : hostileAgents) {
        if (agent->GetTileX() == column && agent->GetTileY() == row && agent->GetPlanetId() == planetId) {
            found = agent.get();
            break;
        }
    }
    // Nothing matches (the tile's agent has no record among the foreign agents): no agent of the
    // pool is spent on a removal that does not happen.
    if (found == nullptr) {
        return false;
    }
    AddEspionageAgents(-1, false);
    // Owner and planet are fetched before the removal, since found points into the hostile agent
    // list and may not outlive its entry.
    classCivilization* owner = found->GetOwner();
    classPlanet* planet = found->GetPlanet();
    RemoveHostileAgent(found->GetOwnerIndex(), column, row, planetId);
    if (planet != nullptr && planet->GetSurface() != nullptr) {
        // The surface keeps its own mark of the agent, so the tile is cleared separately from the
        // list.
        planet->GetSurface()->ExpelAgent(column, row);
    }
    if (owner != nullptr && planet != nullptr && IsHuman(owner)) {
        std::string text;
        FormatString(text, GameString("GNNWnd", "AgentNullified"), planet->GetName(), displayName);
        PostAgentMessage(*owner, kMessageAgentNullified, text, *planet, slotIndex);
    }
    return true;
}

void classCivilization::PlaceEspionageAgents() {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->IsEspionageDisabled() || civType != kCategoryMajor || agentsAvailable <= 0 ||
        intelligence < 30) {
        return;
    }
    // Both counts are taken before the clearing loop, which spends agents from the pool. The later
    // calls check the live count themselves.
    const uint32_t p = static_cast<uint32_t>(agentsAvailable);
    const uint32_t placed = static_cast<uint32_t>(placedAgents.size());
    if (CountAgentsOnOwnPlanets() != 0 && planetCount > 0) {
        // Colony groups are numbered from 1 here, and each planet loses at most one agent per
        // call.
        for (int32_t g = 1; g <= planetCount; ++g) {
            classPlanet* planet = FindPlanetInColonyGroup(g);
            SurfacePos tile;
            if (planet != nullptr && planet->GetAgentsOnPlanet() != 0 && planet->FindAgentTile(tile, "None")) {
                NullifyAgent(tile.x, tile.y, planet->GetId());
            }
        }
    }
    if (galaxy->scenario == nullptr) {
        if (Turn() < 60) {
            return;
        }
        // Below 80 intelligence, only one draw in ten goes on. The next draw then has to reach 50:
        // intelligence 75 passes in about a third of cases, roughly 1 in 30 overall, and 50 or
        // less can't pass at all. A scenario skips these gates.
        if (intelligence < 80 && Draw() % 10 != 5) {
            return;
        }
        if (DrawBelow(static_cast<uint32_t>(intelligence)) < 50) {
            return;
        }
    }
    const float s = static_cast<float>(GetCivilizationPowerScore(*this));
    std::array<float, kMaxMajorCivs> w{};
    float total = 0.0f;
    for (int32_t j = 0; j < kMaxMajorCivs; ++j) {
        classCivilization* x = CivilizationOfSlot(j);
        if (!IsLiving(x)) {
            continue;
        }
        float v = static_cast<float>(GetCivilizationPowerScore(*x));
        if (x != this) {
            // Both discounts apply from relation 7 up, 0.66 x 0.7 = 0.462, while relation 6 gets
            // only 0.7.
            if (GetRelation(j) >= 7) {
                v *= 0.66f;
            }
            if (GetRelation(j) >= 6) {
                v *= 0.7f;
            }
        }
        float weight = v / s;
        // Squaring stresses stronger rivals: twice the own score weighs 4, half of it stays 0.5.
        // The own weight is 1.
        if (weight > 1.0f) {
            weight *= weight;
        }
        w[static_cast<size_t>(j)] = weight;
        total += weight;
    }
    for (float& weight : w) {
        weight /= total;
    }
    const float own = slotIndex < kMaxMajorCivs ? w[static_cast<size_t>(slotIndex)] : 0.0f;
    // The number of agents to hold back. With 4 placed, 10 available, an own share of 0.25 and 6
    // planets it is 3.5 + 3 + 2 = 8.5, so 10 passes and k becomes 10 - 8 = 2.
    const float q = static_cast<float>(placed + p) * own + 0.5f * static_cast<float>(planetCount) + 2.0f;
    // A power score of 0 makes the weights no numbers: the comparison fails and nothing is placed.
    if (!(static_cast<float>(p) > q)) {
        return;
    }
    const float k = static_cast<float>(p) - std::floor(q);
    for (int32_t attempt = 0; attempt < kPlacementAttempts; ++attempt) {
        const int32_t t = static_cast<int32_t>(Draw() % 13);
        // A target needs k times its share to be at least 0.25: with k = 2, a share of 0.5
        // qualifies and 0.1 does not. The drawn slot also indexes the weights, so the draw's bound
        // must not exceed their number.
        if (t == slotIndex || std::floor(k * w[static_cast<size_t>(t)] * 4.0f) == 0.0f) {
            continue;
        }
        classCivilization* x = CivilizationOfSlot(t);
        if (!IsLiving(x) || GetRelation(t) == kRelationNotMet || GetRelation(t) == kRelationAllied) {
            continue;
        }
        classPlanet* planet = x->FindPlanetInColonyGroup(static_cast<int32_t>(Draw() % 5));
        if (planet == nullptr || planet->HasCounterEspionage()) {
            continue;
        }
        classColony* colony = planet->GetColony();
        // Kinds in order of preference; the first with a tile ends the search, even if the
        // placement is then refused. A null colony yields -1 for each kind.
        for (uint32_t kind : {0u, 6u, 2u, 9u, 8u}) {
            const auto [column, row] = FindImprovementTileByBonus(colony, kind, 0);
            if (column != -1) {
                PlaceAgentOnColony(colony, column, row);
                break;
            }
        }
    }
}
