// Readers of the ranking service's replies.
#include "Online/LarkmoorReplies.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/XmlParse.h"
#include "Online/RsaTextEncryptor.h"
#include "Platform/Os/FileIo.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace {
// Longest name part a file made from a service name gets.
constexpr size_t kMaxServiceFileNameLength = 100;

// Walks the subtree depth first, so the first match in document order wins; without a match the
// caller gets a null node, which tests as false.
pugi::xml_node FindFirstElement(pugi::xml_node node, const char* name) {
    return node.find_node([name](pugi::xml_node candidate) {
        return candidate.type() == pugi::node_element && std::strcmp(candidate.name(), name) == 0;
    });
}

// An unsigned decimal as the service writes it: leading digits, 0 without any, clamped to 32 bits.
uint32_t ReadUnsigned(const std::string& text) {
    // strtoull accepts a minus sign and wraps the value, so "-1" would come out as a huge number
    // and clamp to 4294967295; it is turned into 0 here instead.
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] == '-') {
        return 0;
    }
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // A number too long even for strtoull comes back as its own maximum, so it is clamped here as
    // well: "5000000000" gives 4294967295.
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(value);
}

// A signed decimal: leading digits, 0 without any, clamped to 32 bits.
int32_t ReadSigned(const std::string& text) {
    // strtoll skips leading white space, stops at the first character that is no digit and
    // saturates on overflow, so "12abc" gives 12 and "-3000000000" ends at -2147483648 below.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// Only a missing element is a failure: one that is there but empty or not a number reads as 0. The
// value is left alone on failure, so a second query can be tried for the same field.
bool ReadRequired(pugi::xml_node data, const char* query, uint32_t& value) {
    pugi::xml_node node = data.select_node(query).node();
    if (!node) {
        return false;
    }
    value = ReadUnsigned(ElementText(node));
    return true;
}

// A query without a match gives a null node, whose text is empty, so a missing element and an
// empty one look the same to the caller.
std::string TextAt(pugi::xml_node data, const char* query) {
    return ElementText(data.select_node(query).node());
}

// Decodes an image text into the folder under the name; the path on success, else empty.
std::string SaveImage(const std::string& text, const std::string& folder, const std::string& name) {
    // Without a name the path would be the folder itself.
    if (name.empty()) {
        return {};
    }
    std::string path = folder + "/" + name;
    return SaveBase64File(text, path) ? path : std::string();
}
} // namespace

// Later children are ignored: "ab" followed by a CDATA section "cd" reads as "ab". When the first
// child is itself an element the text is empty, since elements carry no value.
std::string ElementText(pugi::xml_node node) {
    pugi::xml_node first = node.first_child();
    return first ? first.value() : std::string();
}

// True means only that the text was XML with a root element; the caller must still look at
// succeeded. The data node is a handle into the reply's document, so it is valid only while that
// document lives and is not parsed into again.
bool ParseLarkmoorReply(const std::string& text, LarkmoorReply& reply) {
    reply.succeeded = false;
    reply.data = pugi::xml_node();
    reply.dataText.clear();
    pugi::xml_parse_result parsed =
        LoadXmlText(reply.document, text.data(), text.size(), XmlParseOption::Cdata | XmlParseOption::Escapes);
    // pugixml can leave a partial tree after an error, so the document is reset before the failure
    // is reported.
    if (!parsed || !reply.document.document_element()) {
        reply.document.reset();
        return false;
    }
    pugi::xml_node code = FindFirstElement(reply.document, "ResponseCode");
    reply.succeeded = code && ElementText(code) == "1";
    reply.data = FindFirstElement(reply.document, "Data");
    reply.dataText = ElementText(reply.data);
    return true;
}

int32_t ParseReplyCode(const std::string& dataText) {
    static const struct {
        const char* name;
        int32_t code;
    } kCodes[] = {
        {"NoMatch", kReplyNoMatch},
        {"BadToken", kReplyBadToken},
        {"NoCharacters", kReplyNoCharacters},
        {"InvalidCharacter", kReplyInvalidCharacter},
        {"ScoreLessThanZero", kReplyScoreLessThanZero},
        {"GameExistsPreviouslyUpdated", kReplyGameExists},
        {"ErrorInsertingGameRecord", kReplyErrorInsertingGame},
        {"NoData", kReplyNoData},
    };
    // The comparison is case-sensitive and covers the whole text, so "badtoken" or a name with a
    // trailing line break falls through to the unrecognised code.
    for (const auto& entry : kCodes) {
        if (dataText == entry.name) {
            return entry.code;
        }
    }
    return kReplyUnrecognised;
}

// The exponent ends at the next character outside the alphabet, and the rest is ignored:
// "AQID;AQAB;x" gives "AQID" and "AQAB". Both outputs are left untouched on failure.
bool SplitServerKey(const std::string& dataText, std::string& modulus, std::string& exponent) {
    auto keyPartEnd = [&](size_t from) {
        size_t end = from;
        while (end < dataText.size() && IsLarkmoorKeyCharacter(dataText[end])) {
            ++end;
        }
        return end;
    };
    size_t split = keyPartEnd(0);
    // Refuses a text that starts with the separator, has none (split equals the size) or ends
    // right after it.
    if (split == 0 || split + 1 >= dataText.size()) {
        return false;
    }
    size_t end = keyPartEnd(split + 1);
    if (end == split + 1) {
        return false;
    }
    modulus = dataText.substr(0, split);
    exponent = dataText.substr(split + 1, end - split - 1);
    return true;
}

