// Property buckets and the generic XML record reader.
#include "Foundation/PropertyBucket.h"

#include "Foundation/XmlWriter.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
// Text to integer as the runtime library reads it, saturated to 32 bits.
int32_t TextToInt(const char* text) {
    // Parsing stops at the first character that is no digit, so "12px" gives 12 and "abc" gives 0.
    // The wide type lets 3000000000 be clamped to 2147483647 instead of wrapping to a negative
    // number.
    long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(
        std::clamp<long long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void AddAttributes(CPropertyBucket& bucket, const pugi::xml_node& node) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        // Attributes with empty values are dropped, so a later lookup falls back to the caller's
        // default instead of finding an empty text.
        if (*attribute.name() != '\0' && *attribute.value() != '\0') {
            bucket.AddProperty(attribute.name(), attribute.value());
        }
    }
}
} // namespace

CPropertyBucket& CPropertyBucket::operator=(const CPropertyBucket& other) {
    if (this != &other) {
        m_properties = other.m_properties;
    }
    return *this;
}

void CPropertyBucket::Clear() {
    m_properties.clear();
}

bool CPropertyBucket::HasProperty(std::string_view name) const {
    return m_properties.find(name) != m_properties.end();
}

bool CPropertyBucket::FindProperty(std::string_view name, Properties::const_iterator& position) const {
    // A name may hold several values; lower_bound lands on the first one added, whereas find may
    // return any of them. For a missing name it lands on the next greater one, hence the
    // comparison below.
    auto found = m_properties.lower_bound(name);
    if (found == m_properties.end() || found->first != name) {
        return false;
    }
    position = found;
    return true;
}

const char* CPropertyBucket::GetValue(std::string_view name) const {
    Properties::const_iterator position;
    // The pointer refers to the stored string itself, so it is valid only until that property is
    // changed or removed.
    return FindProperty(name, position) ? position->second.c_str() : nullptr;
}

const char* CPropertyBucket::GetString(std::string_view name, const char* defaultValue) const {
    const char* value = GetValue(name);
    return value ? value : defaultValue;
}

int32_t CPropertyBucket::GetInt(std::string_view name, int32_t defaultValue) const {
    const char* value = GetValue(name);
    // The default stands in only for a missing name; a text that is no number gives 0.
    return value ? TextToInt(value) : defaultValue;
}

float CPropertyBucket::GetFloat(std::string_view name, float defaultValue) const {
    const char* value = GetValue(name);
    return value ? static_cast<float>(std::strtod(value, nullptr)) : defaultValue;
}

uint32_t CPropertyBucket::GetColor(std::string_view name, uint32_t defaultValue) const {
    const char* value = GetValue(name);
    uint32_t color = value ? static_cast<uint32_t>(TextToInt(value)) : defaultValue;
    // The top byte is forced to full, for the default too: a default of 0 comes back as
    // 0xFF000000.
    return color | 0xFF000000u;
}

int32_t CPropertyBucket::GetAllValues(std::string_view name, std::vector<std::string>& values) const {
    values.clear();
    auto range = m_properties.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        values.push_back(it->second);
    }
    return static_cast<int32_t>(values.size());
}

void CPropertyBucket::AddProperty(std::string_view name, std::string_view text) {
    // Inserting at the end of the equal range keeps the values of one name in the order added.
    m_properties.emplace_hint(m_properties.upper_bound(name), std::string(name), std::string(text));
}

void CPropertyBucket::AddInt(std::string_view name, int32_t value) {
    AddProperty(name, std::to_string(value));
}

void CPropertyBucket::AddColor(std::string_view name, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    // The packed value is stored as signed decimal text: red 255 with alpha 255 is 0xFFFF0000,
    // written as "-65536". In this form it passes through TextToInt without being clamped.
    uint32_t packed = (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(red) << 16) |
                      (static_cast<uint32_t>(green) << 8) | blue;
    AddInt(name, static_cast<int32_t>(packed));
}

void CPropertyBucket::AddPropertyLine(const char* line) {
    if (line == nullptr) {
        return;
    }
    std::string_view text(line);
    size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        AddProperty(text, text);
    } else {
        // Only the first blank separates, so "title Hello World" stores "Hello World" under
        // "title". A line without a blank serves as both name and value.
        AddProperty(text.substr(0, blank), text.substr(blank + 1));
    }
}

bool CPropertyBucket::SetString(std::string_view name, std::string_view text) {
    auto found = m_properties.lower_bound(name);
    if (found != m_properties.end() && found->first == name) {
        // Only the first value of the name is replaced; further values under the same name stay as
        // they are.
        found->second.assign(text);
        return true;
    }
    AddProperty(name, text);
    return false;
}

void CPropertyBucket::SetInt(std::string_view name, int32_t value) {
    SetString(name, std::to_string(value));
}

void CXmlPropertyBucket::Assign(const CPropertyBucket& other) {
    if (&other != this) {
        CPropertyBucket::operator=(other);
    }
    // Runs even on self-assignment, where the copy is skipped, so a caller can rely on the
    // notification.
    OnChanged();
}

void CXmlPropertyBucket::WriteXml(pugi::xml_node parent) const {
    for (const auto& [name, text] : GetProperties()) {
        XmlAddElementText(parent, name.c_str(), text.c_str(), pugi::node_pcdata);
    }
}

bool CPropertyBucketParser::begin(pugi::xml_node& node) {
    m_bucket.Clear();
    // The record's own attributes go in before anything from its descendants, so they come first
    // among values of the same name and are what GetValue returns.
    AddAttributes(m_bucket, node);
    return true;
}

bool CPropertyBucketParser::for_each(pugi::xml_node& node) {
    // The traversal visits descendants at every depth and puts them all into the one flat bucket.
    // An element without children is passed over together with its attributes.
    if (node.type() != pugi::node_element || !node.first_child()) {
        return true;
    }
    pugi::xml_node child = node.first_child();
    // For <name>Bob</name> the first child is the text node, giving "name" the value "Bob". When
    // the first child is an element its value is empty, so only the attributes are added here, and
    // that child gets its own visit.
    if (child.type() != pugi::node_null && *child.value() != '\0') {
        m_bucket.AddProperty(node.name(), child.value());
    }
    AddAttributes(m_bucket, node);
    return true;
}

bool CPropertyBucketParser::end(pugi::xml_node& /*node*/) {
    // Called once after the whole walk, so OnChanged sees the complete bucket.
    m_bucket.OnChanged();
    return true;
}

bool ReadPropertyBucket(pugi::xml_node record, CPropertyBucketParser& parser) {
    if (!record) {
        // A missing record still empties the bucket, so values of an earlier record cannot linger;
        // OnChanged is not called on this path.
        parser.GetBucket().Clear();
        return false;
    }
    return record.traverse(parser);
}
