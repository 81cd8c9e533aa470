// The three race configuration lists, the race entry walker and the readers.
#include "Rules/RaceConfig.h"

#include "Foundation/DebugLog.h"
#include "Foundation/XmlParse.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Turns XML race entries into property buckets and keeps them in three process-wide lists. The
// "Races" element is walked entry by entry, a fresh CRaceConfigParser fills a bucket from each,
// and the caller's action stores it, merges its texts or collects it. Storing sends CivType 3 to
// the minor list and the rest to the race list. The default list is filled only by copying the
// race list, so SaveDefaultRaceConfigs has to follow the reading. Getters and finders hand out
// pointers into these vectors, which adding, restoring or clearing entries can invalidate.
struct RaceLists {
    std::vector<CPropertyBucket> races;
    std::vector<CPropertyBucket> defaults;
    std::vector<CPropertyBucket> minors;
    std::vector<std::string> keyList;
    std::string keyText;
};

// The lists are built at the first call, so code that runs before main can already use them.
RaceLists& Lists() {
    static RaceLists lists;
    return lists;
}

// The position in this table is the ability number, so the order must not change: LOGISTICS, for
// one, has to stay at 28, the index the race file writer treats specially.
constexpr const char* kAbilityKeys[38] = {
    "ECONOMICS",
    "WEAPONS",
    "DEFENSE",
    "SPEED",
    "MORALE",
    "POPULATIONGROWTH",
    "SOCIALPRODUCTION",
    "MILITARYPRODUCTION",
    "RESEARCH",
    "INFLUENCE",
    "TRADE",
    "DIPLOMACY",
    "HITPOINTS",
    "REPAIR",
    "SENSORS",
    "ESPIONAGE",
    "SOLDIERING",
    "INTERESTRATES",
    "PLANETQUALITY",
    "TRADEROUTES",
    "CRIME",
    "CABINET",
    "RANGE",
    "LUCK",
    "COURAGE",
    "CREATIVITY",
    "GOVERNMENT",
    "LOYALTY",
    "LOGISTICS",
    "MINIATURIZATION",
    "HOMEPLANETQUALITY",
    "COLONIZEHEAVYGRAVITY",
    "COLONIZEWATERWORLD",
    "COLONIZETOXIC",
    "COLONIZEBARREN",
    "COLONIZERADIOACTIVE",
    "WARPROFITEERING",
    "PERSISTENTTRADEROUTES",
};

// These keys serve two purposes: joined by commas they become the "Ignore" text of a written race
// file, and the upgrade of old files copies these values, except FileID, from the old race. A key
// added here changes both.
constexpr const char* kRaceKeys[] = {
    "FileID",
    "DisplayName",
    "Description",
    "Homeworld",
    "Homestar",
    "RaceLeader",
    "ShortEmpireName",
    "Portrait",
    "DefaultTradePortrait",
    "DefaultTradeMovie",
    "FriendlyTradeMovie",
    "UnfriendlyTradeMovie",
    "DavudiVizuzidMovie",
    "Logo",
    "SmallLogo",
    "RaceColor",
    "ShadowColor",
    "UndefendedStarColor",
    "DefendedStarColor",
    "SectorColor",
    "BaseColor",
    "TrimColor",
    "EngineColor",
    "InterfaceColor",
    "ShipStyle",
    "ModuleStyle",
};

// Attributes land in the same flat bucket as the element texts, so Name="X" on a race entry
// becomes its "Name" property. Empty values are left out.
void AddRaceConfigAttributes(CPropertyBucket& bucket, const pugi::xml_node& node) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (*attribute.name() != '\0' && *attribute.value() != '\0') {
            bucket.AddProperty(attribute.name(), attribute.value());
        }
    }
}

// "red,green,blue[,alpha]" from the first 30 characters; missing parts are 0, alpha is always 255.
void AddColorText(CPropertyBucket& bucket, const char* name, const char* text) {
    std::string head(text, strnlen(text, 30));
    int32_t parts[3] = {0, 0, 0};
    size_t start = 0;
    // A comma at the very end moves the start to the size of the text, where substr still works
    // and gives an empty part: "5," becomes 5, 0, 0.
    for (int32_t i = 0; i < 3 && start <= head.size(); ++i) {
        size_t comma = head.find(',', start);
        std::string part = head.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        parts[i] = static_cast<int32_t>(std::strtol(part.c_str(), nullptr, 10));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // The casts keep the low byte only, so 256 becomes 0 and -1 becomes 255.
    bucket.AddColor(name, static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]),
                    static_cast<uint8_t>(parts[2]), 255);
}

