// The planet-improvement database: the definition of every kind of planet improvement of the
// running game. Each definition is a record of named, typed properties read from the
// improvement rule files; the database keeps them in load order, indexes them by key, internal
// name, upgrade target and placement limit, and writes and reads its own image in a saved game.
//
// This holds the reading side the rules loader and the saved games need. Deciding whether a
// civilization may build an improvement and making placed improvements belong with the planet
// surfaces and colonies.
#pragma once

#include "Foundation/CorePropertyHolder.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class MemBuffer;
class CPlanetImpDatabase;

// Improvement kinds, from the first letter of "S_Type".
enum PlanetImprovementKind : int32_t {
    kImprovementNormal = 0,
    kImprovementSuperProject = 1,
    kImprovementGalacticAchievement = 2,
    kImprovementTradeGood = 3,
    kImprovementFifthKind = 4,
};

class CPlanetImpDBRecord : public CCorePropertyHolder {
public:
    explicit CPlanetImpDBRecord(CPlanetImpDatabase* database) : m_database(database) {}

    int32_t GetKey() const { return m_key; }
    void SetKey(int32_t key) { m_key = key; }
    const char* GetInternalName() const { return m_internalName.c_str(); }
    void SetInternalName(const char* name) { m_internalName = name ? name : ""; }

    uint32_t Save(MemBuffer& buffer);
    // Replaces key and properties from an image given without its length word; always true.
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    int32_t GetType();
    // The value when the property exists with the matching type, else 0 / empty / nil.
    int32_t GetInt(std::string_view name);
    std::string GetString(std::string_view name);
    CoreGuid GetGUID(std::string_view name);
    bool TryGetInt(std::string_view name, int32_t& out);
    bool TryGetString(std::string_view name, std::string& out);
    bool TryGetGUID(std::string_view name, CoreGuid& out);
    // The text is the internal name or the display name.
    bool MatchesName(const char* text);
    // Whether the upgrade chain from this record reaches the other record (names compared
    // without regard to case); a chain that loops ends with false.
    bool UpgradeChainReaches(CPlanetImpDBRecord* other);
    // Non-empty "S_Name", "S_Description" and "S_BriefDescription" of the other replace these.
    void CopyTexts(CPlanetImpDBRecord* other);

    // Reads the properties of one "Improvement" element (later elements of a name replace).
    void ReadElement(pugi::xml_node element);

private:
    CPlanetImpDatabase* m_database;
    int32_t m_key = -1;
    std::string m_internalName;
};

class CPlanetImpDatabase {
public:
    static constexpr uint32_t kVersionWord = 0xDB000001u;

    CPlanetImpDatabase() = default;
    ~CPlanetImpDatabase() = default;
    CPlanetImpDatabase(const CPlanetImpDatabase&) = delete;
    CPlanetImpDatabase& operator=(const CPlanetImpDatabase&) = delete;

    // Reads the "Improvement" records of the node's "PlanetImprovements" child; without append
    // the records are replaced and the keys start at 0. Answers the number of elements.
    int32_t LoadFromNode(pugi::xml_node node, bool append);
    int32_t LoadFromText(const char* text, bool append);
    // Takes the display texts of a translation for the records already read.
    int32_t ApplyTextOverrides(pugi::xml_node node);
    // Files the record (a trade good whose SpecialID is taken is refused).
    bool AddRecord(CPlanetImpDBRecord* record, bool assignSpecialId);

    CPlanetImpDBRecord* GetRecord(int32_t key) const;
    CPlanetImpDBRecord* FindRecord(const char* internalName) const;
    CPlanetImpDBRecord* LookupRecord(const char* internalName) const { return FindRecord(internalName); }
    // The record at a position of the load order, or null.
    CPlanetImpDBRecord* GetRecordAt(int32_t index) const;
    std::string GetUpgradeTarget(const char* internalName) const;
    int32_t GetPlacementLimit(const char* internalName) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_records.size()); }
    int32_t GetNextKey() const { return m_nextKey; }

    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

private:
    void ClearIndexes(bool all);

    std::vector<CoreRef<CPlanetImpDBRecord>> m_records;
    std::map<int32_t, CoreRef<CPlanetImpDBRecord>> m_byKey;
    std::map<std::string, CoreRef<CPlanetImpDBRecord>> m_byName;
    std::map<std::string, std::string> m_upgradeTargets;
    std::map<std::string, int32_t> m_placementLimits;
    int32_t m_nextKey = 100;
    std::set<int32_t> m_tradeGoods;
};

// Parses a GUID written in the 36-character form without braces; false (nil GUID) when malformed.
bool ParseGuidText(const char* text, CoreGuid& guid);
