// High score files.
#include "Rules/HighScoreFiles.h"

#include "Foundation/FileRegistry.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Rules/RuleFiles.h"

// Walks each file the mask finds and hands the records LoadRuleFile delivers to the interface
// hooks, one parser document serving all the files in turn; without a galaxy it returns before any
// file is looked up.
void ReadHighScoreFiles(const std::string& mask) {
    if (GetGalaxy() == nullptr) {
        return;
    }
    FileRegistry files;
    files.AddFiles(mask, true, 0);
    pugi::xml_document parser;
    for (auto [it, end] = files.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        LoadRuleFile(
            it->second.path, parser, XmlParseOption::RuleFiles, "Larkmoor",
            [](classGalaxy*, CPropertyBucket& record) { InterfaceHooks().PassHighScoreRecord(record); }, false,
            nullptr);
    }
}
