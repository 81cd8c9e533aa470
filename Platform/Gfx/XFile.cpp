// The ".x" reader: templates and data objects parsed from the tokens of either form, references
// resolved once the whole file is read, and the objects handed out.
#include "Platform/Gfx/XFile.h"

#include "Platform/Gfx/TextureIO.h"
#include "Platform/Gfx/XFileInternal.h"
#include "Platform/Os/DebugOutput.h"

#include <cstring>
#include <new>
#include <unordered_map>

namespace gfx {
namespace {

// Objects nest, and templates hold templates, at most this deep: deeper is taken for a damaged file.
constexpr int kMaxDepth = 64;
// No object's data grows past this.
constexpr size_t kMaxObjectData = size_t{256} << 20;

bool IsSeparator(XTok k) {
    return k == XTok::Comma || k == XTok::Semicolon;
}

// Recursive-descent parser that reads tokens from the lexer and fills the template set and the
// contents it was given. ParseFile drives it: templates are registered as they are met, so one
// must come before the objects that use it, and each object's values are flattened into bytes by
// following its template. References are queued while reading and tied to their targets at the
// end. A method that returns false has stopped midway, leaving what was parsed so far in the set
// and contents, so the caller must discard or tolerate it.
class XParser {
public:
    XParser(XLexer& lexer, XTemplateSet& templates, XFileContents& out, std::string_view name)
        : m_lex(lexer), m_templates(templates), m_out(out), m_name(name) {}

    bool ParseFile();
    const std::string& Error() const { return m_error; }

private:
    // The parent is an index into the contents' objects and child is a place in that parent's
    // children. Indices are used because both vectors may move their elements as they grow.
    struct PendingReference {
        size_t parent = 0, child = 0;
        std::string name;
        Guid id;
        bool byId = false;
    };

    // Only the first message is kept, so the innermost cause survives when callers fail in turn.
    // Returning false lets a caller fail in one statement.
    bool Fail(const std::string& why) {
        if (m_error.empty()) {
            m_error = std::string(m_name) + ": " + why + " at " + m_lex.Where();
        }
        return false;
    }
    // The lexer's own complaint, or that the file ended early.
    bool Unexpected(const XToken& t, const char* wanted) {
        if (t.kind == XTok::Error) {
            return Fail(m_lex.Problem());
        }
        if (t.kind == XTok::End) {
            return Fail(std::string("file ends where ") + wanted + " was expected");
        }
        return Fail(std::string(wanted) + " expected");
    }
    // Runs of separators count as one, so "1;;2,3" reads as three values.
    void SkipSeparators() {
        while (IsSeparator(m_lex.Peek().kind)) {
            m_lex.Next();
        }
    }
    bool ParseTemplate();
    bool ParseMember(XTemplate& t);
    bool ParseRestrictions(XTemplate& t);
    bool ParseObject(const std::string& templateName, size_t* index, int depth);
    bool ParseMembers(const XTemplate& t, XObject& o, int depth);
    bool ReadValue(XPrim prim, XObject& o, uint32_t* integer);
    bool ResolveReferences();

