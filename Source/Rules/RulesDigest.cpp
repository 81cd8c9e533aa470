// Digest texts of rule files, tournament files and the online verdict.
#include "Rules/RulesDigest.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/IniSettings.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Rules/DataDigest.h"
#include "Rules/RuleFiles.h"

#include <algorithm>
#include <cstring>

// kShippedRulesDigest and kShippedTournamentDigest, the digests of the ranked rule set and the
// tournament files the program ships (the content's LarkmoorData folder), are the program's own
// values, never read from a setting: the build makes them from the content it ships
// (Rules/DigestTool) into a source of their own.

namespace {
// Text made of blanks alone gives an empty string. For " Title " the first and last hits are 1 and
// 5, so 5 characters are kept.
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Removes line breaks anywhere in the text, not just at its end, so that a digest broken over
// several lines compares equal to one written in a single line.
std::string WithoutLineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\n' && c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}
} // namespace

// A missing or empty element leaves the list as it was, without even the three fixed names. Once
// the element has content those three are added, whether or not an "Ignore" element is found.
void ReadChecksumIgnoreList(pugi::xml_node dataChecksum, DigestIgnoreList& list) {
    if (!dataChecksum || !dataChecksum.first_child()) {
        return;
    }
    // The first "Ignore" element with content is used; further ones are not read.
    pugi::xml_node ignore = dataChecksum.find_node(
        [](pugi::xml_node node) { return std::strcmp(node.name(), "Ignore") == 0 && node.first_child(); });
    if (ignore) {
        std::string names = ignore.first_child().value();
        size_t start = 0;
        // Splits at the commas. In "Cost, Title" the comma is at 4, so "Cost" is listed, start
        // becomes 5 and " Title" is trimmed to "Title". The test is <= so that a comma at the very
        // end still gives its last, empty piece.
        while (start <= names.size()) {
            size_t comma = names.find(',', start);
            std::string piece = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            list.push_back(Trim(piece));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    list.emplace_back("NoParse");
    list.emplace_back("Ignore");
    list.emplace_back("Translate");
}

// Names must match exactly, case included. Without a list nothing is ignored.
bool CDataHashWalker::IsIgnored(const char* name) const {
    return m_ignore != nullptr && std::find(m_ignore->begin(), m_ignore->end(), name) != m_ignore->end();
}

// Called by traverse for the nodes in document order; it answers true throughout because false
// would end the walk. An element without children adds nothing, not even its attributes. An
// element Tech with the attribute InternalName "Ion" and a child Cost holding 50 gives
// "InternalName=IonCost=50". The pairs have no separator, and changing this form would change
// every digest.
bool CDataHashWalker::for_each(pugi::xml_node& node) {
    if (node.type() != pugi::node_element || !node.first_child()) {
        return true;
    }
    pugi::xml_node first = node.first_child();
    bool isText = first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata;
    // Ignoring an element drops its own text only; its attributes and the elements below it are
    // still judged by their own names.
    if (isText && *first.value() != '\0' && !IsIgnored(node.name())) {
        m_text.append(node.name()).append("=").append(first.value());
    }
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (*attribute.name() == '\0' || *attribute.value() == '\0' || IsIgnored(attribute.name())) {
            continue;
        }
        m_text.append(attribute.name()).append("=").append(attribute.value());
    }
    return true;
}

// Replaces the text with the digest and does not append, so callers that gather several files pass
// a string of their own. When the first element is missing or has no children the text is left
// untouched.
void HashDocumentText(const pugi::xml_document& document, std::string& text, const DigestIgnoreList& ignore) {
    pugi::xml_node first = document.first_child();
    // Steps over a declaration or comments in front of the root element.
    while (first && first.type() != pugi::node_element) {
        first = first.next_sibling();
    }
    if (!first || !first.first_child()) {
        return;
    }
    CDataHashWalker walker(&ignore);
    // traverse is not a const method of the document, but the walker only reads the nodes.
    const_cast<pugi::xml_document&>(document).traverse(walker);
    const std::string& walked = walker.GetText();
    text = DataDigestText(walked.data(), walked.size());
}

// The file itself names what its digest leaves out, in a "DataChecksum" element below the root.
// Without that element the ignore list stays empty and every name counts. Like HashDocumentText,
// this replaces the text when there is something to digest.
void AppendDataChecksum(const pugi::xml_document& document, std::string& text) {
    pugi::xml_node first = document.first_child();
    while (first && first.type() != pugi::node_element) {
        first = first.next_sibling();
    }
    if (!first || !first.first_child()) {
        return;
    }
    DigestIgnoreList ignore;
    pugi::xml_node dataChecksum = first.find_node([](pugi::xml_node node) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), "DataChecksum") == 0;
    });
    ReadChecksumIgnoreList(dataChecksum, ignore);
    HashDocumentText(document, text, ignore);
}

// Maps use a fixed ignore list in place of one from the file. The names are matched against
// elements and attributes alike. Changing the list changes the digest of maps that use the name,
// and with it the tournament digest that is compared with the shipped one.
int32_t ChecksumMapFile(const std::string& path, pugi::xml_document& parser, uint32_t options, std::string& text) {
    static const DigestIgnoreList kMapIgnore = {"Title",         "Description", "DisplayName", "CustomName",    "Size",
                                                "RotationSpeed", "Pattern",     "Density",     "SatelliteSize", "Orbit",
                                                "OrbitSpeed",    "Tilt1",       "Tilt2"};
    parser.reset();
    LoadXmlFile(parser, path.c_str(), options);
    std::string digest;
    // Digested into a string of its own, then appended, because text already holds the digests of
    // the files before it.
    HashDocumentText(parser, digest, kMapIgnore);
    text.append(digest);
    parser.reset();
    return 1;
}

