// Reading replies: codes, the server key, characters with their image files, tournament rows,
// and replies that are not what they should be.
#include "Online/LarkmoorClient.h"
#include "Online/LarkmoorReplies.h"
#include "Online/RsaTextEncryptor.h"
#include "OnlineTestSupport.h"
#include "Platform/Net/HttpSession.h"

#include <filesystem>

namespace {
// The data goes in unescaped, so a caller can pass plain text such as NoMatch or whole elements
// such as <char>...</char>, which then become children of Data. A bare & or < in it would break
// the envelope instead of reaching the reader as text.
std::string ReplyText(bool success, const std::string& data) {
    return std::string("<Reply><ResponseCode>") + (success ? "1" : "0") + "</ResponseCode><Data>" + data +
           "</Data></Reply>";
}
} // namespace

// Each text is taken through both steps a refusal passes: its name becomes a reply code, and that
// code becomes the result. A name with a trailing space or in lower case matches nothing, so it
// ends as kReplyUnrecognised and then kLarkmoorFailure.
TEST(LarkmoorReplies, ReplyCodesAndResults) {
    struct Case {
        const char* data;
        int32_t code;
        int32_t result;
    };
    const Case cases[] = {
        {"NoMatch", kReplyNoMatch, kLarkmoorLoginRefused},
        {"BadToken", kReplyBadToken, kLarkmoorTokenExpired},
        {"NoCharacters", kReplyNoCharacters, kLarkmoorNoCharacters},
        {"InvalidCharacter", kReplyInvalidCharacter, kLarkmoorInvalidCharacter},
        {"ScoreLessThanZero", kReplyScoreLessThanZero, kLarkmoorNegativeScore},
        {"GameExistsPreviouslyUpdated", kReplyGameExists, kLarkmoorGameExists},
        {"ErrorInsertingGameRecord", kReplyErrorInsertingGame, kLarkmoorDatabaseError},
        {"NoData", kReplyNoData, kLarkmoorNoData},
        {"NoMatch ", kReplyUnrecognised, kLarkmoorFailure}, // exact names only
        {"nomatch", kReplyUnrecognised, kLarkmoorFailure},
        {"", kReplyUnrecognised, kLarkmoorFailure},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseReplyCode(c.data), c.code) << c.data;
        EXPECT_EQ(LarkmoorClient::MapResultCode(c.code), c.result) << c.data;
    }
    // These codes have no reply name in the table above, so they go straight to the mapping. 12156
    // still means no connection while 12157 is already a plain failure, which fixes the upper edge
    // of that range; -1 shows that an unlisted code also falls back to failure.
    const std::pair<int32_t, int32_t> others[] = {
        {0, kLarkmoorSuccess},
        {12001, kLarkmoorNoConnection},
        {12156, kLarkmoorNoConnection},
        {12157, kLarkmoorFailure},
        {static_cast<int32_t>(net::kErrorReplyTooLarge), kLarkmoorFailure},
        {kReplyUnusableData, kLarkmoorUnusableData},
        {kLarkmoorThreadTimedOut, kLarkmoorTimeout},
        {-1, kLarkmoorFailure},
    };
    for (auto [code, result] : others) {
        EXPECT_EQ(LarkmoorClient::MapResultCode(code), result) << code;
    }
}

