// Technology records: setters, prerequisites, the research cost and the saved image; the ability
// tag table and the prerequisite name list.
#include "Rules/Tech.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "Foundation/ImageFields.h"
#include "Rules/RuleFiles.h"
#include "Rules/ComponentDef.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {
// Case-insensitive ordering of ability tags.
struct NoCaseLess {
    // Tags that differ only in letter case count as one key, both when registering and when
    // looking up.
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::map<std::string, int32_t, NoCaseLess>& AbilityTags() {
    static std::map<std::string, int32_t, NoCaseLess> tags;
    return tags;
}

// A prerequisite as written in a rule file, with the source it came from, which
// ResolveRequirements quotes in its error message.
struct PrerequisiteName {
    std::string name;
    std::string source;
};
// A position in this list stands in for a technology's id until ResolveRequirements runs, so
// entries must not be removed or reordered before then.
std::vector<PrerequisiteName>& PrerequisiteNames() {
    static std::vector<PrerequisiteName> names;
    return names;
}

// Model names by research category, first match wins.
struct CategoryModel {
    const char* category;
    const char* model;
};
// The whole category is compared, so "Terraforming" does not catch "Aquatic Terraforming" and each
// variant needs its own row.
constexpr CategoryModel kCategoryModels[] = {
    {"Government", "stardemoc0.bik"},
    {"Propulsion", "impulse0"},
    {"Communications", "impulse0"},
    {"Diplomacy", "instantcom0"},
    {"Entertainment", "instantcom0"},
    {"Culture", "instantcom0"},
    {"Ethics", "instantcom0"},
    {"Military", "phase10"},
    {"Beam", "phase10"},
    {"MD", "antimatdrive0"},
    {"Missile", "photons0"},
    {"Armor", "controlgrav0.bik"},
    {"PD", "deflector0"},
    {"Shields", "shields0"},
    {"Logistics", "coldfusion0"},
    {"Space Mining", "coldfusion0"},
    {"Range", "phase40"},
    {"Manufacturing", "event50"},
    {"Economics", "event30"},
    {"Farming", "event80"},
    {"Terraforming", "terraform0"},
    {"Aquatic Terraforming", "terraform0"},
    {"Gravity Terraforming", "terraform0"},
    {"Colonization", "terraform0"},
    {"Toxic Terraforming", "terraform0"},
    {"Barren Terraforming", "terraform0"},
    {"Radioactive Terraforming", "terraform0"},
    {"Biological Warfare", "terraform0"},
    {"Cure", "terraform0"},
    {"Biology", "terraform0"},
    {"Miniaturization", "nanometal0"},
    {"Hull", "lrgbuilding0"},
    {"Pure Research", "hypercom0"},
    {"Medical", "hypercom0"},
    {"Research", "hypercom0"},
    {"Trade", "hypercom0"},
    {"Sensor", "sensors0"},
    {"Invasion", "turbophaser0"},
    {"Planetary Defense", "turbophaser0"},
    {"Starbase", "artifsatellite0"},
};

std::string CleanText(const char* text) {
    if (text == nullptr || *text == '\0') {
        return {};
    }
    size_t length = std::strlen(text);
    // One byte more than the text leaves room for the terminator when normalizing shortens
    // nothing.
    std::vector<char> cleaned(length + 1, '\0');
    NormalizeTextWhitespace(text, cleaned.data(), static_cast<int32_t>(length));
    return std::string(cleaned.data());
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Ability tags and prerequisite names

void RegisterAbilityTag(int32_t index, const char* tag) {
    // The null test also serves RegisterDefaultAbilityTags, whose table has a null entry; a
    // std::string key cannot be built from null.
    if (index < 0 || index >= kTechAbilityCount || tag == nullptr) {
        return;
    }
    // Registering a known tag again moves it to the new index. Several tags may share an index.
    AbilityTags()[tag] = index;
}

void RegisterDefaultAbilityTags() {
    // Positions here are the indexes of classTech::abilities, which are also the order of the
    // saved table: "SpeedAbility" is 3 and the entry without a tag is 30. A new tag can only go at
    // the end without shifting the meaning of saved values.
    static const char* const kTags[kTechAbilityCount] = {
        "EconomicsAbility",
        "WeaponsAbility",
        "DefenseAbility",
        "SpeedAbility",
        "MoraleAbility",
        "PopulationGrowthAbility",
        "SocialProductionAbility",
        "MilitaryProductionAbility",
        "ResearchAbility",
        "CultureAbility",
        "TradeAbility",
        "DiplomacyAbility",
        "HitpointsAbility",
        "RepairAbility",
        "SensorsAbility",
        "EspionageAbility",
        "SoldieringAbility",
        "InterestRatesAbility",
        "PlanetQualityAbility",
        "TradeRoutesAbility",
        "CrimeAbility",
        "CabinetAbility",
        "RangeAbility",
        "LuckAbility",
        "CourageAbility",
        "CreativityAbility",
        "GovernmentAbility",
        "LoyaltyAbility",
        "LogisticsAbility",
        "MiniaturizationAbility",
        nullptr, // home planet quality has no tag
        "ColonizeHeavyGravityAbility",
        "ColonizeWaterWorldAbility",
        "ColonizeToxicAbility",
        "ColonizeBarrenAbility",
        "ColonizeRadioactiveAbility",
        "WarProfiteeringAbility",
        "PersistentTradeRoutesAbility",
    };
    for (int32_t i = 0; i < kTechAbilityCount; ++i) {
        RegisterAbilityTag(i, kTags[i]);
    }
}

int32_t FindAbilityTag(const char* tag) {
    if (tag == nullptr) {
        return -1;
    }
    auto it = AbilityTags().find(tag);
    return it == AbilityTags().end() ? -1 : it->second;
}

void ClearAbilityTags() {
    AbilityTags().clear();
}

// Answers the position of the new entry. Equal names are not merged, and the source is the one
// current at the call, so this belongs in the reading of a rule file.
int32_t AddPrerequisiteName(const std::string& name) {
    PrerequisiteNames().push_back({name, CurrentRuleSource()});
    return static_cast<int32_t>(PrerequisiteNames().size() - 1);
}

// The pointer reaches into the list and lasts only until a name is added or the list is freed.
const char* GetPrerequisiteName(int32_t index) {
    auto& names = PrerequisiteNames();
    if (index < 0 || static_cast<size_t>(index) >= names.size()) {
        return nullptr;
    }
    return names[static_cast<size_t>(index)].name.c_str();
}

const char* GetPrerequisiteSource(int32_t index) {
    auto& names = PrerequisiteNames();
    if (index < 0 || static_cast<size_t>(index) >= names.size()) {
        return nullptr;
    }
    return names[static_cast<size_t>(index)].source.c_str();
}

// Call this once requirements are resolved: with the names gone, ResolveRequirements would find
// none and clear every slot still in use. clear() alone would keep the vector's memory, so its
// release is requested too.
void FreePrerequisiteNames() {
    PrerequisiteNames().clear();
    PrerequisiteNames().shrink_to_fit();
}

classUnknownTech::classUnknownTech(int32_t owner, int32_t tech, const char* name) : ownerId(owner), techId(tech) {
    CopyTextField(techName, name);
}

// ---------------------------------------------------------------------------------------------
// classTech

void classTech::ResetForRedefinition() {
    displayName.clear();
    model.clear();
    description.clear();
    category.clear();
    recordKind.clear();
    details.clear();
    group.clear();
    cost = 0;
    aiValue = 3;
    alignment = 3;
    abilities.fill(0);
    excluded = 0;
    researchable = 1;
    canBeTraded = 1;
    canBeStolen = 1;
    canUseCreativeAbility = 1;
    requirementsResolved = 0;
    willingnessToTrade = 0;
    prerequisites.fill(-1);
}

void classTech::SetCategory(const char* text) {
    AssignStringOrClear(category, text);
    // A model already set wins over the category's. This also means that a second category does
    // not replace the model chosen for the first.
    if (!model.empty()) {
        return;
    }
    for (const CategoryModel& entry : kCategoryModels) {
        if (strcasecmp(category.c_str(), entry.category) == 0) {
            model = entry.model;
            return;
        }
    }
    // Reached by a category without a row in the table, including an empty one.
    model = "event10";
}

void classTech::SetDescription(const char* text) {
    description = CleanText(text);
}
void classTech::SetDetails(const char* text) {
    details = CleanText(text);
}
void classTech::SetGroup(const char* text) {
    AssignStringOrClear(group, text);
}
void classTech::SetModel(const char* text) {
    AssignStringOrClear(model, text);
}
void classTech::SetInternalName(const char* text) {
    AssignStringOrClear(internalName, text);
}
void classTech::SetDisplayName(const char* text) {
    AssignStringOrClear(displayName, text);
}
void classTech::SetRecordKind(const char* text) {
    AssignStringOrClear(recordKind, text);
}

// An unknown tag is logged and otherwise ignored; the answer is true in that case as well.
bool classTech::SetAbilityByTag(const char* tag, const char* text) {
    int32_t index = FindAbilityTag(tag);
    if (index < 0) {
        DebugMessage("Could not find tech ability tag %s", tag ? tag : "");
        return true;
    }
    // A temporary bucket makes the text go through the same number parsing as a record's own
    // values.
    CPropertyBucket bucket;
    bucket.AddProperty("Value", text ? text : "");
    abilities[static_cast<size_t>(index)] = bucket.GetInt("Value", 0);
    return true;
}

void classTech::AddPrerequisite(int32_t prerequisite) {
    // A slot is free when it and every slot after it are -1.
    int32_t free = kMaxTechPrerequisites;
    // The search runs from the end, so a gap is not reused: with 4, -1, 7 and the rest -1, the new
    // entry goes to slot 3. If the last slot is taken, the loop stops at once and the table counts
    // as full.
    while (free > 0 && prerequisites[static_cast<size_t>(free - 1)] == -1) {
        --free;
    }
    if (free >= kMaxTechPrerequisites) {
        DebugError("Too many tech requirements for tech %s.  Unable add ID %d.", internalName.c_str(), prerequisite);
        return;
    }
    // While rules are being read this is a position in the prerequisite name list;
    // ResolveRequirements later turns it into an id.
    prerequisites[static_cast<size_t>(free)] = prerequisite;
}

int32_t classTech::PrerequisiteCount() const {
    int32_t count = 0;
    // Stops at the first -1, so 4, 9, -1 gives 2. The bound is tested first, which keeps a full
    // table from being read past its end.
    while (count < kMaxTechPrerequisites && prerequisites[static_cast<size_t>(count)] != -1) {
        ++count;
    }
    return count;
}

bool classTech::RequiresTech(int32_t techId, bool recursive) const {
    if (!recursive) {
        for (int32_t slot : prerequisites) {
            if (slot == techId) {
                return true;
            }
        }
        return false;
    }
    // One list of visited technologies is shared by the whole search and sized by the first step.
    std::vector<uint8_t> visited;
    return RequiresTechFrom(techId, visited);
}

// Looks at the direct prerequisites first, then searches depth-first through each of them. If 5
// needs 3 and 3 needs 1, asking 5 about 1 finds no direct match, enters 3 and succeeds there.
bool classTech::RequiresTechFrom(int32_t techId, std::vector<uint8_t>& visited) const {
    classGalaxy* galaxy = GetGalaxy();
    for (int32_t slot : prerequisites) {
        if (slot == techId) {
            return true;
        }
    }
    // Direct prerequisites could be answered without a galaxy; following them further needs its
    // technology list.
    if (galaxy == nullptr) {
        return false;
    }
    if (visited.size() < static_cast<size_t>(galaxy->techCount)) {
        visited.resize(static_cast<size_t>(galaxy->techCount), 0);
    }
    for (int32_t slot : prerequisites) {
        // Empty slots and ids outside the list must be ruled out before they index visited.
        if (slot < 0 || slot >= galaxy->techCount || visited[static_cast<size_t>(slot)]) {
            continue;
        }
        // Marked before descending, so technologies that require each other cannot recurse forever
        // and a shared prerequisite is searched once.
        visited[static_cast<size_t>(slot)] = 1;
        const classTech* prerequisite = galaxy->GetTech(slot, false);
        if (prerequisite != nullptr && prerequisite->RequiresTechFrom(techId, visited)) {
            return true;
        }
    }
    return false;
}

// Replaces name list positions by technology ids in the same slots. It has to run after all
// technologies are read, or later ones would not be found, and before the name list is freed.
void classTech::ResolveRequirements(classGalaxy* galaxy) {
    // A second run would take the ids for name positions and look up the wrong technologies.
    if (requirementsResolved) {
        return;
    }
    for (int32_t& slot : prerequisites) {
        if (slot == -1) {
            continue;
        }
        const char* name = GetPrerequisiteName(slot);
        const char* source = GetPrerequisiteSource(slot);
        classTech* found = (galaxy != nullptr && name != nullptr) ? galaxy->FindTech(name, true) : nullptr;
        if (found != nullptr) {
            slot = found->id;
            continue;
        }
        // A requirement that cannot be found is dropped, and the technology no longer depends on
        // it.
        slot = -1;
        // When no technology has this name, it serves as a marker: the technology becomes
        // unresearchable and no error is logged.
        if (name != nullptr && std::strcmp(name, "ImpossibleTech") == 0) {
            researchable = 0;
        } else if (source != nullptr && *source != '\0') {
            DebugError("Cannot find tech requirement %s for tech %s (%s)", name ? name : "(none)", internalName.c_str(),
                       source);
        } else {
            DebugError("Cannot find tech requirement %s for tech %s", name ? name : "(none)", internalName.c_str());
        }
    }
    requirementsResolved = 1;
}

// Scales the base cost by civilizations, own research, technology rate and map size. Each step
// cuts to a whole number, so merging or reordering steps changes results. For base 100, count 10,
// one civilization, rate 0 and 0 sectors: 33, then 8 after the quarter factor, raised to 50 by the
// lower limit, 182 after 3.65, 145 after dividing by 1.25, and finally 182.
int32_t ComputeResearchCost(int32_t baseCost, const std::string& recordKind, int32_t ownResearchCount,
                            int32_t sectorsAcross, int32_t civCount, int32_t techRate) {
    // Only the low 16 bits of the count are used, so -1 would act as 65535. With 25 added, counts
    // up to 15 give a factor of 0.25, 16 to 25 give 0.5, 26 to 50 give 1, and higher ones follow
    // the curve.
    float v = static_cast<float>(static_cast<uint16_t>(ownResearchCount)) + 25.0f;
    float m;
    if (v > 75.0f) {
        // The curve starts above the flat steps: a count of 51 gives about 1.69, or about 3.39 for
        // "Weapons".
        m = 0.02f * std::pow(v, 1.025f);
        if (m > 1.0f && recordKind == "Weapons") {
            m *= 2.0f;
        }
    } else if (v > 50.0f) {
        m = 1.0f;
    } else if (v > 40.0f) {
        m = 0.5f;
    } else {
        m = 0.25f;
    }
    float s = static_cast<float>(sectorsAcross);
    float g1 = std::pow(s * s + 10.0f, 0.1f);
    float g2 = std::pow(static_cast<float>(civCount), 0.2f);
    // A divisor, so a higher rate makes research cheaper: rate 0 gives 1.25 and rate 1 about 2.53.
    float d = std::pow(2.0f * static_cast<float>(techRate) + 1.0f, 0.75f) + 0.25f;

    int32_t k = static_cast<int32_t>(static_cast<float>(baseCost) * g2 / 3.0f);
    k = static_cast<int32_t>(static_cast<float>(k) * m);
    // Compared as unsigned, a negative k looks huge and is replaced by the upper limit as well.
    if (static_cast<uint32_t>(k) > static_cast<uint32_t>(5 * baseCost)) {
        k = 5 * baseCost;
    }
    // The two limits hold k between half and five times the base cost, but only at this point; the
    // factors that follow can take the result outside that range.
    if (k < baseCost * 0.5) {
        k = static_cast<int32_t>(baseCost * 0.5);
    }
    k = static_cast<int32_t>(k * 3.65);
    k = static_cast<int32_t>(static_cast<float>(k) / d);
    return static_cast<int32_t>(static_cast<float>(k) * g1);
}

// Answers -1 unless the current player has a civilization. The player is only checked for: the
// count comes from the caller and the cost from GetResearchCostForCount.
int32_t classTech::GetResearchCost(int32_t ownResearchCount) const {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || g_currentPlayer < 0 || g_currentPlayer >= kMaxCivs ||
        galaxy->civs[static_cast<size_t>(g_currentPlayer)] == nullptr) {
        return -1;
    }
    return GetResearchCostForCount(ownResearchCount);
}

int32_t classTech::GetResearchCostForCount(int32_t ownResearchCount) const {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return -1;
    }
    // Counts the occupied places, since the galaxy's table may hold null entries.
    int32_t civCount = 0;
    for (classCivilization* civ : galaxy->civs) {
        civCount += civ != nullptr ? 1 : 0;
    }
    return ComputeResearchCost(cost, recordKind, ownResearchCount, galaxy->sectorsAcross, civCount, galaxy->techRate);
}