    XLexer& m_lex;
    XTemplateSet& m_templates;
    XFileContents& m_out;
    std::string_view m_name;
    std::string m_error;
    std::vector<PendingReference> m_pending;
    uint64_t m_values = 0; // values read so far, to catch arrays whose elements hold none
};

bool XParser::ParseFile() {
    for (;;) {
        XToken t = m_lex.Next();
        if (t.kind == XTok::End) {
            break;
        }
        if (t.kind == XTok::Template) {
            if (!ParseTemplate()) {
                return false;
            }
        } else if (t.kind == XTok::Name) {
            size_t index = 0;
            if (!ParseObject(t.text, &index, 0)) {
                return false;
            }
            // Nested objects are not listed here; they are reached through their parent's
            // children.
            m_out.topLevel.push_back(index);
        } else if (!IsSeparator(t.kind)) {
            return Unexpected(t, "a template or data object");
        }
    }
    // Has to wait for the end of the file, since a reference may name an object that comes later.
    return ResolveReferences();
}

// The template enters the set only when its closing brace has been read, so a broken one is not
// registered. One with the same name as an earlier template replaces it for later lookups.
bool XParser::ParseTemplate() {
    auto t = std::make_shared<XTemplate>();
    XToken name = m_lex.Next();
    if (name.kind != XTok::Name) {
        return Unexpected(name, "a template name");
    }
    t->name = name.text;
    XToken open = m_lex.Next();
    if (open.kind != XTok::OBrace) {
        return Unexpected(open, "'{'");
    }
    XToken id = m_lex.Next();
    if (id.kind != XTok::Guid) {
        return Unexpected(id, "the template's identifier");
    }
    t->id = id.guid;
    for (;;) {
        const XToken& next = m_lex.Peek();
        if (next.kind == XTok::CBrace) {
            m_lex.Next();
            break;
        }
        if (next.kind == XTok::OBracket) {
            if (!ParseRestrictions(*t)) {
                return false;
            }
            continue;
        }
        if (next.kind == XTok::Array || next.kind == XTok::Type || next.kind == XTok::Name) {
            if (!ParseMember(*t)) {
                return false;
            }
            continue;
        }
        return Unexpected(m_lex.Next(), "a member or '}'");
    }
    m_templates.byName[t->name] = std::move(t);
    return true;
}

bool XParser::ParseMember(XTemplate& t) {
    XMember m;
    XToken first = m_lex.Next();
    if (first.kind == XTok::Array) {
        m.array = true;
        first = m_lex.Next();
    }
    if (first.kind == XTok::Type) {
        m.prim = first.prim;
    } else if (first.kind == XTok::Name) {
        // The template being read is not in the set yet, so its own name is let through
        // separately. Such a self-containing template ends its recursion when an array of itself
        // has size 0; otherwise the depth limit in ParseMembers stops it.
        if (m_templates.Find(first.text) == nullptr && first.text != t.name) {
            return Fail("member of unknown template '" + first.text + "'");
        }
        m.typeName = first.text;
    } else {
        return Unexpected(first, "a member type");
    }
    XToken name = m_lex.Next();
    if (name.kind != XTok::Name) {
        return Unexpected(name, "a member name");
    }
    m.name = name.text;
    // One pass per dimension. A size is either a number or the name of a member, which
    // ParseMembers looks up when an object is read.
    while (m_lex.Peek().kind == XTok::OBracket) {
        m_lex.Next();
        XToken dim = m_lex.Next();
        XMember::Dim d;
        if (dim.kind == XTok::Integer) {
            d.constant = dim.integer;
        } else if (dim.kind == XTok::Name) {
            d.member = dim.text;
        } else {
            return Unexpected(dim, "an array size");
        }
        m.dims.push_back(d);
        XToken close = m_lex.Next();
        if (close.kind != XTok::CBracket) {
            return Unexpected(close, "']'");
        }
    }
    // Refuses both mismatches: the array keyword without a dimension, and a dimension without the
    // keyword.
    if (m.array != !m.dims.empty()) {
        return Fail("member '" + m.name + "' mixes array and plain forms");
    }
    XToken end = m_lex.Next();
    if (end.kind != XTok::Semicolon) {
        return Unexpected(end, "';'");
    }
    t.members.push_back(std::move(m));
    return true;
}

// Handles the two bracket forms: three dots open the template to children of any kind, while a
// comma-separated list of names restricts it to those.
bool XParser::ParseRestrictions(XTemplate& t) {
    m_lex.Next(); // '['
    if (m_lex.Peek().kind == XTok::Dot) {
        for (int i = 0; i < 3; ++i) {
            XToken dot = m_lex.Next();
            if (dot.kind != XTok::Dot) {
                return Unexpected(dot, "'...'");
            }
        }
        t.children = XTemplate::Children::Open;
    } else {
        t.children = XTemplate::Children::Restricted;
        for (;;) {
            XToken name = m_lex.Next();
            if (name.kind != XTok::Name) {
                return Unexpected(name, "a template name");
            }
            t.allowed.push_back(name.text);
            // An identifier after a name is read past and dropped; children are matched by
            // template name alone.
            if (m_lex.Peek().kind == XTok::Guid) {
                m_lex.Next();
            }
            if (m_lex.Peek().kind != XTok::Comma) {
                break;
            }
            m_lex.Next();
        }
    }
    XToken close = m_lex.Next();
    if (close.kind != XTok::CBracket) {
        return Unexpected(close, "']'");
    }
    return true;
}

// Appends one value to the object's data in its template type, whatever numeric form the token
// has. The integer output is written just for integer types, so the caller must set it beforehand.
bool XParser::ReadValue(XPrim prim, XObject& o, uint32_t* integer) {
    SkipSeparators();
    XToken t = m_lex.Next();
    if (prim == XPrim::String) {
        if (t.kind != XTok::String) {
            return Unexpected(t, "a string");
        }
        // The string sits in its own allocation because the data stores a raw pointer to its
        // characters. Held directly in the vector, a short string's characters could move when the
        // vector grows, leaving that pointer dangling.
        o.strings.push_back(std::make_unique<std::string>(std::move(t.text)));
        const char* text = o.strings.back()->c_str();
        const auto* bytes = reinterpret_cast<const uint8_t*>(&text);
        // Copies the pointer itself, not the text, so a string takes 8 bytes of data in a 64-bit
        // build. XDataCursor::ReadString reads it back the same way.
        o.data.insert(o.data.end(), bytes, bytes + sizeof text);
        ++m_values;
        return true;
    }
    if (t.kind != XTok::Integer && t.kind != XTok::Float) {
        return Unexpected(t, "a number");
    }
    if (o.data.size() > kMaxObjectData) {
        return Fail("data object too large");
    }
    uint8_t bytes[8];
    size_t n = XPrimSize(prim);
    if (prim == XPrim::Float) {
        auto f = static_cast<float>(t.number);
        std::memcpy(bytes, &f, 4);
    } else if (prim == XPrim::Double) {
        std::memcpy(bytes, &t.number, 8);
    } else {
        // A fractional token is cut toward zero and goes through a signed 64-bit value, because
        // converting a negative floating-point number straight to unsigned is undefined. For
        // example, -1.5 becomes -1 and is stored as 0xFFFFFFFF.
        uint32_t v = t.kind == XTok::Integer ? t.integer : static_cast<uint32_t>(static_cast<int64_t>(t.number));
        *integer = v;
        std::memcpy(bytes, &v, n); // little-endian: the low bytes come first
    }
    o.data.insert(o.data.end(), bytes, bytes + n);
    ++m_values;
    return true;
}

// Appends the values of the template's members in order, without padding, and calls itself for
// members that are templates. A float followed by a double thus takes 12 bytes, with the double at
// offset 4.
bool XParser::ParseMembers(const XTemplate& t, XObject& o, int depth) {
    if (depth > kMaxDepth) {
        return Fail("templates nest too deep");
    }
    // Values of the scalar members read so far, which later array sizes may name.
    std::vector<std::pair<const std::string*, uint32_t>> scalars;
    for (const XMember& m : t.members) {
        // A plain member has no dimensions and keeps a count of 1. Dimensions multiply, so [2][3]
        // reads 6 elements, and a size of 0 reads none.
        uint64_t count = 1;
        for (const XMember::Dim& d : m.dims) {
            uint64_t size = d.constant;
            if (!d.member.empty()) {
                bool found = false;
                // Searches from the newest entry, so the latest of two equal names wins. Just the
                // members of this template instance are visible, not those of an enclosing one.
                for (auto it = scalars.rbegin(); it != scalars.rend(); ++it) {
                    if (*it->first == d.member) {
                        size = it->second;
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    return Fail("array '" + m.name + "' is sized by '" + d.member +
                                "', which is not an earlier member");
                }
            }
            count *= size;
            // Checked after each factor so that the product cannot overflow: the count is at most
            // 2^28 before a multiplication and a size fits in 32 bits, which keeps the result
            // within 2^60.
            if (count > kMaxObjectData) {
                return Fail("array '" + m.name + "' too large");
            }
        }
        const XTemplate* sub = nullptr;
        if (m.prim == XPrim::None) {
            sub = m_templates.Find(m.typeName);
            if (sub == nullptr) {
                return Fail("member of unknown template '" + m.typeName + "'");
            }
        }
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t before = m_values;
            uint32_t value = 0;
            if (sub == nullptr) {
                if (!ReadValue(m.prim, o, &value)) {
                    return false;
                }
                if (!m.array) {
                    scalars.emplace_back(&m.name, value);
                }
            } else if (!ParseMembers(*sub, o, depth + 1)) {
                return false;
            }
            // An element without values consumes no input, so a huge count taken from the file
            // would loop for long without reaching its end. A single empty element is harmless and
            // passes.
            if (m_values == before && count > 1) {
                return Fail("array '" + m.name + "' of elements that hold no values");
            }
        }
    }
    return true;
}

// Reads an object from after its template name to its closing brace. It is built in a local and
// appended when complete, so children are stored before their parent: an object A holding B gives
// B index 0 and A index 1. The index is set only on success.
bool XParser::ParseObject(const std::string& templateName, size_t* index, int depth) {
    if (depth > kMaxDepth) {
        return Fail("objects nest too deep");
    }
    auto it = m_templates.byName.find(templateName);
    if (it == m_templates.byName.end()) {
        return Fail("data object of unknown template '" + templateName + "'");
    }
    XObject o;
    // Shares ownership of the template, so the object keeps the one it was read with even if a
    // later template of the same name replaces it in the set.
    o.tmpl = it->second;
    if (m_lex.Peek().kind == XTok::Name) {
        o.name = m_lex.Next().text;
    }
    XToken open = m_lex.Next();
    if (open.kind != XTok::OBrace) {
        return Unexpected(open, "'{'");
    }
    if (m_lex.Peek().kind == XTok::Guid) {
        o.id = m_lex.Next().guid;
    }
    // The template's own values come first; children and references may follow once all of them
    // are read.
    if (!ParseMembers(*o.tmpl, o, 0)) {
        return false;
    }
    // Held back here because this object's index is not known until its children have been stored.
    std::vector<PendingReference> references;
    for (;;) {
        const XToken& next = m_lex.Peek();
        if (next.kind == XTok::CBrace) {
            m_lex.Next();
            break;
        }
        if (IsSeparator(next.kind)) {
            m_lex.Next();
            continue;
        }
        if (next.kind == XTok::OBrace) {
            m_lex.Next();
            PendingReference r;
            if (m_lex.Peek().kind == XTok::Name) {
                r.name = m_lex.Next().text;
            }
            if (m_lex.Peek().kind == XTok::Guid) {
                r.id = m_lex.Next().guid;
                // A name takes precedence: the identifier decides the target only when no name was
                // given.
                r.byId = r.name.empty();
            }
            XToken close = m_lex.Next();
            // Also refuses empty braces, which close properly but name nothing.
            if (close.kind != XTok::CBrace || (r.name.empty() && !r.byId)) {
                return Unexpected(close, "a reference \"{ name }\"");
            }
            r.child = o.children.size();
            // The entry is added now, with 0 as a placeholder object, so that references and
            // inline children keep their order in the file. ResolveReferences fills in the real
            // index.
            o.children.push_back(XObject::Child{0, true});
            references.push_back(std::move(r));
            continue;
        }
        if (next.kind == XTok::Name) {
            std::string childTemplate = m_lex.Next().text;
            const XTemplate& t = *o.tmpl;
            // An open template takes any child. Otherwise the child's template name must be in the
            // allowed list, and an empty list admits none.
            bool allowed = t.children == XTemplate::Children::Open;
            for (const std::string& a : t.allowed) {
                allowed = allowed || a == childTemplate;
            }
            if (!allowed) {
                return Fail("a '" + t.name + "' object cannot hold a '" + childTemplate + "' object");
            }
            size_t child = 0;
            if (!ParseObject(childTemplate, &child, depth + 1)) {
                return false;
            }
            o.children.push_back(XObject::Child{child, false});
            continue;
        }
        return Unexpected(m_lex.Next(), "a child object, a reference or '}'");
    }
    *index = m_out.objects.size();
    for (PendingReference& r : references) {
        r.parent = *index;
        m_pending.push_back(std::move(r));
    }
    m_out.objects.push_back(std::move(o));
    return true;
}

// Replaces the placeholder of each queued reference with the index of its target, or fails the
// whole parse if one has no target. A target may be an object that encloses the reference, so code
// that follows references must be ready for cycles.
bool XParser::ResolveReferences() {
    std::unordered_map<std::string, size_t> byName;
    for (size_t i = 0; i < m_out.objects.size(); ++i) {
        if (!m_out.objects[i].name.empty()) {
            // emplace keeps the existing entry, so among objects with equal names the one stored
            // first is found. Nested objects are stored before their parent.
            byName.emplace(m_out.objects[i].name, i);
        }
    }
    for (const PendingReference& r : m_pending) {
        // One past the last index stands for not found.
        size_t target = m_out.objects.size();
        if (!r.byId) {
            auto it = byName.find(r.name);
            if (it != byName.end()) {
                target = it->second;
            }
        } else {
            for (size_t i = 0; i < m_out.objects.size(); ++i) {
                if (m_out.objects[i].id == r.id) {
                    target = i;
                    break;
                }
            }
        }
        if (target == m_out.objects.size()) {
            // Sets the message directly rather than through Fail, since the lexer is at the end of
            // the file by now and its position would say nothing about the reference.
            m_error = std::string(m_name) + ": reference to no object ('" + (r.byId ? "<identifier>" : r.name) + "')";
            return false;
        }
        m_out.objects[r.parent].children[r.child].object = target;
    }
    return true;
}

// Parses a whole file (or a template block) into contents, registering its templates in the set.
Result ParseXBytes(const void* data, size_t size, XTemplateSet& templates, XFileContents& contents,
                   std::string_view name, std::string* error) {
    auto fail = [&](const std::string& why) {
        std::string message = std::string(name) + ": " + why;
        os::DebugOutput("X file: " + message + "\n");
        if (error != nullptr) {
            *error = message;
        }
        return kInvalidData;
    };
    // This is the one failure that neither logs nor sets the error text.
    if (data == nullptr) {
        return kInvalidCall;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    XHeader header;
    std::string why;
    if (!ReadXHeader(bytes, size, &header, &why)) {
        return fail(why);
    }
    // Must outlive the lexer and parser below, which read from this buffer when the file is
    // compressed.
    std::vector<uint8_t> inflated;
    if (header.compressed) {
        if (!InflateXFile(bytes, size, &inflated, &why)) {
            return fail(why);
        }
        bytes = inflated.data();
        size = inflated.size();
    }
    // Both paths skip 16 bytes, so inflated data must start with a header's worth of bytes as
    // well. The subtraction is unsigned, so size has to be at least 16 here.
    XLexer lexer(bytes + 16, size - 16, header.binary, header.doubles);
    XParser parser(lexer, templates, contents, name);
    if (!parser.ParseFile()) {
        os::DebugOutput("X file: " + parser.Error() + "\n");
        if (error != nullptr) {
            *error = parser.Error();
        }
        return kInvalidData;
    }
    return kOk;
}

} // namespace

// Parses straight into the caller's set, which must not be null. If the block fails partway, the
// templates before the failure stay registered; RegisterTemplates works on a copy to avoid that.
// Data objects in the block are dropped.
bool ParseTemplateBlock(const void* data, size_t size, XTemplateSet* set) {
    XFileContents contents;
    return Succeeded(ParseXBytes(data, size, *set, contents, "templates", nullptr));
}

// Like the other reads, it leaves the cursor where it was when too few bytes remain. It copies
// with memcpy because the values are packed and may be misaligned.
bool XDataCursor::ReadU32(uint32_t* out) {
    if (Left() < 4) {
        return false;
    }
    std::memcpy(out, m_at, 4);
    m_at += 4;
    return true;
}

bool XDataCursor::ReadU16(uint16_t* out) {
    if (Left() < 2) {
        return false;
    }
    std::memcpy(out, m_at, 2);
    m_at += 2;
    return true;
}

bool XDataCursor::ReadFloat(float* out) {
    if (Left() < 4) {
        return false;
    }
    std::memcpy(out, m_at, 4);
    m_at += 4;
    return true;
}

// All or nothing. Dividing the bytes left, instead of multiplying count, avoids overflow for a
// huge count. With 10 bytes left, a count of 3 fails, while a count of 2 takes 8 bytes and leaves
// 2.
bool XDataCursor::ReadFloats(float* out, size_t count) {
    if (Left() / 4 < count) {
        return false;
    }
    std::memcpy(out, m_at, count * 4);
    m_at += count * 4;
    return true;
}

// The data holds a pointer to text owned by the parsed object, so the file's contents must still
// be alive. The text is copied out, and the result does not depend on them afterwards.
bool XDataCursor::ReadString(std::string* out) {
    const char* text = nullptr;
    if (Left() < sizeof text) {
        return false;
    }
    std::memcpy(&text, m_at, sizeof text);
    m_at += sizeof text;
    out->assign(text != nullptr ? text : "");
    return true;
}

bool XDataCursor::ReadBytes(void* out, size_t bytes) {
    if (Left() < bytes) {
        return false;
    }
    std::memcpy(out, m_at, bytes);
    m_at += bytes;
    return true;
}

bool XDataCursor::Skip(size_t bytes) {
    if (Left() < bytes) {
        return false;
    }
    m_at += bytes;
    return true;
}

XFileEnumObject::XFileEnumObject(std::shared_ptr<XFileContents> contents) : m_contents(std::move(contents)) {}

Result XFileEnumObject::GetChildren(size_t* count) const {
    if (count == nullptr) {
        return kInvalidCall;
    }
    *count = m_contents->topLevel.size();
    return kOk;
}

// Each call makes a new handle that shares the contents, so it stays usable after this enumerator
// is gone.
Result XFileEnumObject::GetChild(size_t index, XFileData** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    if (index >= m_contents->topLevel.size()) {
        return kInvalidArg;
    }
    *out = new (std::nothrow) XFileData(m_contents, m_contents->topLevel[index], false);
    return *out != nullptr ? kOk : kOutOfMemory;
}

// Searches the top-level objects only, in file order, and returns the first match. A nested object
// with that name gives kNotFound.
Result XFileEnumObject::GetDataObjectByName(std::string_view name, XFileData** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    for (size_t index : m_contents->topLevel) {
        if (m_contents->objects[index].name == name) {
            *out = new (std::nothrow) XFileData(m_contents, index, false);
            return *out != nullptr ? kOk : kOutOfMemory;
        }
    }
    return kNotFound;
}

XFileData::XFileData(std::shared_ptr<XFileContents> contents, size_t object, bool reference)
    : m_contents(std::move(contents)), m_object(object), m_reference(reference) {}

Result XFileData::GetType(Guid* out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = m_contents->objects[m_object].tmpl->id;
    return kOk;
}

const std::string& XFileData::TemplateName() const {
    return m_contents->objects[m_object].tmpl->name;
}

const std::string& XFileData::Name() const {
    return m_contents->objects[m_object].name;
}

// Sizes include the terminating zero, so the name "Body" needs 5. A null name asks for the size
// alone; a buffer that is too small gets nothing written, and size then reports what is needed.
Result XFileData::GetName(char* name, size_t* size) const {
    if (size == nullptr) {
        return kInvalidCall;
    }
    const std::string& own = Name();
    size_t needed = own.size() + 1;
    if (name != nullptr) {
        if (*size < needed) {
            *size = needed;
            return kInvalidArg;
        }
        std::memcpy(name, own.c_str(), needed);
    }
    *size = needed;
    return kOk;
}

Result XFileData::GetId(Guid* out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = m_contents->objects[m_object].id;
    return kOk;
}

// The pointer leads into the shared contents and nothing is copied. The lock belongs to this
// handle, not to the object, so a second handle to the same object can be locked at the same time.
// A second Lock without Unlock fails.
Result XFileData::Lock(size_t* size, const void** data) {
    if (data == nullptr || m_locked) {
        return kInvalidCall;
    }
    const XObject& o = m_contents->objects[m_object];
    *data = o.data.data();
    if (size != nullptr) {
        *size = o.data.size();
    }
    m_locked = true;
    return kOk;
}

Result XFileData::Unlock() {
    if (!m_locked) {
        return kInvalidCall;
    }
    m_locked = false;
    return kOk;
}

Result XFileData::GetChildren(size_t* count) const {
    if (count == nullptr) {
        return kInvalidCall;
    }
    *count = m_contents->objects[m_object].children.size();
    return kOk;
}

// For a reference the new handle shows the object referred to, and is marked as a reference so the
// caller can tell it from an inline child.
Result XFileData::GetChild(size_t index, XFileData** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    const XObject& o = m_contents->objects[m_object];
    if (index >= o.children.size()) {
        return kInvalidArg;
    }
    const XObject::Child& c = o.children[index];
    *out = new (std::nothrow) XFileData(m_contents, c.object, c.reference);
    return *out != nullptr ? kOk : kOutOfMemory;
}

XFile::XFile() : m_templates(std::make_unique<XTemplateSet>()) {}
XFile::~XFile() = default;

Result XFile::Create(XFile** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = new (std::nothrow) XFile();
    return *out != nullptr ? kOk : kOutOfMemory;
}

// Parses into a copy and swaps it in only on success, so a bad block leaves the registered
// templates as they were. Data objects in the block must still parse, but are then discarded.
Result XFile::RegisterTemplates(const void* data, size_t size) {
    XFileContents contents;
    XTemplateSet set = *m_templates;
    Result r = ParseXBytes(data, size, set, contents, "templates", nullptr);
    if (Succeeded(r)) {
        *m_templates = std::move(set);
    }
    return r;
}

Result XFile::RegisterStandardTemplates() {
    std::string_view text = StandardTemplatesText();
    return RegisterTemplates(text.data(), text.size());
}

Result XFile::CreateEnumObjectFromMemory(const void* data, size_t size, XFileEnumObject** out, std::string* error,
                                         std::string_view nameForLog) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // A file's own templates belong to that file.
    XTemplateSet local = *m_templates;
    auto contents = std::make_shared<XFileContents>();
    Result r = ParseXBytes(data, size, local, *contents, nameForLog, error);
    if (Failed(r)) {
        return r;
    }
    // Moved only now because the parser was filling this set. Templates declared in the file stay
    // with its contents and do not reach m_templates.
    contents->templates = std::move(local);
    *out = new (std::nothrow) XFileEnumObject(std::move(contents));
    return *out != nullptr ? kOk : kOutOfMemory;
}

// Any read failure is reported as kFileNotFound, whatever the reader returned. The path also
// serves as the name in messages.
Result XFile::CreateEnumObject(std::string_view path, XFileEnumObject** out, std::string* error) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    std::vector<uint8_t> bytes;
    Result r = ReadFileBytes(path, &bytes);
    if (Failed(r)) {
        if (error != nullptr) {
            *error = std::string(path) + ": cannot be read";
        }
        return kFileNotFound;
    }
    return CreateEnumObjectFromMemory(bytes.data(), bytes.size(), out, error, path);
}

Result XFile::Save(const std::vector<XFileData*>& objects, XFormat format, bool doubles, std::vector<uint8_t>* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    // Each entry pairs an object index with the contents it belongs to, so objects from different
    // files can be saved together. The raw pointers hold for the length of the call because the
    // handles passed in own the contents.
    std::vector<std::pair<const XFileContents*, size_t>> list;
    for (XFileData* o : objects) {
        if (o == nullptr) {
            return kInvalidCall;
        }
        list.emplace_back(o->m_contents.get(), o->m_object);
    }
    return WriteXObjects(list, format, doubles, out) ? kOk : kFail;
}

} // namespace gfx
