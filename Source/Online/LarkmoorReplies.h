// Reading the ranking service's replies: the reply envelope and its code, the server key, one
// character with its images, and the tournament score rows. Every reader takes any bytes: a
// reply that is not XML, is cut short or holds unknown names is reported, never trusted.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Internal codes of the requests; LarkmoorClient::MapResultCode turns them into results.
enum LarkmoorReplyCode : int32_t {
    kReplyOk = 0,
    kReplyUnusableData = 13,
    kReplyNoMatch = 349,
    kReplyBadToken = 350,
    kReplyNoCharacters = 351,
    kReplyInvalidCharacter = 352,
    kReplyScoreLessThanZero = 353,
    kReplyGameExists = 358,
    kReplyErrorInsertingGame = 359,
    kReplyNoData = 360,
    kReplyUnrecognised = 1208,
    // No game report could be made for a post.
    kReplyNoGameReport = 1210,
};

struct LarkmoorCharacterHeader {
    int32_t id = 0;
    std::string name;
};

struct LarkmoorMedal {
    std::string imageFile;
    std::string name;
};

struct LarkmoorCharacter {
    std::string name;
    int32_t id = 0;
    uint32_t score = 0;
    uint32_t rank = 0;
    uint32_t gamesPlayed = 0;
    uint32_t averageDifficulty = 0;
    uint32_t morality = 0;
    std::string portraitFile;
    std::vector<LarkmoorMedal> medals;
    bool hasEmpire = false;
    std::string empireName;
    uint32_t empireRank = 0;
    // A percentage.
    uint32_t empireGalaxyControl = 0;
    std::string empireWebsite;
    std::string empireLogoFile;
};

struct LarkmoorTournamentScore {
    int32_t rank = 0;
    int32_t score = 0;
    std::string campaign;
    int32_t characterId = 0;
    std::string characterName;
};

// A parsed reply. "ResponseCode" and "Data" are the first elements of those names anywhere in
// it; an element's text is the value of its first child.
struct LarkmoorReply {
    pugi::xml_document document;
    bool succeeded = false;
    pugi::xml_node data;
    std::string dataText;
};

// Parses the reply text: false (with the reply emptied) when it is not well-formed XML. A
// reply succeeds when its ResponseCode text is exactly "1".
bool ParseLarkmoorReply(const std::string& text, LarkmoorReply& reply);
// The code of a failure reply's Data text: the reply names compared for exact equality, and
// kReplyUnrecognised for any other text.
int32_t ParseReplyCode(const std::string& dataText);
// The text of an element (the value of its first child), empty when it has none.
std::string ElementText(pugi::xml_node node);

// Splits the server key reply at its first character outside the key alphabet into the base64
// modulus and exponent; false when either part is empty.
bool SplitServerKey(const std::string& dataText, std::string& modulus, std::string& exponent);

// A name that came from the service, made fit to be part of a file name: every character a file
// name may not hold becomes "_", and it is cut to a sensible length. Empty for an empty name.
std::string MakeServiceFileName(const std::string& name);
// Decodes the base64 text into the file (written whole, replacing any old one); false, with no
// file written, when the text decodes to nothing or the file cannot be written.
bool SaveBase64File(const std::string& text, const std::string& path);

// Reads one character below a Data element, with the id and name of its header. The portrait,
// medal and empire images are decoded into imageFolder under names made from the user name, the
// id, the medal names and the empire name. False when one of the required numbers is missing.
bool ReadCharacter(pugi::xml_node data, const LarkmoorCharacterHeader& header, const std::string& userName,
                   const std::string& imageFolder, LarkmoorCharacter& character);

// Gathers tournament score rows from the elements below a Data element, in document order: a
// "tournamentscore" element (any letter case) appends the row gathered so far when it names a
// character, then starts a new one.
class CTournamentScoreDataXMLWalker : public pugi::xml_tree_walker {
public:
    explicit CTournamentScoreDataXMLWalker(std::vector<LarkmoorTournamentScore>& rows) : m_rows(rows) {}
    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;

private:
    std::vector<LarkmoorTournamentScore>& m_rows;
    LarkmoorTournamentScore m_row;
};
