// Mod descriptions: the "ModDescription.xml" file of a mod folder that gives the mod's name and
// a description. The loader reads the active mod's; the shell writes a default one into the mod
// folder it prepares.
#pragma once

#include <pugixml.hpp>

#include <string>

// The walker over one child of "XR2Mods": "Name" attributes and "Description" elements in any
// letter case.
class CModDescriptionParser : public pugi::xml_tree_walker {
public:
    // Empties the description; sets the name to the default mod name text.
    CModDescriptionParser(std::string* description, std::string* name);
    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;
    bool end(pugi::xml_node& node) override;

private:
    void ReadName(pugi::xml_node node);

    std::string* m_description;
    std::string* m_name;
};

// Reads "<folder>\ModDescription.xml"; either output may be null. A missing or unreadable file
// leaves the description empty and the name the default mod name.
void ReadModDescription(std::string* description, const std::string& modFolder, std::string* name);

// Writes the default description into the folder unless it has one; true when written.
bool WriteDefaultModDescription(const std::string& modFolder);
