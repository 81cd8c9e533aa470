// The planet-improvement database: reading records from the rule files, the indexes and the
// saved image.
#include "Planets/PlanetImpDatabase.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Foundation/SavedImage.h"
#include "Planets/PlanetsShared.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
// Keeps planet improvements as sets of named, typed properties, with indexes for looking them up.
// Records come from rule XML through LoadFromNode, where a property's name prefix decides its
// type, or from a saved image through Load; both hand them to AddRecord, which fills the indexes.
// SaveProperty and the record's Load define the two sides of one binary layout and must change
// together. The section functions at the end wrap the database in a named part of the saved game
// and attach the loaded one to the galaxy.
bool HexDigits(const char* text, int count, uint32_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        uint32_t nibble;
        if (c >= '0' && c <= '9') {
            nibble = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            nibble = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            nibble = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        value = value * 16 + nibble;
    }
    return true;
}

// The value of a property text by the prefix of its name.
CCorePropertyValue ValueOf(const char* name, const char* text) {
    CCorePropertyValue value;
    // The prefix alone decides the type: "G_" is a GUID, "S_" a text, "F_" a float, and any other
    // name an integer. "PlacementLimit" with the text "1" is therefore stored as the integer 1,
    // and text that is no number as 0.
    if (std::strncmp(name, "G_", 2) == 0) {
        CoreGuid guid;
        // The result can be ignored because ParseGuidText resets the GUID first: malformed text
        // stores the default GUID.
        ParseGuidText(text, guid);
        value.SetGuid(guid);
    } else if (std::strncmp(name, "S_", 2) == 0) {
        value.SetString(text);
    } else if (std::strncmp(name, "F_", 2) == 0) {
        value.SetFloat(static_cast<float>(std::atof(text)));
    } else {
        value.SetInt(std::atoi(text));
    }
    return value;
}

// Stores the elements below an improvement as properties under their tag names, so a new tag in
// the rule files needs no code here. The record is borrowed, not owned.
class CPlanetImpXMLParser : public pugi::xml_tree_walker {
public:
    explicit CPlanetImpXMLParser(CPlanetImpDBRecord* record) : m_record(record) {}
    bool for_each(pugi::xml_node& node) override {
        pugi::xml_node first = node.first_child();
        // An element without text sets no property, so the TryGet methods report it as missing
        // instead of empty.
        if (node.type() == pugi::node_element && first && *first.value() != '\0') {
            m_record->SetProperty(node.name(), ValueOf(node.name(), first.value()));
        }
        return true;
    }

private:
    CPlanetImpDBRecord* m_record;
};

// A document without the PlanetImprovements element gives an empty list, since pugixml lets a null
// node be searched. The nodes are handles into the document, which must stay alive while they are
// used.
std::vector<pugi::xml_node> ImprovementElements(pugi::xml_node node) {
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node element : node.child("PlanetImprovements").children("Improvement")) {
        elements.push_back(element);
    }
    return elements;
}

// Bytes of one array element in the image. 0 marks types without a fixed element width; Load uses
// that to leave them out of its numeric branch.
uint32_t ElementWidth(uint32_t type) {
    switch (type) {
    case CCorePropertyValue::kByte:
    case CCorePropertyValue::kUChar:
    case CCorePropertyValue::kChar:
        return 1;
    case CCorePropertyValue::kUShort:
    case CCorePropertyValue::kShort:
        return 2;
    case CCorePropertyValue::kUInt:
    case CCorePropertyValue::kInt:
    case CCorePropertyValue::kFloat:
        return 4;
    case CCorePropertyValue::kUInt64:
    case CCorePropertyValue::kInt64:
    case CCorePropertyValue::kDouble:
        return 8;
    case CCorePropertyValue::kGuid:
        return 16;
    default:
        return 0;
    }
}

// Carries the writer through the single user-data pointer that ForEach hands to SaveProperty.
struct SaveContext {
    ImageWriter* out;
};

