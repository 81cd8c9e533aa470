// The checked formatter: the template is walked conversion by conversion, each one checked
// against its argument and printed with the C type that matches the value, so printf never sees a
// value of the wrong type.
#include "Foundation/FormatString.h"

#include "Foundation/DebugLog.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace {
// A width or precision above this is taken for a broken template rather than a layout.
constexpr int64_t kMaxFieldWidth = 4096;

// Long is the 32-bit "l" of the data texts; LongDouble the "L" of reals.
enum class Length { Default, Char, Short, Long, LongDouble, Long64 };

// Formats a printf-style template without handing the template itself to printf. A Formatter
// copies the literal stretches, parses each conversion into a Conversion, takes its argument,
// checks the kind and prints through a directive rebuilt for snprintf. Parsing and printing share
// one argument cursor, so a '*' width, a '*' precision and the value are taken in that order. The
// first misfit stores a reason and ends the run; FormatStringArgs then logs it and gives the
// caller the raw template, dropping the partial output.
struct Conversion {
    std::string flags;
    bool hasWidth = false;
    int64_t width = 0;
    bool hasPrecision = false;
    int64_t precision = 0;
    Length length = Length::Default;
    char type = 0;
};

class Formatter {
public:
    Formatter(const char* format, const FormatArg* args, size_t count)
        : m_format(format), m_args(args), m_count(count) {}

    // True when the whole template was formatted; otherwise m_error says why.
    bool Run() {
        size_t i = 0;
        while (m_format[i] != '\0') {
            const char* percent = std::strchr(m_format + i, '%');
            if (percent == nullptr) {
                m_out.append(m_format + i);
                break;
            }
            m_out.append(m_format + i, static_cast<size_t>(percent - (m_format + i)));
            // Set before parsing, so an error is reported at the conversion's percent sign and not
            // at the character that broke it.
            m_offset = static_cast<size_t>(percent - m_format);
            i = m_offset + 1;
            // Only a bare "%%" is a literal percent sign; with anything between, as in "%5%", the
            // second sign is read as the conversion letter and refused as unknown.
            if (m_format[i] == '%') {
                m_out.push_back('%');
                ++i;
                continue;
            }
            Conversion conversion;
            // Parsing leaves i behind the conversion letter, where the next literal stretch
            // starts. It must run before Emit because it takes the '*' arguments that precede the
            // value.
            if (!ParseConversion(i, conversion) || !Emit(conversion)) {
                return false;
            }
        }
        return true;
    }

    const std::string& GetText() const { return m_out; }
    const char* GetError() const { return m_error; }
    size_t GetOffset() const { return m_offset; }

private:
    bool Fail(const char* reason) {
        m_error = reason;
        return false;
    }

    const FormatArg* Take() { return m_next < m_count ? &m_args[m_next++] : nullptr; }

    bool TakeInteger(int64_t& value) {
        const FormatArg* arg = Take();
        if (arg == nullptr) {
            return Fail("too few arguments");
        }
        if (arg->GetKind() == FormatArg::Kind::Signed) {
            value = arg->GetSigned();
        } else if (arg->GetKind() == FormatArg::Kind::Unsigned) {
            uint64_t u = arg->GetUnsigned();
            value = u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? -1 : static_cast<int64_t>(u);
        } else {
            return Fail("a field width or precision needs an integer argument");
        }
        return true;
    }

    bool ReadNumber(size_t& i, int64_t& value) {
        value = 0;
        while (m_format[i] >= '0' && m_format[i] <= '9') {
            value = value * 10 + (m_format[i] - '0');
            // Tested after each digit, so the value stays far below overflow however long the
            // digit run is: "99999" stops at 9999.
            if (value > kMaxFieldWidth) {
                return Fail("field width or precision too large");
            }
            ++i;
        }
        return true;
    }

