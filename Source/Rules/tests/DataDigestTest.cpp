// Data digests: the digest itself, the digested text of a rule file, tournament files and the
// online verdict.
#include "Foundation/IniSettings.h"
#include "Foundation/XmlParse.h"
#include "Rules/DataDigest.h"
#include "Rules/RulesDigest.h"
#include "TestSupport/RulesTestSupport.h"

using namespace rulestest;

namespace {
// Writes two digits for each byte, the high half first: 0xba becomes "ba". No bytes give an empty
// text.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// The digest text of a rule document given as text.
std::string DocumentDigest(const std::string& xml) {
    // Parses with the same option as WalkedText, so both helpers see the same tree.
    // AppendDataChecksum adds to the text it is given, and starting from an empty one leaves this
    // document's digest alone.
    pugi::xml_document document;
    LoadXmlText(document, xml.data(), xml.size(), XmlParseOption::RuleFiles);
    std::string text;
    AppendDataChecksum(document, text);
    return text;
}

// The text the digest walker gathers, for checking what counts.
std::string WalkedText(const std::string& xml, const DigestIgnoreList& ignore) {
    pugi::xml_document document;
    LoadXmlText(document, xml.data(), xml.size(), XmlParseOption::RuleFiles);
    // The walker gets the address of the ignore list, so the list has to live until the traversal
    // is over.
    CDataHashWalker walker(&ignore);
    document.traverse(walker);
    return walker.GetText();
}
} // namespace

TEST(DataDigest, IsTheCompressionFunctionOverPaddedBlocks) {
    struct Case {
        std::string input;
        const char* hex;
    };
    // The lengths are chosen for the padding to 64-byte blocks, which needs one marker byte and an
    // 8-byte length. 3 bytes fit in one block. 56 bytes leave no room for both, so the padding
    // runs into a second block. 64 bytes fill a block exactly, and the padding takes one of its
    // own.
    const Case cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(ComputeDataDigest(c.input.data(), c.input.size())), c.hex) << c.input.size();
    }
    // No data, or a null pointer whatever the length, gives an empty result and not the digest of
    // an empty input.
    EXPECT_TRUE(ComputeDataDigest("", 0).empty());
    EXPECT_TRUE(ComputeDataDigest(nullptr, 5).empty());
    // The text form is Base64 with a line break: 32 bytes become 44 characters, 45 with the break.
    // The later checks for a size of 45 and the cuts to 44 characters rest on this.
    EXPECT_EQ(DataDigestText("abc", 3), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=\n");
    EXPECT_EQ(DataDigestText("", 0), "");
}

TEST(DataDigest, IgnoreListComesFromTheDataChecksumElement) {
    struct Case {
        const char* element;
        DigestIgnoreList expected;
    };
    // The names are split at commas and trimmed, and the three fixed names come after them. The
    // text of Translate is not taken as a name, so the second list has only the fixed ones. An
    // element without children adds nothing, not even those.
    const Case cases[] = {
        {"<DataChecksum NoParse=\"1\"><Ignore> DisplayName ,Description,  Model</Ignore></DataChecksum>",
         {"DisplayName", "Description", "Model", "NoParse", "Ignore", "Translate"}},
        {"<DataChecksum><Translate>DisplayName</Translate></DataChecksum>", {"NoParse", "Ignore", "Translate"}},
        {"<DataChecksum/>", {}},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        document.load_string(c.element);
        DigestIgnoreList list;
        ReadChecksumIgnoreList(document.first_child(), list);
        EXPECT_EQ(list, c.expected) << c.element;
    }
}

TEST(DataDigest, DigestedTextHoldsTextsAndAttributesOfElementsWithChildren) {
    // Item has children, so its Name counts, but the empty Flag does not. Empty has an attribute
    // and no children, so its Value is left out, as is Note, which has no text. Pairs are joined
    // without a separator, and the text of Inner comes before its attribute.
    const std::string xml = R"(<Root><Item Name="A" Flag="">
        <Cost>5</Cost><Empty Value="1"/><Note/><Deep><Inner Mark="x">t</Inner></Deep></Item></Root>)";
    EXPECT_EQ(WalkedText(xml, {}), "Name=ACost=5Inner=tMark=x");
    // One list serves for both kinds of name: Cost is an element and Mark an attribute.
    EXPECT_EQ(WalkedText(xml, {"Cost", "Mark"}), "Name=AInner=t");
}