// find_node looks at descendants only, so the node itself is tested first; that way both a whole
// document and the "Races" element can be passed in.
pugi::xml_node FindRacesElement(pugi::xml_node node) {
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "Races") == 0) {
        return node;
    }
    return node.find_node([](pugi::xml_node candidate) {
        return candidate.type() == pugi::node_element && std::strcmp(candidate.name(), "Races") == 0;
    });
}

// Walks every entry of "Races" and hands each one that reads to the action.
template <class Action> void ForEachRaceEntry(pugi::xml_node root, Action action) {
    // Without a "Races" element this is a null node, whose first child is null too, so the loop
    // ends at once.
    pugi::xml_node races = FindRacesElement(root);
    for (pugi::xml_node entry = races.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element) {
            continue;
        }
        CRaceConfigParser parser;
        // The traverse fails when begin refuses the entry, which is how a "NoParse" element such
        // as "DataChecksum" is passed over.
        if (!entry.traverse(parser)) {
            continue;
        }
        // An entry without "ConfigVersion" reports 0 and is accepted.
        if (parser.GetVersionRead() > kRaceConfigVersion) {
            // A newer layout than this program knows: its values cannot be trusted to mean the same.
            DebugError("Race %s has configuration version %d, newer than %d; it is skipped.",
                       parser.GetBucket().GetString("Name", "UnknownRace"), parser.GetVersionRead(),
                       kRaceConfigVersion);
            continue;
        }
        action(parser.GetBucket());
    }
}

// The index is tried first, then the name, then the bucket is appended. With 12 entries, index 12
// or -1 is outside the list and falls through to the name.
bool StoreInList(std::vector<CPropertyBucket>& list, const CPropertyBucket& bucket, bool matchByName, int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(list.size())) {
        list[index] = bucket;
        return true;
    }
    if (matchByName) {
        // The two fallback names differ on purpose of the comparison: a bucket without a name does
        // not match a nameless entry and is appended.
        const char* name = bucket.GetString("Name", "InvalidName");
        for (CPropertyBucket& entry : list) {
            if (std::strcmp(entry.GetString("Name", "UnknownRace"), name) == 0) {
                entry = bucket;
                return true;
            }
        }
    }
    list.push_back(bucket);
    return false;
}

CPropertyBucket* EntryAt(std::vector<CPropertyBucket>& list, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? &list[index] : nullptr;
}

