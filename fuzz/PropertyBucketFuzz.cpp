// Rule files as the loaders read them: XML parsed with the rule-file options (or other option bits
// a caller passes), every record element read into a property bucket, its values read typed, and
// the record written back as XML and read again.
#include "FuzzSupport.h"

#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Foundation/XmlWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    // Rule-file options, unless the input ends in a zero byte after two bytes of other option bits
    // (the parser stops at the zero byte anyway).
    uint32_t options = XmlParseOption::RuleFiles;
    if (size >= 3 && data[size - 1] == 0) {
        options = data[size - 3] | (data[size - 2] << 8);
        size -= 3;
    }
    std::string text(reinterpret_cast<const char*>(data), size);

    pugi::xml_document document;
    if (!LoadXmlText(document, text.data(), text.size(), options)) {
        return 0;
    }
    int records = 0;
    for (pugi::xml_node record : document.document_element().children()) {
        if (record.type() != pugi::node_element || record.attribute("NoParse") || ++records > 256) {
            continue;
        }
        CPropertyBucketParser parser;
        ReadPropertyBucket(record, parser);
        const CXmlPropertyBucket& bucket = parser.GetBucket();
        std::vector<std::string> values;
        for (const auto& [name, value] : bucket.GetProperties()) {
            FUZZ_CHECK(bucket.GetValue(name) != nullptr);
            bucket.GetInt(name, 0);
            bucket.GetFloat(name, 0.0f);
            bucket.GetColor(name, 0);
            FUZZ_CHECK(bucket.GetAllValues(name, values) > 0);
        }
        // Written as the game writes its records, and read back.
        pugi::xml_document written;
        pugi::xml_node root = written.append_child("Record");
        bucket.WriteXml(root);
        std::string xml = XmlDocumentText(written);
        pugi::xml_document reread;
        LoadXmlText(reread, xml.data(), xml.size(), XmlParseOption::RuleFiles);
        CPropertyBucketParser again;
        ReadPropertyBucket(reread.document_element(), again);
        FUZZ_CHECK(again.GetBucket().GetCount() <= bucket.GetCount());
    }
    return 0;
}