// Writes one property as name, count, type and data. The count is in elements for numbers and
// GUIDs, and Load takes it as the byte length for texts and buffers.
void SaveProperty(const std::string& name, const CCorePropertyValue& value, void* userData) {
    ImageWriter& out = *static_cast<SaveContext*>(userData)->out;
    out.Text(name);
    uint32_t type = value.GetType();
    // Types that cannot be stored still get an entry, with count and type 0 and no data. Leaving
    // the entry out would make the property count written by Save too high, and Load would read
    // past the last property.
    if (type == CCorePropertyValue::kInterface || type == CCorePropertyValue::kEmpty || type > 15) {
        out.Value<uint32_t>(0);
        out.Value<uint32_t>(0);
        return;
    }
    uint32_t count = value.GetCount();
    out.Value<uint32_t>(count);
    out.Value<uint32_t>(type);
    if (type == CCorePropertyValue::kString) {
        std::string text;
        value.GetString(text);
        out.Bytes(text.data(), static_cast<uint32_t>(text.size()));
    } else if (type == CCorePropertyValue::kBuffer) {
        out.Bytes(value.GetData(), count);
    } else if (type == CCorePropertyValue::kGuid) {
        const auto* guids = static_cast<const CoreGuid*>(value.GetData());
        for (uint32_t i = 0; i < count; ++i) {
            // Written field by field as 4 + 2 + 2 + 8 bytes, the 16 bytes per GUID that Load
            // checks for.
            out.Value<uint32_t>(guids[i].data1);
            out.Value<uint16_t>(guids[i].data2);
            out.Value<uint16_t>(guids[i].data3);
            out.Bytes(guids[i].data4, 8);
        }
    } else {
        // Three integers take 3 * 4 = 12 bytes.
        out.Bytes(value.GetData(), count * ElementWidth(type));
    }
}
} // namespace

// Accepts just the 36-character form with 8-4-4-4-12 hex digits in either case, without braces. On
// failure the result is the default GUID, never a partly filled one.
bool ParseGuidText(const char* text, CoreGuid& guid) {
    guid = CoreGuid();
    // The length is tested before the hyphens, so the fixed positions are read only in a text long
    // enough to have them.
    if (text == nullptr || std::strlen(text) != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
        text[23] != '-') {
        return false;
    }
    // Parsed into a local copy, so that a bad digit near the end leaves the caller's GUID at its
    // default.
    CoreGuid parsed;
    uint32_t value = 0;
    if (!HexDigits(text, 8, value)) {
        return false;
    }
    parsed.data1 = value;
    if (!HexDigits(text + 9, 4, value)) {
        return false;
    }
    parsed.data2 = static_cast<uint16_t>(value);
    if (!HexDigits(text + 14, 4, value)) {
        return false;
    }
    parsed.data3 = static_cast<uint16_t>(value);
    // Start of each byte's digit pair. The jump from 21 to 24 steps over the hyphen at 23, and the
    // last pair ends at character 35.
    const int offsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!HexDigits(text + offsets[i], 2, value)) {
            return false;
        }
        parsed.data4[i] = static_cast<uint8_t>(value);
    }
    guid = parsed;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Records

void CPlanetImpDBRecord::ReadElement(pugi::xml_node element) {
    CPlanetImpXMLParser parser(this);
    // traverse() visits the nodes below the element, not the element itself.
    element.traverse(parser);
}

int32_t CPlanetImpDBRecord::GetType() {
    std::string type;
    if (!TryGetString("S_Type", type) || type.empty()) {
        return kImprovementNormal;
    }
    // The first letter decides, in either case, so "Super" and "s" give the same kind; a missing
    // or unknown type counts as normal. The cast is needed because toupper is undefined for
    // negative char values.
    switch (std::toupper(static_cast<unsigned char>(type[0]))) {
    case 'S':
        return kImprovementSuperProject;
    case 'G':
        return kImprovementGalacticAchievement;
    case 'T':
        return kImprovementTradeGood;
    case 'D':
        return kImprovementFifthKind;
    default:
        return kImprovementNormal;
    }
}