// Empty data leaves the Data element out altogether instead of writing an empty one. Other data is
// placed inside it as it stands, so the caller supplies finished markup such as <token>T1</token>.
TEST(LarkmoorReplies, EnvelopeOfARequest) {
    EXPECT_EQ(LarkmoorClient::BuildRequest("InitRequestData", ""),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><RpcRequest><RpcMethod>InitRequestData</RpcMethod>"
              "</RpcRequest>");
    EXPECT_EQ(LarkmoorClient::BuildRequest("GetCharacters", "<token>T1</token>"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><RpcRequest><RpcMethod>GetCharacters</RpcMethod>"
              "<Data><token>T1</token></Data></RpcRequest>");
}

// Parsing and success are separate answers: a well-formed refusal parses, reports no success and
// still hands over its data text, which holds the reason. The code is found even when nested
// deeper, and the first Data element wins over a second one.
TEST(LarkmoorReplies, TheReplyEnvelope) {
    struct Case {
        std::string text;
        bool parsed;
        bool succeeded;
        std::string data;
    };
    // The row cut to 30 characters ends inside the closing tag of ResponseCode, so no complete
    // document is left. The row with a zero byte passes its length, 38, because a string built
    // from the bare literal would stop at that byte and hold only <R>.
    const Case cases[] = {
        {ReplyText(true, "token"), true, true, "token"},
        {ReplyText(false, "NoMatch"), true, false, "NoMatch"},
        {"<A><B><ResponseCode>1</ResponseCode></B><Data><![CDATA[x&y]]></Data><Data>second</Data></A>", true, true,
         "x&y"},
        {"<R><ResponseCode> 1</ResponseCode><Data>t</Data></R>", true, false, "t"}, // exactly "1"
        {"<R><Data>t</Data></R>", true, false, "t"},
        {"<R><ResponseCode>1</ResponseCode><Data/></R>", true, true, ""},
        {"not xml at all", false, false, ""},
        {"", false, false, ""},
        {ReplyText(true, "token").substr(0, 30), false, false, ""}, // cut short
        {std::string("<R>\0<ResponseCode>1</ResponseCode></R>", 38), false, false, ""},
    };
    for (const Case& c : cases) {
        // A fresh reply for each row lets the rows that fail to parse show the default values, no
        // success and empty text, and not what an earlier row left behind.
        LarkmoorReply reply;
        EXPECT_EQ(ParseLarkmoorReply(c.text, reply), c.parsed) << c.text;
        EXPECT_EQ(reply.succeeded, c.succeeded) << c.text;
        EXPECT_EQ(reply.dataText, c.data) << c.text;
    }
}

// The equals sign counts as part of the alphabet, so padding stays with the modulus: mod==|AQAB
// splits at the bar. The exponent starts right after that one separator, so in mod,,AQAB it is
// empty and the key is refused.
TEST(LarkmoorReplies, TheServerKeySplitsAtTheFirstCharacterOutsideTheAlphabet) {
    struct Case {
        const char* data;
        bool ok;
        const char* modulus;
        const char* exponent;
    };
    const Case cases[] = {
        {"AQAB,AQAB", true, "AQAB", "AQAB"},
        {"mod==|AQAB", true, "mod==", "AQAB"},
        {"mod:AQAB\n", true, "mod", "AQAB"}, // the exponent ends where the alphabet does
        {"modAQAB", false, "", ""},          // no separator
        {",AQAB", false, "", ""},            // empty modulus
        {"mod,", false, "", ""},             // empty exponent
        {"mod,,AQAB", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string modulus;
        std::string exponent;
        EXPECT_EQ(SplitServerKey(c.data, modulus, exponent), c.ok) << c.data;
        // The two parts are compared only after a successful split; what they hold after a refusal
        // is left open here.
        if (c.ok) {
            EXPECT_EQ(modulus, c.modulus) << c.data;
            EXPECT_EQ(exponent, c.exponent) << c.data;
        }
    }
}

class CharacterReading : public OnlineFixture {
protected:
    // Wraps the XML in a successful reply, parses it and reads the character from its data node.
    // The id 42 and the name come from the caller and not from the XML. The image folder is made
    // first, and making it again on a later call does no harm. The parse is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    bool Read(const std::string& dataXml, LarkmoorCharacter& character, const std::string& user = "ana") {
        std::string text = ReplyText(true, dataXml);
        EXPECT_TRUE(ParseLarkmoorReply(text, reply));
        std::filesystem::create_directories(ImageFolder());
        return ReadCharacter(reply.data, {42, "Captain Ana"}, user, ImageFolder(), character);
    }
    LarkmoorReply reply;
};

// A character is complete when score, rank, games, avgdiff and either morality or alignment are
// present. Only presence counts: an element with an unreadable or empty value still satisfies the
// rule and reads as 0.
TEST_F(CharacterReading, RequiredNumbersMakeACharacterComplete) {
    struct Case {
        const char* xml;
        bool complete;
        uint32_t morality;
    };
    const Case cases[] = {
        {"<char><score>10</score><rank>2</rank><games>3</games><morality>40</morality><avgdiff>5</avgdiff></char>",
         true, 40},
        {"<char><score>10</score><rank>2</rank><games>3</games><alignment>60</alignment><avgdiff>5</avgdiff></char>",
         true, 60},
        {"<char><score>10</score><rank>2</rank><games>3</games><avgdiff>5</avgdiff></char>", false, 0},
        {"<char><rank>2</rank><games>3</games><morality>4</morality><avgdiff>5</avgdiff></char>", false, 0},
        {"<char><score>-7</score><rank>x</rank><games>99999999999</games><morality/><avgdiff>5</avgdiff></char>", true,
         0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        LarkmoorCharacter character;
        EXPECT_EQ(Read(c.xml, character), c.complete) << c.xml;
        if (c.complete) {
            EXPECT_EQ(character.id, 42);
            EXPECT_EQ(character.name, "Captain Ana");
            EXPECT_EQ(character.morality, c.morality) << c.xml;
        }
    }
    // Reads the row of malformed numbers again to look at the values themselves. The index is the
    // row's position in the table, so a row inserted before it would have to move the index too.
    LarkmoorCharacter odd;
    Read(cases[4].xml, odd);
    EXPECT_EQ(odd.score, 0u);
    EXPECT_EQ(odd.rank, 0u);
    // 99999999999 does not fit into 32 bits and is held at the largest value, 4294967295, where
    // wrapping round would give some unrelated number.
    EXPECT_EQ(odd.gamesPlayed, 0xFFFFFFFFu);
}

// In file names each dot, slash and backslash becomes an underscore, while spaces stay. The user
// ana.b/../c therefore gives ana_b____c, one underscore for the first dot and four for /../. The
// names kept for display are not altered.
TEST_F(CharacterReading, ImagesAreWrittenUnderSafeNamesInsideTheFolder) {
    // The encoded text ends with a line feed, so each image element below carries one as well; the
    // files must still hold exactly the seven bytes.
    std::string png = Base64EncodeBytes("PNGDATA", 7);
    std::string xml = "<char><score>1</score><rank>1</rank><games>1</games><morality>1</morality><avgdiff>1</avgdiff>"
                      "<logo>" +
                      png +
                      "</logo>"
                      "<medals><Medal name=\"Star of Vey\">" +
                      png +
                      "</Medal>"
                      "<Medal name=\"../../escape\">" +
                      png +
                      "</Medal>"
                      "<Medal name=\"NoImage\"></Medal><Medal>" +
                      png +
                      "</Medal></medals>"
                      "<empire><name>Reach/..\\Crown</name><rank>3</rank><galaxycon>40</galaxycon>"
                      "<website>https://empire.example</website><logo>" +
                      png + "</logo></empire></char>";
    LarkmoorCharacter character;
    ASSERT_TRUE(Read(xml, character, "ana.b/../c"));

    EXPECT_EQ(character.portraitFile, ImageFolder() + "/Portrait_ana_b____c_42");
    // Two of the four medals remain: the one without an image and the one without a name are
    // dropped. The size must be asserted before the elements are indexed.
    ASSERT_EQ(character.medals.size(), 2u);
    EXPECT_EQ(character.medals[0].name, "Star of Vey");
    EXPECT_EQ(character.medals[0].imageFile, ImageFolder() + "/Medal_Star of Vey");
    EXPECT_EQ(character.medals[1].name, "../../escape");
    EXPECT_EQ(character.medals[1].imageFile, ImageFolder() + "/Medal_______escape");
    EXPECT_TRUE(character.hasEmpire);
    EXPECT_EQ(character.empireName, "Reach/..\\Crown");
    EXPECT_EQ(character.empireRank, 3u);
    EXPECT_EQ(character.empireGalaxyControl, 40u);
    EXPECT_EQ(character.empireWebsite, "https://empire.example");
    EXPECT_EQ(character.empireLogoFile, ImageFolder() + "/Empire_Reach____Crown");

    // Every file is in the folder, holds the decoded bytes, and nothing was written elsewhere.
    size_t files = 0;
    // The walk starts at the user folder, one level above the image folder, so that a file written
    // beside the image folder is found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (entry.is_regular_file() && entry.path().filename() != "debug.err") {
            EXPECT_EQ(entry.path().parent_path().string(), ImageFolder()) << entry.path();
            EXPECT_EQ(TempFolder::ReadFile(entry.path().string()), "PNGDATA");
            ++files;
        }
    }
    // One portrait, two medals and one empire logo. Without this count the loop above would also
    // pass if no file had been written.
    EXPECT_EQ(files, 4u);
}