// The first match wins and case counts. An entry without the key is compared as if it held the
// fallback.
CPropertyBucket* FindByKey(std::vector<CPropertyBucket>& list, const char* key, const char* fallback,
                           const char* text) {
    for (CPropertyBucket& entry : list) {
        if (std::strcmp(entry.GetString(key, fallback), text) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

const char* GetAbilityKey(int32_t ability) {
    return ability >= 0 && ability < 38 ? kAbilityKeys[ability] : "";
}

// ------------------------------------------------------------------------------------------------
// CRaceConfigParser

bool CRaceConfigParser::begin(pugi::xml_node& node) {
    m_versionRead = 0;
    // The mere presence of the attribute refuses the entry, whatever its value.
    if (node.attribute("NoParse")) {
        return false;
    }
    m_bucket.Clear();
    AddRaceConfigAttributes(m_bucket, node);
    return true;
}

// The traverse visits descendants at every depth, so nested elements end up side by side in one
// bucket. An element without children is passed over together with its attributes.
bool CRaceConfigParser::for_each(pugi::xml_node& node) {
    if (node.type() != pugi::node_element || !node.first_child()) {
        return true;
    }
    // When the first child is itself an element its value is empty, so a pure container adds
    // nothing here; its children get visits of their own.
    const char* text = node.first_child().value();
    if (text == nullptr || *text == '\0') {
        return true;
    }
    const char* name = node.name();
    // Any element with "Color" in its name, in this exact case, is read as a colour and not as
    // text.
    if (std::strstr(name, "Color") != nullptr) {
        AddColorText(m_bucket, name, text);
    } else if (os::EqualNoCase(name, "ConfigVersion")) {
        m_versionRead = static_cast<int32_t>(std::strtol(text, nullptr, 10));
        if (m_versionLimit != 0) {
            // With a limit, this answer decides at once: false stops the traverse and makes it
            // fail, so 26 against a limit of 27 ends here.
            return m_versionRead >= m_versionLimit;
        }
        m_bucket.AddProperty(name, text);
    } else {
        m_bucket.AddProperty(name, text);
    }
    AddRaceConfigAttributes(m_bucket, node);
    return true;
}

// This catches an entry that has no "ConfigVersion": its version is still 0, below any positive
// limit.
bool CRaceConfigParser::end(pugi::xml_node&) {
    return m_versionLimit == 0 || m_versionRead >= m_versionLimit;
}

// ------------------------------------------------------------------------------------------------
// Readers

int32_t ReadRaceConfigFile(pugi::xml_node root, bool /*fromMod*/) {
    return ReadCustomRaceFile(root, -1);
}

int32_t ReadRaceTextsFile(pugi::xml_node root) {
    ForEachRaceEntry(root, [](const CPropertyBucket& bucket) { MergeRaceTexts(bucket); });
    return 0;
}

// An index inside the list sends each entry of the file to that same place, so the last one stays;
// -1 matches by name instead.
int32_t ReadCustomRaceFile(pugi::xml_node root, int32_t index) {
    ForEachRaceEntry(root, [index](const CPropertyBucket& bucket) { StoreRaceConfig(bucket, true, index); });
    return 0;
}

int32_t LoadRaceConfigFile(const char* path, int32_t index, int32_t /*flag*/) {
    pugi::xml_document document;
    if (path != nullptr) {
        LoadXmlFile(document, path, XmlParseOption::RuleFiles);
    }
    return ReadCustomRaceFile(document, index);
}

// Entries are appended to the caller's list without touching the shared ones, minor races included
// and with no check for duplicates.
int32_t ReadRaceListFile(const char* path, std::vector<CPropertyBucket>& list) {
    pugi::xml_document document;
    if (path != nullptr) {
        LoadXmlFile(document, path, XmlParseOption::RuleFiles);
    }
    ForEachRaceEntry(document, [&list](const CPropertyBucket& bucket) { list.push_back(bucket); });
    return 0;
}

// Only the first "Race" entry is examined and it speaks for the whole file, whatever versions
// later entries have.
int32_t CheckRaceConfigVersion(pugi::xml_node root, int32_t versionLimit) {
    pugi::xml_node first = root.find_node([](pugi::xml_node candidate) {
        return candidate.type() == pugi::node_element && std::strcmp(candidate.name(), "Race") == 0;
    });
    if (!first) {
        return 0;
    }
    CRaceConfigParser parser(versionLimit);
    return first.traverse(parser) ? 0 : kRaceConfigFailed;
}

// ------------------------------------------------------------------------------------------------
// The lists

bool StoreRaceConfig(const CPropertyBucket& bucket, bool matchByName, int32_t index) {
    if (bucket.GetInt("CivType", 0) == 3) {
        return StoreMinorRaceConfig(bucket, matchByName, index);
    }
    return StoreInList(Lists().races, bucket, matchByName, index);
}

bool StoreMinorRaceConfig(const CPropertyBucket& bucket, bool matchByName, int32_t index) {
    return StoreInList(Lists().minors, bucket, matchByName, index);
}

// The pointer leads into the list itself, so writing through it changes the stored race. Do not
// keep it across a call that may add entries.
CPropertyBucket* GetRaceConfig(int32_t index) {
    return EntryAt(Lists().races, index);
}
CPropertyBucket* GetDefaultRaceConfig(int32_t index) {
    return EntryAt(Lists().defaults, index);
}
CPropertyBucket* GetMinorRaceConfig(int32_t index) {
    return EntryAt(Lists().minors, index);
}
int32_t GetRaceConfigCount() {
    return static_cast<int32_t>(Lists().races.size());
}
int32_t GetDefaultRaceConfigCount() {
    return static_cast<int32_t>(Lists().defaults.size());
}
int32_t GetMinorRaceConfigCount() {
    return static_cast<int32_t>(Lists().minors.size());
}

CPropertyBucket* FindRaceConfigByName(const char* name) {
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    return FindByKey(Lists().races, "Name", "UnknownRace", name);
}

// A race whose display name does not match can still be found by its internal name.
CPropertyBucket* FindRaceConfigByDisplayName(const char* displayName) {
    if (displayName == nullptr || *displayName == '\0') {
        return nullptr;
    }
    CPropertyBucket* found = FindByKey(Lists().races, "DisplayName", "", displayName);
    return found ? found : FindRaceConfigByName(displayName);
}

CPropertyBucket* FindDefaultRaceConfigByName(const char* name) {
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    return FindByKey(Lists().defaults, "Name", "UnknownRace", name);
}

CPropertyBucket* FindMinorRaceConfigByName(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    return FindByKey(Lists().minors, "Name", "UnknownRace", name);
}

bool MergeRaceTexts(const CPropertyBucket& bucket) {
    // Minor races keep their base texts: only the offered races take translations.
    if (bucket.GetInt("CivType", 0) == 3) {
        return false;
    }
    CPropertyBucket* entry = FindByKey(Lists().races, "Name", "UnknownRace", bucket.GetString("Name", "InvalidName"));
    if (entry == nullptr) {
        return false;
    }
    const char* displayName = bucket.GetString("DisplayName", "");
    if (*displayName != '\0') {
        entry->SetString("DisplayName", displayName);
        // The id comes from the translated entry, not from the stored race. For 0 to 11 the
        // internal name is replaced too, so later searches must use the translated name; without
        // an id it stays.
        int32_t raceId = bucket.GetInt("RaceID", -1);
        if (raceId >= 0 && raceId <= 11) {
            entry->SetString("Name", displayName);
        }
    }
    // Empty texts are passed over, so a partial translation keeps the base text for the rest.
    for (const char* key : {"Description", "RaceLeader", "ShortEmpireName", "Homeworld", "Homestar"}) {
        const char* value = bucket.GetString(key, "");
        if (*value != '\0') {
            entry->SetString(key, value);
        }
    }
    return true;
}

// An empty race list also empties the defaults, and only then is the failure code returned.
int32_t SaveDefaultRaceConfigs() {
    RaceLists& lists = Lists();
    lists.defaults = lists.races;
    return lists.defaults.empty() ? kRaceConfigFailed : 0;
}

// With -1 the whole list is replaced and added races are dropped. Otherwise the race at the index
// is kept: with 14 races, 12 defaults and index 3, places 0 to 2 and 4 to 11 are restored while 3,
// 12 and 13 stay.
int32_t RestoreRaceConfigs(int32_t index) {
    RaceLists& lists = Lists();
    if (index == -1) {
        lists.races = lists.defaults;
        return 0;
    }
    size_t count = std::min(lists.races.size(), lists.defaults.size());
    for (size_t j = 0; j < count; ++j) {
        if (static_cast<int32_t>(j) != index) {
            lists.races[j] = lists.defaults[j];
        }
    }
    return 0;
}

// The key list and its text survive this call; ResetRaceConfigs drops them as well.
int32_t ClearRaceConfigs() {
    RaceLists& lists = Lists();
    lists.races.clear();
    lists.defaults.clear();
    lists.minors.clear();
    return 0;
}

void ResetRaceConfigs() {
    Lists() = RaceLists();
}

// A filled list means the work is done, so repeated calls do not append the keys twice.
void BuildRaceKeyList() {
    RaceLists& lists = Lists();
    if (!lists.keyList.empty()) {
        return;
    }
    for (const char* key : kRaceKeys) {
        if (!lists.keyText.empty()) {
            lists.keyText += ",";
        }
        lists.keyText += key;
        lists.keyList.emplace_back(key);
    }
}

// The reference stays bound to the shared list, which a reset empties until the next call builds
// it again.
const std::vector<std::string>& GetRaceKeyList() {
    BuildRaceKeyList();
    return Lists().keyList;
}

const std::string& GetRaceKeyText() {
    BuildRaceKeyList();
    return Lists().keyText;
}
