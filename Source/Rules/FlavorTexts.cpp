// The flavour texts, conversations and hints: choosing the copy of each file and reading it.
#include "Rules/FlavorTexts.h"

#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Platform/Os/Paths.h"
#include "Rules/RuleFiles.h"
#include "Rules/Topics.h"

#include <algorithm>
#include <cstring>

namespace {
// The game files that feed the topic list; a topic remembers which one it came from.
enum TopicSource : int32_t { kFlavorText = 1, kPreGameFlavorText = 2, kConversations = 3 };

struct Flags {
    bool flavor = false;
    bool preGame = false;
    bool conversations = false;
    bool hints = false;
};
Flags& LoadedFlags() {
    static Flags flags;
    return flags;
}

// The file is read first; only a file that could be read replaces the topics the same file gave
// before, so that a missing or broken copy keeps the ones already there.
void ReadTopicFile(const std::string& path, int32_t source) {
    TopicList read;
    bool parsed = false;
    pugi::xml_document parser;
    ParseXmlFile(path, parser, XmlParseOption::RuleFiles, [source, &read, &parsed](pugi::xml_node root) {
        parsed = root.first_child() != nullptr;
        LoadTopics(read, root, source);
        return 0;
    });
    if (!parsed) {
        return;
    }
    TopicList& topics = GameTopics();
    topics.erase(std::remove_if(topics.begin(), topics.end(),
                                [source](const std::unique_ptr<CTopic>& topic) { return topic->source == source; }),
                 topics.end());
    for (auto& topic : read) {
        topics.push_back(std::move(topic));
    }
}

// The mod's copy of a flavour text file when mods are on outside ranked online games.
std::string FlavorTextPath(const char* fileName) {
    IGameFolders& folders = GameFolders();
    if (folders.ModsEnabled() && folders.GetGameMode() != 2) {
        std::string modFile = folders.GetModFolder() + "\\Data\\" + fileName;
        if (os::FileExists(modFile)) {
            return modFile;
        }
    }
    return folders.GetLanguageDataFolder() + fileName;
}
} // namespace

void LoadFlavorTexts(bool force) {
    if (LoadedFlags().flavor && !force) {
        return;
    }
    ReadTopicFile(FlavorTextPath("FlavorText.xml"), kFlavorText);
    LoadedFlags().flavor = true;
}

void LoadPreGameFlavorTexts(bool force) {
    if (LoadedFlags().preGame && !force) {
        return;
    }
    ReadTopicFile(FlavorTextPath("PreGameFlavorText.xml"), kPreGameFlavorText);
    LoadedFlags().preGame = true;
}

void LoadConversations(bool force) {
    if (LoadedFlags().conversations && !force) {
        return;
    }
    IGameFolders& folders = GameFolders();
    classGalaxy* galaxy = GetGalaxy();
    std::string path = folders.GetLanguageDataFolder() + "XR2_Conversations.xml";
    if (galaxy != nullptr && galaxy->modsActive) {
        std::string modFile = folders.GetModFolder() + "\\Data\\XR2_Conversations.xml";
        if (os::FileExists(modFile)) {
            path = modFile;
        }
    }
    ReadTopicFile(path, kConversations);
    LoadedFlags().conversations = true;
}

std::vector<LoadingHint>& LoadingHints() {
    static std::vector<LoadingHint> hints;
    return hints;
}

int32_t ReadHintsDocument(pugi::xml_node document) {
    pugi::xml_node hints = FindFirstElement(document, "Hints");
    for (pugi::xml_node hint : hints.children("Hint")) {
        LoadingHint entry;
        entry.text = hint.child_value("Text");
        entry.techTree = hint.child_value("TechTree");
        entry.image = hint.child_value("Image");
        if (!entry.text.empty()) {
            LoadingHints().push_back(entry);
        }
    }
    return 0;
}

void LoadHints() {
    if (LoadedFlags().hints) {
        return;
    }
    IGameFolders& folders = GameFolders();
    std::string language = folders.GetLanguageDataFolder();
    // The language folder is relative ("./Data/<language>/"): below an install root it names that
    // root's data folder.
    std::string below = language.rfind("./", 0) == 0 ? language.substr(2) : language;
    pugi::xml_document parser;
    for (const std::string& path :
         {folders.GetBaseGamePath() + "/" + below + "XR2_Hints.xml",
          folders.GetFirstExpansionPath() + "/" + below + "XR2_Hints.xml", language + "XR2_Hints.xml"}) {
        ParseXmlFile(path, parser, XmlParseOption::RuleFiles, ReadHintsDocument);
    }
    LoadedFlags().hints = true;
}

void ResetFlavorTextFlags() {
    LoadedFlags() = Flags();
}

void ResetFlavorTexts() {
    ResetFlavorTextFlags();
    LoadingHints().clear();
}