// Lists the technologies that name this one as a direct prerequisite, not those that need it
// through others. Line breaks go between entries, so the text does not end with one.
void classTech::BuildRequiredByText(std::string& text) const {
    text.clear();
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (int32_t i = 0; i < galaxy->techCount; ++i) {
        const classTech* other = galaxy->GetTech(i, false);
        if (other == nullptr || !other->RequiresTech(id, false)) {
            continue;
        }
        if (!text.empty()) {
            text += "\n";
        }
        text += "- " + other->displayName;
    }
}

// ---------------------------------------------------------------------------------------------
// Saved image

namespace {

// The versions that changed the layout.
constexpr int32_t kVersionWithGroup = 45;
// Together with the next constant this gives three layouts: 36 abilities before 62, 38 in versions
// 62 and 63, and from 64 on as many as the stored width says.
constexpr int32_t kVersionWithAbilities38 = 62;
constexpr int32_t kVersionWithTableWidths = 64;
// Images of the earliest games knew no alignment: every technology served both sides.
constexpr int32_t kLastVersionWithoutAlignment = 10;
// Older images held 36 ability values.
constexpr int32_t kOldTechAbilityCount = 36;

// The texts of a technology in their saved order.
constexpr ImageField<classTech> kTextFields[] = {
    Field<&classTech::internalName>(),
    Field<&classTech::displayName>(),
    Field<&classTech::model>(),
    Field<&classTech::description>(),
    Field<&classTech::category>(),
    Field<&classTech::recordKind>(),
    Field<&classTech::details>(),
    // Images before it have no group; it starts empty.
    Field<&classTech::group>(kVersionWithGroup),
    Field<&classTech::id>(),
};
// Kept apart from the other fields because these lie between the prerequisite and ability tables
// in the image.
constexpr ImageField<classTech> kCostFields[] = {
    Field<&classTech::cost>(),
    Field<&classTech::aiValue>(),
};
constexpr ImageField<classTech> kFlagFields[] = {
    Field<&classTech::alignment>(),
    Field<&classTech::excluded>(),
};

// A table of 4-byte values whose width an image gives since the width words were added (older
// images hold oldEntries values). Values past the table are read and dropped; the width is
// checked against the bytes left before any is read.
template <size_t N>
bool ReadVersionedTable(ImageReader& in, std::array<int32_t, N>& table, int32_t fill, uint32_t oldEntries,
                        int32_t version) {
    // Filling first gives entries that a shorter image lacks a defined value: -1 for
    // prerequisites, 0 for abilities.
    table.fill(fill);
    uint32_t entries = oldEntries;
    if (version >= kVersionWithTableWidths) {
        uint32_t width = 0;
        if (!in.ReadCount(width, 1)) {
            return false;
        }
        // The width is in bytes, so 152 means 38 values.
        entries = width / 4;
    }
    bool ok = true;
    for (uint32_t i = 0; i < entries; ++i) {
        int32_t value = fill;
        // The read stands before ok so that it still happens after an earlier failure.
        ok = in.Int(value) && ok;
        if (i < N) {
            table[i] = value;
        }
    }
    return ok;
}

} // namespace

