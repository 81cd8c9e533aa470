// The galaxy's technology list and its two tech tree lists: registration, lookups, the default
// tree and the deletion of each list.
#include "Foundation/DebugLog.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Platform/Os/DebugOutput.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Technologies

classTech* classGalaxy::FindOrAddTech(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    // A tech that is already known is reset and reused, so its id, its position in the list and
    // pointers to it survive a redefinition.
    if (classTech* tech = FindTech(name, false)) {
        tech->ResetForRedefinition();
        return tech;
    }
    auto* tech = new classTech();
    tech->internalName = name;
    // The id is the tech's position in the list: the first gets 0, the next 1. GetTech indexes by
    // it, so techs must not be reordered or removed singly.
    tech->id = techCount;
    techs.push_back(tech);
    ++techCount;
    techCountCopy = techCount;
    return tech;
}

classTech* classGalaxy::FindTech(const char* name, bool includeDisabled) const {
    if (techs.empty() || name == nullptr || *name == '\0') {
        return nullptr;
    }
    for (classTech* tech : techs) {
        if (tech != nullptr && tech->internalName == name) {
            // The first tech of that name decides the result: if it is excluded and excluded ones
            // were not asked for, the search ends with null instead of going on.
            return (tech->excluded && !includeDisabled) ? nullptr : tech;
        }
    }
    return nullptr;
}

int32_t classGalaxy::GetTechId(const char* name, bool includeDisabled) const {
    const classTech* tech = FindTech(name, includeDisabled);
    // The result is -1 both for an unknown name and for an excluded tech that was not asked for.
    return tech != nullptr ? tech->id : -1;
}

classTech* classGalaxy::GetTech(int32_t index, bool includeDisabled) const {
    // The index is checked against both the count and the vector, so a mismatch between them
    // cannot lead to a read past the end.
    if (index < 0 || index >= techCount || static_cast<size_t>(index) >= techs.size()) {
        return nullptr;
    }
    classTech* tech = techs[static_cast<size_t>(index)];
    return (tech != nullptr && tech->excluded && !includeDisabled) ? nullptr : tech;
}

void classGalaxy::CacheSpecialTechIds() {
    // A name's position here is its slot in specialTechIds, so the order must match the code that
    // reads those slots.
    static const char* const kSpecialTechs[kSpecialTechCount] = {"Xeno Ethics",
                                                                 "Technology Victory",
                                                                 "StarRep",
                                                                 "StarDem",
                                                                 "StarFed",
                                                                 "UniversalTranslator",
                                                                 "HeavyGravityColonization",
                                                                 "AquaticWorldColonization",
                                                                 "ToxicAtmosphereReductor",
                                                                 "BarrenWorldColonization",
                                                                 "RadioactiveWorldColonization",
                                                                 "Plague Cure",
                                                                 "Disease Cure",
                                                                 "Alliances"};
    for (int32_t i = 0; i < kSpecialTechCount; ++i) {
        // Unknown or excluded techs store -1. The ids are a snapshot and need caching again after
        // the tech list has been rebuilt.
        specialTechIds[static_cast<size_t>(i)] = GetTechId(kSpecialTechs[i], false);
    }
}

void classGalaxy::DeleteTechs() {
    for (classTech* tech : techs) {
        delete tech;
    }
    techs.clear();
    // Ids are taken from this count, so it has to return to 0 together with the emptied list.
    techCount = 0;
    techCountCopy = 0;
}

// ---------------------------------------------------------------------------------------------
// Tech trees

