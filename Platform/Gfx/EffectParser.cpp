// Reading effect files: parameters, annotations, GLSL blocks, techniques and passes.
#include "Platform/Gfx/EffectData.h"

#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gfx {
namespace {

// Once the text runs out Lex keeps returning End. Loops that wait for a closing mark therefore
// still stop, because the Word or Expect inside them fails on it.
enum class Tk : uint8_t { End, Word, Number, String, Punct, Error };

// kind says which other field counts: text for Word and String, number for Number, punct for
// Punct.
struct Token {
    Tk kind = Tk::End;
    std::string text;
    double number = 0;
    char punct = 0;
};

// Cuts the text into tokens on demand, with one token of lookahead. It keeps only a view, so the
// text must outlive it. m_at is the next character to read and does not go past the end of the
// text.
class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    Token Next() {
        if (m_peeked) {
            m_peeked = false;
            return m_peek;
        }
        return Lex();
    }
    // Keeps the token until Next takes it. After a Peek m_at is already behind that token, which
    // matters to RawBlock.
    const Token& Peek() {
        if (!m_peeked) {
            m_peek = Lex();
            m_peeked = true;
        }
        return m_peek;
    }
    // The line reading has reached; after a Peek that can be the line of the peeked token instead
    // of the last one taken.
    uint32_t Line() const { return m_line; }
    // The raw text of a "{ ... }" block whose "{" was just read, braces nested, comments skipped
    // for counting; false when it does not close.
    bool RawBlock(std::string* out) {
        // Call this only when Next has just returned the "{" and nothing has been peeked since, as
        // Parse does through Expect. A peeked token would already have moved m_at into the body,
        // and its text would be lost.
        m_peeked = false;
        // The brace already read counts as 1. For "a { b } c }" the depth goes 1, 2, 1, 0 and the
        // body is everything before the last brace.
        int depth = 1;
        size_t start = m_at;
        while (m_at < m_text.size()) {
            char c = m_text[m_at];
            if (c == '\n') {
                ++m_line;
            }
            // Comments are stepped over so that a brace inside one does not count, but their text
            // stays in the body. The newline ending a line comment is left for the next turn,
            // which counts it.
            if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '/') {
                while (m_at < m_text.size() && m_text[m_at] != '\n') {
                    ++m_at;
                }
                continue;
            }
            if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '*') {
                size_t close = m_text.find("*/", m_at + 2);
                // npos is larger than any size, so for a comment that does not close min stops the
                // count at the end of the text. m_at then goes there too and the block is reported
                // as not closing.
                for (size_t i = m_at; i < std::min(close, m_text.size()); ++i) {
                    m_line += m_text[i] == '\n' ? 1 : 0;
                }
                m_at = close == std::string_view::npos ? m_text.size() : close + 2;
                continue;
            }
            ++m_at;
            if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                *out = std::string(m_text.substr(start, m_at - 1 - start));
                return true;
            }
        }
        return false;
    }

