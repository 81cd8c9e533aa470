// Race configurations: the property buckets that describe every playable race, read from the
// rules data and from the player's custom race files, in three process-wide lists (the races
// offered for a new game, the base races as loaded, and the minor races); the XML walker that
// reads them; the custom race file writer and the upgrade of old custom race files.
#pragma once

#include "Foundation/PropertyBucket.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class ICivilizationRules;

// The version written into race configuration files; older files are upgraded.
constexpr int32_t kRaceConfigVersion = 27;
// The general failure code of the race file functions.
constexpr int32_t kRaceConfigFailed = static_cast<int32_t>(0x80004005u);

// The upper-case key of each of the 38 abilities in race files, by ability number.
const char* GetAbilityKey(int32_t ability);

// Reads one race entry into its bucket. With a version limit, an entry whose "ConfigVersion" is
// below the limit (or absent) is refused.
class CRaceConfigParser : public pugi::xml_tree_walker {
public:
    explicit CRaceConfigParser(int32_t versionLimit = 0) : m_versionLimit(versionLimit) {}

    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;
    bool end(pugi::xml_node& node) override;

    const CPropertyBucket& GetBucket() const { return m_bucket; }
    int32_t GetVersionRead() const { return m_versionRead; }

private:
    int32_t m_versionLimit;
    int32_t m_versionRead = 0;
    CPropertyBucket m_bucket;
};

// Loader callbacks and readers; each answers 0.
int32_t ReadRaceConfigFile(pugi::xml_node root, bool fromMod);
int32_t ReadRaceTextsFile(pugi::xml_node root);
int32_t ReadCustomRaceFile(pugi::xml_node root, int32_t index);
int32_t LoadRaceConfigFile(const char* path, int32_t index, int32_t flag);
int32_t ReadRaceListFile(const char* path, std::vector<CPropertyBucket>& list);
// Reads the races of a race file the player made (or was given) into the race list, each
// replacing the race of its "Name" or else added. A race that carries a shipped race's internal
// name under a display name of its own would overwrite that other race: it is stored under its
// display name instead and joins the list as a race of its own (logged); when that name too is
// another shipped race's, or the race has no display name, it is not read (logged). The player's
// own edit of a shipped race (same display name) takes that race's place. Answers the number of
// races stored.
int32_t LoadUserRaceFile(const std::string& path);
// 0 when the first "Race" entry is of the version limit or newer (or there is none); the failure
// code for an older one.
int32_t CheckRaceConfigVersion(pugi::xml_node root, int32_t versionLimit);

// Stores a race: minor races (CivType 3) go to the minor list. An index inside the list replaces
// that entry; else, matching by name, the entry of the same "Name". True when an entry was replaced.
bool StoreRaceConfig(const CPropertyBucket& bucket, bool matchByName, int32_t index);
bool StoreMinorRaceConfig(const CPropertyBucket& bucket, bool matchByName, int32_t index);
CPropertyBucket* GetRaceConfig(int32_t index);
CPropertyBucket* GetDefaultRaceConfig(int32_t index);
CPropertyBucket* GetMinorRaceConfig(int32_t index);
int32_t GetRaceConfigCount();
int32_t GetDefaultRaceConfigCount();
int32_t GetMinorRaceConfigCount();
CPropertyBucket* FindRaceConfigByName(const char* name);
CPropertyBucket* FindRaceConfigByDisplayName(const char* displayName);
CPropertyBucket* FindDefaultRaceConfigByName(const char* name);
CPropertyBucket* FindMinorRaceConfigByName(const char* name);
// Takes a translated entry's texts into the race of the same name.
bool MergeRaceTexts(const CPropertyBucket& bucket);
int32_t SaveDefaultRaceConfigs();
int32_t RestoreRaceConfigs(int32_t index);
int32_t ClearRaceConfigs();
// Forgets the race configurations and the key list built from them (the model reset).
void ResetRaceConfigs();

// The keys a data checksum leaves out, and their comma-joined text.
void BuildRaceKeyList();
const std::vector<std::string>& GetRaceKeyList();
const std::string& GetRaceKeyText();

// The path of the custom race file for a display name the player typed; empty (and logged)
// when the name is no plain file name.
std::string CustomRaceFilePathFor(const char* displayName);
// Writes the civilization's race as a race configuration file; true when written.
bool WriteRaceConfigFile(const char* path, ICivilizationRules& civ);
// The same with the race's starting technologies named (by internal name) in place of those the
// civilization knows.
bool WriteRaceConfigFile(const char* path, ICivilizationRules& civ, const std::vector<std::string>* startingTechs);
// Moves every custom race file of an older version that matches the pattern into the Backup
// folder and writes its races again in the current version; answers the number of files moved.
int32_t UpgradeCustomRaceFiles(const char* pattern);
