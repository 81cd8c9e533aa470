// Digests of the data files that online games must share: the text of a rule file that counts
// (its cosmetic fields can be named in its "DataChecksum" element and are left out), the digests
// of tournament maps, scenarios and campaigns, and the verdict that marks modified data.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class classGalaxy;

using DigestIgnoreList = std::vector<std::string>;

// The names listed in the "Ignore" child of a "DataChecksum" element (split at commas, blanks
// around each name removed), then "NoParse", "Ignore" and "Translate". Stays empty when the
// element is missing or has no children.
void ReadChecksumIgnoreList(pugi::xml_node dataChecksum, DigestIgnoreList& list);

// The digest text of a rule document, with the ignore list of its "DataChecksum" element, into
// text (replacing it); text is left alone when the document's first element has no children.
void AppendDataChecksum(const pugi::xml_document& document, std::string& text);

// Walks the whole document, joining "name=text" of every element whose first child is text and
// "name=value" of every attribute of an element that has children (names on the ignore list
// left out), and stores the digest text of the result in text.
void HashDocumentText(const pugi::xml_document& document, std::string& text, const DigestIgnoreList& ignore);

// A walker that gathers the digested text of a document.
class CDataHashWalker : public pugi::xml_tree_walker {
public:
    explicit CDataHashWalker(const DigestIgnoreList* ignore) : m_ignore(ignore) {}
    bool for_each(pugi::xml_node& node) override;
    const std::string& GetText() const { return m_text; }

private:
    bool IsIgnored(const char* name) const;

    const DigestIgnoreList* m_ignore;
    std::string m_text;
};

// Appends the digest text of a custom map file (its cosmetic fields ignored) to text; 1.
int32_t ChecksumMapFile(const std::string& path, pugi::xml_document& parser, uint32_t options, std::string& text);

// Appends the digest text of "section key=value" over every key of an INI file (section name
// followed by key name on the ignore list left out) to text; 1 when something was digested.
int32_t DigestIniFile(const std::string& path, const DigestIgnoreList& ignore, std::string& text);

// Digests the tournament maps, scenarios and campaigns into the galaxy's dataChecksumB and
// compares it with the expected tournament digest; a mismatch sets both invalid-data flags,
// logs "Cheater: Invalid tournament data." and, when raisePrompt is set, shows the cheater
// message. The text is emptied first, so a second check digests the same files the same way.
bool CheckTournamentData(classGalaxy* galaxy, bool raisePrompt);

// The last step of an online load: dataChecksumA becomes its own digest text and must match the
// expected rule-set digest (and, in mode 3, the tournament data must check); a mismatch sets the
// invalid-data flags, logs "Cheater: Invalid larkmoor data." and shows the cheater message.
bool ChecksumVerdict(classGalaxy* galaxy, int32_t mode);

// The digest texts the shipped online data give (without their line feeds): what the online rule
// set and the tournament files must digest to. Fixed in the program, so a player's own settings
// cannot pass changed data off as the shipped data; the build makes them from the content it ships
// (halvane_shipped_digests, linked with the model).
extern const char* const kShippedRulesDigest;
extern const char* const kShippedTournamentDigest;
std::string ExpectedRulesDigest();
std::string ExpectedTournamentDigest();
// Whether a digest text equals an expected one, line feeds aside.
bool DigestMatches(const std::string& digestText, const std::string& expected);