private:
    Token Lex() {
        Token t;
        // Spaces and comments can alternate, so the loop starts over after each comment and leaves
        // only when neither is found.
        for (;;) {
            while (m_at < m_text.size() && std::strchr(" \t\r\n", m_text[m_at]) != nullptr) {
                m_line += m_text[m_at] == '\n' ? 1 : 0;
                ++m_at;
            }
            // compare accepts a position equal to the size and clips the length, so this needs no
            // bounds check at the end of the text.
            if (m_text.compare(m_at, 2, "//") == 0) {
                while (m_at < m_text.size() && m_text[m_at] != '\n') {
                    ++m_at;
                }
                continue;
            }
            if (m_text.compare(m_at, 2, "/*") == 0) {
                size_t close = m_text.find("*/", m_at + 2);
                size_t end = close == std::string_view::npos ? m_text.size() : close + 2;
                m_line += static_cast<uint32_t>(std::count(m_text.begin() + m_at, m_text.begin() + end, '\n'));
                m_at = end;
                continue;
            }
            break;
        }
        if (m_at >= m_text.size()) {
            return t;
        }
        char c = m_text[m_at];
        auto isDigit = [](char d) { return d >= '0' && d <= '9'; };
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = m_at;
            while (m_at < m_text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_')) {
                ++m_at;
            }
            t.kind = Tk::Word;
            t.text = std::string(m_text.substr(start, m_at - start));
            return t;
        }
        // A sign or point starts a number only when a digit or point follows: -.5 and .25 are
        // numbers, while a lone minus falls through to the Error at the end.
        if (isDigit(c) || ((c == '-' || c == '+' || c == '.') && m_at + 1 < m_text.size() &&
                           (isDigit(m_text[m_at + 1]) || m_text[m_at + 1] == '.'))) {
            // strtod needs a terminated string, which a view is not, so the next characters are
            // copied, at most 64. Only the part strtod used is then taken from the text.
            std::string number(m_text.substr(m_at, std::min<size_t>(64, m_text.size() - m_at)));
            char* end = nullptr;
            t.number = std::strtod(number.c_str(), &end);
            size_t used = static_cast<size_t>(end - number.c_str());
            // Text such as -.x passes the test above, yet strtod finds no number in it.
            if (used == 0) {
                t.kind = Tk::Error;
                return t;
            }
            m_at += used;
            // A suffix as in C is accepted and dropped: of 1.5f strtod uses three characters and
            // the f is skipped here.
            if (m_at < m_text.size() && (m_text[m_at] == 'f' || m_text[m_at] == 'F')) {
                ++m_at;
            }
            t.kind = Tk::Number;
            return t;
        }
        if (c == '"') {
            // There are no escapes: a string runs to the very next quote, and a backslash is an
            // ordinary character.
            size_t close = m_text.find('"', m_at + 1);
            if (close == std::string_view::npos) {
                t.kind = Tk::Error;
                m_at = m_text.size();
                return t;
            }
            t.kind = Tk::String;
            t.text = std::string(m_text.substr(m_at + 1, close - m_at - 1));
            m_at = close + 1;
            return t;
        }
        if (std::strchr("{}<>()[]=;:,", c) != nullptr) {
            ++m_at;
            t.kind = Tk::Punct;
            t.punct = c;
            return t;
        }
        t.kind = Tk::Error;
        t.text = std::string(1, c);
        // Going to the end makes later reads give End instead of carrying on behind a character
        // that was not understood.
        m_at = m_text.size();
        return t;
    }

    std::string_view m_text;
    size_t m_at = 0;
    uint32_t m_line = 1;
    bool m_peeked = false;
    Token m_peek;
};

struct TypeInfo {
    const char* name;
    ParameterType type;
    ParameterClass klass;
    uint32_t rows, columns;
};

// rows times columns is how many numbers a value has, which is none for the object types. FindType
// compares these names exactly, case included. texture and texture2D are separate types but become
// the same GLSL sampler.
const TypeInfo kTypes[] = {
    {"bool", ParameterType::Bool, ParameterClass::Scalar, 1, 1},
    {"int", ParameterType::Int, ParameterClass::Scalar, 1, 1},
    {"float", ParameterType::Float, ParameterClass::Scalar, 1, 1},
    {"float2", ParameterType::Float, ParameterClass::Vector, 1, 2},
    {"float3", ParameterType::Float, ParameterClass::Vector, 1, 3},
    {"float4", ParameterType::Float, ParameterClass::Vector, 1, 4},
    {"float4x4", ParameterType::Float, ParameterClass::MatrixRows, 4, 4},
    {"string", ParameterType::String, ParameterClass::Object, 0, 0},
    {"texture", ParameterType::Texture, ParameterClass::Object, 0, 0},
    {"texture2D", ParameterType::Texture2D, ParameterClass::Object, 0, 0},
    {"texture3D", ParameterType::Texture3D, ParameterClass::Object, 0, 0},
    {"textureCUBE", ParameterType::TextureCube, ParameterClass::Object, 0, 0},
};