// Answers 1 when a digest was appended. A missing file, or one whose keys are all ignored, answers
// 0 and leaves the text unchanged.
int32_t DigestIniFile(const std::string& path, const DigestIgnoreList& ignore, std::string& text) {
    IniSettings ini(path);
    if (!ini.FileExists()) {
        return 0;
    }
    ini.ReadAllSections();
    std::string joined;
    for (uint32_t s = 0; s < ini.GetSectionCount(); ++s) {
        std::string section = ini.GetSectionName(static_cast<int32_t>(s));
        for (auto [it, end] = ini.GetSectionKeys(section); it != end; ++it) {
            const std::string& key = it->second;
            // Section and key are joined without a separator, so the key "Title" of section "INFO"
            // is listed as "INFOTitle". Ignore lists must use that form.
            if (std::find(ignore.begin(), ignore.end(), section + key) != ignore.end()) {
                continue;
            }
            joined.append(section).append(key).append("=").append(ini.GetString(section, key, "NoValue"));
        }
    }
    if (joined.empty()) {
        return 0;
    }
    text.append(DataDigestText(joined.data(), joined.size()));
    return 1;
}

// Gathers the digests of maps, scenarios and campaigns, in that order, into dataChecksumB and then
// digests the joined text. The order of the three groups is part of the result, so it must stay as
// it was when the expected digest was made. A null galaxy answers false without a message.
bool CheckTournamentData(classGalaxy* galaxy, bool raisePrompt) {
    if (galaxy == nullptr) {
        return false;
    }
    std::string folder = GameFolders().GetLarkmoorDefaultLanguageFolder() + "Tournaments/";
    // Each check digests the files afresh; a text left from an earlier check would make every
    // later comparison fail.
    galaxy->dataChecksumB.clear();

    pugi::xml_document parser;
    FileRegistry maps;
    maps.AddFiles(folder + "*.xr2map", true, 0);
    for (auto [it, end] = maps.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        ChecksumMapFile(it->second.path, parser, XmlParseOption::RuleFiles, galaxy->dataChecksumB);
    }
    static const DigestIgnoreList kScenarioIgnore = {"INFOTitle",          "INFODescription",     "INFOImage",
                                                     "INFOVictory",        "INFODefeat",          "INFOConveration",
                                                     "INFOIntroScenePath", "INFOVictoryScenePath"};
    FileRegistry scenarios;
    scenarios.AddFiles(folder + "*.xr2scenario", true, 0);
    for (auto [it, end] = scenarios.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        DigestIniFile(it->second.path, kScenarioIgnore, galaxy->dataChecksumB);
    }
    static const DigestIgnoreList kCampaignIgnore = {"INFOTitle",      "INFOPrologue", "INFOEpilogue",
                                                     "INFOStatistics", "INFOIcon",     "INFOImage"};
    FileRegistry campaigns;
    campaigns.AddFiles(folder + "*.xr2campaign", true, 0);
    for (auto [it, end] = campaigns.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        DigestIniFile(it->second.path, kCampaignIgnore, galaxy->dataChecksumB);
    }

    std::string joined = galaxy->dataChecksumB;
    // The gathered text is replaced by its own digest, the form in which the expected value is
    // kept.
    galaxy->dataChecksumB = DataDigestText(joined.data(), joined.size());
    if (DigestMatches(galaxy->dataChecksumB, ExpectedTournamentDigest())) {
        return true;
    }
    galaxy->invalidDataFlag = 1;
    galaxy->invalidDataLatch = 1;
    DebugMessage("Cheater: Invalid tournament data.");
    // The flags are set and the message logged in either case; raisePrompt decides about the popup
    // alone. ChecksumVerdict passes false because it shows the popup itself, and the player would
    // otherwise see it twice.
    if (raisePrompt) {
        PopupHooks().ShowCheaterMessage();
    }
    return false;
}

// Expects dataChecksumA to hold the digests gathered while the rules were loaded, and replaces
// them with the digest of that text. A second call without gathering again would digest the digest
// and fail, so call it once per load.
bool ChecksumVerdict(classGalaxy* galaxy, int32_t mode) {
    if (galaxy == nullptr) {
        return false;
    }
    std::string joined = galaxy->dataChecksumA;
    galaxy->dataChecksumA = DataDigestText(joined.data(), joined.size());
    // In a tournament the tournament files must check too (they are only looked at when the
    // rules themselves passed).
    bool valid = DigestMatches(galaxy->dataChecksumA, ExpectedRulesDigest()) &&
                 (mode != 3 || CheckTournamentData(galaxy, false));
    // Reached for wrong rules and, in mode 3, for wrong tournament files as well, so the logged
    // line does not tell which of the two failed.
    if (!valid) {
        galaxy->invalidDataFlag = 1;
        galaxy->invalidDataLatch = 1;
        DebugMessage("Cheater: Invalid larkmoor data.");
        PopupHooks().ShowCheaterMessage();
    }
    return valid;
}

std::string ExpectedRulesDigest() {
    return kShippedRulesDigest;
}

std::string ExpectedTournamentDigest() {
    return kShippedTournamentDigest;
}

// Line breaks are taken out of both sides, so "ab\r\ncd" matches "abcd\n". Everything else, letter
// case included, must be equal.
bool DigestMatches(const std::string& digestText, const std::string& expected) {
    return WithoutLineFeeds(digestText) == WithoutLineFeeds(expected);
}
