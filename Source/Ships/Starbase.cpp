// The starbase record: fitting modules, the sums they give, buildable modules and the image.
#include "Ships/Starbase.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/CivilizationRules.h"
#include "Rules/StarbaseModule.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Resource.h"
#include "Rules/ResourceType.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/ShipWorld.h"

#include <algorithm>

namespace {

// Index -1 gives the sum and any other index outside 0 to 2 gives 0, so a bad class is harmless.
// For {2, 3, 4}, index -1 gives 9, index 1 gives 3 and index 3 gives 0.
float ClassValue(const std::array<float, 3>& vector, int32_t index) {
    if (index == -1) {
        return vector[0] + vector[1] + vector[2];
    }
    return index >= 0 && index < 3 ? vector[static_cast<size_t>(index)] : 0.0f;
}

void AddVector(std::array<float, 3>& into, const std::array<float, 3>& from) {
    for (size_t i = 0; i < 3; ++i) {
        into[i] += from[i];
    }
}

// Whether a module of that type fits a starbase of that type (the general type fits every type
// but the terror star).
bool ModuleFits(int32_t moduleType, int32_t starbaseType) {
    // A terror star therefore takes only modules of its own type: a general module (6) is refused
    // on type 4 but accepted on type 0.
    return moduleType == starbaseType || (moduleType == kModuleTypeGeneral && starbaseType != kStarbaseTerrorStar);
}

// Every technology id in the list is known and allowed (zero slots are empty); needs a tech tree.
bool MeetsTechList(ICivilizationRules& civ, const classStarbaseModule& module) {
    // A civilization without a tech tree meets no list, not even an empty one, so
    // CountBuildableModules answers 0 for it. IsModuleRequirementMet treats the same case the
    // other way and waives the requirement.
    if (!civ.HasTechTree()) {
        return false;
    }
    for (int32_t techId : module.anTechRequirements) {
        if (techId != 0 && (!civ.IsTechKnown(techId) || !civ.IsTechAllowed(techId))) {
            return false;
        }
    }
    return true;
}

// Size of one vector, three floats of 4 bytes. Save writes it once ahead of four vectors, and Load
// reads it as the size of each, not of all four together.
constexpr int32_t kVectorBytes = 12;
constexpr int32_t kAbilityValueBytes = kStarbaseAbilityCount * 4;
// Save versions that added fields to the record image.
constexpr int32_t kVersionOwner = 5;
constexpr int32_t kVersionAutoUpgrade = 50;
constexpr int32_t kVersionCrystal = 64;

} // namespace

// A negative slot count becomes 0 in both places, so the slot count and the table's size start out
// equal.
classStarbase::classStarbase(int32_t moduleSlots)
    : nModuleSlots(std::max(moduleSlots, 0)), pModuleCounts(static_cast<size_t>(std::max(moduleSlots, 0)), 0) {}

// Only the table, the pairs and the name are emptied; nModuleSlots and the sums stay. That is why
// AddModule and HasModule test the table's real size as well as nModuleSlots: after this call they
// answer false instead of reading past the end.
void classStarbase::Clear() {
    pModuleCounts.clear();
    pModuleCounts.shrink_to_fit();
    vecPairs.clear();
    vecPairs.shrink_to_fit();
    strModelName.clear();
}

// The module's ability picks the one sum it feeds, and assist modules use the same two source
// vectors as the starbase's own guns and armour. A module with another ability adds nothing here,
// even if its vectors are filled. Both AddModule and the rebuild in Load rely on this.
void classStarbase::AddModuleVectors(const classStarbaseModule& module) {
    switch (module.nAbility) {
    case kStarbaseAbilityAttackAssist:
        AddVector(vecAttackAssist, module.vecAttack);
        break;
    case kStarbaseAbilityDefenseAssist:
        AddVector(vecDefenseAssist, module.vecDefense);
        break;
    case kStarbaseAbilityAttack:
        AddVector(vecAttack, module.vecAttack);
        break;
    case kStarbaseAbilityDefense:
        AddVector(vecDefense, module.vecDefense);
        break;
    default:
        break;
    }
}

