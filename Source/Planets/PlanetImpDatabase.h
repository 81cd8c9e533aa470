// The planet-improvement database: the definition of every kind of planet improvement of the
// running game. Each definition is a record of named, typed properties read from the
// improvement rule files; the database keeps them in load order, indexes them by key, internal
// name, upgrade target and placement limit, and writes and reads its own image in a saved game.
//
// Each record names the factory that builds its improvements (its "G_Factory" class, else the
// default factory): the factory decides whether a civilization may build the improvement on a
// planet and makes the placed improvement.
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
class IPlanetImprovement;
class classPlanet;

// {C2884FE0-C5FA-4551-AA50-9C07BDDC0152}
inline constexpr CoreGuid IID_IPlanetImpDatabase = CoreGuid::FromString("C2884FE0-C5FA-4551-AA50-9C07BDDC0152");
// {C1E29D03-C688-41EB-BBD6-F9E16755C7C0}
inline constexpr CoreGuid IID_IPlanetImpDBRecord = CoreGuid::FromString("C1E29D03-C688-41EB-BBD6-F9E16755C7C0");
// {0DC7E788-36EB-4935-85DD-4F89C7111575}
inline constexpr CoreGuid IID_IPlanetImpDBIterator = CoreGuid::FromString("0DC7E788-36EB-4935-85DD-4F89C7111575");
// {30557D3D-FDB8-4264-BD80-6965709DC9BA}
inline constexpr CoreGuid IID_IPlanetImpFactory = CoreGuid::FromString("30557D3D-FDB8-4264-BD80-6965709DC9BA");
// {2842E675-AA49-46F4-86D6-54F95F15322A}: the class of the default factory.
inline constexpr CoreGuid CLSID_CDefaultPlanetImpFactory = CoreGuid::FromString("2842E675-AA49-46F4-86D6-54F95F15322A");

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

    // Answers the base and record identifiers, and the property holder identifier.
    bool QueryInterface(const CoreGuid& iid, void** out) override;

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
    bool UpgradeChainReachesImprovement(IPlanetImprovement* improvement);
    // Through the record's factory; false without one.
    bool CanBuild(classPlanet* planet, int32_t civSlot);
    bool CreateImprovement(IPlanetImprovement** out);
    // Non-empty "S_Name", "S_Description" and "S_BriefDescription" of the other replace these.
    void CopyTexts(CPlanetImpDBRecord* other);

    // Reads the properties of one "Improvement" element (later elements of a name replace).
    void ReadElement(pugi::xml_node element);

private:
    CPlanetImpDatabase* m_database;
    int32_t m_key = -1;
    std::string m_internalName;
};

class CPlanetImpDatabase;

// Decides whether an improvement may be built and makes placed improvements.
class IPlanetImpFactory : public ICoreUnknown {
public:
    virtual bool CanBuild(CPlanetImpDBRecord* record, classPlanet* planet, int32_t civSlot) = 0;
    // A new improvement bound to the record, with a reference for the caller.
    virtual bool CreateImprovement(CPlanetImpDBRecord* record, IPlanetImprovement** out) = 0;

protected:
    ~IPlanetImpFactory() = default;
};

class CDefaultPlanetImpFactory final : public CoreRefCounted<IPlanetImpFactory> {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        return AnswerInterface(iid, IID_IPlanetImpFactory, out);
    }
    bool CanBuild(CPlanetImpDBRecord* record, classPlanet* planet, int32_t civSlot) override;
    bool CreateImprovement(CPlanetImpDBRecord* record, IPlanetImprovement** out) override;

private:
    ~CDefaultPlanetImpFactory() override = default;
};

// Walks the records in load order.
class CPlanetImpDBIterator final : public CoreRefCounted<ICoreUnknown> {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        return AnswerInterface(iid, IID_IPlanetImpDBIterator, out);
    }
    void Init(const CPlanetImpDatabase* database);
    // Rewinds and answers the first record.
    CPlanetImpDBRecord* First();
    // The record at the cursor; null at the end.
    CPlanetImpDBRecord* Current() const;
    // Null when already at the end, else advances and answers the new current record.
    CPlanetImpDBRecord* Next();

private:
    ~CPlanetImpDBIterator() override = default;
    const CPlanetImpDatabase* m_database = nullptr;
    int32_t m_cursor = 0;
};

struct CoreGuidLess {
    bool operator()(const CoreGuid& a, const CoreGuid& b) const;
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
    // The names a name upgrades through: its upgrade target, that name's target, and so on, from
    // the upgrade-target index. The start is not part of it; a chain that comes back to a name
    // already in it ends there.
    std::vector<std::string> GetUpgradeChain(const std::string& internalName) const;
    int32_t GetPlacementLimit(const char* internalName) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_records.size()); }
    int32_t GetNextKey() const { return m_nextKey; }

    // A new iterator with a reference for the caller, rewound; false for a null out.
    bool CreateIterator(CPlanetImpDBIterator** out) const;
    // The registered factory of that class (no reference for the caller); the default factory is
    // made on its first request.
    IPlanetImpFactory* GetFactory(const CoreGuid& classId);

    uint32_t Save(MemBuffer& buffer) const;
    // False (the database left empty) for another version word, and for an image cut short, which
    // is logged: the records read before the cut stay.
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
    std::map<CoreGuid, CoreRef<IPlanetImpFactory>, CoreGuidLess> m_factories;
};

// The "ImprovementDB" sub-section of a saved game's rule definitions: its 20-byte name, then the
// database's image (length first; 0 without a database).
void SaveImprovementDatabaseSection(MemBuffer& buffer, const CPlanetImpDatabase* database);
// Reads the sub-section into the galaxy: a length of 0 keeps the galaxy's database, any other
// replaces it with one read from the image. A refused image is logged and answered false (the
// galaxy then holds an empty database) so that the saved game is not taken as read.
bool LoadImprovementDatabaseSection(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);

// Parses a GUID written in the 36-character form without braces; false (nil GUID) when malformed.
bool ParseGuidText(const char* text, CoreGuid& guid);
