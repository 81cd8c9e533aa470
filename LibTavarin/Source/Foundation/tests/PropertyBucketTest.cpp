// Property buckets and the XML record reader.
#include "Foundation/PropertyBucket.h"

#include "Foundation/XmlParse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// A single-value getter returns the first entry under a name, while the list getter returns them
// all in the order they were added.
TEST(PropertyBucket, ValuesUnderOneNameKeepTheirOrder) {
    CPropertyBucket bucket;
    bucket.AddProperty("Size", "3");
    bucket.AddProperty("Name", "Frigate");
    bucket.AddProperty("Size", "5");
    EXPECT_EQ(bucket.GetInt("Size", 0), 3);
    // The old content shows that the output list is emptied first, also when nothing is found.
    std::vector<std::string> values = {"stale"};
    EXPECT_EQ(bucket.GetAllValues("Size", values), 2);
    EXPECT_EQ(values, (std::vector<std::string>{"3", "5"}));

    // True means an existing value was replaced, and only the first one: "5" stays. False means
    // the name was absent and has been added, not that the call failed.
    EXPECT_TRUE(bucket.SetString("Size", "7"));
    EXPECT_EQ(bucket.GetAllValues("Size", values), 2);
    EXPECT_EQ(values, (std::vector<std::string>{"7", "5"}));
    EXPECT_FALSE(bucket.SetString("Speed", "4"));
    EXPECT_EQ(bucket.GetInt("Speed", 0), 4);

    EXPECT_FALSE(bucket.HasProperty("size")); // names are case-sensitive
    EXPECT_EQ(bucket.GetValue("size"), nullptr);
    EXPECT_EQ(bucket.GetAllValues("size", values), 0);
    EXPECT_TRUE(values.empty());
    CPropertyBucket::Properties::const_iterator position;
    ASSERT_TRUE(bucket.FindProperty("Size", position));
    EXPECT_EQ(position->second, "7");
    // A mere prefix of a stored name is no match.
    EXPECT_FALSE(bucket.FindProperty("Siz", position));
}