// The cut comes first and counts bytes, fixed prefix included: "Medal_" with a 120-byte name keeps
// 94 bytes of that name. Each byte is replaced one for one, so the result never grows past the
// limit.
std::string MakeServiceFileName(const std::string& name) {
    std::string safe;
    for (char c : name.substr(0, kMaxServiceFileNameLength)) {
        // The cast keeps bytes above 127 from turning negative where char is signed.
        bool allowed = IsValidFileNameChar(static_cast<unsigned char>(c)) && c != '*';
        safe.push_back(allowed ? c : '_');
    }
    return safe;
}

bool SaveBase64File(const std::string& text, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!Base64DecodeText(text, bytes)) {
        return false;
    }
    if (!os::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        DebugError("LarkmoorClient: could not write the image file %s.", path.c_str());
        return false;
    }
    return true;
}

// On failure the record still holds the id, the name and whichever numbers were read before the
// missing one, so the caller must go by the return value.
bool ReadCharacter(pugi::xml_node data, const LarkmoorCharacterHeader& header, const std::string& userName,
                   const std::string& imageFolder, LarkmoorCharacter& character) {
    character = LarkmoorCharacter();
    character.id = header.id;
    character.name = header.name;
    // The checks stop at the first missing number. Morality may come under either of two element
    // names, and "alignment" is tried only when "morality" is absent.
    bool complete = ReadRequired(data, "./char/score", character.score) &&
                    ReadRequired(data, "./char/rank", character.rank) &&
                    ReadRequired(data, "./char/games", character.gamesPlayed) &&
                    (ReadRequired(data, "./char/morality", character.morality) ||
                     ReadRequired(data, "./char/alignment", character.morality)) &&
                    ReadRequired(data, "./char/avgdiff", character.averageDifficulty);
    // Nothing has been written to the image folder yet, so a reply that lacks a number leaves no
    // files behind.
    if (!complete) {
        return false;
    }

    // Images are optional: one that cannot be decoded or saved leaves its path empty and the
    // character still counts as read. User "Ann" with id 42 gives "Portrait_Ann_42".
    if (pugi::xml_node logo = data.select_node("./char/logo").node()) {
        std::string name = MakeServiceFileName("Portrait_" + userName + "_" + std::to_string(header.id));
        character.portraitFile = SaveImage(ElementText(logo), imageFolder, name);
    }
    // Without a medals element the node is null and its range of children is empty, so the loop
    // does not run.
    for (pugi::xml_node medal : data.select_node("./char/medals").node().children("Medal")) {
        std::string medalName = medal.attribute("name").value();
        std::string image = ElementText(medal);
        if (medalName.empty() || image.empty()) {
            continue;
        }
        std::string file = SaveImage(image, imageFolder, MakeServiceFileName("Medal_" + medalName));
        if (!file.empty()) {
            character.medals.push_back({file, medalName});
        }
    }
    pugi::xml_node empireName = data.select_node("./char/empire/name").node();
    pugi::xml_node empireRank = data.select_node("./char/empire/rank").node();
    pugi::xml_node empireControl = data.select_node("./char/empire/galaxycon").node();
    // The empire is taken only when name, rank and control are all present; its website and logo
    // may be missing without affecting hasEmpire.
    if (empireName && empireRank && empireControl) {
        character.hasEmpire = true;
        character.empireName = ElementText(empireName);
        character.empireRank = ReadUnsigned(ElementText(empireRank));
        character.empireGalaxyControl = ReadUnsigned(ElementText(empireControl));
        character.empireWebsite = TextAt(data, "./char/empire/website");
        if (pugi::xml_node logo = data.select_node("./char/empire/logo").node()) {
            character.empireLogoFile =
                SaveImage(ElementText(logo), imageFolder, MakeServiceFileName("Empire_" + character.empireName));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

bool CTournamentScoreDataXMLWalker::begin(pugi::xml_node&) {
    // Drops a row left over from an earlier walk. The caller's list is not cleared, so a second
    // walk appends to it.
    m_row = LarkmoorTournamentScore();
    return true;
}

// pugixml visits a parent before its children and stops the walk on false, so true is returned
// even for nodes that are skipped.
bool CTournamentScoreDataXMLWalker::for_each(pugi::xml_node& node) {
    if (node.type() != pugi::node_element) {
        return true;
    }
    std::string_view name = node.name();
    if (name == "rank") {
        m_row.rank = ReadSigned(ElementText(node));
    } else if (name == "score") {
        m_row.score = ReadSigned(ElementText(node));
    } else if (name == "campaign") {
        m_row.campaign = ElementText(node);
    } else if (name == "char") {
        m_row.characterName = ElementText(node);
        if (pugi::xml_attribute id = node.attribute("id")) {
            m_row.characterId = ReadSigned(id.value());
        }
    } else if (name.size() == 15 && ::strncasecmp(node.name(), "tournamentscore", 15) == 0) {
        // A marker met before any character name adds nothing, so the first one does not produce a
        // blank row.
        if (!m_row.characterName.empty()) {
            m_rows.push_back(m_row);
        }
        // A fresh row keeps values from carrying over: a field the next entry lacks reads as 0 or
        // empty.
        m_row = LarkmoorTournamentScore();
    }
    return true;
}
