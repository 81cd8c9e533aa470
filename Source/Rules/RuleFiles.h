// The three ways a rule file is read: a whole document handed to a family reader (with its data
// digest collected on request), the records of one root element handed one by one as property
// buckets, and a plain parse for translation and text files.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>

class CPropertyBucket;
class classGalaxy;

// A family reader of a whole document; fromMod is 1 for a file of the mod folder.
using DocumentReader = std::function<int32_t(pugi::xml_document& document, int32_t fromMod)>;
// A record reader: one record element already read into a bucket.
using RecordReader = std::function<void(classGalaxy* galaxy, CPropertyBucket& record)>;
// A reader of a parsed document's root node (an empty node when the file could not be read).
using NodeReader = std::function<int32_t(pugi::xml_node root)>;

// Parses the file (the parser is reused for every file of one load), appends the document's data
// digest to the checksum text when collect is set, hands the document to the reader and frees
// it. Answers the reader's result. A missing file is an empty document; a file that exists but
// is not XML is logged as an error and read as an empty document.
int32_t ParseDataFile(const std::string& path, pugi::xml_document& parser, uint32_t options,
                      const DocumentReader& reader, bool collect, std::string* checksum, int32_t fromMod);

// Parses the file, appends its data digest when collect is set, and hands every child element
// of the first element named rootName (anywhere in the document) that carries no "NoParse"
// attribute to the reader as a bucket. A missing file or root gives no records. Always 0.
int32_t LoadRuleFile(const std::string& path, pugi::xml_document& parser, uint32_t options, const char* rootName,
                     const RecordReader& reader, bool collect, std::string* checksum);

// Parses the file, hands its root node to the reader and frees the document; never collects a
// digest. Answers the reader's result.
int32_t ParseXmlFile(const std::string& path, pugi::xml_document& parser, uint32_t options, const NodeReader& reader);

// The first element of that name at or below the node, depth first in document order; empty
// when there is none.
pugi::xml_node FindFirstElement(pugi::xml_node start, const char* name);

// Each record element of the first element named rootName, read into a bucket and handed to
// the reader ("NoParse" records skipped). Used by the translation passes of record families.
void ForEachRuleRecord(pugi::xml_node root, const char* rootName,
                       const std::function<void(CPropertyBucket& record)>& reader);

// The file and record being read, for error messages: "<file>, record <n>" (records count from
// 1 within the file); empty outside a read.
std::string CurrentRuleSource();
// Notes the record being read (from 1) by walkers that step through records themselves.
void SetCurrentRuleRecord(int32_t record);