TEST(DataDigest, WhatChangesTheDigestOfARuleFile) {
    const std::string ignoring = "<DataChecksum NoParse=\"1\"><Ignore>DisplayName, Description</Ignore></DataChecksum>";
    auto file = [](const std::string& checksum, const std::string& records) {
        return Xml("<Events>" + checksum + records + "</Events>");
    };
    // The records a and aRenamed differ only in DisplayName, which the list ignores. Cost in b is
    // not on the list, so changing it must change the digest.
    const std::string a = "<Event><InternalName>A</InternalName><DisplayName>One</DisplayName></Event>";
    const std::string b = "<Event><InternalName>B</InternalName><Cost>3</Cost></Event>";
    const std::string aRenamed = "<Event><InternalName>A</InternalName><DisplayName>Two</DisplayName></Event>";

    std::string base = DocumentDigest(file(ignoring, a + b));
    // 44 characters and the line break, however long the records are.
    EXPECT_EQ(base.size(), 45u);
    // Ignored fields do not count; every other field and the order of records do.
    EXPECT_EQ(DocumentDigest(file(ignoring, aRenamed + b)), base);
    // The same records in another order give another digest, since the text is gathered in
    // document order.
    EXPECT_NE(DocumentDigest(file(ignoring, b + a)), base);
    EXPECT_NE(DocumentDigest(file(ignoring, a + "<Event><InternalName>B</InternalName><Cost>4</Cost></Event>")), base);
    // An attribute on an element without children never counts.
    EXPECT_EQ(DocumentDigest(file(ignoring, a + b + "<Marker Cost=\"9\"/>")), base);
    // Without a DataChecksum element nothing is ignored, not even "NoParse".
    EXPECT_NE(DocumentDigest(file("", a + b)), DocumentDigest(file("", aRenamed + b)));
    // The X child is needed here: attributes count only on elements with children, so without it
    // NoParse would make no difference.
    EXPECT_NE(DocumentDigest(file("", "<Event NoParse=\"1\"><X>1</X></Event>")),
              DocumentDigest(file("", "<Event><X>1</X></Event>")));
    // A document without an element with children is not digested.
    std::string untouched = "kept";
    // The text must come back as it was, with neither a digest nor a line break added.
    pugi::xml_document empty;
    AppendDataChecksum(empty, untouched);
    EXPECT_EQ(untouched, "kept");
}

TEST(DataDigest, IniFilesDigestSectionsKeysAndValues) {
    TempFolder folder;
    // File b differs from a only in Title, and c only in Turns.
    folder.Write("a.xr2scenario", "[INFO]\nTitle=First\nTurns=10\n[RULES]\nDisableRange=1\n");
    folder.Write("b.xr2scenario", "[INFO]\nTitle=Second\nTurns=10\n[RULES]\nDisableRange=1\n");
    folder.Write("c.xr2scenario", "[INFO]\nTitle=First\nTurns=11\n[RULES]\nDisableRange=1\n");
    // An ignored ini key is written as section and key joined without a separator: INFO and Title
    // make "INFOTitle". The same key in another section would still count.
    const DigestIgnoreList ignore = {"INFOTitle"};
    std::string a;
    std::string b;
    std::string c;
    // Answers 1 for a file that was read and 0 for a missing one, which leaves the output empty.
    EXPECT_EQ(DigestIniFile(folder.File("a.xr2scenario"), ignore, a), 1);
    DigestIniFile(folder.File("b.xr2scenario"), ignore, b);
    DigestIniFile(folder.File("c.xr2scenario"), ignore, c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::string none;
    EXPECT_EQ(DigestIniFile(folder.File("missing.xr2scenario"), ignore, none), 0);
    EXPECT_EQ(none, "");
}

namespace {
// Puts one file of each tournament kind into the folder: an XML map, and a scenario and a campaign
// in ini form. CheckTournamentData takes no path, so each test that calls it first makes the
// temporary folder the working folder.
class TournamentFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        std::string tournaments = folder.Path() + "/LarkmoorData/English/Tournaments/";
        WriteFile(tournaments, "one.xr2map", Xml("<XR2Map><Star><Name>Raistimor</Name><Size>3</Size></Star></XR2Map>"));
        WriteFile(tournaments, "cup.xr2scenario", "[INFO]\nTitle=Cup\n[RULES]\nTurns=40\n");
        WriteFile(tournaments, "league.xr2campaign", "[INFO]\nTitle=League\n[MISSIONS]\nCount=2\n");
    }
};
} // namespace

TEST_F(TournamentFixture, EveryCheckDigestsTheFilesAfresh) {
    WorkingFolder here(folder.Path());
    CheckTournamentData(galaxy.get(), false);
    std::string first = galaxy->dataChecksumB;
    ASSERT_EQ(first.size(), 45u);
    EXPECT_EQ(galaxy->invalidDataFlag, 1); // these are not the shipped tournament files
    // Both the flag and the latch are cleared, so that the second check starts from the same state
    // as the first.
    galaxy->invalidDataFlag = 0;
    galaxy->invalidDataLatch = 0;
    CheckTournamentData(galaxy.get(), false);
    // An equal text also shows that the second check replaced the digest and did not append to it.
    EXPECT_EQ(galaxy->dataChecksumB, first);
}

