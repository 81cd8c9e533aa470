// Reading XML with the data code's parse options, and the XML writing functions.
#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Foundation/XmlWriter.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {
// The size is passed along with the pointer, so the text's length does not depend on a terminator.
pugi::xml_parse_result Load(pugi::xml_document& document, const std::string& xml, uint32_t options) {
    return LoadXmlText(document, xml.data(), xml.size(), options);
}

// Raw format adds no indentation or line breaks, so an expected tree can be written as one string
// and any whitespace in it comes from the parsed data.
std::string Serialised(pugi::xml_node node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Holds one of each thing the option bits affect: declaration, doctype, processing instruction,
// comment, padded values, a tab inside an attribute, character data and a CRLF line end.
const char* kSample = "<?xml version=\"1.0\"?>\n"
                      "<!DOCTYPE Data>\n"
                      "<?editor hint?>\n"
                      "<Data>\n"
                      "  <!--  a note  -->\n"
                      "  <Entry Name=\"  padded  \" Kind=\"a\tb\">  some   text  </Entry>\n"
                      "  <Raw><![CDATA[  kept <as> is  ]]></Raw>\r\n"
                      "</Data>";
} // namespace

TEST(XmlParse, RuleFileOptionsTrimAndDropWhatRulesDoNotUse) {
    pugi::xml_document document;
    ASSERT_TRUE(Load(document, kSample, XmlParseOption::RuleFiles));
    pugi::xml_node data = document.child("Data");
    ASSERT_TRUE(data);
    // Both ends of text, attributes and character data are trimmed, but the three spaces inside
    // "some   text" stay. The tab in Kind becomes a space, and the comment is gone.
    EXPECT_EQ(
        Serialised(data),
        "<Data><Entry Name=\"padded\" Kind=\"a b\">some   text</Entry><Raw><![CDATA[kept <as> is]]></Raw></Data>");
    // No doctype, processing instruction or comment nodes are kept.
    int others = 0;
    for (pugi::xml_node node : document.children()) {
        others += node.type() != pugi::node_element ? 1 : 0;
    }
    EXPECT_EQ(others, 0);
}

TEST(XmlParse, OtherOptionBits) {
    pugi::xml_document document;
    // Unlike the rule file options, these also collapse the inner run of spaces, so the same entry
    // reads "some text", and they keep the comment and the processing instruction.
    ASSERT_TRUE(Load(document, kSample, XmlParseOption::Default));
    pugi::xml_node data = document.child("Data");
    EXPECT_EQ(std::string(data.first_child().value()), "a note"); // comments kept, trimmed and normalised
    EXPECT_STREQ(data.child("Entry").text().get(), "some text");
    EXPECT_STREQ(data.child("Entry").attribute("Name").value(), "padded");
    EXPECT_TRUE(document.find_child([](pugi::xml_node n) { return n.type() == pugi::node_pi; }));

    ASSERT_TRUE(Load(document, kSample, 0));
    // Loading again replaces the whole tree, so the node has to be looked up anew; a handle from
    // the previous load must not be used.
    data = document.child("Data");
    EXPECT_STREQ(data.child("Entry").text().get(), "  some   text  ");
    EXPECT_STREQ(data.child("Entry").attribute("Name").value(), "  padded  ");
    EXPECT_FALSE(data.child("Raw").first_child()); // character data is not read without its bit
}

TEST(XmlParse, FilesAndBrokenInput) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("Data/Races"));
    folder.Write("Data/Races/RaceConfig.xml", "<Races><Race><Name>Vren</Name></Race></Races>");
    pugi::xml_document document;
    pugi::xml_parse_result result =
        LoadXmlFile(document, (folder.Path() + "\\DATA\\races\\raceconfig.XML").c_str(), XmlParseOption::RuleFiles);
    ASSERT_TRUE(result);
    EXPECT_STREQ(document.child("Races").child("Race").child_value("Name"), "Vren");

    EXPECT_EQ(LoadXmlFile(document, folder.File("missing.xml").c_str(), 976).status, pugi::status_file_not_found);
    // A failed load also discards what the document held before: the Races tree from the load
    // above is gone.
    EXPECT_FALSE(document.first_child());
    EXPECT_EQ(LoadXmlFile(document, nullptr, 976).status, pugi::status_file_not_found);

    const char* broken[] = {"<Races><Race>", "<Races></Wrong>", "not xml at all <", "", "<a b=\"1></a>"};
    for (const char* text : broken) {
        folder.Write("broken.xml", text);
        result = LoadXmlFile(document, folder.File("broken.xml").c_str(), 976);
        // A text counts as refused if parsing fails or if it leaves no root element; callers need
        // both checks before they use the document.
        EXPECT_FALSE(result && document.document_element()) << text;
    }
}

