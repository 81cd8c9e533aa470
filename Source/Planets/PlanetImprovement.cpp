// Placed improvements: the record's cached values, production and completion, the owner's cost
// and the saved image.
#include "Planets/PlanetImprovement.h"

#include "Civs/Civilization.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Planets/PlanetsShared.h"
#include "Rules/SuperAbilities.h"

#include <algorithm>
#include <limits>

// Binds a placed improvement to its database record, copies the record's values into members and
// turns production into a finished building. SetRecord comes first, since AddProduction depends on
// the cost and kind it fills in; Attach then supplies the surface, tile and state. Production
// moves a queued improvement to built, or has the surface remove it once its effect is spent. Load
// overwrites the progress, state and tile of an improvement whose record is already bound. Bonuses
// are cached on first use, and the order of this table fixes the index that GetBonus takes.
const char* const kImprovementBonusKeys[kImprovementBonusCount] = {
    "ManufactureBonus",      "MoraleBonus",          "EconomicBonus",   "PrestigeBonus",
    "PlanetaryDefenseBonus", "StarshipQualityBonus", "ResearchBonus",   "ResistBonus",
    "PopulationGrowthBonus", "FoodProductionBonus",  "StarshipHPBonus",
};

namespace {
// Images before this version carry no cost; the improvement keeps its record's.
constexpr int32_t kVersionImprovementCost = 7;
// Images before this version carry the kind, ability type and bonus cache.
constexpr int32_t kVersionNoImprovementCache = 32;
// What an upgrade costs at least.
constexpr int32_t kMinimumUpgradeCost = 50;

// Leaves out untouched when the value is not a number, so callers can tell a missing property from
// a stored 0. A float loses its fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
bool ReadInt(CCorePropertyValue& value, int32_t& out) {
    switch (value.GetType()) {
    case CCorePropertyValue::kInt:
    case CCorePropertyValue::kUInt:
        out = value.GetScalar<int32_t>();
        return true;
    case CCorePropertyValue::kFloat:
        out = static_cast<int32_t>(value.GetScalar<float>());
        return true;
    default:
        return false;
    }
}

// Accepts the same number types as ReadInt. Integers beyond 24 bits may be rounded: 16777217
// becomes 16777216.
bool ReadFloat(CCorePropertyValue& value, float& out) {
    switch (value.GetType()) {
    case CCorePropertyValue::kFloat:
        out = value.GetScalar<float>();
        return true;
    case CCorePropertyValue::kInt:
    case CCorePropertyValue::kUInt:
        out = static_cast<float>(value.GetScalar<int32_t>());
        return true;
    default:
        return false;
    }
}
} // namespace

bool CPlanetImprovement::QueryInterface(const CoreGuid& iid, void** out) {
    if (out == nullptr) {
        return false;
    }
    *out = nullptr;
    // The class has two interface bases, so the cast must pick the one asked for before the
    // pointer becomes void. ICoreUnknown goes through IPlanetImprovement, which gives one object
    // the same identity pointer on each request.
    if (iid == IID_ICoreUnknown || iid == IID_IPlanetImprovement) {
        *out = static_cast<IPlanetImprovement*>(this);
    } else if (iid == IID_ICorePropertyHolder) {
        *out = static_cast<ICorePropertyHolder*>(this);
    } else {
        return false;
    }
    AddRef();
    return true;
}

bool CPlanetImprovement::GetInternalName(std::string& out) {
    out = m_internalName;
    // An empty name is still written to out; only the result tells that there is none.
    return !m_internalName.empty();
}

int32_t CPlanetImprovement::GetInt(std::string_view key, const int32_t* defaultValue) {
    CCorePropertyValue value;
    GetProperty(value, key);
    int32_t result = 0;
    if (ReadInt(value, result)) {
        return result;
    }
    // A null default means 0. The default also replaces a property that exists but is not a
    // number.
    return defaultValue ? *defaultValue : 0;
}

int32_t CPlanetImprovement::GetIntByName(const char* key, const int32_t* defaultValue) {
    return GetInt(key ? std::string_view(key) : std::string_view(), defaultValue);
}

