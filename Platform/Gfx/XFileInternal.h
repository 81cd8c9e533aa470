// What the ".x" reader's parts share: templates, the objects of a read file, the tokens both forms
// of the file reduce to, and the lexer that makes them.
#pragma once

#include "Platform/Gfx/XFile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

enum class XPrim : uint8_t { None, Word, DWord, Float, Double, Char, UChar, SWord, SDWord, String };

struct XMember {
    std::string name;
    XPrim prim = XPrim::None; // None: a member of the template named typeName
    std::string typeName;
    bool array = false;
    // Array dimensions, outermost first: a constant, or the name of an earlier member holding it.
    struct Dim {
        uint32_t constant = 0;
        std::string member;
    };
    std::vector<Dim> dims;
};

struct XTemplate {
    std::string name;
    Guid id;
    std::vector<XMember> members;
    enum class Children : uint8_t { Closed, Open, Restricted } children = XTemplate::Children::Closed;
    std::vector<std::string> allowed; // the templates a restricted template's children may be of
};

struct XTemplateSet {
    std::map<std::string, std::shared_ptr<const XTemplate>> byName;
    const XTemplate* Find(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second.get();
    }
};

struct XObject {
    std::string name;
    Guid id;
    std::shared_ptr<const XTemplate> tmpl;
    std::vector<uint8_t> data;
    std::vector<std::unique_ptr<std::string>> strings; // the text string members point to
    struct Child {
        size_t object = 0;
        bool reference = false;
    };
    std::vector<Child> children;
};

struct XFileContents {
    std::vector<XObject> objects;
    std::vector<size_t> topLevel;
    XTemplateSet templates; // the registered ones and the file's own
};

// Registers the templates of a block written like a file into a set.
bool ParseTemplateBlock(const void* data, size_t size, XTemplateSet* set);

// Writes objects of read files in a form; the templates of the objects that the standard set does
// not hold are declared first.
bool WriteXObjects(const std::vector<std::pair<const XFileContents*, size_t>>& objects, XFormat format, bool doubles,
                   std::vector<uint8_t>* out);

// Token codes of the binary form.
namespace xbin {
enum : uint16_t {
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOBrace = 10,
    kCBrace = 11,
    kOParen = 12,
    kCParen = 13,
    kOBracket = 14,
    kCBracket = 15,
    kOAngle = 16,
    kCAngle = 17,
    kDot = 18,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
    kWord = 40,
    kDWord = 41,
    kFloat = 42,
    kDouble = 43,
    kChar = 44,
    kUChar = 45,
    kSWord = 46,
    kSDWord = 47,
    kVoid = 48,
    kLpStr = 49,
    kUnicode = 50,
    kCString = 51,
    kArray = 52
};
} // namespace xbin

enum class XTok : uint8_t {
    End,
    Name,
    String,
    Integer,
    Float,
    Guid,
    OBrace,
    CBrace,
    OParen,
    CParen,
    OBracket,
    CBracket,
    OAngle,
    CAngle,
    Dot,
    Comma,
    Semicolon,
    Template,
    Array,
    Type, // a primitive type keyword; prim says which
    Error
};

struct XToken {
    XTok kind = XTok::End;
    XPrim prim = XPrim::None;
    std::string text;
    uint32_t integer = 0;
    double number = 0;
    Guid guid;
};

// Reads the tokens of a file's body (after its 16-byte header), text or binary; binary integer and
// float lists come out one value at a time.
class XLexer {
public:
    XLexer(const uint8_t* data, size_t size, bool binary, bool doubles);
    XToken Next();
    const XToken& Peek();
    // Where the lexer is, for messages: "line 12" or "byte 300".
    std::string Where() const;
    // Why the last Error token came.
    const std::string& Problem() const { return m_problem; }

private:
    XToken Lex();
    XToken LexText();
    XToken LexBinary();
    XToken Fail(std::string why);
    bool ReadU32(uint32_t* out);
    bool ReadU16(uint16_t* out);

    const uint8_t* m_begin;
    const uint8_t* m_at;
    const uint8_t* m_end;
    bool m_binary, m_doubles;
    uint32_t m_line = 1;
    // An integer or float list being handed out.
    uint32_t m_listLeft = 0;
    bool m_listFloats = false;
    bool m_peeked = false;
    XToken m_peek;
    std::string m_problem;
};

// The parts of a file's 16-byte header.
struct XHeader {
    bool binary = false, compressed = false, doubles = false;
};
// Reads the header; false with the reason when it is not an ".x" header this reader knows.
bool ReadXHeader(const uint8_t* data, size_t size, XHeader* out, std::string* why);
// Inflates the body of a compressed file (blocks of deflate data, each using the one before as its
// dictionary) into the header and body of the plain file it holds.
bool InflateXFile(const uint8_t* data, size_t size, std::vector<uint8_t>* out, std::string* why);
// The reverse, for the writer.
bool DeflateXFile(const std::vector<uint8_t>& plain, std::vector<uint8_t>* out);

// Byte size of one value of a primitive type in object data.
size_t XPrimSize(XPrim p);
const char* XPrimName(XPrim p);

} // namespace gfx