bool classStarbase::AddModule(const classStarbaseModule* module) {
    if (module == nullptr || module->nID < 0 || module->nID >= nModuleSlots ||
        static_cast<size_t>(module->nID) >= pModuleCounts.size()) {
        return false;
    }
    // A repair module of this kind leaves no trace in the table, the count or the ability values,
    // yet the call still answers true. HasModule therefore stays false for it after a successful
    // fit.
    if (module->nAbility != kStarbaseAbilityRepairQV) {
        ++pModuleCounts[static_cast<size_t>(module->nID)];
        ++nModuleCount;
    }
    AddModuleVectors(*module);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    // Culture and range modules change what the sector map works out from starbases, so the map is
    // marked for an update. Without a mapper the module is still fitted.
    if (module->nAbility == kStarbaseAbilityCulture && mapper != nullptr) {
        mapper->SetZocDirty(1);
    } else if (module->nAbility == kStarbaseAbilityRange && mapper != nullptr) {
        mapper->SetDistanceDirty(1, kMaxCivs);
    }
    // The range test guards the array index, since a definition may carry a code such as -1.
    // Values add up: two range modules worth 2 and 3 leave 5, which GetRange turns into 13.
    if (module->nAbility >= 0 && module->nAbility < kStarbaseAbilityCount &&
        module->nAbility != kStarbaseAbilityRepairQV) {
        anAbilityValues[static_cast<size_t>(module->nAbility)] += module->nAbilityValue;
    }
    // Called for its side effect: the stored name contains the module count, which may just have
    // changed.
    GetModelName();
    return true;
}

// Answers true for any count other than 0, a negative one from a loaded image included. Callers
// that need a module really present also test for a count above 0.
bool classStarbase::HasModule(int32_t moduleId) const {
    return moduleId >= 0 && moduleId < nModuleSlots && static_cast<size_t>(moduleId) < pModuleCounts.size() &&
           pModuleCounts[static_cast<size_t>(moduleId)] != 0;
}

// Counts kinds, not pieces: a table of {2, 0, 1} gives 2, while AddModule raises the same field by
// one for each fit, to 3. A kind fitted twice therefore lowers the field when this runs.
int32_t classStarbase::CountModules() {
    nModuleCount = static_cast<int32_t>(
        std::count_if(pModuleCounts.begin(), pModuleCounts.end(), [](int32_t count) { return count != 0; }));
    return nModuleCount;
}

// Walks the galaxy's module definitions and compares them with the table. It is not const because
// it also stores the number of kinds found, which Save writes.
float classStarbase::GetCompletionPercent() {
    int32_t available = 0;
    int32_t fitted = 0;
    const classGalaxy* galaxy = GetGalaxy();
    for (QVLinkedList* node = galaxy ? galaxy->starbaseModules : nullptr; node != nullptr; node = node->GetNext()) {
        const auto* module = static_cast<const classStarbaseModule*>(node);
        // Terror star and repair abilities are left out of both counts. AddModule never records a
        // repair module, so counting it as available would keep the result below 100 for good.
        if ((module->nModuleType != nType && module->nModuleType != kModuleTypeGeneral) ||
            module->nAbility == kStarbaseAbilityTerrorStar || module->nAbility == kStarbaseAbilityRepairQV) {
            continue;
        }
        ++available;
        if (HasModule(module->nID) && pModuleCounts[static_cast<size_t>(module->nID)] > 0) {
            ++fitted;
        }
    }
    nAvailableKinds = available;
    // With no kind that fits, nothing is missing either: the record counts as empty.
    return available == 0 ? 0.0f : static_cast<float>(fitted * 100) / static_cast<float>(available);
}