    bool ParseConversion(size_t& i, Conversion& c) {
        // strchr also finds the terminating zero of its list, so the end of the template has to be
        // tested first.
        while (m_format[i] != '\0' && std::strchr("-+ #0", m_format[i]) != nullptr) {
            c.flags.push_back(m_format[i++]);
        }
        if (m_format[i] == '*') {
            ++i;
            if (!TakeInteger(c.width)) {
                return false;
            }
            // As in printf, a negative '*' width means left alignment: -8 becomes the flag '-' and
            // width 8. The smallest int64_t has no positive counterpart, so it is replaced by
            // 4097, which the limit below refuses.
            if (c.width < 0) {
                c.flags.push_back('-');
                c.width = c.width == std::numeric_limits<int64_t>::min() ? kMaxFieldWidth + 1 : -c.width;
            }
            c.hasWidth = true;
        } else if (m_format[i] >= '1' && m_format[i] <= '9') {
            // A leading 0 was already taken as a flag, so a literal width starts with 1 to 9:
            // "%08d" gives flag '0' and width 8.
            if (!ReadNumber(i, c.width)) {
                return false;
            }
            c.hasWidth = true;
        }
        if (c.width > kMaxFieldWidth) {
            return Fail("field width or precision too large");
        }
        if (m_format[i] == '.') {
            ++i;
            c.hasPrecision = true;
            if (m_format[i] == '*') {
                ++i;
                if (!TakeInteger(c.precision)) {
                    return false;
                }
                // A negative precision counts as none, as in printf.
                c.hasPrecision = c.precision >= 0;
            } else if (!ReadNumber(i, c.precision)) {
                return false;
            }
            if (c.precision > kMaxFieldWidth) {
                return Fail("field width or precision too large");
            }
        }
        ParseLength(i, c);
        c.type = m_format[i];
        // Checked before i moves on, since a step past the terminating zero would let Run read
        // outside the template.
        if (c.type == '\0') {
            return Fail("the template ends inside a conversion");
        }
        ++i;
        return true;
    }

