// Tech trees: a named selection of technologies a race researches from. Each member is an entry,
// a copy of a technology definition that the tree may adjust. The galaxy keeps the definitions
// read from the tech tree files (read-only once loaded) and the trees of the running game; the
// galaxy's list of tree entries owns every entry.
#pragma once

#include "Rules/Tech.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CTechTreeEntry : public classTech {
public:
    CTechTreeEntry() = default;
    ~CTechTreeEntry() override = default;

    uint32_t Save(MemBuffer& buffer) const override;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version) override;
    // Takes the galaxy's technology it was made from, copying it at once when asked.
    virtual void SetSource(classTech* tech, bool copyNow);

    // Copies every definition field of the source.
    void CopyFromSource();
    // Copies another entry (its source, owner slot and link too); prerequisites only when asked.
    void CopyFrom(const CTechTreeEntry& other, bool copyPrerequisites);
    int32_t GetLinked() const { return linked; }
    void SetLinked(int32_t flag) { linked = flag; }
    void SetUniqueOwnerSlot(int32_t slot) { uniqueOwnerSlot = slot; }

    int32_t uniqueOwnerSlot = -1;
    int32_t linked = 0;
    classTech* source = nullptr;

private:
    void CopyDefinition(const classTech& from);
};

class CTechTree {
public:
    CTechTree() = default;
    ~CTechTree();
    CTechTree(const CTechTree&) = delete;
    CTechTree& operator=(const CTechTree&) = delete;

    void SetReadOnly(int32_t flag) { readOnly = flag; }
    int32_t IsReadOnly() const { return readOnly; }
    const std::string& GetInternalName() const { return internalName; }
    const std::string& GetDisplayName() const { return displayName; }
    // Excluded entries are counted.
    int32_t GetEntryCount() const { return static_cast<int32_t>(entries.size()); }
    CTechTreeEntry* GetEntry(int32_t index, bool includeExcluded) const;
    CTechTreeEntry* FindEntryByID(int32_t id, bool includeExcluded) const;
    CTechTreeEntry* FindEntryByName(const char* name, bool includeExcluded) const;
    void GetEntriesByGroup(const char* group, std::vector<CTechTreeEntry*>& list, bool includeExcluded) const;
    void ResolveRequirements(classGalaxy* galaxy);
    // One pass in entry order: an entry requiring an excluded entry of the tree becomes excluded.
    void PropagateExclusion();

    // Refused with a warning while the tree is read-only.
    void Clear();
    void RemoveEntryByID(int32_t id);
    void SetInternalName(const char* text);
    void SetDisplayName(const char* text);
    // Replaces an entry of the same id, which moves to the end.
    void AddEntry(CTechTreeEntry* entry);

    uint32_t Save(MemBuffer& buffer) const;
    // Entries are made in the galaxy's entry list; 0 or the first entry's error.
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    std::vector<CTechTreeEntry*> entries; // not owned
    std::string internalName;
    std::string displayName;
    int32_t readOnly = 0;

private:
    // Logs the warning of a refused change; false when the change may go ahead.
    bool RefuseWhenReadOnly(const char* debuggerText, const char* logText) const;
};

// Adds an entry for the technology unless the tree has one (read-only trees refuse with a warning).
void AddTechTreeIfMissing(CTechTree* tree, int32_t techId);

// The group element names a tree arranges its entries under.
bool IsTechTreeGroupName(const char* name);

// The tech tree callback and the tech tree translation callback of the loader. Both 0.
int32_t ReadTechTreeDocument(classGalaxy* galaxy, pugi::xml_node document);
int32_t ReadTechTreeTranslation(classGalaxy* galaxy, pugi::xml_node document);
