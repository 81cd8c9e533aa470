// Reading rule files: parsing, record buckets and the "where are we" note for error messages.
#include "Rules/RuleFiles.h"

#include "Foundation/DebugLog.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Platform/Os/Paths.h"
#include "Rules/RulesDigest.h"

#include <cstring>

namespace {
// The file and record being read on this thread.
struct ReadPosition {
    // Empty outside a read, which CurrentRuleSource takes as "no position".
    std::string file;
    // 0 while no record is being read; the first record is 1.
    int32_t record = 0;
};
// One per thread, so that files read on different threads do not overwrite each other's position.
thread_local ReadPosition t_position;

// Sets the position for the life of the object and restores the one before (readers nest: a
// family reader may read another file).
class PositionScope {
public:
    // The old position is copied before the body overwrites it; the destructor needs that copy to
    // put the outer reader's file and record back.
    explicit PositionScope(const std::string& file) : m_saved(t_position) {
        t_position.file = file;
        t_position.record = 0;
    }
    ~PositionScope() { t_position = m_saved; }
    // A copy would restore the saved position a second time, at the wrong moment.
    PositionScope(const PositionScope&) = delete;
    PositionScope& operator=(const PositionScope&) = delete;

private:
    ReadPosition m_saved;
};

// Parses into the document; a file that exists but cannot be parsed is logged.
void ParseInto(const std::string& path, pugi::xml_document& parser, uint32_t options) {
    // The parser is shared by many files. Without this reset an empty path would leave the
    // previous file's nodes for the reader.
    parser.reset();
    if (path.empty()) {
        return;
    }
    pugi::xml_parse_result result = LoadXmlFile(parser, path.c_str(), options);
    if (!result && result.status != pugi::status_file_not_found) {
        DebugError("Rule file %s could not be read: %s (at byte %ld). Its records are skipped.", path.c_str(),
                   result.description(), static_cast<long>(result.offset));
        // A failed parse can leave the nodes read up to the error; they are dropped so that half a
        // file is not taken for a whole one.
        parser.reset();
    }
}
} // namespace

// For example "Techs.xml, record 3", or "Techs.xml" alone while no record is being read.
std::string CurrentRuleSource() {
    if (t_position.file.empty()) {
        return {};
    }
    if (t_position.record <= 0) {
        return t_position.file;
    }
    return t_position.file + ", record " + std::to_string(t_position.record);
}

void SetCurrentRuleRecord(int32_t record) {
    t_position.record = record;
}

pugi::xml_node FindFirstElement(pugi::xml_node start, const char* name) {
    if (!start || name == nullptr) {
        return {};
    }
    // The start node is tested by itself because find_node looks at its descendants only.
    if (start.type() == pugi::node_element && std::strcmp(start.name(), name) == 0) {
        return start;
    }
    return start.find_node([name](pugi::xml_node node) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
    });
}

int32_t ParseDataFile(const std::string& path, pugi::xml_document& parser, uint32_t options,
                      const DocumentReader& reader, bool collect, std::string* checksum, int32_t fromMod) {
    PositionScope position(path);
    ParseInto(path, parser, options);
    if (collect && checksum != nullptr) {
        // AppendDataChecksum replaces the text it is given. The separate string keeps the digests
        // of earlier files in checksum. The digest is taken before the reader runs, since the
        // reader gets a document it may change.
        std::string digest;
        AppendDataChecksum(parser, digest);
        checksum->append(digest);
    }
    int32_t result = reader ? reader(parser, fromMod) : 0;
    // This frees the nodes, so a reader must not keep node handles after it returns.
    parser.reset();
    return result;
}

void ForEachRuleRecord(pugi::xml_node root, const char* rootName,
                       const std::function<void(CPropertyBucket& record)>& reader) {
    pugi::xml_node records = FindFirstElement(root, rootName);
    if (!records) {
        return;
    }
    CPropertyBucketParser bucketParser;
    int32_t index = 0;
    for (pugi::xml_node record = records.first_child(); record; record = record.next_sibling()) {
        if (record.type() != pugi::node_element) {
            continue;
        }
        // Counted before the "NoParse" test, so the number matches the element's place in the
        // file: when record 2 is skipped, the next one is still record 3. Comments and other
        // non-elements do not count.
        t_position.record = ++index;
        if (record.attribute("NoParse")) {
            continue;
        }
        // The bucket belongs to a parser that is local to this function and reused for each
        // record, so the reader must copy what it wants to keep.
        if (ReadPropertyBucket(record, bucketParser)) {
            reader(bucketParser.GetBucket());
        }
    }
    // Errors raised after the walk name the file alone, not its last record.
    t_position.record = 0;
}

int32_t LoadRuleFile(const std::string& path, pugi::xml_document& parser, uint32_t options, const char* rootName,
                     const RecordReader& reader, bool collect, std::string* checksum) {
    PositionScope position(path);
    ParseInto(path, parser, options);
    if (collect && checksum != nullptr) {
        // A separate string for the same reason as in ParseDataFile: the digest call replaces its
        // text.
        std::string digest;
        AppendDataChecksum(parser, digest);
        checksum->append(digest);
    }
    classGalaxy* galaxy = GetGalaxy();
    ForEachRuleRecord(parser, rootName, [&](CPropertyBucket& record) {
        if (reader) {
            reader(galaxy, record);
        }
    });
    parser.reset();
    return 0;
}

int32_t ParseXmlFile(const std::string& path, pugi::xml_document& parser, uint32_t options, const NodeReader& reader) {
    PositionScope position(path);
    ParseInto(path, parser, options);
    int32_t result = reader ? reader(parser) : 0;
    parser.reset();
    return result;
}