    // Longer modifiers are tried before their prefixes, or "hh" would be read as "h" with a stray
    // letter after it. I32 keeps the default, which is 32 bits already. A letter that is no
    // modifier stays in place and becomes the conversion letter.
    void ParseLength(size_t& i, Conversion& c) {
        const char* p = m_format + i;
        if (p[0] == 'h' && p[1] == 'h') {
            c.length = Length::Char;
            i += 2;
        } else if (p[0] == 'h') {
            c.length = Length::Short;
            i += 1;
        } else if (p[0] == 'l' && p[1] == 'l') {
            c.length = Length::Long64;
            i += 2;
        } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            c.length = Length::Long64;
            i += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            i += 3;
        } else if (p[0] == 'j' || p[0] == 'z' || p[0] == 't') {
            c.length = Length::Long64;
            i += 1;
        } else if (p[0] == 'l') {
            c.length = Length::Long;
            i += 1;
        } else if (p[0] == 'L') {
            c.length = Length::LongDouble;
            i += 1;
        }
    }

    // Rebuilds the conversion from its parsed parts, with '*' already replaced by its number, so
    // snprintf expects exactly one argument. "%*d" with -8 and 5 becomes "%-8lld"; "%08.3lf"
    // becomes "%08.3f".
    std::string Directive(const Conversion& c, const char* length, char type) const {
        std::string directive = "%" + c.flags;
        if (c.hasWidth) {
            directive += std::to_string(c.width);
        }
        if (c.hasPrecision) {
            directive += "." + std::to_string(c.precision);
        }
        directive += length;
        directive += type;
        return directive;
    }

    // Measures first, then writes straight into m_out. The caller must pair the directive with a
    // matching T, as nothing checks it here. An empty result or an snprintf error adds nothing.
    template <class T> void Print(const std::string& directive, T value) {
        int n = std::snprintf(nullptr, 0, directive.c_str(), value);
        if (n <= 0) {
            return;
        }
        size_t start = m_out.size();
        // snprintf also writes a terminating zero, so the text grows by one character more than
        // the output until the second resize cuts it off.
        m_out.resize(start + static_cast<size_t>(n) + 1);
        std::snprintf(m_out.data() + start, static_cast<size_t>(n) + 1, directive.c_str(), value);
        m_out.resize(start + static_cast<size_t>(n));
    }

    // Cuts the value to the size the template names; Default and Long both mean 32 bits. 300 under
    // "%hhd" prints as 44, and 4294967297 under "%d" as 1.
    static int64_t ToSignedWidth(int64_t v, Length length) {
        switch (length) {
        case Length::Char:
            return static_cast<int8_t>(v);
        case Length::Short:
            return static_cast<int16_t>(v);
        case Length::Long64:
            return v;
        default:
            break;
        }
        return static_cast<int32_t>(v);
    }

    // The counterpart for unsigned letters. A signed -1 arrives here as 64 set bits; cut to 32 it
    // prints under "%u" as 4294967295 instead of 18446744073709551615.
    static uint64_t ToUnsignedWidth(uint64_t v, Length length) {
        switch (length) {
        case Length::Char:
            return static_cast<uint8_t>(v);
        case Length::Short:
            return static_cast<uint16_t>(v);
        case Length::Long64:
            return v;
        default:
            break;
        }
        return static_cast<uint32_t>(v);
    }

    bool Emit(const Conversion& c) {
        switch (c.type) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c':
            return EmitInteger(c);
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return EmitReal(c);
        case 's':
            return EmitText(c);
        case 'p':
            return EmitPointer(c);
        case 'n':
            return Fail("%n is never formatted");
        default:
            return Fail("unknown conversion");
        }
    }

    bool EmitInteger(const Conversion& c) {
        const FormatArg* arg = Take();
        if (arg == nullptr) {
            return Fail("too few arguments");
        }
        bool isSigned = arg->GetKind() == FormatArg::Kind::Signed;
        if (!isSigned && arg->GetKind() != FormatArg::Kind::Unsigned) {
            return Fail("an integer conversion was given a value that is not an integer");
        }
        if (c.length == Length::LongDouble || (c.type == 'c' && c.length != Length::Default)) {
            return Fail("unknown length for an integer conversion");
        }
        uint64_t bits = isSigned ? static_cast<uint64_t>(arg->GetSigned()) : arg->GetUnsigned();
        if (c.type == 'c') {
            // Only the low byte counts, and going through unsigned char keeps codes above 127
            // positive.
            Print(Directive(c, "", 'c'), static_cast<int>(static_cast<unsigned char>(bits)));
        } else if (c.type == 'd' || c.type == 'i') {
            Print(Directive(c, "ll", 'd'), static_cast<long long>(ToSignedWidth(static_cast<int64_t>(bits), c.length)));
        } else {
            Print(Directive(c, "ll", c.type), static_cast<unsigned long long>(ToUnsignedWidth(bits, c.length)));
        }
        return true;
    }

    bool EmitReal(const Conversion& c) {
        const FormatArg* arg = Take();
        if (arg == nullptr) {
            return Fail("too few arguments");
        }
        if (arg->GetKind() != FormatArg::Kind::Real) {
            return Fail("a real conversion was given a value that is not a real");
        }
        if (c.length != Length::Default && c.length != Length::Long && c.length != Length::LongDouble) {
            return Fail("unknown length for a real conversion");
        }
        // Reals are stored as double, so l and L are accepted but left out of the directive; an L
        // there would make snprintf expect a long double.
        Print(Directive(c, "", c.type), arg->GetReal());
        return true;
    }

    bool EmitText(const Conversion& c) {
        const FormatArg* arg = Take();
        if (arg == nullptr) {
            return Fail("too few arguments");
        }
        if (c.length != Length::Default) {
            return Fail("unknown length for a text conversion");
        }
        // A literal nullptr arrives as a Pointer, a null char pointer as a Text, which is why null
        // is handled twice. Other pointers are refused, since they may not lead to characters.
        if (arg->GetKind() == FormatArg::Kind::Pointer && arg->GetPointer() == nullptr) {
            Print(Directive(c, "", 's'), "(null)");
            return true;
        }
        if (arg->GetKind() != FormatArg::Kind::Text) {
            return Fail("a text conversion was given a value that is not a text");
        }
        // The text may be a view without terminator, so it is printed from a terminated copy.
        std::string text = arg->GetText() ? std::string(arg->GetText(), arg->GetLength()) : std::string("(null)");
        Print(Directive(c, "", 's'), text.c_str());
        return true;
    }

    bool EmitPointer(const Conversion& c) {
        const FormatArg* arg = Take();
        if (arg == nullptr) {
            return Fail("too few arguments");
        }
        if (c.length != Length::Default) {
            return Fail("unknown length for a pointer conversion");
        }
        const void* p = nullptr;
        if (arg->GetKind() == FormatArg::Kind::Pointer) {
            p = arg->GetPointer();
        } else if (arg->GetKind() == FormatArg::Kind::Text) {
            p = arg->GetText();
        } else {
            return Fail("a pointer conversion was given a value that is not a pointer");
        }
        Print(Directive(c, "", 'p'), p);
        return true;
    }

    const char* m_format;
    const FormatArg* m_args;
    size_t m_count;
    size_t m_next = 0;
    size_t m_offset = 0;
    const char* m_error = "";
    std::string m_out;
};
} // namespace

// The target is not touched until formatting has ended, so an argument may view the target's own
// text, as in FormatString(text, "%s!", text).
int32_t FormatStringArgs(std::string& target, const char* format, const FormatArg* args, size_t count) {
    if (format == nullptr) {
        return 0;
    }
    Formatter formatter(format, args, count);
    if (!formatter.Run()) {
        DebugError("FormatString: %s at offset %lu of the template \"%s\"; shown unformatted", formatter.GetError(),
                   static_cast<unsigned long>(formatter.GetOffset()), format);
        if (*format == '\0') {
            return 0;
        }
        // The returned length is that of the raw template, so a caller cannot tell this case from
        // a success by the result.
        target = format;
        return static_cast<int32_t>(target.size());
    }
    const std::string& text = formatter.GetText();
    // A caller that reuses its string still finds the earlier text in it, so the 0 has to be
    // heeded.
    if (text.empty()) {
        return 0;
    }
    target = text;
    return static_cast<int32_t>(target.size());
}
