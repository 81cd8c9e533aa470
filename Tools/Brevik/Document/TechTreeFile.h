// The tech tree file and the technologies file as the tech tree editor reads and writes them.
// A tech tree file holds one "TechTree" whose technologies carry only the fields that differ
// from the base technology of the same ID (from the technologies file).
#pragma once

#include "TechRecord.h"

#include <pugixml.hpp>

#include <string>

// The longest ability name the reader keeps; longer element names are cut to it.
constexpr size_t kMaxAbilityNameLength = 99;

// Fills one record from one technology element: the branch and ID of the element, then every
// field element below it by name, abilities by the "Ability" in their names.
class CTechFieldWalker : public pugi::xml_tree_walker {
public:
    explicit CTechFieldWalker(TechRecord& record) : m_record(record) {}
    // False for an element that carries "NoParse": it is no data.
    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;

private:
    TechRecord& m_record;
    // The text of a "DisplayName" element met as a technology element; nothing uses it.
    std::string m_spareText;
};

enum class TechFileKind { TechTree, Technologies };

// Reads a file into the list (which the caller empties first). False when the file does not
// parse (nothing read); a file without its "TechTree" or "Technologies" element reads nothing
// and answers true.
bool ReadTechFile(TechRecordList& list, const std::string& path, TechFileKind kind);
bool ReadTechText(TechRecordList& list, const char* bytes, size_t size, TechFileKind kind);

// Whether a tree name can be saved: it holds at least one ASCII letter or digit.
bool IsUsableTreeName(const std::string& name);

// The whole tech tree file for the list, its fields reduced to the overrides on the base list:
// the declaration, two line feeds and the tree indented with a tab per level.
std::string BuildTechTreeText(const TechRecordList& tree, const TechRecordList& base);
// Writes it through a temporary file renamed over the target; false (the old file kept) when
// the file could not be written whole.
bool WriteTechTreeFile(const std::string& path, const TechRecordList& tree, const TechRecordList& base);