namespace {
CTechTree* FindTreeIn(const std::vector<CTechTree*>& trees, const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (CTechTree* tree : trees) {
        if (tree->internalName == name) {
            return tree;
        }
    }
    return nullptr;
}

CTechTree* FindOrAddTreeIn(std::vector<CTechTree*>& trees, const char* name) {
    // A tree that already exists is emptied and reused, which keeps pointers to it valid and its
    // place in the list unchanged.
    if (CTechTree* tree = FindTreeIn(trees, name)) {
        tree->Clear();
        tree->SetInternalName(name);
        return tree;
    }
    auto* tree = new CTechTree();
    tree->SetInternalName(name);
    trees.push_back(tree);
    return tree;
}

template <class T> T* ElementAt(const std::vector<T*>& list, int32_t index) {
    // An index out of range gives null, so callers can probe without checking the size first.
    return (index >= 0 && static_cast<size_t>(index) < list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}
} // namespace

CTechTree* classGalaxy::FindTechTreeDef(const char* name) const {
    return FindTreeIn(techTrees, name);
}

CTechTree* classGalaxy::FindGameTechTree(const char* name) const {
    return FindTreeIn(gameTechTrees, name);
}

CTechTree* classGalaxy::FindOrAddTechTreeDef(const char* name) {
    return FindOrAddTreeIn(techTrees, name);
}

CTechTree* classGalaxy::FindOrAddGameTechTree(const char* name) {
    return FindOrAddTreeIn(gameTechTrees, name);
}

CTechTreeEntry* classGalaxy::CreateTechTreeEntry(const char* name, int32_t index, bool fromTech) {
    auto* entry = new CTechTreeEntry();
    // The entry joins gameTreeTechs before it is filled in, so whichever branch returns, that list
    // can free it later.
    gameTreeTechs.push_back(entry);
    // In this mode the index is ignored and the entry counts as linked by its name alone.
    if (!fromTech) {
        entry->internalName = name ? name : "";
        entry->linked = 1;
        return entry;
    }
    classTech* source = nullptr;
    if (index >= 0 && index < techCount) {
        source = GetTech(index, false);
    }
    // The index is tried first; the name serves as fallback when the index is out of range or its
    // tech is excluded.
    if (source == nullptr) {
        source = FindTech(name, false);
    }
    if (source != nullptr) {
        entry->SetSource(source, true);
        entry->linked = 1;
    } else {
        // Without a source the entry still carries the requested name, but linked stays 0 to tell
        // it apart from one backed by a tech.
        entry->internalName = name ? name : "";
        entry->linked = 0;
    }
    return entry;
}

CTechTree* classGalaxy::CreateGameTechTree(const char* definitionName) {
    CTechTree* definition = FindTechTreeDef(definitionName);
    if (definition == nullptr) {
        return nullptr;
    }
    // The game tree takes the name of its definition but lives in a separate list. Creating it a
    // second time empties and refills the same object.
    CTechTree* tree = FindOrAddGameTechTree(definitionName);
    for (CTechTreeEntry* from : definition->entries) {
        // Excluded techs are left out of the game tree, so it can hold fewer entries than its
        // definition.
        if (from->excluded) {
            continue;
        }
        CTechTreeEntry* entry = CreateTechTreeEntry(from->internalName.c_str(), from->id, false);
        if (entry == nullptr) {
            DebugError("Failed to create a new entry from tech tree def - out of memory");
            continue;
        }
        // The definition's entry is copied rather than shared, so a game tree holds its own
        // objects. The new entry is then referenced twice, by gameTreeTechs and by the tree.
        entry->CopyFrom(*from, true);
        tree->AddEntry(entry);
    }
    return tree;
}

void classGalaxy::GenerateDefaultTechTree() {
    CTechTree* tree = FindTechTreeDef("DefaultTechTree");
    // An existing default tree is emptied in place, so the list never gains a second one through
    // this method.
    if (tree != nullptr) {
        tree->Clear();
    } else {
        tree = FindOrAddTechTreeDef("DefaultTechTree");
    }
    if (tree == nullptr) {
        EchoDebugMessage("WARNING: GenerateDefaultTechTree failed to create new DefaultTechTree definition");
        return;
    }
    tree->SetDisplayName(GameString("Common", "Default"));
    tree->SetInternalName("DefaultTechTree");
    // Ids equal list positions, so counting up to techCount offers each registered tech once.
    for (int32_t id = 0; id < techCount; ++id) {
        AddTechTreeIfMissing(tree, id);
    }
}

void classGalaxy::MarkTechTreeDefsReadOnly() {
    for (CTechTree* tree : techTrees) {
        tree->SetReadOnly(1);
    }
}

void classGalaxy::DeleteTechTreeDefs() {
    for (CTechTree* tree : techTrees) {
        delete tree;
    }
    techTrees.clear();
}

void classGalaxy::DeleteGameTechTrees() {
    for (CTechTree* tree : gameTechTrees) {
        for (CTechTreeEntry* entry : tree->entries) {
            // Frees the entry and takes it out of gameTreeTechs in one step. Because the loop
            // reads the entries, DeleteGameTreeTechs must not run before this method; excluded
            // entries are passed over here.
            if (!entry->excluded) {
                RemoveGameTreeTech(entry);
            }
        }
        // The entries are dropped before the tree is deleted, so that its destructor does not meet
        // pointers that were just freed.
        tree->entries.clear();
        delete tree;
    }
    gameTechTrees.clear();
    // The civilizations' references to their trees are dropped by the civilizations themselves,
    // which are gone by the time the trees are deleted.
}

void classGalaxy::DeleteGameTreeTechs() {
    // Frees whatever is still listed, including entries made by CreateTechTreeEntry that were
    // never put into a tree.
    for (classTech* tech : gameTreeTechs) {
        delete tech;
    }
    gameTreeTechs.clear();
    // Clearing alone keeps the vector's capacity; this asks for the memory itself to be given
    // back.
    gameTreeTechs.shrink_to_fit();
}

void classGalaxy::RemoveGameTreeTech(classTech* tech) {
    // Only a tech found in the list is deleted, so a null or unlisted pointer is left alone. The
    // search is linear, so removing many techs singly grows costly with a long list.
    auto it = std::find(gameTreeTechs.begin(), gameTreeTechs.end(), tech);
    if (it != gameTreeTechs.end()) {
        gameTreeTechs.erase(it);
        delete tech;
    }
}

int32_t classGalaxy::GetGameTechTreeCount() const {
    return static_cast<int32_t>(gameTechTrees.size());
}
int32_t classGalaxy::GetGameTreeTechCount() const {
    return static_cast<int32_t>(gameTreeTechs.size());
}
int32_t classGalaxy::GetTechTreeCount() const {
    return static_cast<int32_t>(techTrees.size());
}
CTechTree* classGalaxy::GetGameTechTree(int32_t index) const {
    return ElementAt(gameTechTrees, index);
}
classTech* classGalaxy::GetGameTreeTech(int32_t index) const {
    return ElementAt(gameTreeTechs, index);
}
CTechTree* classGalaxy::GetTechTreeDef(int32_t index) const {
    return ElementAt(techTrees, index);
}
