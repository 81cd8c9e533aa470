// Espionage agents on surface tiles: placing, recalling and expelling them with the bookkeeping of
// the planet, both civilizations and the colony, and the tile searches that rank improvements for
// agents.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Planets/Agent.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Planets/PlanetsShared.h"

#include <memory>

namespace {
// The explicit null test on planet matters: without it a null planet would match a galaxy in which
// nothing is selected.
bool IsSelected(const classPlanet* planet) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && planet != nullptr && galaxy->selectedPlanet == planet;
}
} // namespace

bool CPlanetSurface::HasAgent(int32_t x, int32_t y) const {
    const PlanetTile* tile = Tile(x, y);
    return tile != nullptr && tile->agentPresent != 0;
}

// Returns -1 both off the grid and on a tile without an agent, so callers such as RemoveAgentAt
// need a single test.
int32_t CPlanetSurface::GetAgentOwner(int32_t x, int32_t y) const {
    const PlanetTile* tile = Tile(x, y);
    return tile != nullptr && tile->agentPresent ? tile->agentOwner : -1;
}

// Every refusal comes before the first change, so a false return leaves the tile, the planet and
// both civilizations as they were. After that the tile, the planet's counts, the owner's pool and
// both agent lists are updated together; RecallAgent and ExpelAgent must undo the same set.
bool CPlanetSurface::PlaceAgent(int32_t x, int32_t y, int32_t civ) {
    // Positions off the grid are refused like (-1, -1).
    PlanetTile* tile = Tile(x, y);
    if (tile == nullptr || m_planet == nullptr || m_planet->HasCounterEspionage() || tile->agentPresent ||
        tile->terrain >= kTerrainLowAltUnusable) {
        return false;
    }
    // An agent needs an owner with an agent to spare and a planet that belongs to someone.
    classCivilization* owner = CivilizationInSlot(civ);
    classCivilization* target = CivilizationInSlot(m_planet->GetOwner());
    if (owner == nullptr || target == nullptr || owner->agentsAvailable <= 0) {
        return false;
    }
    tile->agentPresent = 1;
    tile->agentOwner = civ;
    IPlanetImprovement* improvement = tile->improvement.Get();
    m_planet->AddAgent();
    owner->AddEspionageAgents(-1, false);
    owner->AddAgentsOn(m_planet->GetOwner(), 1);
    const std::string name = improvement ? improvement->GetDisplayName() : std::string(kNoImprovementName);
    // Each list takes ownership through its own unique_ptr, so target and owner get separate
    // classAgent objects for the same agent. Both are later removed by civilization slot, position
    // and planet id.
    target->AddHostileAgent(std::make_unique<classAgent>(owner, target, m_planet, name.c_str(), x, y));
    owner->AddPlacedAgent(std::make_unique<classAgent>(owner, target, m_planet, name.c_str(), x, y));
    m_planet->SetAgentCount(civ, m_planet->GetAgentCount(civ) + 1);
    m_planet->SetRefreshFlag(1);
    // An occupied improvement stops giving the colony its bonuses. AgentLeft adds them back with
    // the tile's multiplier and code, so these must not change in between without the colony being
    // adjusted too.
    if (improvement != nullptr) {
        if (classColony* colony = m_planet->GetColony()) {
            colony->RemoveImprovementBonuses(improvement, tile->bonusMultiplier, tile->bonusCode);
        }
    }
    if (IsSelected(m_planet)) {
        InterfaceHooks().RefreshVisiblePlanetScreens();
    }
    return true;
}

// Only the civilization that owns the agent can recall it, and it gets the agent back in its pool.
// A target of -1 books the recall against the planet's present owner; any other value names the
// slot whose hostile list and agent count are settled instead.
bool CPlanetSurface::RecallAgent(int32_t x, int32_t y, int32_t civ, int32_t target) {
    PlanetTile* tile = Tile(x, y);
    if (tile == nullptr || !tile->agentPresent || tile->agentOwner != civ || m_planet == nullptr) {
        return false;
    }
    tile->agentPresent = 0;
    tile->agentOwner = -1;
    classCivilization* owner = CivilizationInSlot(civ);
    if (owner != nullptr) {
        owner->AddEspionageAgents(1, false);
    }
    m_planet->RemoveAgent();
    const int32_t targetSlot = target == -1 ? m_planet->GetOwner() : target;
    if (owner != nullptr) {
        owner->AddAgentsOn(targetSlot, -1);
        owner->RemovePlacedAgent(civ, x, y, m_planet->GetId());
    }
    if (classCivilization* targetCiv = CivilizationInSlot(targetSlot)) {
        targetCiv->RemoveHostileAgent(civ, x, y, m_planet->GetId());
    }
    AgentLeft(*tile, civ);
    return true;
}