// Strict about the type: a float or an array is refused, not converted. On failure the output
// keeps its old value, so callers can preset a default.
bool CPlanetImpDBRecord::TryGetInt(std::string_view name, int32_t& out) {
    if (!HasOwnProperty(name)) {
        return false;
    }
    CCorePropertyValue& value = GetPropertyRef(name);
    if (value.GetType() != CCorePropertyValue::kInt || value.IsArray()) {
        return false;
    }
    out = value.GetScalar<int32_t>();
    return true;
}

bool CPlanetImpDBRecord::TryGetString(std::string_view name, std::string& out) {
    if (!HasOwnProperty(name)) {
        return false;
    }
    CCorePropertyValue& value = GetPropertyRef(name);
    return value.GetType() == CCorePropertyValue::kString && value.GetString(out);
}

bool CPlanetImpDBRecord::TryGetGUID(std::string_view name, CoreGuid& out) {
    if (!HasOwnProperty(name)) {
        return false;
    }
    CCorePropertyValue& value = GetPropertyRef(name);
    // An array of GUIDs passes as well, and its first element is the one copied.
    if (value.GetType() != CCorePropertyValue::kGuid || value.GetData() == nullptr) {
        return false;
    }
    std::memcpy(&out, value.GetData(), sizeof out);
    return true;
}

// Gives 0 both for a missing property and for a stored 0. Use TryGetInt where the difference
// matters, as AddRecord does for the placement limit.
int32_t CPlanetImpDBRecord::GetInt(std::string_view name) {
    int32_t value = 0;
    return TryGetInt(name, value) ? value : 0;
}

std::string CPlanetImpDBRecord::GetString(std::string_view name) {
    std::string value;
    return TryGetString(name, value) ? value : std::string();
}

CoreGuid CPlanetImpDBRecord::GetGUID(std::string_view name) {
    CoreGuid value;
    return TryGetGUID(name, value) ? value : CoreGuid();
}

// Tries the internal name first and then S_Name. Both comparisons are exact, including case.
bool CPlanetImpDBRecord::MatchesName(const char* text) {
    if (text == nullptr) {
        return false;
    }
    std::string name;
    if (TryGetString("S_InternalName", name) && name == text) {
        return true;
    }
    return TryGetString("S_Name", name) && name == text;
}

// Follows the upgrade targets from this record. With A to B to C, A reaches C: the target B does
// not match, B's record is looked up, and its target C does. The record's own name is not compared
// at the start.
bool CPlanetImpDBRecord::UpgradeChainReaches(CPlanetImpDBRecord* other) {
    if (other == nullptr) {
        return false;
    }
    std::string wanted = other->GetString("S_InternalName");
    std::string target = GetString("S_UpgradeTarget");
    std::set<std::string> seen;
    while (!target.empty()) {
        // Compared before the lookup, so a match needs no record under that name in this database.
        // Case is ignored here.
        if (strcasecmp(target.c_str(), wanted.c_str()) == 0) {
            return true;
        }
        // A chain that comes back to a name already passed never reaches the other record.
        if (!seen.insert(target).second || m_database == nullptr) {
            return false;
        }
        CPlanetImpDBRecord* next = m_database->FindRecord(target.c_str());
        // A target without a record ends the chain, since there is nothing to read the next target
        // from.
        if (next == nullptr) {
            return false;
        }
        target = next->GetString("S_UpgradeTarget");
    }
    return false;
}

void CPlanetImpDBRecord::CopyTexts(CPlanetImpDBRecord* other) {
    if (other == nullptr) {
        return;
    }
    for (const char* key : {"S_Name", "S_Description", "S_BriefDescription"}) {
        std::string text = other->GetString(key);
        // An empty or missing text leaves the present one alone, so an override may supply just a
        // name and keep the descriptions.
        if (!text.empty()) {
            SetProperty(key, CCorePropertyValue(text));
        }
    }
}