const TypeInfo* FindType(const std::string& name) {
    for (const TypeInfo& t : kTypes) {
        if (name == t.name) {
            return &t;
        }
    }
    return nullptr;
}

// Pairs a word of the effect file with the device's value for it. Lookup ignores case, so srcalpha
// and SrcAlpha are the same.
struct Named {
    const char* name;
    uint32_t value;
};

const Named kBlends[] = {{"Zero", blend::Zero},
                         {"One", blend::One},
                         {"SrcColor", blend::SrcColor},
                         {"InvSrcColor", blend::InvSrcColor},
                         {"SrcAlpha", blend::SrcAlpha},
                         {"InvSrcAlpha", blend::InvSrcAlpha},
                         {"DestAlpha", blend::DestAlpha},
                         {"InvDestAlpha", blend::InvDestAlpha},
                         {"DestColor", blend::DestColor},
                         {"InvDestColor", blend::InvDestColor},
                         {"SrcAlphaSat", blend::SrcAlphaSat}};
const Named kCompares[] = {{"Never", cmp::Never},
                           {"Less", cmp::Less},
                           {"Equal", cmp::Equal},
                           {"LessEqual", cmp::LessEqual},
                           {"Greater", cmp::Greater},
                           {"NotEqual", cmp::NotEqual},
                           {"GreaterEqual", cmp::GreaterEqual},
                           {"Always", cmp::Always}};
const Named kCulls[] = {{"None", cull::None}, {"CW", cull::Clockwise}, {"CCW", cull::CounterClockwise}};
const Named kFills[] = {{"Point", fill::Point}, {"Wireframe", fill::Wireframe}, {"Solid", fill::Solid}};
const Named kBlendOps[] = {{"Add", blendop::Add},
                           {"Subtract", blendop::Subtract},
                           {"RevSubtract", blendop::RevSubtract},
                           {"Min", blendop::Min},
                           {"Max", blendop::Max}};
const Named kBools[] = {{"false", 0}, {"true", 1}};
const Named kFilters[] = {{"None", texfilter::None}, {"Point", texfilter::Point}, {"Linear", texfilter::Linear}};
const Named kAddresses[] = {{"Wrap", texaddress::Wrap},
                            {"Mirror", texaddress::Mirror},
                            {"Clamp", texaddress::Clamp},
                            {"Border", texaddress::Border}};

// Decides which words a state accepts and how a number for it is stored. Number and Float have no
// words and take numbers only.
enum class ValueKind { Bool, Number, Float, Blend, Compare, Cull, Fill, BlendOp };

struct StateInfo {
    const char* name;
    RenderState state;
    ValueKind kind;
};

// A further state needs only a row here, unless it brings a new kind of words; that also needs a
// table and a case in Parser::Pass.
const StateInfo kStates[] = {
    {"ZEnable", RenderState::ZEnable, ValueKind::Bool},
    {"ZWriteEnable", RenderState::ZWriteEnable, ValueKind::Bool},
    {"ZFunc", RenderState::ZFunc, ValueKind::Compare},
    {"AlphaBlendEnable", RenderState::AlphaBlendEnable, ValueKind::Bool},
    {"SrcBlend", RenderState::SrcBlend, ValueKind::Blend},
    {"DestBlend", RenderState::DestBlend, ValueKind::Blend},
    {"BlendOp", RenderState::BlendOp, ValueKind::BlendOp},
    {"AlphaTestEnable", RenderState::AlphaTestEnable, ValueKind::Bool},
    {"AlphaRef", RenderState::AlphaRef, ValueKind::Number},
    {"AlphaFunc", RenderState::AlphaFunc, ValueKind::Compare},
    {"CullMode", RenderState::CullMode, ValueKind::Cull},
    {"FillMode", RenderState::FillMode, ValueKind::Fill},
    {"ColorWriteEnable", RenderState::ColorWriteEnable, ValueKind::Number},
    {"PointSpriteEnable", RenderState::PointSpriteEnable, ValueKind::Bool},
    {"PointSize", RenderState::PointSize, ValueKind::Float},
};

