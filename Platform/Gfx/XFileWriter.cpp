// Writing ".x" files: objects read from files, with the templates they need, in text or binary
// form, with 32- or 64-bit floats, plain or compressed.
#include "Platform/Gfx/XFileInternal.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace gfx {
using namespace xbin;

namespace {

// Turns objects that were read from .x files back into file bytes. WriteXObjects parses the
// standard templates, collects the other templates the objects use, lets one XWriter put out those
// templates and then the object trees, and finally stores or deflates the buffer. An object's data
// is decoded by walking the members of its template, and that one walk serves both forms. In the
// binary form numbers wait in pending lists, which have to be flushed before a token is written
// directly. A failed read or too deep a nesting ends the whole write with false.
uint16_t TypeToken(XPrim p) {
    switch (p) {
    case XPrim::Word:
        return kWord;
    case XPrim::DWord:
        return kDWord;
    case XPrim::Float:
        return kFloat;
    case XPrim::Double:
        return kDouble;
    case XPrim::Char:
        return kChar;
    case XPrim::UChar:
        return kUChar;
    case XPrim::SWord:
        return kSWord;
    case XPrim::SDWord:
        return kSDWord;
    // XPrim::None would land here too, but Template writes such members by their type name and
    // does not ask for a token.
    default:
        return kLpStr; // strings
    }
}

// The result is 36 characters, so with the terminating zero it takes 37 of the 40 bytes. Callers
// add the angle brackets.
std::string GuidText(const Guid& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.data1, g.data2, g.data3,
                  g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return buf;
}

// Appends to m_out in the order of the calls. Name, GuidToken and Word append at once and do not
// flush, so code that has written values must call FlushLists before using them.
class XWriter {
public:
    XWriter(bool binary, bool doubles) : m_binary(binary), m_doubles(doubles) {
        // The header is 16 bytes, for example "xof 0303txt 0032"; the blank after txt or bin pads
        // that field to four characters. The last field announces the float width, which
        // FlushFloats must keep to.
        std::string header = std::string("xof 0303") + (binary ? "bin " : "txt ") + (doubles ? "0064" : "0032");
        m_out.assign(header.begin(), header.end());
        if (!binary) {
            Text("\n");
        }
    }

