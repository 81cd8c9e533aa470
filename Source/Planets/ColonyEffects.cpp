// What built improvements contribute to their colony: adding and removing their values and
// district shares, the special buildings (starport, capitals, fleet manager, counter-espionage),
// agents that block an improvement, the rebuild after loading, and the first structures of a new
// colony.
#include "Planets/Colony.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/CoreRandom.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Planets/Agent.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Planets/PlanetsShared.h"

#include <algorithm>
#include <cstring>

namespace {
// The improvement values a colony sums, in the colony's entry order.
std::array<int32_t, kColonyAbilityCount> ValuesOf(IPlanetImprovement* improvement) {
    // Starts at zero, so an entry that no line below fills adds nothing when the array is summed.
    std::array<int32_t, kColonyAbilityCount> values{};
    const int32_t zero = 0;
    // Codes 0 up to kBonusResearchPercent are numbered alike for improvement and colony, so they
    // copy across by index. The later entries are set one by one, because some come from GetBonus
    // under their own code and others from a named setting.
    for (int32_t i = 0; i <= kBonusResearchPercent; ++i) {
        values[static_cast<size_t>(i)] = improvement->GetBonus(i);
    }
    values[kBonusResist] = improvement->GetBonus(7);
    values[kBonusIndustry] = improvement->GetInt("Industry", &zero);
    values[kBonusResearch] = improvement->GetInt("Research", &zero);
    values[kBonusFood] = improvement->GetInt("Food", &zero);
    values[kBonusPopulationGrowth] = improvement->GetBonus(8);
    values[kBonusFoodProduction] = improvement->GetBonus(9);
    values[kBonusShipMove] = improvement->GetInt("ShipMoveBonus", &zero);
    values[kBonusStarshipHP] = improvement->GetBonus(10);
    return values;
}

// The district share of a bonus code: the entry it feeds and the value it multiplies; -1 none.
int32_t ShareEntry(IPlanetImprovement* improvement, int32_t code, int32_t& value) {
    const int32_t zero = 0;
    // The value handed back is the improvement's own amount, not the share. AddDistrictShare
    // scales it by the multiplier's excess over 1.
    switch (code) {
    case 1:
    case 6:
    case 9:
        value = improvement->GetInt("Research", &zero);
        return kBonusResearch;
    case 2:
    case 7:
        value = improvement->GetInt("Food", &zero);
        return kBonusFood;
    case 3:
    case 8:
    case 10:
        value = improvement->GetInt("Industry", &zero);
        return kBonusIndustry;
    case 4:
        value = improvement->GetBonus(1);
        return kBonusMorale;
    case 5:
        value = improvement->GetBonus(3);
        return kBonusPrestige;
    default:
        // value is set even when no entry fits, and the -1 must be tested before the result is
        // used as an index.
        value = 0;
        return -1;
    }
}

// SetSpecialBuilding compares this internal name with fixed strings. The display name is a
// separate text, used only for the agent on a tile.
std::string NameOf(IPlanetImprovement* improvement) {
    std::string name;
    improvement->GetInternalName(name);
    return name;
}
} // namespace

// sign is 1 to add and -1 to take away. The values are read from the improvement at the time of
// the call, so a removal cancels an earlier addition only while the improvement still reports the
// same values.
void classColony::AddImprovementValues(IPlanetImprovement* improvement, int32_t sign) {
    const std::array<int32_t, kColonyAbilityCount> values = ValuesOf(improvement);
    for (size_t i = 0; i < values.size(); ++i) {
        abilityBonuses[i] += sign * values[i];
    }
}

// Adds only the part of the multiplier above 1, because the plain value is summed separately by
// AddImprovementValues. With Industry 10, code 3 and multiplier 1.5 the share is 10 * 0.5 = 5, so
// the industry entry gains 15 in all.
void classColony::AddDistrictShare(IPlanetImprovement* improvement, float multiplier, int32_t code, int32_t sign) {
    int32_t value = 0;
    const int32_t entry = ShareEntry(improvement, code, value);
    if (entry >= 0) {
        // The share is cut to a whole number: a value of 5 at multiplier 1.5 gives 2.5, which
        // counts as 2 when added and as -2 when taken away.
        abilityBonuses[static_cast<size_t>(entry)] +=
            sign * static_cast<int32_t>(static_cast<float>(value) * (multiplier - 1.0f));
    }
}

