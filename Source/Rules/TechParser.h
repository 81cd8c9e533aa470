// Reading technology files: the walker over one technology record, the field rules it shares
// with the tech tree entries, and the loader's callbacks for a technology file and its
// translation.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

class classGalaxy;
class classTech;

// Whose field is being read: a technology of the technology files, or an entry of a tech tree
// (whose "Requires" replaces the earlier ones and whose self-requirement warning names the tree).
struct TechFieldTarget {
    classTech* tech = nullptr;
    bool translation = false;
    bool treeEntry = false;
    const char* treeName = nullptr;
};

// Applies one field (element or attribute name, text) to the target.
void ApplyTechField(const TechFieldTarget& target, const char* name, const char* text);

class CTechParser : public pugi::xml_tree_walker {
public:
    CTechParser(classGalaxy* galaxy, bool translation) : m_galaxy(galaxy), m_translation(translation) {}
    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;
    bool end(pugi::xml_node& node) override;

private:
    classGalaxy* m_galaxy;
    bool m_translation;
    classTech* m_current = nullptr;
};

// The technology callback and the technology translation callback of the loader: every child of
// the first "Technologies" element. Both 0.
int32_t ReadTechnologyDocument(classGalaxy* galaxy, pugi::xml_node document);
int32_t ReadTechnologyTranslation(classGalaxy* galaxy, pugi::xml_node document);

// Where each technology was last read from ("<file>, record <n>"), for errors found after the
// files are read; emptied at the start of each load.
std::string TechSourceOf(const std::string& name);
void ClearTechSources();