// Writes the record as a block of its own: key, property count, then the properties. The block
// length in front lets the database step over a record it cannot read.
uint32_t CPlanetImpDBRecord::Save(MemBuffer& buffer) {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value<int32_t>(m_key);
    // Must equal the number of entries that ForEach writes below, because Load has no other end
    // mark for the list.
    out.Value<uint32_t>(GetPropertyCount());
    SaveContext context{&out};
    ForEach(SaveProperty, &context);
    return out.EndBlock(start);
}

// Expects the data behind the block length, which the database's ReadBlock has already taken off.
// On false the record may be partly filled and must be dropped, as the database does.
bool CPlanetImpDBRecord::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t) {
    RemoveAll();
    ImageReader reader(data, length);
    reader.Int(m_key);
    // Each property takes at least its name's count, its element count and its type.
    uint32_t count = 0;
    bool damaged = !reader.ReadCount(count, 12);
    for (uint32_t i = 0; i < count && !damaged; ++i) {
        std::string name;
        int32_t elements = 0;
        int32_t type = 0;
        // A negative count is refused before the cast to unsigned, where -1 would turn into
        // 4294967295.
        if (!reader.Text(name) || !reader.Int(elements) || !reader.Int(type) || elements < 0) {
            damaged = true;
            break;
        }
        uint32_t n = static_cast<uint32_t>(elements);
        CCorePropertyValue value;
        uint32_t utype = static_cast<uint32_t>(type);
        if (utype == CCorePropertyValue::kString) {
            std::string text;
            reader.FixedText(text, n);
            value.SetString(text);
        } else if (utype == CCorePropertyValue::kBuffer) {
            // Checked before the buffer is allocated; otherwise a damaged count could ask for up
            // to 2 GB from a tiny image.
            if (!reader.Fits(n, 1)) {
                damaged = true;
                break;
            }
            std::vector<uint8_t> bytes(n);
            if (reader.Bytes(bytes.data(), n)) {
                value.SetBuffer(bytes.data(), n);
            }
        } else if (utype == CCorePropertyValue::kGuid) {
            if (!reader.Fits(n, 16)) {
                damaged = true;
                break;
            }
            std::vector<CoreGuid> guids(n);
            bool ok = true;
            for (CoreGuid& guid : guids) {
                int32_t data1 = 0;
                uint16_t data2 = 0;
                uint16_t data3 = 0;
                // The trailing ok keeps an earlier failure, so one unreadable GUID prevents the
                // whole array from being set.
                ok = reader.Int(data1) && reader.Bytes(&data2, 2) && reader.Bytes(&data3, 2) &&
                     reader.Bytes(guid.data4, 8) && ok;
                guid.data1 = static_cast<uint32_t>(data1);
                guid.data2 = data2;
                guid.data3 = data3;
            }
            if (ok) {
                value.SetGuidArray(guids.data(), n);
            }
        } else if (uint32_t width = ElementWidth(utype); width != 0 && utype != CCorePropertyValue::kGuid) {
            if (!reader.Fits(n, width)) {
                damaged = true;
                break;
            }
            std::vector<uint8_t> bytes(static_cast<size_t>(n) * width);
            reader.Bytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
            // Each type goes through its own setter, so that the property gets back the type it
            // was saved with. The TryGet methods compare types exactly.
            switch (utype) {
            case CCorePropertyValue::kByte:
                value.SetByteArray(bytes.data(), n);
                break;
            case CCorePropertyValue::kUChar:
                value.SetUCharArray(bytes.data(), n);
                break;
            case CCorePropertyValue::kChar:
                value.SetCharArray(reinterpret_cast<const int8_t*>(bytes.data()), n);
                break;
            case CCorePropertyValue::kUShort:
                value.SetUShortArray(reinterpret_cast<const uint16_t*>(bytes.data()), n);
                break;
            case CCorePropertyValue::kShort:
                value.SetShortArray(reinterpret_cast<const int16_t*>(bytes.data()), n);
                break;
            case CCorePropertyValue::kUInt:
                value.SetUIntArray(reinterpret_cast<const uint32_t*>(bytes.data()), n);
                break;
            case CCorePropertyValue::kInt:
                value.SetIntArray(reinterpret_cast<const int32_t*>(bytes.data()), n);
                break;
            case CCorePropertyValue::kUInt64:
                value.SetUInt64Array(reinterpret_cast<const uint64_t*>(bytes.data()), n);
                break;
            case CCorePropertyValue::kInt64:
                value.SetInt64Array(reinterpret_cast<const int64_t*>(bytes.data()), n);
                break;
            case CCorePropertyValue::kFloat:
                value.SetFloatArray(reinterpret_cast<const float*>(bytes.data()), n);
                break;
            case CCorePropertyValue::kDouble:
                value.SetDoubleArray(reinterpret_cast<const double*>(bytes.data()), n);
                break;
            default:
                break;
            }
        }
        // Reached for types without data too: the name is then set with the value as constructed.
        SetProperty(name, value);
    }
    // The internal name is also kept outside the properties and is not written separately, so it
    // is set again from the property.
    SetInternalName(GetString("S_InternalName").c_str());
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    // A record whose properties run past its block is refused, not half read.
    if (damaged || reader.Failed()) {
        DebugError("Improvement record %d: its image of %u bytes is damaged", m_key, length);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Database

void CPlanetImpDatabase::ClearIndexes(bool all) {
    m_records.clear();
    m_byKey.clear();
    m_byName.clear();
    m_tradeGoods.clear();
    if (all) {
        m_upgradeTargets.clear();
        m_placementLimits.clear();
    }
}

// Without append the keys start again at 0; with it they continue after the last one given. The
// result counts the elements found, including a trade good that AddRecord refuses.
int32_t CPlanetImpDatabase::LoadFromNode(pugi::xml_node node, bool append) {
    std::vector<pugi::xml_node> elements = ImprovementElements(node);
    if (!append) {
        ClearIndexes(false);
        m_nextKey = 0;
    }
    classGalaxy* galaxy = GetGalaxy();
    for (pugi::xml_node element : elements) {
        CoreRef<CPlanetImpDBRecord> record(new CPlanetImpDBRecord(this));
        record->SetKey(m_nextKey++);
        // The properties have to be read before the following steps, since the internal name, the
        // technology lookup and the indexes all draw on them.
        record->ReadElement(element);
        record->SetInternalName(record->GetString("S_InternalName").c_str());
        // Without a galaxy the records are still loaded, but their technologies are not resolved.
        if (galaxy != nullptr) {
            galaxy->ResolveImprovementTech(record.Get());
        }
        AddRecord(record.Get(), true);
    }
    return static_cast<int32_t>(elements.size());
}

// The document is local, so its nodes are usable only during LoadFromNode. Text without
// improvements still empties the records when append is false.
int32_t CPlanetImpDatabase::LoadFromText(const char* text, bool append) {
    pugi::xml_document document;
    LoadXmlText(document, text, text ? std::strlen(text) : 0, XmlParseOption::RuleFiles);
    return LoadFromNode(document, append);
}

int32_t CPlanetImpDatabase::ApplyTextOverrides(pugi::xml_node node) {
    std::vector<pugi::xml_node> elements = ImprovementElements(node);
    int32_t index = 0;
    for (pugi::xml_node element : elements) {
        // A scratch record that never enters the indexes; it holds the texts until they are
        // copied. Elements naming no known improvement change nothing but are still counted in the
        // result.
        CoreRef<CPlanetImpDBRecord> temporary(new CPlanetImpDBRecord(this));
        temporary->SetKey(index++);
        temporary->ReadElement(element);
        std::string name = temporary->GetString("S_InternalName");
        if (CPlanetImpDBRecord* existing = LookupRecord(name.c_str())) {
            existing->CopyTexts(temporary.Get());
        }
    }
    return static_cast<int32_t>(elements.size());
}

bool CPlanetImpDatabase::AddRecord(CPlanetImpDBRecord* record, bool assignSpecialId) {
    if (record == nullptr) {
        return false;
    }
    if (record->GetType() == kImprovementTradeGood) {
        // Trade goods bring their own SpecialID, which must be unique. A repeated one is refused
        // before any index is touched. A missing SpecialID reads as 0, so one such record at most
        // gets in.
        if (!m_tradeGoods.insert(record->GetInt("SpecialID")).second) {
            return false;
        }
    } else if (assignSpecialId) {
        CCorePropertyValue key;
        key.SetInt(record->GetKey());
        record->SetProperty("SpecialID", key);
    }
    CoreRef<CPlanetImpDBRecord> reference(record);
    // The list keeps duplicates, while the two maps below point to the newest record of a key or
    // name. An older record of the same name is then reachable by position but not by FindRecord.
    m_records.push_back(reference);
    m_byKey[record->GetKey()] = reference;
    std::string name;
    // Upgrade targets and placement limits are stored under the internal name, so a record without
    // one has neither.
    if (record->TryGetString("S_InternalName", name)) {
        m_byName[name] = reference;
        std::string target;
        if (record->TryGetString("S_UpgradeTarget", target)) {
            m_upgradeTargets[name] = target;
        }
        int32_t limit = 0;
        if (record->TryGetInt("PlacementLimit", limit)) {
            m_placementLimits[name] = limit;
        }
    }
    return true;
}

CPlanetImpDBRecord* CPlanetImpDatabase::GetRecord(int32_t key) const {
    auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : it->second.Get();
}

CPlanetImpDBRecord* CPlanetImpDatabase::FindRecord(const char* internalName) const {
    if (internalName == nullptr) {
        return nullptr;
    }
    auto it = m_byName.find(internalName);
    return it == m_byName.end() ? nullptr : it->second.Get();
}

// The position in the list is not the key: if the record with key 3 is refused, the one with key 4
// stands at index 3.
CPlanetImpDBRecord* CPlanetImpDatabase::GetRecordAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_records.size()) {
        return nullptr;
    }
    return m_records[static_cast<size_t>(index)].Get();
}