bool CPlanetImprovement::GetString(std::string& out, std::string_view key, const char* defaultValue) {
    CCorePropertyValue value;
    GetProperty(value, key);
    if (value.GetString(out)) {
        return true;
    }
    // The text is set on failure too, so GetStringByName can ignore the result; false tells that
    // the default was used.
    out = defaultValue ? defaultValue : "";
    return false;
}

std::string CPlanetImprovement::GetStringByName(const char* key, const char* defaultValue) {
    std::string text;
    GetString(text, key ? std::string_view(key) : std::string_view(), defaultValue);
    return text;
}

float CPlanetImprovement::GetFloat(std::string_view key, const float* defaultValue) {
    CCorePropertyValue value;
    GetProperty(value, key);
    float result = 0.0f;
    if (ReadFloat(value, result)) {
        return result;
    }
    return defaultValue ? *defaultValue : 0.0f;
}

float CPlanetImprovement::GetFloatByName(const char* key, const float* defaultValue) {
    return GetFloat(key ? std::string_view(key) : std::string_view(), defaultValue);
}

std::string CPlanetImprovement::GetText(const char* key, const char* defaultValue) const {
    // The property lookup is not const, hence the cast here and in GetIntValue.
    return const_cast<CPlanetImprovement*>(this)->GetStringByName(key, defaultValue);
}

int32_t CPlanetImprovement::GetIntValue(const char* key, int32_t defaultValue) const {
    return const_cast<CPlanetImprovement*>(this)->GetIntByName(key, &defaultValue);
}

classPlanet* CPlanetImprovement::GetPlanet() const {
    return m_surface ? m_surface->GetPlanet() : nullptr;
}

void CPlanetImprovement::FillBonusCache() {
    const int32_t zero = 0;
    for (int32_t i = 0; i < kImprovementBonusCount; ++i) {
        m_bonusCache[static_cast<size_t>(i)] = GetInt(kImprovementBonusKeys[i], &zero);
    }
    // Set only after the whole table is read, so that GetBonus does not read the properties again.
    m_bonusCacheValid = 1;
}

int32_t CPlanetImprovement::GetBonus(int32_t index) {
    if (index < 0 || index >= kImprovementBonusCount) {
        return 0;
    }
    if (!m_bonusCacheValid) {
        FillBonusCache();
    }
    return m_bonusCache[static_cast<size_t>(index)];
}

int32_t CPlanetImprovement::GetAbilityAmount(int32_t checkType) {
    // With a nonzero checkType, an improvement without an ability type (-1) answers 0. With
    // checkType 0 the stored amount is given regardless.
    return checkType != 0 && m_abilityType == -1 ? 0 : m_abilityAmount;
}

int32_t CPlanetImprovement::SetCost(int32_t cost) {
    // A cost of zero or less selects the record's: SetCost(0) with a record cost of 120 stores
    // 120.
    m_cost = cost > 0 ? cost : GetBaseCost();
    return m_cost;
}

int32_t CPlanetImprovement::GetBaseCost() {
    return m_record ? m_record->GetInt("Cost") : 0;
}

int32_t CPlanetImprovement::UpdateCostForOwner(int32_t newCost, classCivilization* civ, bool apply) {
    int32_t base = GetBaseCost();
    if (civ != nullptr && civ->GetSuperAbility() == kSuperAbilityHive && m_record && m_record->GetInt("Industry") > 0) {
        // Hive owners pay a quarter for industry improvements, rounded down but at least 1: 103
        // gives 25, and 3 gives 1 instead of 0.
        base = std::max(base / 4, 1);
    }
    // The new cost is stored before GetRemainingCost is called, so the order matters if that call
    // depends on m_cost.
    if (apply) {
        m_cost = base;
    }
    // With 40 remaining, a new cost of 60 and a base of 25, the result is 75. With 10, 10 and 100
    // it is -80, which becomes 50; a positive result is returned unchanged, however small.
    const int32_t result = GetRemainingCost() + newCost - base;
    return result > 0 ? result : kMinimumUpgradeCost;
}