// Handles what depends on which building it is rather than on its values. The flags hold on or
// off, not a count of buildings.
void classColony::SetSpecialBuilding(IPlanetImprovement* improvement, bool on) {
    const std::string name = NameOf(improvement);
    const int32_t flag = on ? 1 : 0;
    // This is a substring match, so BasicStarport, which PlaceInitialColony builds, counts as a
    // starport too.
    if (name.find("Starport") != std::string::npos) {
        hasStarport = flag;
        if (!on) {
            // The design is wiped along with the starport, because CalcMilitarySpending reads an
            // empty first character as no ship under construction.
            std::memset(shipDesignName, 0, sizeof shipDesignName);
            if (planet != nullptr) {
                planet->SetBuildChanged(1);
            }
        }
        return;
    }
    static constexpr const char* kCapitals[] = {"ManufacturingCapital", "TechnologyCapital", "EconomicCapital",
                                                "PoliticalCapital"};
    // The position in kCapitals is the kind handed to the planet, so reordering the names would
    // set the wrong flag. The match is exact here, and the CapitalCity of a first colony is not
    // one of these four.
    for (int32_t kind = 0; kind < 4; ++kind) {
        if (name == kCapitals[kind]) {
            if (planet != nullptr) {
                planet->SetCapitalFlag(kind, flag);
            }
            return;
        }
    }
    if (name == "OrbitalFleetManager") {
        // Despite the field's name, it holds here whether the fleet manager stands: 1 once it is
        // applied, 0 once it is removed. RebuildAbilityBonuses clears it before the buildings are
        // applied again.
        effectsDirty = static_cast<uint8_t>(flag);
    } else if (name == "CounterespionageCenter" && planet != nullptr) {
        planet->SetCounterEspionage(flag);
    }
}

// Gives the foreign agent on the improvement's tile the target text; false when no agent stands there.
bool classColony::TakesAgentTile(IPlanetImprovement* improvement, const char* targetText) {
    CPlanetSurface* surface = GetSurface();
    const SurfacePos pos = improvement->GetPosition();
    // A missing surface also gives false, so a caller that goes on to use the surface must test
    // for it itself.
    if (surface == nullptr || !surface->HasAgent(pos.x, pos.y)) {
        return false;
    }
    // The result rests on the surface's agent mark alone. Even with no owner, or with no matching
    // agent in the owner's list, the answer stays true and the caller leaves the improvement's
    // values out.
    if (classCivilization* civ = GetOwnerCivilization()) {
        // The list ends at the first null agent. The planet id is compared as well as the tile,
        // since the same coordinates occur on other planets.
        for (int32_t i = 0; classAgent* agent = civ->GetPlacedAgent(i); ++i) {
            if (agent->GetPlanetId() == planetId && agent->GetTileX() == pos.x && agent->GetTileY() == pos.y) {
                agent->SetImprovementName(targetText);
                break;
            }
        }
    }
    return true;
}

