// The tutorial files: any document read into the tutorial table; each record is kept whole and a
// listed tutorial's movie is only ever a name.
#include "FuzzSupport.h"

#include "Foundation/XmlParse.h"
#include "Screens/FrontEnd/TutorialWnd.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) {
        return 0;
    }
    pugi::xml_document document;
    if (!LoadXmlText(document, reinterpret_cast<const char*>(data), size, XmlParseOption::RuleFiles)) {
        return 0;
    }
    std::vector<TutorialRecord>& table = TutorialTable();
    table.clear();
    ReadTutorialsFile(document.document_element());
    size_t tutorials = 0;
    for (pugi::xml_node node : document.document_element().child("Tutorials").children("Tutorial")) {
        (void)node;
        ++tutorials;
    }
    FUZZ_CHECK(table.size() == tutorials);
    table.clear();
    return 0;
}