// N is deduced from the table, so a table can grow without a count to keep in step. On a miss *out
// keeps its value.
template <size_t N> bool Lookup(const Named (&table)[N], const std::string& word, uint32_t* out) {
    for (const Named& n : table) {
        if (os::EqualNoCase(word, n.name)) {
            *out = n.value;
            return true;
        }
    }
    return false;
}

// Reads by recursive descent: Parse chooses by the first word of a declaration, and the other
// methods each read one construct into a local record that is added to its owner once read. The
// first error makes every method return false up to Parse, so m_data may be partly filled after a
// failure.
class Parser {
public:
    Parser(std::string_view text, std::string_view name, EffectData* data) : m_lex(text), m_name(name), m_data(data) {}

    bool Parse();
    const std::string& Error() const { return m_error; }

private:
    bool Fail(const std::string& why) {
        // Only the first reason is kept, since it is the closest to the trouble; Technique, for
        // one, calls Fail again after Word has failed. Returning false lets callers fail in one
        // statement.
        if (m_error.empty()) {
            m_error = std::string(m_name) + "(" + std::to_string(m_lex.Line()) + "): " + why;
        }
        return false;
    }
    // The token is consumed even when it is the wrong one, which does not matter because a failure
    // ends the parse.
    bool Expect(char punct) {
        Token t = m_lex.Next();
        if (t.kind != Tk::Punct || t.punct != punct) {
            return Fail(std::string("'") + punct + "' expected");
        }
        return true;
    }
    // Only peeks, so an optional part can be tested for and left in place when it is something
    // else.
    bool IsPunct(char punct) {
        const Token& t = m_lex.Peek();
        return t.kind == Tk::Punct && t.punct == punct;
    }
    bool Word(std::string* out, const char* what) {
        Token t = m_lex.Next();
        if (t.kind != Tk::Word) {
            return Fail(std::string(what) + " expected");
        }
        *out = t.text;
        return true;
    }
    bool Annotations(std::vector<EffectAnnotation>* out);
    bool Value(EffectValue* value);
    bool Parameter(const TypeInfo& type);
    bool Technique();
    bool Pass(EffectTechnique& technique);
    bool SamplerAnnotations(EffectParameter& p);

    Lexer m_lex;
    std::string_view m_name;
    EffectData* m_data;
    std::string m_error;
};

// The caller fills in type, class, rows and columns beforehand, since they decide what is read
// here. Among the object types only strings can be written as a value.
bool Parser::Value(EffectValue* value) {
    if (value->klass == ParameterClass::Object) {
        Token t = m_lex.Next();
        if (value->type != ParameterType::String || t.kind != Tk::String) {
            return Fail("a string value expected");
        }
        value->text = t.text;
        return true;
    }
    size_t count = static_cast<size_t>(value->rows) * value->columns;
    bool braced = IsPunct('{');
    if (braced) {
        m_lex.Next();
    }
    value->numbers.clear();
    // A braced value must give every component: float3 takes {1, 2, 3}, with a comma after the
    // first and second, while {1} fails where the first comma should be. Without braces one number
    // is read and the loop ends.
    while (value->numbers.size() < count) {
        Token t = m_lex.Next();
        if (t.kind == Tk::Number) {
            value->numbers.push_back(t.number);
        } else if (t.kind == Tk::Word && (t.text == "true" || t.text == "false")) {
            value->numbers.push_back(t.text == "true" ? 1 : 0);
        } else {
            return Fail("a number expected");
        }
        if (value->numbers.size() < count && braced && !Expect(',')) {
            return false;
        }
        if (!braced) {
            break;
        }
    }
    // A single number fills every component.
    value->numbers.resize(count, value->numbers.empty() ? 0.0 : value->numbers.back());
    return !braced || Expect('}');
}