std::string CPlanetImpDatabase::GetUpgradeTarget(const char* internalName) const {
    auto it = internalName ? m_upgradeTargets.find(internalName) : m_upgradeTargets.end();
    return it == m_upgradeTargets.end() ? std::string() : it->second;
}

// Lists the targets in order without the starting name. Works on the name table alone, so a target
// without a record is still listed.
std::vector<std::string> CPlanetImpDatabase::GetUpgradeChain(const std::string& internalName) const {
    std::vector<std::string> chain;
    // Seeding the set with the start ends a loop there: A to B to C to A gives B and C.
    std::set<std::string> seen{internalName};
    std::string name = GetUpgradeTarget(internalName.c_str());
    while (!name.empty() && seen.insert(name).second) {
        chain.push_back(name);
        name = GetUpgradeTarget(name.c_str());
    }
    return chain;
}

// 0 stands for an unknown name, a null name and a record without a limit alike.
int32_t CPlanetImpDatabase::GetPlacementLimit(const char* internalName) const {
    auto it = internalName ? m_placementLimits.find(internalName) : m_placementLimits.end();
    return it == m_placementLimits.end() ? 0 : it->second;
}

// Layout inside the block: version word, next key, record count, then one block per record.
uint32_t CPlanetImpDatabase::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value<uint32_t>(kVersionWord);
    out.Value<int32_t>(m_nextKey);
    out.Value<int32_t>(static_cast<int32_t>(m_records.size()));
    for (const CoreRef<CPlanetImpDBRecord>& record : m_records) {
        // Each record appends to the same buffer through a writer of its own. The outer block must
        // therefore be closed after the loop, so that its length covers the records.
        record->Save(buffer);
    }
    return out.EndBlock(start);
}

