// Starbase module definitions: reading, the reference lists and the saved image.
#include "Rules/StarbaseModule.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "Rules/CivilizationRules.h"
#include "Foundation/SavedImage.h"
#include "Rules/Tech.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <strings.h>

namespace {
// The position of a name is its code, so "Trade" is 6. The code is stored in nAbility and written
// to saved images; a name inserted or moved here would change what existing images mean.
const char* const kAbilityNames[] = {"RepairAssist",   "AttackAssist",     "DefenseAssist",   "SpeedAssist",
                                     "SlowEnemies",    "ProductionAssist", "Trade",           "Culture",
                                     "Mining",         "StarbaseRange",    "TerrorStar",      "ShipDocking",
                                     "StarbaseAttack", "StarbaseDefense",  "StarbaseSensors", "RepairQV"};

// Null gives an empty text, and a longer text keeps its beginning: 120 characters with a limit of
// 100 lose the last 20.
std::string CutModuleText(const char* text, size_t most) {
    std::string value = text ? text : "";
    if (value.size() > most) {
        value.resize(most);
    }
    return value;
}
} // namespace

// The list is created on the first call and shared by all callers, who get a reference and may add
// to it or empty it directly.
std::vector<classUnknownTech>& PendingStarbaseTechs() {
    static std::vector<classUnknownTech> pending;
    return pending;
}

std::vector<PendingModuleReference>& PendingStarbaseModules() {
    static std::vector<PendingModuleReference> pending;
    return pending;
}

int32_t FindStarbaseAbility(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    for (int32_t code = 0; code < static_cast<int32_t>(std::size(kAbilityNames)); ++code) {
        if (strcasecmp(name, kAbilityNames[code]) == 0) {
            return code;
        }
    }
    return -1;
}

int32_t StarbaseModuleTypeOf(const char* text) {
    if (text == nullptr || *text == '\0') {
        return 6;
    }
    // The whole word has to be tested before the switch, which looks at the first letter alone:
    // "Military" gives 0, while another text starting with M gives 3. Absent, empty and unmatched
    // texts all end as 6.
    if (strcasecmp(text, "Military") == 0) {
        return 0;
    }
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII letters,
    // hence the cast.
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case 'E':
        return 1;
    case 'C':
        return 2;
    case 'M':
        return 3;
    case 'T':
        return 4;
    case 'R':
        return 7;
    case 'S':
        return 8;
    default:
        return 6;
    }
}

classStarbaseModule::classStarbaseModule() {
    Init();
}

// The id stays -1 here. It has to be set before ReadFromBucket runs, because references queued
// there carry the id of that moment.
classStarbaseModule::classStarbaseModule(const char* internalName) {
    Init();
    szInternalName = CutModuleText(internalName, 999);
}

void classStarbaseModule::Init() {
    szName.clear();
    szInternalName.clear();
    szDescription.clear();
    szModel.clear();
    szReserved.clear();
    nAbility = -1;
    szAbility.clear();
    nModuleSize = 0;
    nModuleType = 0;
    nID = -1;
    nCost = 0;
    vecAttack.fill(0.0f);
    vecDefense.fill(0.0f);
    // Zero marks a free slot; AddTechRequirementID fills the first one it finds, and IsAvailableTo
    // skips them.
    anTechRequirements.fill(0);
    nModuleRequirement = 0;
    reserved.fill(0);
    nAbilityValue = 0;
}