// Counts a built improvement into the colony. PlaceInitialColony calls it for a new building, and
// RebuildAbilityBonuses for each one already standing, so any change made here must also be right
// when it is applied again to an existing building.
void classColony::ApplyImprovementEffects(IPlanetImprovement* improvement) {
    if (improvement == nullptr) {
        return;
    }
    // Set before the surface and agent checks, so a starport or capital is registered even when an
    // agent holds back the improvement's values.
    SetSpecialBuilding(improvement, true);
    CPlanetSurface* surface = GetSurface();
    if (surface == nullptr) {
        return;
    }
    // With an agent on the tile, the agent receives the improvement's display name and nothing
    // below runs: no values, no quality change, no free tile step and no district share.
    if (TakesAgentTile(improvement, improvement->GetDisplayName().c_str())) {
        return;
    }
    AddImprovementValues(improvement, 1);
    const int32_t zero = 0;
    const int32_t qualityChange = improvement->GetInt("PlanetQualityChange", &zero);
    // Quality is a running total kept on the planet, not a sum rebuilt from zero, so each pass
    // through here adds the change once more. The step is therefore tied to a game in progress.
    if (qualityChange != 0 && GameFolders().IsGameInProgress()) {
        planet->SetQuality(planet->GetQuality() + qualityChange);
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, planet);
    }
    // An improvement with a positive EnhanceLevel raises the quality entry and gives a free tile,
    // while any other one uses a tile up.
    if (improvement->GetInt("EnhanceLevel", &zero) > 0) {
        abilityBonuses[kBonusPlanetQuality] += 1;
        planet->AdjustFreeTileCount(1);
    } else {
        planet->AdjustFreeTileCount(-1);
    }
    const SurfacePos pos = improvement->GetPosition();
    const int32_t code = surface->GetDistrictBonus(pos);
    // Code 0 means the tile has no district bonus. The plain values are already in the sums, so
    // only the share above them is added.
    if (code != 0) {
        AddDistrictShare(improvement, surface->GetDistrictBonusMultiplier(pos), code, 1);
    }
}

// Acts only on an improvement still marked as built, so the state must not be changed before this
// call or its values would stay in the sums.
void classColony::RemoveImprovementEffects(IPlanetImprovement* improvement) {
    if (improvement == nullptr || improvement->GetState() != kImprovementBuilt) {
        return;
    }
    SetSpecialBuilding(improvement, false);
    if (planet != nullptr) {
        planet->AdjustFreeTileCount(1);
    }
    CPlanetSurface* surface = GetSurface();
    // With an agent on the tile the values are taken to be out of the sums already, so they are
    // not subtracted a second time. The agent's text becomes kNoImprovementName.
    if (surface == nullptr || TakesAgentTile(improvement, kNoImprovementName)) {
        return;
    }
    const SurfacePos pos = improvement->GetPosition();
    const float multiplier = surface->GetDistrictBonusMultiplier(pos);
    // A multiplier of exactly 1.0 would give a share of 0, so skipping it changes nothing.
    if (multiplier - 1.0f > 0.0f) {
        AddDistrictShare(improvement, multiplier, surface->GetDistrictBonus(pos), -1);
    }
    AddImprovementValues(improvement, -1);
}

void classColony::RebuildAbilityBonuses() {
    // The pass below only ever switches these flags on, so a flag whose building is gone has to be
    // cleared first.
    hasStarport = 0;
    effectsDirty = 0;
    if (planet != nullptr) {
        for (int32_t kind = 0; kind < 4; ++kind) {
            planet->SetCapitalFlag(kind, 0);
        }
    }
    for (int32_t i = 0; i < kColonyAbilityCount; ++i) {
        if (i != kBonusPlanetQuality) {
            abilityBonuses[static_cast<size_t>(i)] = 0;
        }
    }
    CPlanetSurface* surface = GetSurface();
    if (surface == nullptr) {
        return;
    }
    // The planet's free tile count is kept by steps as improvements come and go, and the planet's
    // image (read before the colonies) carries it: the effects applied again here must leave it as
    // read. Counted afresh from the surface it could differ from the running game's, and a loaded
    // game would then plan its building otherwise than the game never saved.
    const int32_t freeTiles = planet->GetFreeTileCount();
    std::vector<IPlanetImprovement*> built;
    surface->GetBuiltImprovements(built, true);
    for (IPlanetImprovement* improvement : built) {
        ApplyImprovementEffects(improvement);
    }
    // Stepping by the difference restores the count read above: if it was 12 and the pass left 9,
    // the step is 12 - 9 = 3.
    planet->AdjustFreeTileCount(freeTiles - planet->GetFreeTileCount());
}

// The caller supplies the multiplier and district code of the tile, as nothing on this path reads
// the surface. The same pair should go to AddImprovementBonuses later, so that both calls move the
// same amounts.
void classColony::RemoveImprovementBonuses(IPlanetImprovement* improvement, float multiplier, int32_t code) {
    ChangeImprovementBonuses(improvement, multiplier, code, -1);
}