bool CPlanetSurface::ExpelAgent(int32_t x, int32_t y) {
    PlanetTile* tile = Tile(x, y);
    if (tile == nullptr || !tile->agentPresent || m_planet == nullptr) {
        return false;
    }
    // Kept in a local because the tile's owner is reset below, while the list removals and
    // AgentLeft still need the slot.
    const int32_t agentOwner = tile->agentOwner;
    classCivilization* owner = CivilizationInSlot(agentOwner);
    if (owner != nullptr) {
        owner->AddAgentsOn(m_planet->GetOwner(), -1);
    }
    tile->agentPresent = 0;
    tile->agentOwner = -1;
    m_planet->RemoveAgent();
    // Expelling costs the planet's owner an agent of its own; the expelled agent is lost to its owner.
    if (classCivilization* defender = CivilizationInSlot(m_planet->GetOwner())) {
        defender->AddEspionageAgents(-1, false);
        defender->RemoveHostileAgent(agentOwner, x, y, m_planet->GetId());
    }
    if (owner != nullptr) {
        owner->RemovePlacedAgent(agentOwner, x, y, m_planet->GetId());
    }
    AgentLeft(*tile, agentOwner);
    return true;
}

// Shared end of RecallAgent and ExpelAgent, called once the tile's agent fields are cleared. The
// slot comes as an argument because the tile no longer holds it. Both callers have already checked
// that m_planet is not null.
void CPlanetSurface::AgentLeft(const PlanetTile& tile, int32_t agentOwner) {
    // The count is held at zero: from 2 it goes to 1, from 0 it stays 0 instead of becoming -1.
    m_planet->SetAgentCount(agentOwner, std::max(m_planet->GetAgentCount(agentOwner) - 1, 0));
    m_planet->SetRefreshFlag(1);
    if (IPlanetImprovement* improvement = tile.improvement.Get()) {
        if (classColony* colony = m_planet->GetColony()) {
            colony->AddImprovementBonuses(improvement, tile.bonusMultiplier, tile.bonusCode);
        }
    }
    if (IsSelected(m_planet)) {
        InterfaceHooks().RefreshVisiblePlanetScreens();
    }
}

// Scans column by column and returns the first match, so with agents on improvements at (2, 0) and
// (1, 5) the result is (1, 5). A default SurfacePos means none was found.
SurfacePos CPlanetSurface::FindAgentImprovement() const {
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            const PlanetTile& tile = *Tile(x, y);
            if (tile.agentPresent && tile.improvement) {
                return {x, y};
            }
        }
    }
    return {};
}

SurfacePos CPlanetSurface::FindAgentTile() const {
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            if (Tile(x, y)->agentPresent) {
                return {x, y};
            }
        }
    }
    return {};
}

// An empty or off-grid position gives owner -1 and nothing happens. Otherwise the agent is
// recalled on behalf of its own civilization, which gets it back.
void CPlanetSurface::RemoveAgentAt(SurfacePos pos) {
    const int32_t owner = GetAgentOwner(pos.x, pos.y);
    if (owner != -1) {
        RecallAgent(pos.x, pos.y, owner, -1);
    }
}

// Finds the improvement of the given kind with the highest district yield for key. The result is
// reset first, so an empty key or a fruitless search leaves the default position and returns
// false.
bool CPlanetSurface::SearchAgentTile(std::string_view key, int32_t kind, bool occupied, SurfacePos& result) {
    result = SurfacePos{};
    if (key.empty()) {
        return false;
    }
    int32_t best = 0;
    const int32_t zero = 0;
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            const PlanetTile& tile = *Tile(x, y);
            IPlanetImprovement* improvement = tile.improvement.Get();
            // The flag occupied drives two tests: a search for free tiles wants no agent and an
            // improvement that can have agents, while a search for occupied tiles wants an agent
            // and an improvement whose CanHaveAgents is false.
            if ((tile.agentPresent != 0) != occupied || improvement == nullptr || improvement->GetType() != kind ||
                improvement->CanHaveAgents() == occupied) {
                continue;
            }
            IPlanetImprovement* queued = FindQueuedAt({x, y});
            const int32_t value = improvement->GetInt(key, &zero);
            // A tile with a different improvement queued is passed over, as is one whose
            // improvement has no value for key.
            if ((queued != nullptr && queued != improvement) || value == 0) {
                continue;
            }
            // An improvement that is not yet built scores 0 and so can never beat the starting
            // best of 0.
            const int32_t score = improvement->GetState() == kImprovementBuilt
                                      ? DistrictBonusYield(value, key, tile.bonusCode, tile.bonusMultiplier)
                                      : 0;
            // The strict comparison keeps the first of equal scores: yields of 3, 5 and 5 in scan
            // order select the second tile.
            if (score > best) {
                best = score;
                result = {x, y};
            }
        }
    }
    return result != SurfacePos{};
}

SurfacePos CPlanetSurface::FindBestAgentTile(std::string_view key, int32_t kind) {
    SurfacePos result;
    SearchAgentTile(key, kind, false, result);
    return result;
}

SurfacePos CPlanetSurface::FindBestOccupiedAgentTile(std::string_view key, int32_t kind) {
    SurfacePos result;
    SearchAgentTile(key, kind, true, result);
    return result;
}

// Kinds other than 1 and 2 are searched as kind 0, so a kind of 5 gives the same answer as 0.
SurfacePos CPlanetSurface::FindAgentTarget(std::string_view key, int32_t kind) {
    return FindBestAgentTile(key, kind == 1 || kind == 2 ? kind : 0);
}
