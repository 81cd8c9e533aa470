// High-score entries from a game report's records: the report's XML read into a record, each
// record into an entry; the texts stay the table's (or plain) whatever the values.
#include "FuzzSupport.h"

#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Saves/HighScoreType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) {
        return 0;
    }
    pugi::xml_document document;
    if (!LoadXmlText(document, reinterpret_cast<const char*>(data), size, XmlParseOption::RuleFiles)) {
        return 0;
    }
    int32_t records = 0;
    for (pugi::xml_node record : document.document_element().children()) {
        if (record.type() != pugi::node_element || ++records > 64) {
            continue;
        }
        CPropertyBucketParser parser;
        ReadPropertyBucket(record, parser);
        CHighScoreType entry;
        entry.ReadFromBucket(parser.GetBucket());
        FUZZ_CHECK(entry.rankText == "1");
        FUZZ_CHECK(entry.dateText.empty() || entry.dateText.size() == 10);
        FUZZ_CHECK(!entry.alignmentText.empty());
    }
    return 0;
}