void classColony::AddImprovementBonuses(IPlanetImprovement* improvement, float multiplier, int32_t code) {
    ChangeImprovementBonuses(improvement, multiplier, code, 1);
}

// Takes an improvement's values out of the colony (sign -1: an agent watches it) or puts them back
// (sign 1), with the district share of its tile; the planet quality entry is left alone.
void classColony::ChangeImprovementBonuses(IPlanetImprovement* improvement, float multiplier, int32_t code,
                                           int32_t sign) {
    // Only a built improvement has values in the sums, so there is nothing to take out or put back
    // for any other state.
    if (improvement == nullptr || improvement->GetState() != kImprovementBuilt) {
        return;
    }
    std::array<int32_t, kColonyAbilityCount> values = ValuesOf(improvement);
    // Zeroing these two entries in the local copy makes their step 0, which keeps the colony's own
    // entries as they are. AddImprovementValues would move them too.
    values[kBonusUnused] = 0;
    values[kBonusPlanetQuality] = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        abilityBonuses[i] += sign * values[i];
    }
    // Taking out goes by the multiplier, as in RemoveImprovementEffects, and putting back goes by
    // the code, as in ApplyImprovementEffects. In both cases a multiplier of 1.0 comes to a share
    // of 0.
    if (sign < 0 ? multiplier - 1.0f > 0.0f : code != 0) {
        AddDistrictShare(improvement, multiplier, code, sign);
    }
    const int32_t zero = 0;
    // CalcIndustry builds on the base industry and the manufacturing percentage, so it is run
    // again only when this improvement carries one of them.
    if (improvement->GetInt("Industry", &zero) != 0 || improvement->GetBonus(0) != 0) {
        CalcIndustry();
    }
    // Bonus 1 is the value ShareEntry pairs with kBonusMorale, so approval is worked out again
    // only when the improvement has it.
    if (improvement->GetBonus(1) != 0) {
        CalcApproval(nullptr);
    }
}

