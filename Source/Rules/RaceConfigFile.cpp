// Reading the player's race files without losing a shipped race, writing a civilization's race as a
// custom race file, and upgrading old custom race files.
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/XmlParse.h"
#include "Foundation/XmlWriter.h"
#include "Core/ModelHooks.h"
#include "Platform/Os/Paths.h"
#include "Rules/CivilizationRules.h"
#include "Rules/RaceConfig.h"
#include "Rules/RaceDefinition.h"
#include "Rules/RuleLookups.h"
#include "Rules/ShipStyle.h"

#include <set>
#include <vector>

namespace {

// Carries races between the player's race files and the race lists. Loading reads a file into a
// list of its own, settles name clashes against the default races and then stores what remains.
// Writing turns a civilization's race into an XML document and saves it. Upgrading combines
// reading and writing: old files are read and moved to the backup folder, then each race is
// rebuilt on a default race, applied to a temporary civilization and written anew. Loading and
// upgrading both consult the default race list, so it has to be filled beforehand.
constexpr int32_t kLogisticsAbility = 28;
constexpr const char* kRaceFileExtension = ".raceconfigxml";

// The civilization a race is applied to while an old custom race file is rewritten.
class TemporaryRaceCivilization : public ICivilizationRules {
public:
    CivilizationRace& Race() override { return m_race; }
    const CivilizationRace& Race() const override { return m_race; }
    int32_t GetSlot() const override { return 12; }
    void SetSlot(int32_t) override {}
    uint32_t GetNameHash() const override { return HashTextNoCase(m_race.name.c_str(), -1); }
    void ResetState() override {}
    // Nothing is cached here, so recalculating is the same as adding up the two ability tables
    // again.
    int32_t RecalcAbility(int32_t index) override { return GetAbilityBonus(index); }
    int32_t GetAbilityBonus(int32_t index) override {
        return index >= 0 && index < kRaceAbilityCount
                   ? m_race.assignedAbilities[index] + m_race.inherentAbilities[index]
                   : 0;
    }
    void ClearAbilities() override {
        m_race.assignedAbilities.fill(0);
        m_race.inherentAbilities.fill(0);
    }
    // It stands for the galaxy's tree of its name, which holds every technology.
    bool HasTechTree() const override { return true; }
    // The id comes from the shared technology lookups, with -1 for a name they do not know.
    int32_t FindTreeTechId(const char* name) const override {
        TechnologyInfo info;
        return RuleLookups().FindTechnology(name, false, info) ? info.id : -1;
    }
    bool TreeHasTech(int32_t) override { return true; }
    void AddTechToTree(int32_t) override {}
    void ExcludeTreeTech(int32_t) override {}
    void SetTechTree(const char*) override {}
    void UseGalaxyTechTree(const char*) override {}
    // Completing a technology and marking it known both end in the same set, which IsTechKnown
    // answers from when the race's technologies are written.
    void CompleteResearchOnTech(int32_t techId) override { m_known.insert(techId); }
    void MarkTechKnown(int32_t techId) override { m_known.insert(techId); }
    bool IsTechKnown(int32_t techId) override { return m_known.count(techId) != 0; }
    bool IsTechAllowed(int32_t) override { return true; }
    // It builds nothing: it only carries a race while its file is rewritten.
    bool CanBuildShipType(const classShipTypes*) const override { return false; }
    void ResizeTechProgress(int32_t) override {}
    void ResetTechProgress() override { m_known.clear(); }
    int32_t GetIntelligence() override { return 0; }
    void SetIntelligence(int32_t) override {}
    int32_t GetBudgetValue() override { return 0; }
    void SetBudgetValue(int32_t) override {}
    int32_t GetTendency(int32_t) override { return 0; }
    void SetTendency(int32_t, int32_t) override {}
    int32_t GetTreasury() override { return 0; }
    void SetTreasury(int32_t) override {}
    int32_t GetDefaultPoliticalParty() override { return 0; }
    void AddEspionageAgents(int32_t) override {}
    int32_t GetAlignment(bool) const override { return kAlignmentUndecided; }
    bool OwnsGalacticAchievement(const char*) const override { return false; }
    bool OwnsAgentFreeAchievement(const char*) override { return false; }
    bool OwnsTradeGood(const char*) const override { return false; }
    void SetRelation(int32_t, int32_t) override {}
    void SetRelationScore(int32_t, float) override {}

private:
    CivilizationRace m_race;
    std::set<int32_t> m_known;
};

// The file name part of a path, without its race file extension.
std::string RaceFileStem(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t length = std::char_traits<char>::length(kRaceFileExtension);
    if (name.size() >= length && os::EqualNoCase(name.substr(name.size() - length), kRaceFileExtension)) {
        name.resize(name.size() - length);
    }
    return name;
}

// Whether a path holds a ".." step.
bool HasParentStep(const std::string& path) {
    size_t start = 0;
    // The bound includes the size itself because a path ending in a slash leaves an empty last
    // step; compare accepts that position.
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        // Whole steps are compared, so "a/../b" is caught while a name such as "a..b" is not.
        if (path.compare(start, (end == std::string::npos ? path.size() : end) - start, "..") == 0) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

void AddText(pugi::xml_node race, const char* name, const std::string& text) {
    XmlAddElementText(race, name, text.c_str());
}

// Each ability becomes two elements: its upper-case key holds the inherent value and "Ability"
// with its number holds the assigned one, such as "WEAPONS" and "Ability1".
void WriteAbilities(pugi::xml_node race, const CivilizationRace& values) {
    for (int32_t n = 0; n < kRaceAbilityCount; ++n) {
        std::string assignedKey = FormatText("Ability%lu", n);
        int32_t inherent = values.inherentAbilities[n];
        int32_t assigned = values.assignedAbilities[n];
        if (n == kLogisticsAbility) {
            // Every race needs some logistics: a race without any gets the standard 4.
            if (inherent + assigned < 1) {
                XmlAddElementInt(race, assignedKey.c_str(), 0);
                XmlAddElementInt(race, GetAbilityKey(n), 4);
            } else {
                XmlAddElementInt(race, GetAbilityKey(n), inherent);
                XmlAddElementInt(race, assignedKey.c_str(), assigned);
            }
            continue;
        }
        XmlAddElementInt(race, GetAbilityKey(n), inherent);
        XmlAddElementInt(race, assignedKey.c_str(), assigned);
    }
}

// Technologies are written by internal name, one "Tech" element each. A list that is given but
// empty writes none; only a null pointer makes the civilization's knowledge count.
void WriteTechnologies(pugi::xml_node race, ICivilizationRules& civ, const std::vector<std::string>* startingTechs) {
    // A race being designed names its starting technologies itself: before a game the galaxy has
    // no civilizations to price research by, so every technology would count as known.
    if (startingTechs != nullptr) {
        for (const std::string& name : *startingTechs) {
            AddText(race, "Tech", name);
        }
        return;
    }
    IRuleLookups& lookups = RuleLookups();
    int32_t count = lookups.GetTechnologyCount();
    for (int32_t i = 0; i < count; ++i) {
        TechnologyInfo info;
        // The lookup has to succeed first, since it fills the id that the civilization is asked
        // about.
        if (lookups.GetTechnology(i, info) && civ.IsTechKnown(info.id)) {
            AddText(race, "Tech", info.name);
        }
    }
}

// A backup name that no earlier backup holds: "<name>.raceconfigxml", then "<name> (2).raceconfigxml"...
std::string FreeBackupPath(const std::string& folder, const std::string& fileName) {
    std::string candidate = folder + "/" + fileName;
    // The last dot separates the extension, so a race name with dots stays whole:
    // "A.B.raceconfigxml" becomes "A.B (2).raceconfigxml".
    size_t dot = fileName.rfind('.');
    std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
    // Counting starts at 2 because the plain name is the first candidate. When that and "(2)"
    // exist, the loop ends with "(3)".
    for (int32_t n = 2; os::FileExists(candidate); ++n) {
        candidate = folder + "/" + stem + " (" + std::to_string(n) + ")" + extension;
    }
    return candidate;
}

// The base race an old entry is rebuilt on, and the name it keeps.
const CPropertyBucket* UpgradeBase(const CPropertyBucket& old) {
    // A match by internal name comes before the race id, so an entry named after a default race is
    // rebuilt on that very race.
    if (const CPropertyBucket* base = FindDefaultRaceConfigByName(old.GetString("Name", ""))) {
        return base;
    }
    // A race the player named after no base race is rebuilt on the base race it derives from.
    int32_t raceId = old.GetInt("RaceID", 12);
    for (int32_t i = 0; i < GetDefaultRaceConfigCount(); ++i) {
        if (GetDefaultRaceConfig(i)->GetInt("RaceID", -1) == raceId) {
            return GetDefaultRaceConfig(i);
        }
    }
    // When no default race carries the id, it is used as a position in the list. Past the end this
    // gives null: id 12 with 12 defaults finds nothing, and the caller gives the race up.
    return GetDefaultRaceConfig(raceId);
}

// By the time this runs the old file is already in the backup folder, so a false answer means that
// no new file was written while the old content is still kept there.
bool RewriteOldRace(const CPropertyBucket& old) {
    const CPropertyBucket* base = UpgradeBase(old);
    if (base == nullptr) {
        DebugError("Custom race %s cannot be upgraded: no base race is loaded; the old file stays in the Backup "
                   "folder.",
                   old.GetString("Name", "UnknownRace"));
        return false;
    }
    // A race named after a default race takes its name from that default race; otherwise the old
    // entry supplies the name and, below, the display name.
    bool namedAfterBase = FindDefaultRaceConfigByName(old.GetString("Name", "")) != nullptr;
    const CPropertyBucket& identity = namedAfterBase ? *base : old;

    TemporaryRaceCivilization civ;
    CivilizationRace& values = civ.Race();
    values.assignedAbilities[kLogisticsAbility] = 4;
    values.logo = "gfx\\race\\RaceLogo_default.png";
    values.portrait = "gfx\\race\\race_custom.png";
    civ.ClearAbilities();
    civ.ResetTechProgress();
    std::string name = identity.GetString("Name", "");
    // Only the display name is cut to the limit; the internal name keeps its full length.
    values.displayName = name.substr(0, CivilizationRace::kShortTextLimit);
    values.name = name;
    values.raceLeader = base->GetString("RaceLeader", "");
    values.homeworld = base->GetString("Homeworld", "");
    values.homestar = base->GetString("Homestar", "");

    // Starting from a copy of the base race gives a value to properties the old entry lacks. The
    // old values are laid over it afterwards.
    CPropertyBucket upgraded = *base;
    if (!namedAfterBase) {
        upgraded.SetString("Name", name);
        // An old entry without a display name is shown under its internal name.
        upgraded.SetString("DisplayName", old.GetString("DisplayName", name.c_str()));
    }
    // Of the old race only these keys and the political party are carried over; the rest, such as
    // RaceID, stays as the base race has it. Empty old values do not displace the base's, and
    // FileID is left out so that the base's own stays.
    for (const std::string& key : GetRaceKeyList()) {
        const char* value = key == "FileID" ? nullptr : old.GetValue(key);
        if (value != nullptr && *value != '\0') {
            upgraded.SetString(key, value);
        }
    }
    // The party is not among the race keys, so the loop above does not bring it along.
    if (const char* party = old.GetValue("PoliticalParty"); party != nullptr && *party != '\0') {
        upgraded.SetString("PoliticalParty", party);
    }

    // The race has to be applied before writing, because WriteRaceConfigFile takes its values from
    // the civilization and not from the bucket.
    ApplyRaceDefinition(civ, &upgraded, false);
    // The check comes after the race is applied, since the display name becomes the file name.
    // Testing it here also allows a message that tells where the old file is.
    if (!IsValidFileName(values.displayName.c_str())) {
        DebugError("Custom race %s cannot be written again: its name is not a valid file name; the old file stays "
                   "in the Backup folder.",
                   values.displayName.c_str());
        return false;
    }
    std::string path = CustomRaceFilePathFor(values.displayName.c_str());
    return WriteRaceConfigFile(path.c_str(), civ);
}

// The shipped race of that internal name when it is another race than the display name's.
const CPropertyBucket* OtherShippedRace(const std::string& name, const std::string& display) {
    const CPropertyBucket* shipped = FindDefaultRaceConfigByName(name.c_str());
    // Null covers two cases: no default race has that internal name, or the one that has it also
    // shows the same display name and is thus the same race. The display names must match exactly,
    // case included.
    return shipped != nullptr && display != shipped->GetString("DisplayName", "") ? shipped : nullptr;
}

} // namespace

int32_t LoadUserRaceFile(const std::string& path) {
    std::vector<CPropertyBucket> races;
    // The file goes into a local list first, so no race reaches the shared list before its name
    // has been checked.
    ReadRaceListFile(path.c_str(), races);
    int32_t stored = 0;
    for (CPropertyBucket& race : races) {
        const std::string display = race.GetString("DisplayName", "");
        if (display.empty()) {
            DebugMessage("Race file %s: a race without a display name is not read", path.c_str());
            continue;
        }
        // A race without an internal name goes by its display name.
        const std::string name = race.GetString("Name", display.c_str());
        // Suppose a default race "A" is shown as "Alpha" and the file holds Name "A" with
        // DisplayName "B". The display names differ, so "B" is tried as the internal name; that
        // fails only when a default race "B" is shown under some other name, and then the race is
        // passed over.
        if (const CPropertyBucket* shipped = OtherShippedRace(name, display)) {
            // Same internal name, another race: it keeps a name of its own rather than the shipped one's.
            if (OtherShippedRace(display, display) != nullptr) {
                DebugMessage("Race file %s: race '%s' uses the name of another race and is not read", path.c_str(),
                             display.c_str());
                continue;
            }
            DebugMessage("Race file %s: race '%s' uses the name of the race '%s' and is read as '%s'", path.c_str(),
                         display.c_str(), shipped->GetString("DisplayName", ""), display.c_str());
            race.SetString("Name", display);
        }
        // The index -1 lies outside the list, so the race replaces the entry of its name or is
        // added. This is why the name has to be settled before this call.
        StoreRaceConfig(race, true, -1);
        ++stored;
    }
    return stored;
}

// The empty answer for a refused name makes WriteRaceConfigFile return false, so the result can be
// passed straight on.
std::string CustomRaceFilePathFor(const char* displayName) {
    if (!IsValidFileName(displayName)) {
        DebugError("'%s' is not a valid file name for a custom race.", displayName ? displayName : "");
        return {};
    }
    return GameFolders().BuildRaceConfigPath(displayName);
}

bool WriteRaceConfigFile(const char* path, ICivilizationRules& civ) {
    return WriteRaceConfigFile(path, civ, nullptr);
}

bool WriteRaceConfigFile(const char* path, ICivilizationRules& civ, const std::vector<std::string>* startingTechs) {
    if (path == nullptr || *path == '\0') {
        return false;
    }
    // The file is named after the race the player typed: it must stay a plain name in its folder,
    // and the path may not climb out of the folder it names.
    std::string stem = RaceFileStem(path);
    // The two checks cover different parts: the first looks at the file name only, the second at
    // each step of the folder path.
    if (!IsValidFileName(stem.c_str()) || HasParentStep(path)) {
        DebugError("Custom race file '%s' is not written: '%s' is not a valid file name.", path, stem.c_str());
        return false;
    }
    CivilizationRace& values = civ.Race();
    BuildRaceKeyList();
    XmlDocumentWriter writer("Races");
    // The "NoParse" mark makes the race parser refuse this element; without it the walker would
    // take the checksum settings for a race, since every child of "Races" is tried.
    pugi::xml_node checksum = writer.AppendElement(writer.GetRoot(), "DataChecksum");
    checksum.append_attribute("NoParse").set_value("1");
    XmlAddElementText(checksum, "Ignore", GetRaceKeyText().c_str());

    pugi::xml_node race = writer.AppendElement(writer.GetRoot(), "Race");
    // The parser reads this attribute as the "Name" property, by which the race is later matched.
    // A race without an internal name is written under its display name, so the entry can still be
    // found.
    race.append_attribute("Name").set_value(values.name.empty() ? values.displayName.c_str() : values.name.c_str());
    // This version keeps the file from being upgraded again: CheckRaceConfigVersion accepts an
    // entry that equals the limit.
    XmlAddElementInt(race, "ConfigVersion", kRaceConfigVersion);
    XmlAddElementInt(race, "RaceID", values.raceID);
    XmlAddElementInt(race, "CivType", values.civType);
    AddText(race, "DisplayName", values.displayName);
    XmlAddElementInt(race, "Alignment", values.alignmentScore);
    // Without a short empire name the display name is written in its place.
    AddText(race, "ShortEmpireName", values.shortEmpireName.empty() ? values.displayName : values.shortEmpireName);
    AddText(race, "RaceLeader", values.raceLeader);
    AddText(race, "Homeworld", values.homeworld);
    AddText(race, "Homestar", values.homestar);
    XmlAddElementInt(race, "GeneratedDescription", values.generatedDescription);
    AddText(race, "Description", values.description);
    XmlAddElementInt(race, "AIPersonality", values.aiPersonality);
    AddText(race, "DialogueTag", values.dialogueTag);
    AddText(race, "Portrait", values.portrait);
    AddText(race, "DefaultTradePortrait", values.defaultTradePortrait);
    AddText(race, "DefaultTradeMovie", values.defaultTradeMovie);
    AddText(race, "FriendlyTradeMovie", values.friendlyTradeMovie);
    AddText(race, "UnfriendlyTradeMovie", values.unfriendlyTradeMovie);
    AddText(race, "DavudiVizuzidMovie", values.davudiVizuzidMovie);
    AddText(race, "RobotMovie", values.robotMovie);
    AddText(race, "RobotImage", values.robotImage);
    AddText(race, "RaceMusic", values.raceMusic);
    AddText(race, "Logo", values.logo);
    XmlAddElementInt(race, "PoliticalParty", values.politicalPartyID);
    // Each of these names contains "Color", which is what makes the parser read the element as a
    // colour; a name without it would come back as plain text.
    const std::pair<const char*, uint32_t> colors[] = {
        {"RaceColor", values.raceColor},
        {"ShadowColor", values.shadowColor},
        {"UndefendedStarColor", values.undefendedStarColor},
        {"DefendedStarColor", values.defendedStarColor},
        {"SectorColor", values.sectorColor},
        {"BaseColor", values.baseColor},
        {"TrimColor", values.trimColor},
        {"EngineColor", values.engineColor},
        {"InterfaceColor", values.interfaceColor},
    };
    for (const auto& [name, color] : colors) {
        XmlAddElementColor(race, name, color);
    }
    // A race may have no ship style; the text is then empty, and on reading it adds no property.
    AddText(race, "ShipStyle", values.shipStyle ? values.shipStyle->GetName() : std::string());
    XmlAddElementInt(race, "ModuleStyle", values.moduleStyle);
    AddText(race, "TechTree", values.techTreeName);
    WriteTechnologies(race, civ, startingTechs);
    XmlAddElementInt(race, "AIAbilities", values.aiAbilities);
    XmlAddElementInt(race, "Aggression", values.aggression);
    XmlAddElementInt(race, "FinancialResources", values.financialResources);
    XmlAddElementInt(race, "CPUUsage", values.cpuUsage);
    AddText(race, "AbilitiesDescription", values.abilitiesDescription);
    XmlAddElementInt(race, "SuperAbility", values.superAbility);
    AddText(race, "ResearchAdvantage", values.researchAdvantage);
    WriteAbilities(race, values);
    // Written through a temporary file: a failed write leaves the old file as it was.
    return writer.Save(path) == 0;
}

// The answer counts moved files, not rewritten races: a file whose race could not be written again
// is still counted.
int32_t UpgradeCustomRaceFiles(const char* pattern) {
    // Without a user folder there are no custom races to upgrade and nowhere to back them up.
    const std::string userFolder = GameFolders().GetUserGameFolder();
    if (pattern == nullptr || *pattern == '\0' || userFolder.empty()) {
        return 0;
    }
    std::string backupFolder = userFolder + "\\Backup";
    os::CreateFolders(backupFolder);
    std::string folder = os::FolderOfPath(pattern);
    std::vector<CPropertyBucket> oldRaces;
    int32_t moved = 0;
    // All files are moved before a race is rewritten. A new file is named after its race, so
    // writing during this loop could replace an old file that has not been moved yet.
    for (const std::string& fileName : os::FindFiles(pattern, os::ListKind::Files)) {
        std::string path = folder + "/" + fileName;
        pugi::xml_document document;
        LoadXmlFile(document, path.c_str(), XmlParseOption::RuleFiles);
        // Files whose first race is of the current version or newer stay where they are, as do
        // files without a "Race" element.
        if (CheckRaceConfigVersion(document, kRaceConfigVersion) == 0) {
            continue;
        }
        std::vector<CPropertyBucket> races;
        // The races must be read before the rename, because afterwards nothing is left at this
        // path.
        ReadRaceListFile(path.c_str(), races);
        // The old file is kept in the Backup folder, beside any earlier backup of the same name.
        std::string backup = FreeBackupPath(os::ResolvePath(backupFolder), fileName);
        // When the move fails the races are not queued either, so the old file is not replaced
        // without a backup.
        if (!os::RenameFile(path, backup)) {
            DebugError("Custom race file %s could not be moved to %s; it is left as it is.", path.c_str(),
                       backup.c_str());
            continue;
        }
        ++moved;
        oldRaces.insert(oldRaces.end(), races.begin(), races.end());
    }
    if (!oldRaces.empty()) {
        BuildRaceKeyList();
        // Each race is rewritten on its own; one that fails logs the reason and does not hold up
        // the others. A file with three races can thus become three files, each named after its
        // race.
        for (const CPropertyBucket& old : oldRaces) {
            RewriteOldRace(old);
        }
    }
    return moved;
}