bool Parser::Annotations(std::vector<EffectAnnotation>* out) {
    // The list is optional: without a "<" nothing is consumed and out stays empty.
    if (!IsPunct('<')) {
        return true;
    }
    m_lex.Next();
    while (!IsPunct('>')) {
        std::string typeName;
        if (!Word(&typeName, "an annotation type")) {
            return false;
        }
        const TypeInfo* type = FindType(typeName);
        if (type == nullptr || type->klass == ParameterClass::MatrixRows ||
            (type->klass == ParameterClass::Object && type->type != ParameterType::String)) {
            return Fail("annotation type '" + typeName + "' is not a string, bool, int or float type");
        }
        EffectAnnotation a;
        a.value.type = type->type;
        a.value.klass = type->klass;
        a.value.rows = type->rows;
        a.value.columns = type->columns;
        // The tests run left to right and stop at the first failure, so they spell out the
        // grammar: name, equals sign, value, semicolon. Type and size are copied before this
        // because Value reads them.
        if (!Word(&a.name, "an annotation name") || !Expect('=') || !Value(&a.value) || !Expect(';')) {
            return false;
        }
        out->push_back(std::move(a));
    }
    m_lex.Next();
    return true;
}

// Turns the annotations that name a sampler state into device values and leaves the others alone.
// A state that is not named gets no entry, so Send does not touch it. If one is named twice both
// entries are kept and, being set in order, the last holds.
bool Parser::SamplerAnnotations(EffectParameter& p) {
    static const struct {
        const char* name;
        SamplerState state;
        bool filter;
    } kSampler[] = {{"MinFilter", SamplerState::MinFilter, true}, {"MagFilter", SamplerState::MagFilter, true},
                    {"MipFilter", SamplerState::MipFilter, true}, {"AddressU", SamplerState::AddressU, false},
                    {"AddressV", SamplerState::AddressV, false},  {"AddressW", SamplerState::AddressW, false}};
    for (const EffectAnnotation& a : p.annotations) {
        for (const auto& s : kSampler) {
            if (!os::EqualNoCase(a.name, s.name)) {
                continue;
            }
            uint32_t v = 0;
            // Filters and address modes have separate words, so the flag picks the table: Linear
            // is no value for AddressU, nor Wrap for MinFilter.
            if (a.value.type != ParameterType::String ||
                !(s.filter ? Lookup(kFilters, a.value.text, &v) : Lookup(kAddresses, a.value.text, &v))) {
                return Fail("'" + a.value.text + "' is not a value of " + s.name);
            }
            p.sampler.emplace_back(s.state, v);
        }
    }
    return true;
}

bool Parser::Parameter(const TypeInfo& type) {
    EffectParameter p;
    p.value.type = type.type;
    p.value.klass = type.klass;
    p.value.rows = type.rows;
    p.value.columns = type.columns;
    // A numeric parameter has its full count of numbers even without an initial value, which
    // GetMatrix and SetValue rely on. For objects 0 * 0 leaves the list empty.
    p.value.numbers.assign(static_cast<size_t>(type.rows) * type.columns, 0.0);
    if (type.klass == ParameterClass::MatrixRows) {
        // Row i, column i is number 4 * i + i, so the loop sets 0, 5, 10 and 15.
        for (uint32_t i = 0; i < 4; ++i) {
            p.value.numbers[i * 5] = 1.0; // matrices start as the identity
        }
    }
    if (!Word(&p.name, "a parameter name")) {
        return false;
    }
    // Two parameters of one name would be declared twice in the GLSL, and GetParameterByName could
    // find only the first.
    for (const EffectParameter& other : m_data->parameters) {
        if (other.name == p.name) {
            return Fail("parameter '" + p.name + "' declared twice");
        }
    }
    // The optional parts are accepted in this order only: semantic, annotations, value.
    if (IsPunct(':')) {
        m_lex.Next();
        if (!Word(&p.semantic, "a semantic")) {
            return false;
        }
    }
    if (!Annotations(&p.annotations)) {
        return false;
    }
    if (IsPunct('=')) {
        m_lex.Next();
        if (type.klass == ParameterClass::Object && type.type != ParameterType::String) {
            return Fail("a texture takes no value");
        }
        if (!Value(&p.value)) {
            return false;
        }
    }
    // Must follow Annotations, which fills the list it reads. Strings are left out, so an
    // annotation called MinFilter means nothing special on them.
    if (type.klass == ParameterClass::Object && type.type != ParameterType::String && !SamplerAnnotations(p)) {
        return false;
    }
    m_data->parameters.push_back(std::move(p));
    return Expect(';');
}

