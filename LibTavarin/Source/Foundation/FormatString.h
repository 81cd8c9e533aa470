// The checked formatter. Texts from data (string tables, XML, mods) are never handed to printf:
// each conversion of the template is checked against the type of the argument it takes, and a
// template that does not fit its arguments is logged and shown unformatted instead.
//
//   std::string text;
//   FormatString(text, table.GetString("Fleet", "Arrived", false, true), fleetName, turns);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// One argument with the kind of value it holds.
class FormatArg {
public:
    enum class Kind : uint8_t { None, Signed, Unsigned, Real, Text, Pointer };

    FormatArg() = default;
    static FormatArg Signed(int64_t v) {
        FormatArg a(Kind::Signed);
        a.m_signed = v;
        return a;
    }
    static FormatArg Unsigned(uint64_t v) {
        FormatArg a(Kind::Unsigned);
        a.m_unsigned = v;
        return a;
    }
    static FormatArg Real(double v) {
        FormatArg a(Kind::Real);
        a.m_real = v;
        return a;
    }
    // A null text prints as "(null)".
    static FormatArg Text(const char* text, size_t length) {
        FormatArg a(Kind::Text);
        a.m_text = text;
        a.m_length = length;
        return a;
    }
    static FormatArg Pointer(const void* p) {
        FormatArg a(Kind::Pointer);
        a.m_pointer = p;
        return a;
    }

    Kind GetKind() const { return m_kind; }
    int64_t GetSigned() const { return m_signed; }
    uint64_t GetUnsigned() const { return m_unsigned; }
    double GetReal() const { return m_real; }
    const char* GetText() const { return m_text; }
    size_t GetLength() const { return m_length; }
    const void* GetPointer() const { return m_pointer; }

private:
    explicit FormatArg(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::None;
    union {
        int64_t m_signed = 0;
        uint64_t m_unsigned;
        double m_real;
        const char* m_text;
        const void* m_pointer;
    };
    size_t m_length = 0;
};

// Integers (bool, characters and enumerations included), reals, texts (character pointers and
// arrays, std::string, std::string_view) and other pointers; any other type does not compile.
template <class T> FormatArg MakeFormatArg(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_enum_v<D>) {
        return MakeFormatArg(static_cast<std::underlying_type_t<D>>(value));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        return FormatArg::Signed(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<D>) {
        return FormatArg::Unsigned(static_cast<uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<D>) {
        return FormatArg::Real(static_cast<double>(value));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        const char* text = value;
        return FormatArg::Text(text, text ? std::char_traits<char>::length(text) : 0);
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        return FormatArg::Text(value.data(), value.size());
    } else if constexpr (std::is_null_pointer_v<D>) {
        return FormatArg::Pointer(nullptr);
    } else if constexpr (std::is_pointer_v<D>) {
        return FormatArg::Pointer(static_cast<const void*>(value));
    } else {
        static_assert(!sizeof(T), "FormatString takes integers, reals, texts and pointers");
        return FormatArg();
    }
}

// Formats the template with the arguments into the target and answers its length. %d %i %u %x %X
// %o %c %s %f %F %e %E %g %G %a %A %p and %% are understood, with flags, width, precision ('*'
// takes an integer argument) and the length modifiers hh h l ll L j z t I64 I32 ("l" is 32 bits, as
// in the data files' texts). A null template, or a result that is empty, leaves the target as it
// was and answers 0. A template whose conversions do not fit the arguments (wrong kind of value,
// too few arguments, %n, an unknown conversion) is logged and assigned to the target unformatted.
int32_t FormatStringArgs(std::string& target, const char* format, const FormatArg* args, size_t count);

template <class... Args> int32_t FormatString(std::string& target, const char* format, const Args&... args) {
    const FormatArg list[] = {MakeFormatArg(args)..., FormatArg()};
    return FormatStringArgs(target, format, list, sizeof...(Args));
}

// The formatted text itself (empty for a null template).
template <class... Args> std::string FormatText(const char* format, const Args&... args) {
    std::string text;
    FormatString(text, format, args...);
    return text;
}