// Puts the first structures on the surface and then works out approval, industry and spending. For
// a loaded colony, or without a galaxy or an improvement database, it changes nothing.
void classColony::PlaceInitialColony() {
    classGalaxy* galaxy = GetGalaxy();
    CPlanetImpDatabase* database = galaxy ? galaxy->improvementDb : nullptr;
    if (database == nullptr || loaded) {
        return;
    }
    CPlanetSurface* surface = GetSurface();
    if (planet != nullptr) {
        // The count starts from the surface as it stands; the steps below keep it by their changes.
        planet->RecountFreeTiles();
        // Brings the usable tiles to the effective quality by a step: quality 10 with 8 usable
        // tiles gives a step of 2.
        planet->AdjustUsableTiles(planet->GetEffectiveQuality() - planet->GetUsableTileCount());
    }
    CPlanetImpDBRecord* initialRecord = database->FindRecord("InitialColony");
    if (planet != nullptr && surface != nullptr && initialRecord != nullptr) {
        struct Candidate {
            float multiplier;
            SurfacePos pos;
        };
        std::vector<Candidate> candidates;
        bool anyBonus = false;
        int32_t width = 0;
        int32_t height = 0;
        surface->GetSize(width, height);
        // Goes column by column from x = 0 and stops after the first column that holds an
        // improvement, though the rest of that column is still gathered. The candidates are thus
        // the empty tiles of level 0 up to and including that column, or on the whole surface when
        // it holds no improvement.
        for (int32_t x = 0; x < width; ++x) {
            bool columnHasImprovement = false;
            for (int32_t y = 0; y < height; ++y) {
                if (surface->GetImprovement(x, y) != nullptr) {
                    columnHasImprovement = true;
                } else if (surface->GetTileLevel(x, y) == 0) {
                    const float multiplier = surface->GetDistrictBonusMultiplier(x, y);
                    anyBonus = anyBonus || multiplier > 1.0f;
                    candidates.push_back({multiplier, {x, y}});
                }
            }
            if (columnHasImprovement) {
                break;
            }
        }
        if (candidates.empty()) {
            DebugMessage("%s: Couldn't find suitable locations for initial colony structures.",
                         planet->GetName().c_str());
        } else {
            auto k = static_cast<int32_t>(candidates.size());
            // Sorting moves the tiles without a bonus to the front and k counts them, so the draw
            // prefers a plain tile and leaves the bonus tiles for later buildings. Multipliers 1,
            // 1.5, 1 become 1, 1, 1.5 with k = 2. The stable sort keeps the scan order among
            // equals, so the same draw always means the same tile.
            if (anyBonus) {
                std::stable_sort(candidates.begin(), candidates.end(),
                                 [](const Candidate& a, const Candidate& b) { return a.multiplier < b.multiplier; });
                k = static_cast<int32_t>(std::count_if(candidates.begin(), candidates.end(),
                                                       [](const Candidate& c) { return c.multiplier <= 1.0f; }));
            }
            // Drawn from the game's stream: a new colony is placed at one point of the game's flow.
            CCoreRandomSimple random(static_cast<uint32_t>(RuntimeRand()) << 15 ^ static_cast<uint32_t>(RuntimeRand()));
            // If every candidate has a bonus, k is 0 and index 0 is taken, which after the sort is
            // the smallest multiplier.
            const int32_t first = k > 1 ? random.RangeInt(0, k - 1) : 0;
            classCivilization* civ = GetOwnerCivilization();
            // A homeworld, or a planet whose owner has fewer than two planets, gets a capital and
            // a starport. Other colonies get the single InitialColony building.
            const bool capital = planet->IsHomeworld() || (civ != nullptr && civ->planetCount < 2);
            CPlanetImpDBRecord* firstRecord = capital ? database->FindRecord("CapitalCity") : initialRecord;
            // Builds one record on the candidate tile at index and returns false when the record
            // is missing or creates nothing.
            auto place = [&](CPlanetImpDBRecord* record, size_t index) {
                IPlanetImprovement* made = nullptr;
                if (record == nullptr || !record->CreateImprovement(&made)) {
                    return false;
                }
                CoreRef<IPlanetImprovement> improvement = CoreRef<IPlanetImprovement>::Adopt(made);
                const SurfacePos pos = candidates[index].pos;
                // Cleared before the effects are applied, because ApplyImprovementEffects reads
                // the bonus from the surface. The improvement is also set on the surface first,
                // since the effects look up its tile through its own position.
                surface->ClearDistrictBonus(pos);
                surface->SetImprovementAt(pos, improvement.Get(), kImprovementBuilt);
                ApplyImprovementEffects(improvement.Get());
                return true;
            };
            // Without a CapitalCity record the plain initial building is placed instead, so a
            // capital still gets its first structure.
            place(firstRecord ? firstRecord : initialRecord, static_cast<size_t>(first));
            if (capital) {
                const auto count = static_cast<int32_t>(candidates.size());
                // The starport takes the next plain tile and wraps round at the end: k = 3 and
                // first = 2 give (2 + 1) % 3 = 0. With k at 0 or 1, first is 0 and the starport
                // goes to index 1, which may be a bonus tile.
                const int32_t second = k > 1 ? (first + 1) % k : first + 1;
                // With a single candidate, second is 1 and not below the count of 1, so no
                // starport is placed and the message is logged.
                const bool room = (k > 1 || count > 1) && second < count;
                if (!room || !place(database->FindRecord("BasicStarport"), static_cast<size_t>(second))) {
                    DebugMessage("%s: Couldn't find suitable location for colony starport.", planet->GetName().c_str());
                }
            }
        }
    }
    turnApproval = CalcApproval(nullptr);
    // Industry must come before the spending calls, which read it. Military spending runs before
    // social spending, so it takes in the socialCarry held so far and not the amount the social
    // call is about to store.
    CalcIndustry();
    CalcMilitarySpending(0);
    CalcResearchSpending(0);
    CalcSocialSpending(0);
    if (surface != nullptr) {
        surface->ApplyOwnerBonuses();
    }
}
