// Reading a story event file back into the galaxy's story history.
#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Rules/RuleFiles.h"
#include "Turn/StoryGenerator.h"

#include <cstdlib>
#include <string>
#include <vector>

// Replaces the story generator's history with the events of a file. Each record under Events
// becomes one CStoryEvent that is filled in and handed to the generator. Without a generator or a
// path the method returns false and leaves the history as it was.
bool classGalaxy::ReadStoryEventFile(const char* path) {
    if (storyGenerator == nullptr || path == nullptr) {
        return false;
    }
    storyGenerator->Clear();
    pugi::xml_document parser;
    LoadRuleFile(
        path, parser, XmlParseOption::RuleFiles, "Events",
        [this](classGalaxy*, CPropertyBucket& record) { ReadStoryEventRecord(record); }, false, nullptr);
    return true;
}

void classGalaxy::ReadStoryEventRecord(const CPropertyBucket& record) {
    // A missing field falls back to -1, for the story id and turn as well as for the position.
    auto* event = new CStoryEvent(record.GetInt("StoryID", -1), record.GetInt("Turn", -1), -1, -1);
    event->SetPosition(record.GetInt("XPos", -1), record.GetInt("YPos", -1));
    std::vector<std::string> values;
    record.GetAllValues("PlayerID", values);
    for (const std::string& value : values) {
        // std::atoi yields 0 for text that does not start with a number.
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
    // Once added, the event is left to the generator; without one it is deleted here so that it
    // does not leak.
    if (storyGenerator != nullptr) {
        storyGenerator->AddEvent(event);
    } else {
        delete event;
    }
}