bool Parser::Pass(EffectTechnique& technique) {
    EffectPass pass;
    if (!Word(&pass.name, "a pass name") || !Annotations(&pass.annotations) || !Expect('{')) {
        return false;
    }
    while (!IsPunct('}')) {
        std::string key;
        if (!Word(&key, "a pass setting") || !Expect('=')) {
            return false;
        }
        // These two keys must match exactly, while the state names below ignore case. Giving one
        // of them twice adds to its list and does not replace it.
        if (key == "vertex" || key == "fragment") {
            std::vector<std::string>& blocks = key == "vertex" ? pass.vertexBlocks : pass.fragmentBlocks;
            for (;;) {
                std::string block;
                if (!Word(&block, "a glsl block name")) {
                    return false;
                }
                // The glsl block has to stand before the pass in the file. EffectShaderSource
                // depends on this check too, as it looks blocks up with at(), which throws for a
                // missing name.
                if (m_data->glsl.count(block) == 0) {
                    return Fail("no glsl block '" + block + "'");
                }
                blocks.push_back(block);
                if (!IsPunct(',')) {
                    break;
                }
                m_lex.Next();
            }
        } else {
            const StateInfo* info = nullptr;
            for (const StateInfo& s : kStates) {
                if (os::EqualNoCase(key, s.name)) {
                    info = &s;
                }
            }
            if (info == nullptr) {
                return Fail("unknown pass setting '" + key + "'");
            }
            Token t = m_lex.Next();
            uint32_t v = 0;
            bool ok = false;
            if (t.kind == Tk::Number) {
                // A whole-number state takes what a 32-bit state holds: a number past that (or not a
                // number) is refused rather than converted into an undefined value.
                const bool whole =
                    info->kind == ValueKind::Float || (t.number >= 0.0 && t.number <= static_cast<double>(UINT32_MAX));
                // A Bool state takes no number but 0 and 1, so 0.5 is refused. States with word
                // tables take a number as well, and it is not compared with the table.
                ok = whole && (info->kind != ValueKind::Bool || t.number == 0 || t.number == 1);
                // States are held as uint32_t, so a Float one goes through FloatBits. The others
                // drop a fraction: 2.9 becomes 2.
                v = !whole                           ? 0u
                    : info->kind == ValueKind::Float ? FloatBits(static_cast<float>(t.number))
                                                     : static_cast<uint32_t>(t.number);
            } else if (t.kind == Tk::Word) {
                switch (info->kind) {
                case ValueKind::Bool:
                    ok = Lookup(kBools, t.text, &v);
                    break;
                case ValueKind::Blend:
                    ok = Lookup(kBlends, t.text, &v);
                    break;
                case ValueKind::Compare:
                    ok = Lookup(kCompares, t.text, &v);
                    break;
                case ValueKind::Cull:
                    ok = Lookup(kCulls, t.text, &v);
                    break;
                case ValueKind::Fill:
                    ok = Lookup(kFills, t.text, &v);
                    break;
                case ValueKind::BlendOp:
                    ok = Lookup(kBlendOps, t.text, &v);
                    break;
                // Number and Float end up here with ok still false, so a word is refused for them.
                default:
                    break;
                }
            }
            if (!ok) {
                return Fail("bad value for " + key);
            }
            // Order and repeats are kept. BeginPass sets the states one after the other, so of two
            // settings for the same state the last holds.
            pass.states.emplace_back(info->state, v);
        }
        if (!Expect(';')) {
            return false;
        }
    }
    m_lex.Next();
    // Can be tested only after the closing brace, because settings may come in any order.
    if (pass.vertexBlocks.empty() || pass.fragmentBlocks.empty()) {
        return Fail("pass '" + pass.name + "' names no vertex or no fragment shader");
    }
    technique.passes.push_back(std::move(pass));
    return true;
}