// Builds the name afresh on each call and returns a reference to the member, so a later call or
// Clear changes the text a caller still holds. Load does not refresh strModelName; calling this
// does.
const std::string& classStarbase::GetModelName() {
    // The level stops at 4: a military starbase with 6 modules is named MilitaryStarbase4, one
    // with none MilitaryStarbase0.
    const uint32_t level = static_cast<uint32_t>(std::min(nModuleCount, 4));
    switch (nType) {
    case kStarbaseMilitary:
        strModelName = FormatText("MilitaryStarbase%lu", level);
        break;
    case kStarbaseEconomic:
        strModelName = FormatText("EconomyStarbase%lu", level);
        break;
    case kStarbaseCulture:
        strModelName = FormatText("CultureStarbase%lu", level);
        break;
    case kStarbaseTerrorStar:
        strModelName = FormatText("TerrorStar%lu", level);
        break;
    case kStarbaseAscension:
        // This type has a single name, whatever the number of modules.
        strModelName = "AscentionBase0";
        break;
    default:
        // Mining starbases and any unknown type value end up here.
        strModelName = FormatText("ResourceStarbase%lu", level);
        break;
    }
    return strModelName;
}

float classStarbase::GetRange() const {
    if (nType == kStarbaseTerrorStar) {
        return 0.0f;
    }
    return static_cast<float>(anAbilityValues[kStarbaseAbilityRange] + 8);
}

// Only a culture starbase can exceed the smallest radius. Its sum comes from the galaxy's
// definitions, not from anAbilityValues: each fitted kind of the culture type counts once,
// whatever its ability, and without the multiplier. A sum of 4 gives 6, a sum of 9 gives 9.
float classStarbase::GetInfluenceRadius() const {
    constexpr float kSmallestRadius = 6.0f;
    if (nType == kStarbaseTerrorStar) {
        return 0.0f;
    }
    if (nType != kStarbaseCulture) {
        return kSmallestRadius;
    }
    int32_t sum = 0;
    const classGalaxy* galaxy = GetGalaxy();
    for (QVLinkedList* node = galaxy ? galaxy->starbaseModules : nullptr; node != nullptr; node = node->GetNext()) {
        const auto* module = static_cast<const classStarbaseModule*>(node);
        if (module->nModuleType == kStarbaseCulture && HasModule(module->nID) &&
            pModuleCounts[static_cast<size_t>(module->nID)] > 0) {
            sum += module->nAbilityValue;
        }
    }
    return sum < 6 ? kSmallestRadius : static_cast<float>(sum);
}

float classStarbase::GetAttack(int32_t weaponClass) const {
    return ClassValue(vecAttack, weaponClass);
}

float classStarbase::GetDefense(int32_t defenseClass) const {
    return ClassValue(vecDefense, defenseClass);
}

float classStarbase::GetAttackAssist(int32_t weaponClass) const {
    return ClassValue(vecAttackAssist, weaponClass);
}

float classStarbase::GetDefenseAssist(int32_t defenseClass) const {
    return ClassValue(vecDefenseAssist, defenseClass);
}

// An unknown code gives 0. The scaled value is cut towards zero: 15 with a multiplier of 1.5 is
// 22.5 and returns 22. A multiplier of 0 or less leaves the value unscaled rather than wiping it
// out.
int32_t classStarbase::GetModuleAbilityValue(int32_t code) const {
    if (code < 0 || code >= kStarbaseAbilityCount) {
        return 0;
    }
    const int32_t value = anAbilityValues[static_cast<size_t>(code)];
    const float multiplier = GetAbilityMultiplier(code);
    return multiplier > 0.0f ? static_cast<int32_t>(static_cast<float>(value) * multiplier) : value;
}

// Culture is the only ability that can be scaled, and only while the owner holds the wonder
// undisturbed. The factor is a share on top of the base, so 0.5 gives 1.5.
float classStarbase::GetAbilityMultiplier(int32_t code) const {
    if (code != kStarbaseAbilityCulture) {
        return 1.0f;
    }
    float factor = 0.0f;
    if (OwnsUndisturbedWonder("PropagandaMachine", nOwner, factor)) {
        return factor + 1.0f;
    }
    return 1.0f;
}