TEST(PropertyBucket, TypedGettersAndTheirDefaults) {
    CPropertyBucket bucket;
    bucket.AddProperty("Cost", "abc");
    bucket.AddProperty("Count", "  -42 ships");
    bucket.AddProperty("Huge", "99999999999");
    bucket.AddProperty("Ratio", "0.25");
    bucket.AddProperty("Blue", "255");
    bucket.AddProperty("Empty", "");
    struct IntCase {
        const char* name;
        int32_t fallback;
        int32_t expected;
    };
    // The fallback is used only for an absent name; a value that is present but not numeric gives
    // 0. Reading stops at the first character that is not part of the number, and a value beyond
    // the 32-bit range is held at the limit.
    const IntCase ints[] = {
        {"Cost", 10, 0},     // present without a number
        {"Missing", 10, 10}, // absent
        {"Count", 0, -42},   {"Huge", 0, INT32_MAX}, {"Empty", 7, 0},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(bucket.GetInt(c.name, c.fallback), c.expected) << c.name;
    }
    EXPECT_FLOAT_EQ(bucket.GetFloat("Ratio", 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(bucket.GetFloat("Cost", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(bucket.GetFloat("Missing", 1.5f), 1.5f);
    // The alpha byte comes back as full: 255 is 0x000000FF and becomes 0xFF0000FF. The fallback is
    // treated the same way.
    EXPECT_EQ(bucket.GetColor("Blue", 0), 0xFF0000FFu);
    EXPECT_EQ(bucket.GetColor("Missing", 0x00102030u), 0xFF102030u);
    EXPECT_STREQ(bucket.GetString("Missing", "none"), "none");
    EXPECT_EQ(bucket.GetString("Missing", nullptr), nullptr);
    // An empty value counts as present, so the default is not used.
    EXPECT_STREQ(bucket.GetString("Empty", "none"), "");
}

TEST(PropertyBucket, WritersAndLines) {
    CPropertyBucket bucket;
    bucket.AddColor("Red", 255, 0, 0, 255);
    // Colors are stored as signed decimal text: opaque red is 0xFFFF0000, which is -65536 as a
    // 32-bit integer. Reading it back restores the same bits.
    EXPECT_STREQ(bucket.GetValue("Red"), "-65536");
    EXPECT_EQ(bucket.GetColor("Red", 0), 0xFFFF0000u);
    bucket.AddInt("Negative", -7);
    EXPECT_STREQ(bucket.GetValue("Negative"), "-7");
    bucket.SetInt("Negative", 12);
    EXPECT_STREQ(bucket.GetValue("Negative"), "12");

    // A line without a blank serves as both name and value.
    bucket.AddPropertyLine("Title");
    EXPECT_STREQ(bucket.GetValue("Title"), "Title");
    bucket.AddPropertyLine("Caption  My Screen");
    EXPECT_STREQ(bucket.GetValue("Caption"), " My Screen"); // only the first blank is consumed
    bucket.AddPropertyLine(nullptr);

    // The copy must own its entries, since the source is cleared before the copy is read.
    CPropertyBucket copy(bucket);
    bucket.Clear();
    EXPECT_EQ(bucket.GetCount(), 0u);
    EXPECT_STREQ(copy.GetValue("Caption"), " My Screen");
    bucket = copy;
    // Assigning a bucket to itself must not clear it before copying; the count is compared with
    // that of the untouched copy.
    bucket = bucket;
    EXPECT_EQ(bucket.GetCount(), copy.GetCount());
}

namespace {
class CountingBucket : public CXmlPropertyBucket {
public:
    void OnChanged() override { ++changes; }
    int changes = 0;
};

// The caller owns the document because the returned node is only a handle into it and is valid no
// longer than the document. The check is an EXPECT since gtest's fatal assertions need a function
// returning void.
pugi::xml_node FirstRecord(pugi::xml_document& document, const char* xml) {
    EXPECT_TRUE(LoadXmlText(document, xml, std::strlen(xml), XmlParseOption::RuleFiles));
    return document.document_element().first_child();
}
} // namespace

TEST(PropertyBucket, AssignCopiesAndAnnounces) {
    CPropertyBucket source;
    source.AddProperty("A", "1");
    CountingBucket bucket;
    bucket.AddProperty("Old", "x");
    bucket.Assign(source);
    // One announcement for the whole assignment; the AddProperty call before it made none.
    EXPECT_EQ(bucket.changes, 1);
    EXPECT_FALSE(bucket.HasProperty("Old"));
    EXPECT_STREQ(bucket.GetValue("A"), "1");
    bucket.Assign(bucket); // itself: nothing copied, still announced
    EXPECT_EQ(bucket.changes, 2);
    EXPECT_STREQ(bucket.GetValue("A"), "1");
}

TEST(PropertyBucketParser, RecordsBecomeFlatBuckets) {
    pugi::xml_document document;
    pugi::xml_node record = FirstRecord(document, R"(<Items>
        <Item Name="A" Empty="">
            <Cost>5</Cost>
            <Flag Value="1"/>
            <Group Kind="outer"><Inner>  deep  </Inner></Group>
            <Note><![CDATA[ <raw> text ]]></Note>
            <Escaped>Research &amp; Development</Escaped>
            <Tech>Lasers</Tech><Tech>Shields</Tech>
        </Item>
        <Item Name="B"><Cost>9</Cost></Item>
    </Items>)");
    CPropertyBucketParser parser;
    ASSERT_TRUE(ReadPropertyBucket(record, parser));
    const CXmlPropertyBucket& bucket = parser.GetBucket();
    EXPECT_STREQ(bucket.GetValue("Name"), "A");
    EXPECT_FALSE(bucket.HasProperty("Empty")); // attributes without a value are skipped
    EXPECT_EQ(bucket.GetInt("Cost", 0), 5);
    EXPECT_FALSE(bucket.HasProperty("Flag"));  // an element without children gives nothing,
    EXPECT_FALSE(bucket.HasProperty("Value")); // not even its attributes
    EXPECT_FALSE(bucket.HasProperty("Group")); // its first child is an element: no text of its own
    // Attributes of an element that has children are kept even when the element itself yields no
    // value, in contrast to Flag above.
    EXPECT_STREQ(bucket.GetValue("Kind"), "outer");
    EXPECT_STREQ(bucket.GetValue("Inner"), "deep"); // nested names land at the same level, trimmed
    EXPECT_STREQ(bucket.GetValue("Note"), "<raw> text");
    EXPECT_STREQ(bucket.GetValue("Escaped"), "Research & Development");
    std::vector<std::string> techs;
    // Repeated elements become repeated entries under one name, in document order.
    EXPECT_EQ(bucket.GetAllValues("Tech", techs), 2);
    EXPECT_EQ(techs, (std::vector<std::string>{"Lasers", "Shields"}));

    // The parser is reused: each record starts from an empty bucket.
    ASSERT_TRUE(ReadPropertyBucket(record.next_sibling(), parser));
    // Just Name and Cost: nothing of the first record, such as its Tech entries, is left over.
    EXPECT_EQ(parser.GetBucket().GetCount(), 2u);
    EXPECT_EQ(parser.GetBucket().GetInt("Cost", 0), 9);

    // A null node reports failure but still empties the bucket, so a caller cannot go on reading
    // the previous record by mistake.
    EXPECT_FALSE(ReadPropertyBucket(pugi::xml_node(), parser));
    EXPECT_EQ(parser.GetBucket().GetCount(), 0u);
}

// The declared encoding must not lead to a conversion: \xE9 stays one byte, where UTF-8 would need
// two. When changing these literals, note that a hex escape takes in every hex digit that follows
// it; here the next letters, n and r, end it.
TEST(PropertyBucketParser, TextsStayTheBytesOfTheFile) {
    pugi::xml_document document;
    pugi::xml_node record =
        FirstRecord(document, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                              "<Races><Race Name=\"Vr\xE9n\"><Motto>S\xFCr \xA9</Motto></Race></Races>");
    CPropertyBucketParser parser;
    ReadPropertyBucket(record, parser);
    EXPECT_STREQ(parser.GetBucket().GetValue("Name"), "Vr\xE9n");
    EXPECT_STREQ(parser.GetBucket().GetValue("Motto"), "S\xFCr \xA9");
}
