// The tutorials the tutorial files describe, which the title screen and the tutorial chooser read.
#pragma once

#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

struct TutorialRecord {
    std::string title;
    std::string description;
    std::string movie;
    std::string image;
    std::string transcript;
};

// The tutorials read so far, in file order.
std::vector<TutorialRecord>& TutorialTable();
// Appends the "Tutorial" elements of the root's "Tutorials" element (other elements ignored).
void ReadTutorialsFile(pugi::xml_node root);