    void Template(const XTemplate& t);
    bool Object(const XFileContents& file, size_t index, int depth);
    // Not const, so that WriteXObjects can move the buffer out once the writer is done.
    std::vector<uint8_t>& Bytes() { return m_out; }

private:
    void Word(uint16_t v) { Raw(&v, 2); }
    void DWord(uint32_t v) { Raw(&v, 4); }
    // Copies memory as it lies, so numbers go out in the host's byte order.
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    void Text(const std::string& s) { m_out.insert(m_out.end(), s.begin(), s.end()); }
    // The token is followed by a 32-bit length and the characters, without a terminating zero.
    void Name(const std::string& s) {
        Word(kName);
        DWord(static_cast<uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    void GuidToken(const Guid& g) {
        Word(kGuid);
        DWord(g.data1);
        Word(g.data2);
        Word(g.data3);
        Raw(g.data4, 8);
    }
    // Values of the binary form go out as lists of one kind.
    void Integer(uint32_t v) {
        // Closing the other list on a change of kind keeps the values in member order: 1, 2, 0.5,
        // 3 becomes an integer list of two, a float list of one and an integer list of one.
        if (m_binary) {
            FlushFloats();
            m_ints.push_back(v);
        } else {
            Text(std::to_string(v));
        }
    }
    void Float(double v) {
        if (m_binary) {
            FlushInts();
            m_floats.push_back(v);
        } else {
            char buf[40];
            // Nine significant digits bring a 32-bit float back exactly, seventeen a 64-bit one.
            std::snprintf(buf, sizeof buf, m_doubles ? "%.17g" : "%.9g", v);
            Text(buf);
        }
    }
    void String(const std::string& s) {
        if (m_binary) {
            // Numbers read before the string must also stand before it in the file.
            FlushLists();
            Word(kString);
            DWord(static_cast<uint32_t>(s.size()));
            Raw(s.data(), s.size());
            Word(kSemicolon);
        } else {
            Text("\"" + s + "\"");
        }
    }
    void Separator(char c) {
        if (!m_binary) {
            m_out.push_back(static_cast<uint8_t>(c));
        }
    }
    void FlushInts() {
        if (!m_ints.empty()) {
            Word(kIntegerList);
            // The count is of values, not bytes: three integers give a 2-byte token, the 4-byte
            // count 3 and 12 bytes of data.
            DWord(static_cast<uint32_t>(m_ints.size()));
            Raw(m_ints.data(), m_ints.size() * 4);
            m_ints.clear();
        }
    }
    void FlushFloats() {
        if (!m_floats.empty()) {
            Word(kFloatList);
            DWord(static_cast<uint32_t>(m_floats.size()));
            for (double v : m_floats) {
                // The list token is the same for both widths; only the file header tells them
                // apart.
                if (m_doubles) {
                    Raw(&v, 8);
                } else {
                    auto f = static_cast<float>(v);
                    Raw(&f, 4);
                }
            }
            m_floats.clear();
        }
    }
    void FlushLists() {
        FlushInts();
        FlushFloats();
    }
    bool Members(const XTemplateSet& set, const XTemplate& t, XDataCursor& data, int depth);
    bool Value(XPrim prim, XDataCursor& data, uint32_t* integer);

    std::vector<uint8_t> m_out;
    bool m_binary, m_doubles;
    // Numbers of the binary form that are not yet in m_out. Integer and Float each flush the other
    // list, so at most one of the two holds values at a time and FlushLists may take them in
    // either order.
    std::vector<uint32_t> m_ints;
    std::vector<double> m_floats;
};

// Writes one declaration. It needs no flush, because WriteXObjects writes the templates before the
// first object value is queued.
void XWriter::Template(const XTemplate& t) {
    if (!m_binary) {
        std::string s = "template " + t.name + " {\n <" + GuidText(t.id) + ">\n";
        for (const XMember& m : t.members) {
            s += std::string(" ") + (m.array ? "array " : "") +
                 (m.prim == XPrim::None ? m.typeName : XPrimName(m.prim)) + " " + m.name;
            // A dimension is a constant when d.member is empty, otherwise the name of the member
            // holding the size, as in "array DWORD faceVertexIndices[nFaceVertexIndices];".
            for (const XMember::Dim& d : m.dims) {
                s += "[" + (d.member.empty() ? std::to_string(d.constant) : d.member) + "]";
            }
            s += ";\n";
        }
        if (t.children == XTemplate::Children::Open) {
            s += " [...]\n";
        } else if (t.children == XTemplate::Children::Restricted) {
            s += " [";
            for (size_t i = 0; i < t.allowed.size(); ++i) {
                s += (i > 0 ? ", " : "") + t.allowed[i];
            }
            s += "]\n";
        }
        Text(s + "}\n");
        return;
    }
    Word(kTemplate);
    Name(t.name);
    Word(kOBrace);
    GuidToken(t.id);
    for (const XMember& m : t.members) {
        if (m.array) {
            Word(kArray);
        }
        if (m.prim == XPrim::None) {
            Name(m.typeName);
        } else {
            Word(TypeToken(m.prim));
        }
        Name(m.name);
        for (const XMember::Dim& d : m.dims) {
            Word(kOBracket);
            if (d.member.empty()) {
                // Written directly rather than through Integer, which would hold the number back
                // until after the closing bracket.
                Word(kInteger);
                DWord(d.constant);
            } else {
                Name(d.member);
            }
            Word(kCBracket);
        }
        Word(kSemicolon);
    }
    if (t.children == XTemplate::Children::Open) {
        Word(kOBracket);
        Word(kDot);
        Word(kDot);
        Word(kDot);
        Word(kCBracket);
    } else if (t.children == XTemplate::Children::Restricted) {
        Word(kOBracket);
        for (size_t i = 0; i < t.allowed.size(); ++i) {
            if (i > 0) {
                Word(kComma);
            }
            Name(t.allowed[i]);
        }
        Word(kCBracket);
    }
    Word(kCBrace);
}

// Moves one value from the data to the output. Whole numbers are also handed back through integer,
// since a later array may take its size from them; floats and strings leave it untouched. Returns
// false when the read fails or the kind has no case here.
bool XWriter::Value(XPrim prim, XDataCursor& data, uint32_t* integer) {
    switch (prim) {
    case XPrim::Word:
    // Both widen to 32 bits, but SWord carries its sign along: 0xFFFE becomes 0xFFFFFFFE as SWord
    // and 0x0000FFFE as Word. Char and UChar below differ in the same way.
    case XPrim::SWord: {
        uint16_t v = 0;
        if (!data.ReadU16(&v)) {
            return false;
        }
        *integer = prim == XPrim::SWord ? static_cast<uint32_t>(static_cast<int16_t>(v)) : v;
        Integer(*integer);
        return true;
    }
    case XPrim::DWord:
    case XPrim::SDWord:
        if (!data.ReadU32(integer)) {
            return false;
        }
        Integer(*integer);
        return true;
    case XPrim::Char:
    case XPrim::UChar: {
        uint8_t v = 0;
        if (!data.ReadBytes(&v, 1)) {
            return false;
        }
        *integer = prim == XPrim::Char ? static_cast<uint32_t>(static_cast<int8_t>(v)) : v;
        Integer(*integer);
        return true;
    }
    case XPrim::Float: {
        float f = 0;
        if (!data.ReadFloat(&f)) {
            return false;
        }
        // Widening to double is exact, so the cast back in FlushFloats yields the same float.
        Float(f);
        return true;
    }
    case XPrim::Double: {
        double d = 0;
        if (!data.ReadBytes(&d, 8)) {
            return false;
        }
        Float(d);
        return true;
    }
    case XPrim::String: {
        std::string s;
        if (!data.ReadString(&s)) {
            return false;
        }
        String(s);
        return true;
    }
    default:
        return false;
    }
}

// Decodes data in member order, calling itself for members that are templates. In text each
// element of a nested template ends its own members with ';', elements are parted by ',' and the
// member is closed by another ';', so a count of 2 and two vectors come out as "2;1;2;3;,4;5;6;;".
bool XWriter::Members(const XTemplateSet& set, const XTemplate& t, XDataCursor& data, int depth) {
    // A template that reaches itself before any data is read would otherwise recurse without end.
    if (depth > 64) {
        return false;
    }
    // Names and values of the single members read so far at this level, for sizing later arrays.
    // The name pointers stay valid because the template outlives the call.
    std::vector<std::pair<const std::string*, uint32_t>> scalars;
    for (const XMember& m : t.members) {
        uint64_t count = 1;
        for (const XMember::Dim& d : m.dims) {
            uint64_t size = d.constant;
            // Searches backwards, so of two members with one name the later one counts. If none
            // matches, the constant stays in use.
            for (auto it = scalars.rbegin(); !d.member.empty() && it != scalars.rend(); ++it) {
                if (*it->first == d.member) {
                    size = it->second;
                    break;
                }
            }
            // Dimensions multiply, so [2][3] reads 6 elements; a member without dimensions keeps
            // the count 1, and a size of 0 reads nothing but still gets its ';'.
            count *= size;
        }
        const XTemplate* sub = m.prim == XPrim::None ? set.Find(m.typeName) : nullptr;
        // Without the template the length of the member is unknown, so nothing after it could be
        // decoded.
        if (m.prim == XPrim::None && sub == nullptr) {
            return false;
        }
        for (uint64_t i = 0; i < count; ++i) {
            if (i > 0) {
                Separator(',');
            }
            uint32_t value = 0;
            if (sub != nullptr) {
                if (!Members(set, *sub, data, depth + 1)) {
                    return false;
                }
            } else {
                if (!Value(m.prim, data, &value)) {
                    return false;
                }
                if (!m.array) {
                    scalars.emplace_back(&m.name, value);
                }
            }
        }
        Separator(';');
    }
    return true;
}

// Writes an object with its data and, recursively, its children. On false the output is left half
// written, and WriteXObjects drops it.
bool XWriter::Object(const XFileContents& file, size_t index, int depth) {
    const XObject& o = file.objects[index];
    if (depth > 64) {
        return false;
    }
    if (m_binary) {
        Name(o.tmpl->name);
        if (!o.name.empty()) {
            Name(o.name);
        }
        Word(kOBrace);
        // An id equal to a default Guid counts as no id and is left out.
        if (!(o.id == Guid{})) {
            GuidToken(o.id);
        }
    } else {
        Text(o.tmpl->name + (o.name.empty() ? "" : " " + o.name) + " {\n");
        if (!(o.id == Guid{})) {
            Text(" <" + GuidText(o.id) + ">\n");
        }
    }
    XDataCursor data(o.data.data(), o.data.size());
    // Starts at 0 again, as template nesting is limited separately from object nesting.
    if (!Members(file.templates, *o.tmpl, data, 0)) {
        return false;
    }
    // The tokens of the children and the closing brace go straight to m_out, so numbers still
    // pending would end up behind them.
    FlushLists();
    Separator('\n');
    for (const XObject::Child& c : o.children) {
        // An owned child is written out in full in its place; a reference only names its target,
        // by id if the target has no name.
        if (!c.reference) {
            if (!Object(file, c.object, depth + 1)) {
                return false;
            }
            continue;
        }
        const XObject& target = file.objects[c.object];
        if (m_binary) {
            Word(kOBrace);
            if (!target.name.empty()) {
                Name(target.name);
            } else {
                GuidToken(target.id);
            }
            Word(kCBrace);
        } else {
            Text(target.name.empty() ? "{ <" + GuidText(target.id) + "> }\n" : "{ " + target.name + " }\n");
        }
    }
    if (m_binary) {
        Word(kCBrace);
    } else {
        Text("}\n");
    }
    return true;
}

// Adds a template and, first, the templates its members are of.
void CollectTemplates(const XTemplateSet& set, const XTemplate& t, const XTemplateSet& standard,
                      std::set<std::string>& seen, std::vector<const XTemplate*>& order) {
    // The name is marked before the members are visited, which also stops the recursion when
    // templates contain each other.
    if (!seen.insert(t.name).second) {
        return;
    }
    for (const XMember& m : t.members) {
        if (const XTemplate* sub = m.prim == XPrim::None ? set.Find(m.typeName) : nullptr) {
            CollectTemplates(set, *sub, standard, seen, order);
        }
    }
    // A template is left out only if a standard one has both its name and its id. It is added
    // after its members' templates, so a definition precedes its use.
    const XTemplate* known = standard.Find(t.name);
    if (known == nullptr || !(known->id == t.id)) {
        order.push_back(&t);
    }
}

void CollectObjectTemplates(const XFileContents& file, size_t index, const XTemplateSet& standard,
                            std::set<std::string>& seen, std::vector<const XTemplate*>& order, int depth) {
    const XObject& o = file.objects[index];
    CollectTemplates(file.templates, *o.tmpl, standard, seen, order);
    for (const XObject::Child& c : o.children) {
        // References are skipped because their targets are not written here. The depth limit
        // matches Object, which refuses anything nested below 64.
        if (!c.reference && depth < 64) {
            CollectObjectTemplates(file, c.object, standard, seen, order, depth + 1);
        }
    }
}

} // namespace

// Writes the given objects, each a file and an index into its objects, as one file. The out buffer
// stays untouched if the templates do not parse or an object fails.
bool WriteXObjects(const std::vector<std::pair<const XFileContents*, size_t>>& objects, XFormat format, bool doubles,
                   std::vector<uint8_t>* out) {
    XTemplateSet standard;
    std::string_view text = XFile::StandardTemplatesText();
    if (!ParseTemplateBlock(text.data(), text.size(), &standard)) {
        return false;
    }
    bool binary = format == XFormat::Binary || format == XFormat::CompressedBinary;
    XWriter writer(binary, doubles);
    // Shared by the whole list, so a template used by several objects is written once.
    std::set<std::string> seen;
    std::vector<const XTemplate*> order;
    for (const auto& [file, index] : objects) {
        CollectObjectTemplates(*file, index, standard, seen, order, 0);
    }
    for (const XTemplate* t : order) {
        writer.Template(*t);
    }
    for (const auto& [file, index] : objects) {
        if (!writer.Object(*file, index, 0)) {
            return false;
        }
    }
    // The finished bytes go in with their plain "txt " or "bin " header; the writer itself knows
    // nothing of compression.
    if (format == XFormat::CompressedText || format == XFormat::CompressedBinary) {
        return DeflateXFile(writer.Bytes(), out);
    }
    *out = std::move(writer.Bytes());
    return true;
}

} // namespace gfx