bool CPlanetImpDatabase::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version) {
    // Cleared before anything is checked, so a refused image leaves no old records behind.
    ClearIndexes(true);
    ImageReader reader(data, length);
    // Reports how far the reader got on the failing returns as well as on success.
    auto finish = [&](bool result) {
        if (consumed != nullptr) {
            *consumed = reader.Position();
        }
        return result;
    };
    uint32_t versionWord = 0;
    reader.UInt(versionWord);
    if (versionWord != kVersionWord) {
        DebugError("Improvement database image: version word %08X, expected %08X", versionWord, kVersionWord);
        return finish(false);
    }
    // Restored so that records appended later continue the saved numbering instead of reusing
    // keys.
    reader.Int(m_nextKey);
    // Each record takes at least its 4-byte length.
    uint32_t count = 0;
    if (!reader.ReadCount(count, 4)) {
        DebugError("Improvement database image: %u bytes cannot hold its record count", length);
        return finish(false);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* recordData = nullptr;
        uint32_t recordLength = 0;
        if (!reader.ReadBlock(recordData, recordLength)) {
            DebugError("Improvement database image: record %u of %u runs past the end of the image", i, count);
            // Without a readable length the start of the next record is unknown, so the records
            // loaded so far are dropped too.
            ClearIndexes(true);
            return finish(false);
        }
        CoreRef<CPlanetImpDBRecord> record(new CPlanetImpDBRecord(this));
        uint32_t recordConsumed = 0;
        // A damaged record is left out and the loop goes on, because ReadBlock has already moved
        // past its block.
        if (record->Load(recordData, recordLength, &recordConsumed, version)) {
            AddRecord(record.Get(), false);
        }
    }
    return finish(true);
}