int32_t classStarbase::GetMiningBonus() const {
    return pResource != nullptr ? anAbilityValues[kStarbaseAbilityMining] + 5 : 0;
}

// The amount is the same as in GetMiningBonus; the resource's type decides which index receives
// it. The index here is a civilization ability, not a StarbaseAbility code. With a mining value of
// 3, a type 4 resource gives 8 for index 4 and 0 for the others.
int32_t classStarbase::GetResourceAbilityBonus(int32_t abilityIndex) const {
    if (pResource == nullptr) {
        return 0;
    }
    const int32_t value = anAbilityValues[kStarbaseAbilityMining] + 5;
    const classResourceType* resourceType = pResource->GetResourceType();
    // A resource without a type definition is read as type 0 and gives nothing. Type 2 is the only
    // one that serves two indices.
    switch (resourceType ? resourceType->type : 0) {
    case 1:
        return abilityIndex == 9 && nType != kStarbaseTerrorStar ? value : 0;
    case 2:
        return abilityIndex == 1 || abilityIndex == 2 ? value : 0;
    case 3:
        return abilityIndex == 0 ? value : 0;
    case 4:
        return abilityIndex == 4 ? value : 0;
    case 5:
        return abilityIndex == 8 ? value : 0;
    default:
        return 0;
    }
}