bool Parser::Technique() {
    EffectTechnique t;
    if (!Word(&t.name, "a technique name") || !Annotations(&t.annotations) || !Expect('{')) {
        return false;
    }
    while (!IsPunct('}')) {
        std::string word;
        if (!Word(&word, "'pass'") || word != "pass") {
            return Fail("'pass' expected");
        }
        if (!Pass(t)) {
            return false;
        }
    }
    m_lex.Next();
    // Together with the test at the end of Parse this ensures that a parsed effect has a technique
    // and that each technique has a pass.
    if (t.passes.empty()) {
        return Fail("technique '" + t.name + "' has no pass");
    }
    m_data->techniques.push_back(std::move(t));
    return true;
}

bool Parser::Parse() {
    for (;;) {
        Token t = m_lex.Next();
        if (t.kind == Tk::End) {
            break;
        }
        if (t.kind != Tk::Word) {
            return Fail(t.kind == Tk::Error ? "unexpected character" : "a declaration expected");
        }
        // The two keywords are tried before the type names; any other word has to be a type and
        // begins a parameter.
        if (t.text == "glsl") {
            std::string name, body;
            if (!Word(&name, "a glsl block name") || !Expect('{')) {
                return false;
            }
            // Taken before RawBlock, which moves the count on to the closing brace. The body
            // begins right behind the "{", so this is the line of its first character. If a block
            // name is used again the later body replaces the earlier one, also for passes already
            // read, since they keep only names.
            uint32_t line = m_lex.Line();
            if (!m_lex.RawBlock(&body)) {
                return Fail("glsl block '" + name + "' does not close");
            }
            // Compiler messages then name the effect file's own lines.
            m_data->glsl[name] = "#line " + std::to_string(line) + "\n" + body + "\n";
        } else if (t.text == "technique") {
            if (!Technique()) {
                return false;
            }
        } else if (const TypeInfo* type = FindType(t.text)) {
            if (!Parameter(*type)) {
                return false;
            }
        } else {
            return Fail("unknown type '" + t.text + "'");
        }
    }
    if (m_data->techniques.empty()) {
        return Fail("no technique");
    }
    return true;
}

// Callers leave strings out. A string has 0 columns, and the subtraction at the end would wrap
// around to an index far outside the table.
const char* GlslType(const EffectValue& v) {
    switch (v.type) {
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Int:
        return "int";
    case ParameterType::Texture:
    case ParameterType::Texture2D:
        return "sampler2D";
    case ParameterType::Texture3D:
        return "sampler3D";
    case ParameterType::TextureCube:
        return "samplerCube";
    default:
        break;
    }
    if (v.klass == ParameterClass::MatrixRows) {
        return "mat4";
    }
    static const char* const kVectors[] = {"float", "vec2", "vec3", "vec4"};
    // Columns 1 to 4 pick entries 0 to 3, so a float3 gives vec3.
    return kVectors[std::min<uint32_t>(v.columns, 4) - 1];
}

// The same test as IsTextureValue in Effect.cpp. The two must agree, or a parameter could get a
// place in the block here and be bound as a texture by Send.
bool IsTexture(const EffectValue& v) {
    return v.klass == ParameterClass::Object && v.type != ParameterType::String;
}

} // namespace

