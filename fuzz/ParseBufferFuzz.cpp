// The text scanner under every reader built on it: line and token steps over borrowed bytes with
// no terminator, the layout expression evaluator line by line, and token replacement checked
// against replacing from the start again and again.
#include "FuzzSupport.h"

#include "Foundation/ParseBuffer.h"

#include <cstring>
#include <map>
#include <optional>

namespace {

// Replacement as the readers define it, for texts small enough; nothing when it does not settle.
std::optional<std::string> ReplacedFromTheStart(std::string text, const std::string& token, const std::string& value) {
    int rounds = 0;
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token)) {
        if (++rounds > 10000 || text.size() > 100000) {
            return std::nullopt;
        }
        text.replace(at, token.size(), value);
    }
    return text;
}

void WalkLines(ParseBuffer& buffer, const char* delimiters) {
    buffer.FindLineEnd();
    for (int lines = 0; lines < 4096 && buffer.NextContentLine() == 0; ++lines) {
        FUZZ_CHECK(buffer.GetLineEnd() <= buffer.GetLength());
        uint32_t lineStart = buffer.GetPosition();
        buffer.ScanTo('=');
        buffer.SetPosition(lineStart);
        buffer.SkipWord();
        buffer.SetPosition(lineStart);
        int32_t length = 0;
        uint32_t start = 0;
        while (buffer.GetPosition() < static_cast<uint32_t>(buffer.GetLineEnd()) &&
               buffer.NextToken(delimiters, &length, &start) != nullptr) {
            FUZZ_CHECK(length > 0 &&
                       start + static_cast<uint32_t>(length) <= static_cast<uint32_t>(buffer.GetLength()));
        }
        if (buffer.AtEnd()) {
            break;
        }
        buffer.NextLine();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) {
        return 0;
    }
    // A first line "#token=value" names the replacement; otherwise it is %NAME% by Vey.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string token = "%NAME%", value = "Vey";
    if (!text.empty() && text[0] == '#') {
        std::string first =
            text.substr(1, text.find('\n') == std::string::npos ? std::string::npos : text.find('\n') - 1);
        size_t equals = first.find('=');
        token = first.substr(0, equals);
        value = equals == std::string::npos ? std::string() : first.substr(equals + 1);
    }

    // Borrowed bytes, exactly as many as the text: no step may look past them.
    std::vector<char> bytes(text.begin(), text.end());
    ParseBuffer borrowed;
    borrowed.Attach(bytes.empty() ? nullptr : bytes.data(), static_cast<uint32_t>(bytes.size()));
    WalkLines(borrowed, " \t,=");
    borrowed.SetPosition(0);
    borrowed.FindLineEnd();
    borrowed.ReplaceChar(',', ' ');
    borrowed.TrimLineEnd();
    borrowed.RemoveSpaces();
    char out[16];
    borrowed.SetPosition(0);
    borrowed.Read(out, sizeof out);

    // Each line as a layout expression.
    for (const std::string& line : fuzz::Lines(text)) {
        ParseBuffer expression;
        expression.SetText(line.c_str());
        expression.FindLineEnd();
        expression.EvaluateExpression();
    }

    // Token replacement gives what replacing from the start gives, whenever that settles.
    ParseBuffer replaced;
    replaced.SetData(text.data(), static_cast<uint32_t>(text.size()));
    replaced.ReplaceTokens({{token, value}});
    std::string plain(text.c_str());
    if (!token.empty() && value.find(token) == std::string::npos && plain.size() <= 4096) {
        std::optional<std::string> expected = ReplacedFromTheStart(plain, token, value);
        if (expected) {
            FUZZ_CHECK(std::string(replaced.GetBuffer(), static_cast<size_t>(replaced.GetLength())) == *expected);
        }
    }

    std::vector<std::string> parts;
    SplitPath(plain.c_str(), parts);
    std::string blanks = RemoveBlanks(plain);
    ReplaceFirst(blanks, token, value);
    return 0;
}
