// The tutorials the tutorial files describe.
#include "Screens/FrontEnd/TutorialTable.h"

#include <pugixml.hpp>

#include <cstring>
#include <utility>

// Keeps one list of tutorial records for the whole run and fills it from parsed XML. The list is a
// function-local static, built on the first call and handed out by reference, so reading another
// file adds to what earlier reads left.
std::vector<TutorialRecord>& TutorialTable() {
    static std::vector<TutorialRecord> table;
    return table;
}

void ReadTutorialsFile(pugi::xml_node root) {
    for (pugi::xml_node tutorial : root.child("Tutorials").children("Tutorial")) {
        TutorialRecord record;
        const std::pair<const char*, std::string*> fields[] = {{"Title", &record.title},
                                                               {"Description", &record.description},
                                                               {"Movie", &record.movie},
                                                               {"Image", &record.image},
                                                               {"Transcript", &record.transcript}};
        for (pugi::xml_node child : tutorial.children()) {
            for (const auto& [name, field] : fields) {
                // Names match case-sensitively. A repeated child overwrites the earlier value, and
                // a missing one leaves its field empty.
                if (std::strcmp(child.name(), name) == 0) {
                    *field = child.text().as_string();
                }
            }
        }
        TutorialTable().push_back(std::move(record));
    }
}
