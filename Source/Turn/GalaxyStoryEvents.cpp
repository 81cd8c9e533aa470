// Reading a story event file back into the galaxy's story history.
#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Rules/RuleFiles.h"
#include "Turn/StoryGenerator.h"

#include <cstdlib>
#include <string>
#include <vector>

// Rebuilds the story history from saved events, either from a whole XML file or from one parsed
// record at a time. Both readers make a CStoryEvent, set its position, append its players, texts
// and numbers in stored order, and hand it to storyGenerator. The file reader clears the history
// first, while the record reader adds to what is there.
bool classGalaxy::ReadStoryEventFile(const char* path) {
    if (storyGenerator == nullptr || path == nullptr) {
        return false;
    }
    storyGenerator->Clear();
    // Read element by element rather than as rule records: an empty "StringVal" is a text of the
    // event too, and dropping it would move the later texts down one place.
    pugi::xml_document document;
    // The history is already cleared here, so a file that does not load still answers true and
    // leaves an empty story.
    if (!LoadXmlFile(document, path, XmlParseOption::RuleFiles)) {
        return true;
    }
    pugi::xml_node events = document.child("Events");
    for (pugi::xml_node record : events.children()) {
        if (record.type() != pugi::node_element || record.attribute("NoParse")) {
            continue;
        }
        // A missing element gives -1, while one present without a leading number gives 0, as atoi
        // does.
        auto number = [&record](const char* name) {
            pugi::xml_node node = record.child(name);
            return node ? std::atoi(node.child_value()) : -1;
        };
        auto* event = new CStoryEvent(number("StoryID"), number("Turn"), -1, -1);
        event->SetPosition(number("XPos"), number("YPos"));
        for (pugi::xml_node value : record.children()) {
            const std::string name = value.name();
            if (name == "PlayerID") {
                event->AddPlayer(std::atoi(value.child_value()), -1);
            } else if (name == "StringVal") {
                event->AddText(value.child_value(), 0);
            } else if (name == "LongVal") {
                event->AddNumber(std::atoi(value.child_value()), -1);
            }
        }
        // The event is handed over and not deleted here.
        storyGenerator->AddEvent(event);
    }
    return true;
}

void classGalaxy::ReadStoryEventRecord(const CPropertyBucket& record) {
    auto* event = new CStoryEvent(record.GetInt("StoryID", -1), record.GetInt("Turn", -1), -1, -1);
    event->SetPosition(record.GetInt("XPos", -1), record.GetInt("YPos", -1));
    std::vector<std::string> values;
    record.GetAllValues("PlayerID", values);
    for (const std::string& value : values) {
        event->AddPlayer(std::atoi(value.c_str()), -1);
    }
    record.GetAllValues("StringVal", values);
    for (const std::string& value : values) {
        event->AddText(value, 0);
    }
    record.GetAllValues("LongVal", values);
    for (const std::string& value : values) {
        event->AddNumber(std::atoi(value.c_str()), -1);
    }
    // Without a generator nothing takes the event, so it is deleted here.
    if (storyGenerator != nullptr) {
        storyGenerator->AddEvent(event);
    } else {
        delete event;
    }
}