TEST(XmlWriter, ElementFunctions) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Root");
    // Zero is a value and gets its element, while empty or null text adds nothing and returns an
    // empty node.
    EXPECT_EQ(XmlAddElementInt(root, "Count", 0).name(), std::string("Count"));
    EXPECT_FALSE(XmlAddElementText(root, "Empty", ""));
    EXPECT_FALSE(XmlAddElementText(root, "Null", nullptr));
    XmlAddElementInt(root, "Negative", -12);
    XmlAddElementFloat(root, "Scale", 1.5f);
    // Colours come in as alpha, red, green, blue and are written as red, green, blue, alpha. An
    // alpha of 0 is written as 255, so 0x00102030 gives 16,32,48,255, while 0x80FF0001 keeps its
    // alpha of 128.
    XmlAddElementColor(root, "Clear", 0x00102030u);
    XmlAddElementColor(root, "Solid", 0x80FF0001u);
    XmlAddElementText(root, "Cdata", "a<b", pugi::node_cdata);
    // With an empty name no element is made: the text goes straight into the parent, and the
    // parent is what comes back.
    EXPECT_EQ(XmlAddElementText(root, "", "loose"), root);
    EXPECT_EQ(Serialised(root), "<Root><Count>0</Count><Negative>-12</Negative><Scale>1.5000</Scale>"
                                "<Clear>16,32,48,255</Clear><Solid>255,0,1,128</Solid><Cdata><![CDATA[a<b]]></Cdata>"
                                "loose</Root>");
}

TEST(XmlWriter, AttributesGoToTheFirstDescendantInDocumentOrder) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Root");
    pugi::xml_node branch = root.append_child("Branch");
    branch.append_child("Deep").append_child("Target").append_attribute("id") = "inner";
    root.append_child("Target").append_attribute("id") = "outer";

    // The search goes depth first, so the Target three levels down under Branch is met before the
    // one directly under the root, which stays unmarked.
    XmlSetAttribute(root, "Target", "Mark", "1");
    XmlSetAttributeInt(root, "Target", "Mark", 2); // a second attribute of the same name
    // An empty element name means the given node itself; a name that is not found, as in the next
    // call, changes nothing.
    XmlSetAttribute(root, "", "Version", "3");
    XmlSetAttribute(root, "Absent", "Mark", "x");
    EXPECT_EQ(Serialised(root), "<Root Version=\"3\"><Branch><Deep><Target id=\"inner\" Mark=\"1\" Mark=\"2\"/></Deep>"
                                "</Branch><Target id=\"outer\"/></Root>");
}

// Names are sorted, equal names are all kept in the order they were added, and a pair with an
// empty value is left out.
TEST(XmlWriter, BucketWritesItsPairsInNameOrder) {
    CXmlPropertyBucket bucket;
    bucket.AddProperty("Zeta", "last");
    bucket.AddProperty("Alpha", "first");
    bucket.AddProperty("Blank", "");
    bucket.AddProperty("Alpha", "again");
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Record");
    bucket.WriteXml(root);
    EXPECT_EQ(Serialised(root), "<Record><Alpha>first</Alpha><Alpha>again</Alpha><Zeta>last</Zeta></Record>");
}

TEST(XmlDocumentWriter, SavesTheDeclarationAndBytesAndReadsBack) {
    TempFolder folder;
    std::string path = folder.File("Custom.raceconfigxml");
    folder.Write("Custom.raceconfigxml", "an older, longer file that is replaced whole by the new one");
    {
        // The empty encoding argument yields ISO-8859-1 in the declaration, as the text check
        // below shows.
        XmlDocumentWriter writer("XR2Races", "", "urn:races");
        pugi::xml_node race = writer.AppendElement(writer.GetRoot(), "Race");
        // \xE9 is one byte in ISO-8859-1 and must reach the file as that same byte, not as a
        // two-byte UTF-8 sequence; only the ampersand is escaped.
        XmlAddElementText(race, "Name", "Vr\xE9n & Co");
        XmlSetAttributeInt(race, "", "ConfigVersion", 3);
        EXPECT_EQ(writer.Save(path.c_str()), 0);
        EXPECT_EQ(writer.GetPath(), path);
    }
    std::string text = TempFolder::ReadFile(path);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: any byte before the declaration fails it.
    EXPECT_EQ(
        text.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<XR2Races xmlns=\"urn:races\">",
                   0),
        0u)
        << text;
    EXPECT_NE(text.find("<Name>Vr\xE9n &amp; Co</Name>"), std::string::npos) << text;
    // Only the file itself is left in the folder: no temporary file stays behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);

    pugi::xml_document document;
    ASSERT_TRUE(LoadXmlFile(document, path.c_str(), XmlParseOption::RuleFiles));
    CPropertyBucketParser parser;
    // Name was written as a child element and ConfigVersion as an attribute of Race, yet both come
    // back as properties of one bucket.
    ReadPropertyBucket(document.document_element().first_child(), parser);
    EXPECT_STREQ(parser.GetBucket().GetValue("Name"), "Vr\xE9n & Co");
    EXPECT_EQ(parser.GetBucket().GetInt("ConfigVersion", 0), 3);
}

TEST(XmlDocumentWriter, FailuresWriteNothing) {
    TempFolder folder;
    // An empty root name leaves the writer without a root, so saving fails and creates no file.
    XmlDocumentWriter noRoot("");
    EXPECT_EQ(noRoot.Save(folder.File("a.xml").c_str()), kXmlWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.xml")));
    EXPECT_FALSE(noRoot.GetRoot());

    XmlDocumentWriter writer("Root", "windows-1252");
    EXPECT_EQ(writer.Save(""), kXmlWriteFailed);
    EXPECT_EQ(writer.Save(nullptr), kXmlWriteFailed);
    EXPECT_EQ(writer.Save(folder.File("no/such/folder/a.xml").c_str()), kXmlWriteFailed);
    // The same writer saves after three failed attempts, so a failure does not spoil the document
    // it holds.
    EXPECT_EQ(writer.Save(folder.File("b.xml").c_str()), 0);
    EXPECT_NE(TempFolder::ReadFile(folder.File("b.xml")).find("encoding=\"windows-1252\""), std::string::npos);
}