TEST_F(TournamentFixture, OnlyTheShippedFilesPass) {
    // The shipped tournament files pass, again and again.
    std::filesystem::remove_all(folder.Path() + "/LarkmoorData/English/Tournaments");
    // The fixture's own files had to go first, or they would be digested together with the shipped
    // ones.
    std::filesystem::copy(std::string(HALVANE_CONTENT_DIR) + "/Data/English/Tournaments",
                          folder.Path() + "/LarkmoorData/English/Tournaments");
    WorkingFolder here(folder.Path());
    EXPECT_TRUE(CheckTournamentData(galaxy.get(), true));
    // The second call would fail if the first left anything behind that enters the next digest.
    EXPECT_TRUE(CheckTournamentData(galaxy.get(), true));
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
    EXPECT_TRUE(hooks.CallsNamed("ShowCheaterMessage").empty());

    // A changed map fails, with the flags, the log line and (when asked) the message; naming the
    // changed files' digest in the preferences changes nothing.
    std::string map = folder.Path() + "/LarkmoorData/English/Tournaments/EmberReach1.xr2map";
    std::string text = TempFolder::ReadFile(map);
    // The searched text is 20 characters long and its replacement has the same length, so a single
    // digit changes. If the map lacked that text, replace would throw and the test would fail
    // here.
    text.replace(text.find("<Quality>5</Quality>"), 20, "<Quality>9</Quality>");
    // The temporary stream is closed at the end of the statement, so the next check reads the
    // complete file.
    std::ofstream(map, std::ios::binary) << text;
    EXPECT_FALSE(CheckTournamentData(galaxy.get(), true));
    EXPECT_EQ(galaxy->invalidDataFlag, 1);
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
    EXPECT_TRUE(log.Contains("Debug Message:  Cheater: Invalid tournament data."));
    // Exactly one message after three calls that asked for it: the two passing checks showed none.
    EXPECT_EQ(hooks.CallsNamed("ShowCheaterMessage").size(), 1u);

    // The stored digest ends in a line break, which the first 44 characters leave out.
    hooks.Preferences().SetString("Larkmoor", "TournamentDigest", galaxy->dataChecksumB.substr(0, 44));
    // Without the request for a message the verdict stays the same.
    EXPECT_FALSE(CheckTournamentData(galaxy.get(), false));
}

TEST_F(TournamentFixture, MapCosmeticsDoNotCount) {
    WorkingFolder here(folder.Path());
    CheckTournamentData(galaxy.get(), false);
    // Kept as a copy, because the next check writes dataChecksumB again.
    std::string before = galaxy->dataChecksumB;
    // The file is the fixture's map with Size changed from 3 to 7 and nothing else.
    WriteFile(folder.Path() + "/LarkmoorData/English/Tournaments/", "one.xr2map",
              Xml("<XR2Map><Star><Name>Raistimor</Name><Size>7</Size></Star></XR2Map>"));
    CheckTournamentData(galaxy.get(), false);
    EXPECT_EQ(galaxy->dataChecksumB, before);
}

TEST_F(TournamentFixture, TheVerdictComparesWithTheProgramsOwnRuleSetDigest) {
    WorkingFolder here(folder.Path());
    // The field holds one line for each digested file. The verdict digests these lines once more
    // and puts the result in their place.
    galaxy->dataChecksumA = "digest-of-one-file\ndigest-of-another\n";
    // Worked out before the call, since ChecksumVerdict overwrites the lines it is made from.
    std::string digest = DataDigestText(galaxy->dataChecksumA.data(), galaxy->dataChecksumA.size());
    // A player who writes the digest of his own rule files into the preferences is still caught.
    hooks.Preferences().SetString("Larkmoor", "RulesDigest", digest.substr(0, 44));
    EXPECT_FALSE(ChecksumVerdict(galaxy.get(), 1));
    EXPECT_EQ(galaxy->dataChecksumA, digest);
    EXPECT_EQ(galaxy->invalidDataFlag, 1);
    EXPECT_TRUE(log.Contains("Debug Message:  Cheater: Invalid larkmoor data."));
    EXPECT_EQ(hooks.CallsNamed("ShowCheaterMessage").size(), 1u);
    // With the preference still set, the expected digests are the constants built into the
    // program.
    EXPECT_EQ(ExpectedRulesDigest(), kShippedRulesDigest);
    EXPECT_EQ(ExpectedTournamentDigest(), kShippedTournamentDigest);
}