// The empire here lacks galaxycon, so it is left out as a whole, yet the character itself still
// reads as complete.
TEST_F(CharacterReading, AnEmpireNeedsNameRankAndControl) {
    LarkmoorCharacter character;
    ASSERT_TRUE(Read("<char><score>1</score><rank>1</rank><games>1</games><alignment>1</alignment><avgdiff>1</avgdiff>"
                     "<logo>!!!</logo><empire><name>Crown</name><rank>1</rank></empire></char>",
                     character));
    EXPECT_FALSE(character.hasEmpire);
    EXPECT_TRUE(character.portraitFile.empty()); // a logo that decodes to nothing writes no file
}

// The walker gathers fields as it meets them and adds a row when it reaches the closing element,
// whose name matches in either case. A row needs a character by then.
TEST(LarkmoorReplies, TournamentRowsEndAtEachTournamentScoreElement) {
    std::string text = "<R><ResponseCode>1</ResponseCode><Data>"
                       "<rank>1</rank><score>900</score><campaign>Cup</campaign><char id=\"7\">Ana</char>"
                       "<TournamentScore/>"
                       "<rank>2</rank><score>-5</score><char>Bo</char><tournamentscore/>"
                       "<rank>3</rank><score>10</score><tournamentscore/>" // no character: not a row
                       "<rank>4</rank><char id=\"9\">Cy</char>"            // never closed: not a row
                       "</Data></R>";
    LarkmoorReply reply;
    ASSERT_TRUE(ParseLarkmoorReply(text, reply));
    std::vector<LarkmoorTournamentScore> rows;
    CTournamentScoreDataXMLWalker walker(rows);
    reply.data.traverse(walker);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[0].score, 900);
    // The campaign and the id appear only in the first row. The second must show an empty campaign
    // and id 0, which proves that nothing is carried over from the row before.
    EXPECT_EQ(rows[0].campaign, "Cup");
    EXPECT_EQ(rows[0].characterId, 7);
    EXPECT_EQ(rows[0].characterName, "Ana");
    EXPECT_EQ(rows[1].rank, 2);
    // A tournament score keeps its sign, unlike a character's score, where -7 reads as 0.
    EXPECT_EQ(rows[1].score, -5);
    EXPECT_EQ(rows[1].campaign, "");
    EXPECT_EQ(rows[1].characterId, 0);
    EXPECT_EQ(rows[1].characterName, "Bo");
}