// The order of the steps matters: read everything, assign offsets and units, size the block, then
// store the initial values in it. After a failure data may be partly filled, and CreateFromMemory
// then drops the whole effect.
bool ParseEffect(std::string_view text, std::string_view name, EffectData* data, std::string* error) {
    Parser parser(text, name, data);
    if (!parser.Parse()) {
        *error = parser.Error();
        return false;
    }
    // Lay the numbers out as std140 does, and give the textures their units.
    uint32_t offset = 0, unit = 0;
    // Declaration order fixes both offsets and units. EffectShaderSource walks the same list, so
    // the members it declares fall on the offsets computed here.
    for (EffectParameter& p : data->parameters) {
        if (IsTexture(p.value)) {
            // Tested before a unit is given out, so units run from 0 to kMaxShaderTextures - 1.
            if (unit >= kMaxShaderTextures) {
                *error = std::string(name) + ": more than " + std::to_string(kMaxShaderTextures) + " textures";
                return false;
            }
            p.unit = unit++;
            continue;
        }
        if (p.value.type == ParameterType::String) {
            continue;
        }
        uint32_t size = p.value.klass == ParameterClass::MatrixRows ? 64 : 4 * p.value.columns;
        // std140 aligns a scalar to 4 bytes, a two-component vector to 8, and larger vectors and
        // matrix columns to 16.
        uint32_t align = p.value.columns == 2 ? 8 : p.value.columns >= 3 || p.value.rows > 1 ? 16 : 4;
        // Rounds up to the next multiple of align. For float, float3, float: the first is at 0,
        // the float3 moves from 4 to (4 + 15) / 16 * 16 = 16, and the last follows it at 28,
        // filling the gap the float3 leaves.
        offset = (offset + align - 1) / align * align;
        p.offset = offset;
        offset += size;
    }
    // The size is rounded up to whole 16 bytes: an end at 20 gives 35 / 16 * 16 = 32. Without
    // numeric parameters the block is empty.
    data->block.assign((offset + 15) / 16 * 16, 0);
    for (const EffectParameter& p : data->parameters) {
        StoreParameter(*data, p);
    }
    // CloneEffect parses this copy again, with the same name for its messages.
    data->text = std::string(text);
    data->sourceName = std::string(name);
    return true;
}

// Must run after each change to a parameter's numbers, as Send uploads only the block. A matrix is
// written row by row while GLSL reads a mat4 column by column by default, so each row set from C++
// is a column in the shader.
void StoreParameter(EffectData& data, const EffectParameter& p) {
    if (IsTexture(p.value) || p.value.type == ParameterType::String) {
        return;
    }
    // Numbers lie 4 bytes apart without padding, matrices included, because a row of four floats
    // fills 16 bytes exactly: number 6 goes to offset + 24.
    uint8_t* at = data.block.data() + p.offset;
    for (size_t i = 0; i < p.value.numbers.size(); ++i) {
        double n = p.value.numbers[i];
        if (p.value.type == ParameterType::Float) {
            auto f = static_cast<float>(n);
            std::memcpy(at + i * 4, &f, 4);
        } else {
            auto v = static_cast<int32_t>(n);
            std::memcpy(at + i * 4, &v, 4);
        }
    }
}

// Declares every parameter except strings in both shaders of a pass, used or not, so the vertex
// and fragment sides see the same block and the same units. The unit in each sampler's binding is
// the one Send uses.
std::string EffectShaderSource(const EffectData& data, const std::vector<std::string>& blocks) {
    std::string s, members;
    for (const EffectParameter& p : data.parameters) {
        if (IsTexture(p.value)) {
            s += "layout(binding = " + std::to_string(p.unit) + ") uniform " + GlslType(p.value) + " " + p.name + ";\n";
        } else if (p.value.type != ParameterType::String) {
            members += std::string("    ") + GlslType(p.value) + " " + p.name + ";\n";
        }
    }
    // GLSL allows no block without members, so it is left out when there are none. It is put in
    // front of the samplers, and both come ahead of the code that uses them.
    if (!members.empty()) {
        s = "layout(std140, binding = 2) uniform Params {\n" + members + "};\n" + s;
    }
    // Blocks follow in the order the pass names them, so one that defines a function must be named
    // before one that calls it.
    for (const std::string& b : blocks) {
        s += data.glsl.at(b);
    }
    return s;
}

} // namespace gfx