// ---------------------------------------------------------------------------------------------
// The saved game's sub-section

namespace {}

void SaveImprovementDatabaseSection(MemBuffer& buffer, const CPlanetImpDatabase* database) {
    ImageWriter out(buffer);
    // The name fills a fixed number of bytes, and the loader must read it with the same constant.
    out.FixedText("ImprovementDB", kSectionNameBytes);
    if (database != nullptr) {
        database->Save(buffer);
    } else {
        // A block of length 0 stands for no database; the loader recognises it by that length.
        out.UInt(0);
    }
}

bool LoadImprovementDatabaseSection(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version) {
    ImageReader in(data, size);
    auto finish = [&](bool result) {
        if (consumed != nullptr) {
            *consumed = in.Position();
        }
        return result;
    };
    std::string name;
    const uint8_t* block = nullptr;
    uint32_t length = 0;
    if (!in.FixedText(name, kSectionNameBytes) || !in.ReadBlock(block, length)) {
        DebugError("ImprovementDB: the sub-section runs past the end of the saved game");
        return finish(false);
    }
    classGalaxy* galaxy = GetGalaxy();
    // An empty block keeps the galaxy's present database and succeeds. Without a galaxy there is
    // nowhere to put the data, and the result is false.
    if (length == 0 || galaxy == nullptr) {
        return finish(galaxy != nullptr);
    }
    // Pointers to the old database are invalid from here on. The new one is attached to the galaxy
    // before its records are read.
    delete galaxy->improvementDb;
    galaxy->improvementDb = new CPlanetImpDatabase();
    uint32_t read = 0;
    if (!galaxy->improvementDb->Load(block, length, &read, version)) {
        // The sub-section's length is known: the definitions after it are read all the same, and
        // the game goes on with an empty database.
        DebugError("ImprovementDB: the improvement database of the saved game could not be read");
        // Replaced instead of reused, because a failed Load may already have changed the next key.
        delete galaxy->improvementDb;
        galaxy->improvementDb = new CPlanetImpDatabase();
    }
    return finish(true);
}