void CPlanetImprovement::Attach(IPlanetSurface* surface, SurfacePos pos, int32_t state) {
    m_surface = surface;
    m_tileX = pos.x;
    m_tileY = pos.y;
    m_state = state;
}

int32_t CPlanetImprovement::GetOwner() {
    classPlanet* planet = m_surface ? m_surface->GetPlanet() : nullptr;
    // Before Attach has given a surface, or when that surface has no planet, the owner is -1.
    return planet ? planet->GetOwner() : -1;
}

// Answers true only when this call completes the improvement; one that is not queued takes no
// production.
bool CPlanetImprovement::AddProduction(IPlanetSurface* surface, int32_t amount, bool complete) {
    if (m_state != kImprovementQueued) {
        return false;
    }
    if (m_kind == kImprovementFifthKind) {
        // This kind needs no accumulated production: its progress jumps to the cost, whatever the
        // amount.
        m_progress = m_cost;
    } else {
        m_progress += amount;
    }
    // Without complete, progress may pass the cost while the state stays queued. At cost 100, 90
    // plus 20 gives 110 and false; a later call with amount 0 and complete set finishes it.
    if (!complete || m_progress < m_cost) {
        return false;
    }
    if (surface == nullptr) {
        surface = m_surface;
    }
    // The position is copied while the improvement is still on its tile, since the removal below
    // needs it.
    const SurfacePos pos = GetPosition();
    const bool enhancing = HasProperty("EnhanceLevel");
    // These improvements are used up on completion: they leave the tile and never enter the built
    // state.
    if (enhancing || m_kind == kImprovementFifthKind) {
        if (surface != nullptr) {
            if (enhancing) {
                const int32_t zero = 0;
                const int32_t level = GetInt("EnhanceLevel", &zero);
                // Only a tile at or below the enhancement's level is reset. An "EnhanceLevel" of 2
                // resets levels 0 to 2 and leaves a tile of level 3 as it was.
                if (surface->GetTileLevel(pos.x, pos.y) <= level) {
                    surface->SetTileLevel(pos, 0);
                    surface->SetTerrain(pos.x, pos.y, 0);
                }
            }
            // The surface lets go of its references to this improvement during the call.
            CoreRef<CPlanetImprovement> keep(this);
            surface->RemoveImprovementAt(pos);
        }
        return true;
    }
    m_state = kImprovementBuilt;
    return true;
}

void CPlanetImprovement::SetRecord(CPlanetImpDBRecord* record) {
    m_record = record;
    // Must precede the GetInt and GetFloat calls below, which look properties up through this
    // improvement, not directly on the record.
    SetParent(record);
    // A null record clears the binding but keeps the values cached from an earlier one.
    if (record == nullptr) {
        return;
    }
    const int32_t zero = 0;
    m_cost = record->GetInt("Cost");
    m_internalName = record->GetString("S_InternalName");
    m_kind = record->GetType();
    const int32_t none = -1;
    // The default is -1 rather than 0, because GetAbilityAmount takes -1 as having no ability.
    m_abilityType = GetInt("AbilityType", &none);
    record->TryGetString("S_IconName", m_iconName);
    record->TryGetString("S_QueryGraphicName", m_queryGraphicName);
    m_displayName = record->GetString("S_Name");
    m_typeText = record->GetString("S_Type");
    m_industry = GetInt("Industry", &zero);
    m_research = GetInt("Research", &zero);
    m_maintenance = GetInt("Maintenance", &zero);
    m_food = GetInt("Food", &zero);
    m_baseCost = GetInt("Cost", &zero);
    m_enhanceLevel = GetInt("EnhanceLevel", &zero);
    m_abilityAmount = GetInt("AbilityAmount", &zero);
    const float noFactor = 0.0f;
    m_abilityFactor = GetFloat("F_AbilityFactor", &noFactor);
    record->TryGetInt("SpecialID", m_specialId);
    record->TryGetInt("TechRequirementID", m_techRequirementId);
    m_techRequirement = record->GetString("S_TechRequirement");
    m_aiValue = GetInt("AI", &zero);
    m_description = record->GetString("S_Description");
    m_briefDescription = record->GetString("S_BriefDescription");
    m_placementLimit = GetInt("PlacementLimit", &zero);
    m_upgradeTarget = record->GetString("S_UpgradeTarget");
    // Only the value 1 allows agents; any other number counts as no.
    m_canHaveAgents = GetInt("CanHaveAgents", &zero) == 1 ? 1 : 0;
    for (size_t i = 0; i < m_invasionMovies.size(); ++i) {
        // The property names count from 1 while the array counts from 0: element 0 reads
        // "S_InvasionMovie1".
        m_invasionMovies[i] = record->GetString("S_InvasionMovie" + std::to_string(i + 1));
    }
    m_invasionSound = record->GetString("S_InvasionSound");
    // The presence of "Indestructable" on the record is enough, whatever its value. The three
    // listed kinds are protected without it.
    m_isProtected = record->HasOwnProperty("Indestructable") || m_kind == kImprovementSuperProject ||
                            m_kind == kImprovementGalacticAchievement || m_kind == kImprovementTradeGood
                        ? 1
                        : 0;
    // "ManualDestruction" has an effect only on a protected improvement; elsewhere the flag stays
    // 0.
    m_manualDestruction = m_isProtected && record->HasOwnProperty("ManualDestruction") ? 1 : 0;
}