// Does not call Init, so a second record works on top of the first. Name, model, description, size
// and cost are replaced, falling back to empty or 0 when the key is absent, while technology
// requirements take further slots and the combat figures add to nAbilityValue.
void classStarbaseModule::ReadFromBucket(const CPropertyBucket& record) {
    szName = CutModuleText(record.GetString("Name", ""), 100);
    szModel = CutModuleText(record.GetString("Model", ""), 99);
    if (const char* tech = record.GetValue("Tech_Requirement")) {
        SetTechRequirementByName(tech);
    }
    // A record may give a technology by name and another by id; each takes its own slot.
    if (record.HasProperty("Tech_Requirement_ID")) {
        AddTechRequirementID(record.GetInt("Tech_Requirement_ID", 0));
    }
    if (const char* module = record.GetValue("Module_Requirement")) {
        SetModuleRequirementByName(module);
    }
    szDescription = CutModuleText(record.GetString("Description", ""), 999);
    if (const char* type = record.GetValue("Type")) {
        nModuleType = StarbaseModuleTypeOf(type);
    }
    nModuleSize = record.GetInt("ModuleSize", 0);
    if (const char* ability = record.GetValue("StarbaseAbility")) {
        SetAbilityByName(ability);
    }
    // This assignment must come before the figures below are added, or it would wipe out their
    // sum. With a StarbaseAbilityValue of 5, an AttBeam of 3 and a SensorRange of 2, the module
    // ends at 10.
    if (record.HasProperty("StarbaseAbilityValue")) {
        nAbilityValue = record.GetInt("StarbaseAbilityValue", 0);
    }
    nCost = record.GetInt("ModuleCost", 0);
    struct VectorKey {
        const char* key;
        float* component;
    };
    // Each key is paired with the vector component it sets. The component is replaced by the
    // record's number, whereas nAbilityValue grows by it.
    const VectorKey keys[] = {{"AttBeam", &vecAttack[1]},          {"AttMissile", &vecAttack[2]},
                              {"AttMassDriver", &vecAttack[0]},    {"DefShields", &vecDefense[1]},
                              {"DefPointDefense", &vecDefense[2]}, {"DefArmor", &vecDefense[0]}};
    // The ability value sums the module's figures; a record's numbers are outside input, so the sum
    // stops at the ends of its range instead of overflowing.
    auto addToAbility = [this](int32_t value) {
        // Two 32-bit numbers always fit in a 64-bit sum, so the clamp sees the true result:
        // 2147483647 plus 1 stays at 2147483647.
        const int64_t sum = static_cast<int64_t>(nAbilityValue) + value;
        nAbilityValue = static_cast<int32_t>(
            std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    for (const VectorKey& item : keys) {
        if (record.HasProperty(item.key)) {
            int32_t value = record.GetInt(item.key, 0);
            *item.component = static_cast<float>(value);
            addToAbility(value);
        }
    }
    if (record.HasProperty("SensorRange")) {
        addToAbility(record.GetInt("SensorRange", 0));
    }
}

int32_t classStarbaseModule::GetTechRequirement(int32_t index) const {
    return (index >= 0 && index < kStarbaseModuleTechSlots) ? anTechRequirements[static_cast<size_t>(index)] : 0;
}

int32_t classStarbaseModule::AddTechRequirementID(int32_t techId) {
    for (int32_t slot = 0; slot < kStarbaseModuleTechSlots; ++slot) {
        if (anTechRequirements[static_cast<size_t>(slot)] == 0) {
            anTechRequirements[static_cast<size_t>(slot)] = techId;
            return slot;
        }
    }
    // No slot was free, so the id is not stored. The callers in this class ignore the answer.
    return kStarbaseModuleTechSlots;
}

void classStarbaseModule::SetTechRequirementByName(const char* name) {
    classGalaxy* galaxy = GetGalaxy();
    const classTech* tech = galaxy != nullptr ? galaxy->FindTech(name, false) : nullptr;
    if (tech != nullptr) {
        AddTechRequirementID(tech->id);
        return;
    }
    // Without a galaxy, or with a technology it cannot find, the name is queued under this
    // module's id, with -1 in place of the technology's id.
    PendingStarbaseTechs().emplace_back(nID, -1, name ? name : "");
}

void classStarbaseModule::SetModuleRequirementByName(const char* name) {
    classGalaxy* galaxy = GetGalaxy();
    const classStarbaseModule* module = galaxy != nullptr ? galaxy->FindStarbaseModuleByName(name) : nullptr;
    if (module != nullptr) {
        nModuleRequirement = module->nID;
        return;
    }
    // A module has a single requirement, so this replaces any earlier one. The -1 tells a name
    // still waiting to be resolved from the 0 that Init sets.
    nModuleRequirement = -1;
    PendingStarbaseModules().push_back({nID, name ? name : ""});
}

// The text is kept even when the name has no code; nAbility then holds on to its former value.
void classStarbaseModule::SetAbilityByName(const char* name) {
    int32_t code = FindStarbaseAbility(name);
    if (code >= 0) {
        nAbility = code;
    }
    szAbility = CutModuleText(name, 100);
}

bool classStarbaseModule::RequiresTech(int32_t techId) const {
    for (int32_t slot : anTechRequirements) {
        if (slot == techId) {
            return true;
        }
    }
    return false;
}

// A module with no requirements is available to any civilization that has a tech tree. A required
// technology must pass all three tests: known, present in the tree and allowed. The required
// module is not looked at here.
bool classStarbaseModule::IsAvailableTo(ICivilizationRules& civ) const {
    if (!civ.HasTechTree()) {
        return false;
    }
    for (int32_t techId : anTechRequirements) {
        if (techId != 0 && (!civ.IsTechKnown(techId) || !civ.TreeHasTech(techId) || !civ.IsTechAllowed(techId))) {
            return false;
        }
    }
    return true;
}

// A null civilization is charged the full cost.
int32_t classStarbaseModule::GetModuleCost(const ICivilizationRules* civ) const {
    if (civ != nullptr && civ->GetAlignment(false) == kAlignmentEvil) {
        DebugMessage("EVIL ETHICAL ALIGNMENT BONUS APPLIED - STARBASE MODULE FEE WAIVED - in GetModuleCost");
        return 0;
    }
    return nCost;
}

// The image has no field names, so Load must read in exactly this order. Widths are counted in
// bytes: 40 for the ten technology slots and 152 for the 38 reserved values.
uint32_t classStarbaseModule::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    for (const std::string* text : {&szName, &szInternalName, &szDescription, &szModel, &szReserved, &szAbility}) {
        out.Text(*text);
    }
    for (int32_t value : {nModuleSize, nModuleType, nID, nCost}) {
        out.Value<int32_t>(value);
    }
    out.Value<int32_t>(kStarbaseModuleTechSlots * 4);
    for (int32_t value : anTechRequirements) {
        out.Value<int32_t>(value);
    }
    out.Value<int32_t>(nModuleRequirement);
    out.Value<int32_t>(static_cast<int32_t>(reserved.size() * 4));
    for (int32_t value : reserved) {
        out.Value<int32_t>(value);
    }
    out.Value<int32_t>(nAbilityValue);
    out.Value<int32_t>(nAbility);
    // Three floats of four bytes; written once for both vectors.
    out.Value<int32_t>(12);
    for (float value : vecAttack) {
        out.Value<float>(value);
    }
    for (float value : vecDefense) {
        out.Value<float>(value);
    }
    return out.EndBlock(start);
}

// Fields are overwritten as they are read, so after a false answer the module may be partly
// changed.
bool classStarbaseModule::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t) {
    ImageReader reader(data, length);
    for (std::string* text : {&szName, &szInternalName, &szDescription, &szModel, &szReserved, &szAbility}) {
        reader.Text(*text);
    }
    for (int32_t* value : {&nModuleSize, &nModuleType, &nID, &nCost}) {
        reader.Int(*value);
    }
    // Table widths come from the image; entries beyond the record's room are read and dropped.
    reader.ReadValues(anTechRequirements.data(), anTechRequirements.size(), reader.Width());
    reader.Int(nModuleRequirement);
    reader.ReadValues(reserved.data(), reserved.size(), reader.Width());
    reader.Int(nAbilityValue);
    reader.Int(nAbility);
    // The attack and defence vectors share one width.
    const uint32_t vectorBytes = reader.Width();
    reader.ReadValues(vecAttack.data(), vecAttack.size(), vectorBytes);
    reader.ReadValues(vecDefense.data(), vecDefense.size(), vectorBytes);
    // Reported only after all the reading, when szInternalName has already come from the image and
    // can name the module.
    if (reader.LastRefusedWidth() != 0) {
        DebugError("Starbase module %s: a table of %u bytes runs past the end of its image.", szInternalName.c_str(),
                   reader.LastRefusedWidth());
    }
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    return !reader.Failed();
}

void ClearPendingStarbaseReferences() {
    PendingStarbaseTechs().clear();
    PendingStarbaseModules().clear();
}