// LoadCommon reads these four parts in the same order; a field added to one of the lists changes
// the layout and needs a version of its own, as group has.
void classTech::SaveCommon(ImageWriter& out) const {
    WriteFields(out, *this, kTextFields);
    out.Table(prerequisites.data(), prerequisites.size());
    WriteFields(out, *this, kCostFields);
    out.Table(abilities.data(), abilities.size());
}

bool classTech::LoadCommon(ImageReader& in, int32_t version) {
    bool ok = ReadFields(in, *this, kTextFields, version);
    ok = ReadVersionedTable(in, prerequisites, -1, kMaxTechPrerequisites, version) && ok;
    ok = ReadFields(in, *this, kCostFields, version) && ok;
    // Matters only for images without width words. A table of 36 leaves the last two abilities at
    // 0.
    const uint32_t oldAbilities = version < kVersionWithAbilities38 ? kOldTechAbilityCount : kTechAbilityCount;
    ok = ReadVersionedTable(in, abilities, 0, oldAbilities, version) && ok;
    // A loaded image holds technology ids, not prerequisite names.
    requirementsResolved = 1;
    return ok;
}

bool classTech::LoadFlags(ImageReader& in, int32_t version) {
    bool ok = ReadFields(in, *this, kFlagFields, version);
    // The stored value is read first, to stay in step with the image, and then overruled.
    if (version <= kLastVersionWithoutAlignment) {
        alignment = 3;
    }
    return ok;
}

// Prerequisites should be resolved before saving, because Load takes the stored numbers for ids
// and will not resolve them again.
uint32_t classTech::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    SaveCommon(out);
    WriteFields(out, *this, kFlagFields);
    for (int32_t value : {researchable, canBeTraded, canBeStolen, canUseCreativeAbility}) {
        out.Int(value);
    }
    return out.EndBlock(start);
}

bool classTech::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version) {
    ImageReader in(data, length);
    bool ok = LoadCommon(in, version);
    ok = LoadFlags(in, version) && ok;
    // Flags that older images end before default to on.
    for (int32_t* flag : {&researchable, &canBeTraded, &canBeStolen, &canUseCreativeAbility}) {
        // A missing flag does not make the load fail, so ok is left alone here.
        if (!in.TryInt(*flag)) {
            *flag = 1;
        }
    }
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    return ok;
}

// The components come as a range of iterators; an empty one means that no component is tied to
// this internal name.
bool classTech::UnlocksItems() const {
    const auto [first, last] = GetComponentsForTech(internalName.c_str());
    return first != last;
}