uint32_t CPlanetImprovement::Save(MemBuffer& buffer) {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    // The order of these six values is the image format and must match Load.
    out.Int(m_progress);
    out.Int(m_cost);
    out.Int(m_state);
    out.Int(m_tileX);
    out.Int(m_tileY);
    // Only the key is saved, so the record must be found again before Load; -1 marks an
    // improvement without one.
    out.Int(m_record ? m_record->GetKey() : -1);
    return out.EndBlock(start);
}

bool CPlanetImprovement::Load(const uint8_t* block, uint32_t size, uint32_t* status, int32_t version) {
    ImageReader in(block, size);
    bool ok = in.Int(m_progress);
    // An image of version 6 has no cost field, so m_cost keeps what SetRecord took from the
    // record.
    if (version >= kVersionImprovementCost) {
        ok = in.Int(m_cost) && ok;
    }
    // Each read stands to the left of "&& ok" so that it still runs after an earlier failure.
    ok = in.Int(m_state) && ok;
    ok = in.Int(m_tileX) && ok;
    ok = in.Int(m_tileY) && ok;
    // The record key: the surface has bound the record already.
    ok = in.Skip(4) && ok;
    // Versions 7 to 31 carry both the cost and this cache; the kind and ability type read here
    // replace those from the record.
    if (version < kVersionNoImprovementCache) {
        ok = in.Int(m_kind) && ok;
        ok = in.Int(m_abilityType) && ok;
        for (int32_t& bonus : m_bonusCache) {
            ok = in.Int(bonus) && ok;
        }
        int32_t valid = 0;
        ok = in.Int(valid) && ok;
        m_bonusCacheValid = valid != 0 ? 1 : 0;
    } else {
        // Newer images hold no bonuses, so the next GetBonus rebuilds them from the properties.
        m_bonusCacheValid = 0;
    }
    // An image without a cost of its own takes the record's, which its progress may have passed: the
    // progress stops one short of it. An image with its cost is read as written: the running game
    // keeps a progress past the cost while the improvement waits for its completing step, and a
    // load followed by a save gives the same bytes.
    if (version < kVersionImprovementCost && m_progress > m_cost) {
        // The record's cost is never the lowest there is; the guard keeps the subtraction sound.
        m_progress = m_cost > std::numeric_limits<int32_t>::min() ? m_cost - 1 : m_cost;
    }
    // The position is reported for a cut image too, before the failure is logged.
    if (status != nullptr) {
        *status = in.Position();
    }
    if (!ok) {
        DebugError("Improvement image of %s: cut short after %u of its %u bytes", m_internalName.c_str(), in.Position(),
                   size);
    }
    // On false, the members read before the cut keep their loaded values; nothing is rolled back.
    return ok;
}