bool classStarbase::IsModuleRequirementMet(const classStarbaseModule* module) const {
    if (module == nullptr) {
        return false;
    }
    // Both 0 and -1 mean that nothing is required, so the module with id 0 cannot be named as a
    // requirement.
    if (module->nModuleRequirement == 0 || module->nModuleRequirement == -1) {
        return true;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const classStarbaseModule* required = galaxy ? galaxy->FindStarbaseModule(module->nModuleRequirement) : nullptr;
    ICivilizationRules* owner = CivilizationAt(nOwner);
    // If the required module or the owner is not found, no waiver applies and the last line
    // decides; an unknown required module then gives false.
    if (required != nullptr && owner != nullptr) {
        if (!owner->HasTechTree()) {
            return true;
        }
        // A required module that the owner's tree cannot give is waived. Empty technology slots
        // hold 0 (or -1 in older data) and require nothing, as the module's availability reads them.
        for (int32_t techId : required->anTechRequirements) {
            // One technology absent from the owner's tree is enough to waive the whole
            // requirement. The test asks whether the tree contains it, not whether it is known
            // yet, so a technology still to be researched waives nothing.
            if (techId > 0 && !owner->TreeHasTech(techId)) {
                return true;
            }
        }
    }
    return required != nullptr && HasModule(required->nID) && pModuleCounts[static_cast<size_t>(required->nID)] > 0;
}

// Goes through the ids of the table and counts each kind that is not fitted, fits the type, and
// passes the law or requirement test and the tech list. Without an owner or a galaxy the answer is
// 0.
int32_t classStarbase::CountBuildableModules(bool requireMet) const {
    ICivilizationRules* owner = CivilizationAt(nOwner);
    const classGalaxy* galaxy = GetGalaxy();
    if (owner == nullptr || galaxy == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (int32_t id = 0; id < nModuleSlots; ++id) {
        // A kind already fitted is not offered again.
        if (pModuleCounts[static_cast<size_t>(id)] != 0) {
            continue;
        }
        const classStarbaseModule* module = galaxy->FindStarbaseModule(id);
        if (module == nullptr || !ModuleFits(module->nModuleType, nType)) {
            continue;
        }
        // Terror star modules skip the requirement test even when requireMet is set; the law takes
        // its place. As a terror star accepts no other modules, its count is 0 while the law is in
        // force.
        if (module->nModuleType == kStarbaseTerrorStar) {
            if (IsLawInForce(kLawNoTerrorStars)) {
                continue;
            }
        } else if (requireMet && !IsModuleRequirementMet(module)) {
            continue;
        }
        if (MeetsTechList(*owner, *module) && module->nAbility != kStarbaseAbilityRepairQV) {
            ++count;
        }
    }
    return count;
}

// Load reads the fields back by position, so any change of order or width here needs the same
// change there, with a version test for older images. This always writes the full current layout.
uint32_t classStarbase::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Int(nShipID);
    out.Int(nKeptA);
    out.Int(nKeptB);
    // Resource and crystal are written as ids, because pointers mean nothing in a later session;
    // -1 stands for none.
    out.Int(pResource ? pResource->GetId() : -1);
    out.Int(pCrystal ? pCrystal->GetId() : -1);
    out.Int(nModuleSlots);
    out.Table(pModuleCounts.data(), pModuleCounts.size());
    out.Int(nType);
    out.Int(nModuleCount);
    out.Int(nAvailableKinds);
    out.Int(kVectorBytes);
    for (const std::array<float, 3>* vector : {&vecAttack, &vecDefense, &vecAttackAssist, &vecDefenseAssist}) {
        for (float value : *vector) {
            out.Float(value);
        }
    }
    out.Table(anAbilityValues.data(), anAbilityValues.size());
    out.Int(nOwner);
    out.Int(bAutoUpgrade);
    out.Int(static_cast<int32_t>(vecPairs.size()));
    for (const auto& [first, second] : vecPairs) {
        out.Int(first);
        out.Int(second);
    }
    return out.EndBlock(start);
}

// Fills an existing record in the order Save wrote it. Fields are overwritten as they are read, so
// after a false answer the record is partly changed and should not be used. The table keeps the
// size given at construction.
bool classStarbase::Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version) {
    ImageReader in(data, size);
    in.Int(nShipID);
    in.Int(nKeptA);
    in.Int(nKeptB);
    pResource = nullptr;
    pCrystal = nullptr;
    classGalaxy* galaxy = GetGalaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    const int32_t resourceIndex = in.ReadInt();
    pResource = galaxy ? galaxy->GetResource(resourceIndex) : nullptr;
    // A resource held by a starbase is taken off the sector map again, since the map may have
    // placed it before this record was read. The crystal below is treated alike.
    if (pResource != nullptr && mapper != nullptr) {
        mapper->RemoveResource(pResource);
    }
    // Images before version 64 have no crystal.
    if (version >= kVersionCrystal) {
        const int32_t crystalIndex = in.ReadInt();
        pCrystal = galaxy ? galaxy->GetAscensionCrystal(crystalIndex) : nullptr;
        if (pCrystal != nullptr && mapper != nullptr) {
            mapper->RemoveCrystal(pCrystal);
        }
    }
    // The stored table may be wider or narrower than the galaxy's module count now: entries
    // beyond the record's table are dropped, missing ones stay 0.
    int32_t storedSlots = in.ReadInt();
    uint32_t tableBytes = in.ReadUInt();
    // The two lengths must agree: 40 slots need exactly 160 bytes. The negative test comes first,
    // before the cast would turn such a count into a huge one, and the space is checked before the
    // loop trusts it.
    if (storedSlots < 0 || tableBytes != static_cast<uint32_t>(storedSlots) * 4u || !in.Fits(tableBytes, 1)) {
        DebugError("Starbase record: module table of %ld entries in %lu bytes refused.", static_cast<long>(storedSlots),
                   static_cast<unsigned long>(tableBytes));
        return false;
    }
    std::fill(pModuleCounts.begin(), pModuleCounts.end(), 0);
    for (int32_t i = 0; i < storedSlots; ++i) {
        // Read even when the slot is dropped, so that the reader stands at the next field after
        // the loop.
        const int32_t count = in.ReadInt();
        if (i < nModuleSlots) {
            pModuleCounts[static_cast<size_t>(i)] = count;
        }
    }
    in.Int(nType);
    in.Int(nModuleCount);
    in.Int(nAvailableKinds);
    const uint32_t vectorBytes = in.ReadUInt();
    // Cleared first because a shorter stored vector leaves gaps and the rebuild below adds to what
    // is there.
    vecAttack.fill(0.0f);
    vecDefense.fill(0.0f);
    vecAttackAssist.fill(0.0f);
    vecDefenseAssist.fill(0.0f);
    anAbilityValues.fill(0);
    // A size of 0 marks an image without vectors; no ability value table follows it either.
    if (vectorBytes != 0) {
        // The size must be whole floats and fit four times, once for each vector.
        if (vectorBytes % 4 != 0 || !in.Fits(4, vectorBytes)) {
            DebugError("Starbase record: vectors of %lu bytes refused.", static_cast<unsigned long>(vectorBytes));
            return false;
        }
        for (std::array<float, 3>* vector : {&vecAttack, &vecDefense, &vecAttackAssist, &vecDefenseAssist}) {
            for (uint32_t i = 0; i < vectorBytes / 4; ++i) {
                const float value = in.ReadFloat();
                // With 16 stored bytes four floats are read and the fourth dropped; with 8 the
                // third element stays 0.
                if (i < 3) {
                    (*vector)[i] = value;
                }
            }
        }
        const uint32_t valueBytes = in.ReadUInt();
        if (valueBytes % 4 != 0 || !in.Fits(valueBytes, 1)) {
            DebugError("Starbase record: ability values of %lu bytes refused.", static_cast<unsigned long>(valueBytes));
            return false;
        }
        // Surplus values are read and dropped, missing ones stay 0, as for the module table.
        for (uint32_t i = 0; i < valueBytes / 4; ++i) {
            const int32_t value = in.ReadInt();
            if (i < static_cast<uint32_t>(kStarbaseAbilityCount)) {
                anAbilityValues[i] = value;
            }
        }
    } else {
        // Images without vectors: rebuilt from the fitted modules (the last module of an ability
        // in list order gives its value).
        for (QVLinkedList* node = galaxy ? galaxy->starbaseModules : nullptr; node != nullptr; node = node->GetNext()) {
            const auto* module = static_cast<const classStarbaseModule*>(node);
            if (!HasModule(module->nID) || pModuleCounts[static_cast<size_t>(module->nID)] <= 0 ||
                module->nAbility == -1) {
                continue;
            }
            // Runs once for each fitted kind, whatever its count, and these vectors add up across
            // kinds, unlike the ability value assigned below.
            AddModuleVectors(*module);
            if (module->nAbility >= 0 && module->nAbility < kStarbaseAbilityCount) {
                anAbilityValues[static_cast<size_t>(module->nAbility)] = module->nAbilityValue;
            }
        }
    }
    // Images before version 5 have no owner; before version 50 no auto-upgrade flag and pairs.
    if (version >= kVersionOwner) {
        // For an older image nOwner keeps the value it had before the call, so the caller must
        // have set it. The auto-upgrade flag is left alone in the same way, whereas the pairs are
        // emptied for every version.
        in.Int(nOwner);
    }
    vecPairs.clear();
    if (version >= kVersionAutoUpgrade) {
        in.Int(bAutoUpgrade);
        uint32_t pairs = 0;
        // Each pair takes 8 bytes. Checking the count against the image before reserve keeps a
        // damaged count from asking for a huge allocation.
        if (!in.ReadCount(pairs, 8)) {
            DebugError("Starbase record: pair list longer than its image refused.");
            return false;
        }
        vecPairs.reserve(pairs);
        for (uint32_t i = 0; i < pairs; ++i) {
            const int32_t first = in.ReadInt();
            const int32_t second = in.ReadInt();
            vecPairs.emplace_back(first, second);
        }
    }
    // Also filled in when the reader has failed, so the position means something only together
    // with a true answer; the early refusals above leave it untouched.
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    // Most single reads above are not checked where they happen; this one test at the end catches
    // an image that was cut short.
    return !in.Failed();
}
