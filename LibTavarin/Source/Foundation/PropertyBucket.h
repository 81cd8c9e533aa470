// Property buckets: ordered name/text pairs with typed getters that take a default, into which
// most data records are read first. Several values may share a name; they keep the order in which
// they were added, and the single-value getters see the first. Names are case-sensitive.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CPropertyBucket {
public:
    using Properties = std::multimap<std::string, std::string, std::less<>>;

    CPropertyBucket() = default;
    CPropertyBucket(const CPropertyBucket& other) = default;
    CPropertyBucket& operator=(const CPropertyBucket& other);
    virtual ~CPropertyBucket() = default;

    // Removes every pair.
    virtual void Clear();

    bool HasProperty(std::string_view name) const;
    // The position of the first value under the name; false when there is none.
    bool FindProperty(std::string_view name, Properties::const_iterator& position) const;
    // The first value added under the name, or null.
    const char* GetValue(std::string_view name) const;
    const char* GetString(std::string_view name, const char* defaultValue) const;
    // The number at the start of the value (leading blanks and a sign allowed; no number gives 0),
    // or the default when the name is absent.
    int32_t GetInt(std::string_view name, int32_t defaultValue) const;
    float GetFloat(std::string_view name, float defaultValue) const;
    // The integer value (or the default) with the alpha bits 24-31 set to 255.
    uint32_t GetColor(std::string_view name, uint32_t defaultValue) const;
    // Replaces the list's contents with every value under the name, in the order added.
    int32_t GetAllValues(std::string_view name, std::vector<std::string>& values) const;

    // Adds a pair after any existing pairs of that name.
    void AddProperty(std::string_view name, std::string_view text);
    void AddInt(std::string_view name, int32_t value);
    // The colour packed alpha, red, green, blue from the high byte down, written as a signed number.
    void AddColor(std::string_view name, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // "name value": split at the first blank; a line without one is both name and value.
    void AddPropertyLine(const char* line);
    // Replaces the first value under the name, or adds the pair; true when a value existed.
    bool SetString(std::string_view name, std::string_view text);
    void SetInt(std::string_view name, int32_t value);

    const Properties& GetProperties() const { return m_properties; }
    size_t GetCount() const { return m_properties.size(); }

private:
    Properties m_properties;
};

// A bucket that is a record of an XML file: it can take another bucket's pairs and write itself
// as child elements.
class CXmlPropertyBucket : public CPropertyBucket {
public:
    // Takes a copy of the other's pairs (unless it is this bucket), then calls OnChanged.
    virtual void Assign(const CPropertyBucket& other);
    // Called after the pairs were replaced or read; records that cache values override it.
    virtual void OnChanged() {}
    // A second hook for derived records; empty here.
    virtual void OnChangedExtra() {}
    // Appends one child element per pair, in name order; a pair with an empty text writes nothing.
    virtual void WriteXml(pugi::xml_node parent) const;
};

// Reads one XML record element into a flat bucket: the record's attributes, then, for every
// descendant element that has children, its first child's text under the element's name and then
// its attributes. An element without children contributes nothing, not even its attributes.
//
//   CPropertyBucketParser parser;
//   record.traverse(parser);
//   Use(parser.GetBucket());
class CPropertyBucketParser : public pugi::xml_tree_walker {
public:
    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;
    bool end(pugi::xml_node& node) override;

    CXmlPropertyBucket& GetBucket() { return m_bucket; }
    const CXmlPropertyBucket& GetBucket() const { return m_bucket; }

private:
    CXmlPropertyBucket m_bucket;
};

// Walks the record element with the parser; the bucket holds the record afterwards.
bool ReadPropertyBucket(pugi::xml_node record, CPropertyBucketParser& parser);
