// ParseBuffer steps, the expression evaluator and the token replacement.
#include "Foundation/ParseBuffer.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
constexpr const char* kParseBufferSource = "Source/parsebuffer";
// The allocation record every owned buffer carries.
constexpr uint32_t kAllocationLine = 222;
// Replacements of one token beyond this are taken for a runaway and stopped.
constexpr uint32_t kMaxReplacements = 1u << 20;

MemManager& ParsePool() {
    return GetMemPool(MemPool::Parse);
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

bool IsLetterOrDigit(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

int32_t Apply(char op, int32_t left, int32_t right) {
    int64_t l = left, r = right;
    int64_t result = 0;
    switch (op) {
    case '+':
        result = l + r;
        break;
    case '-':
        result = l - r;
        break;
    case '*':
        result = l * r;
        break;
    case '/':
    case '%':
        // Both divide; a zero divisor gives 0 rather than a fault.
        result = r == 0 ? 0 : l / r;
        break;
    default:
        result = 0;
        break;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(result)));
}

// Each occurrence of the token in the text replaced once, left to right; the scan goes on after
// the inserted value, so a value that holds its token is not replaced again.
std::string ReplaceEachOnce(const std::string& text, const std::string& token, const std::string& value) {
    std::string out;
    size_t scan = 0;
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, scan)) {
        out.append(text, scan, at - scan);
        out += value;
        scan = at + token.size();
    }
    out.append(text, scan, std::string::npos);
    return out;
}

// The text after replacing the first occurrence of the token again and again until none is left
// (or the count runs out), without searching from the start each time. Characters move one by
// one from the input into the output while a matcher tracks how much of the token the output
// ends with; when the whole token has arrived, it is the first occurrence of the whole text, since
// any earlier one would have completed earlier. The token leaves the output, and the value goes
// back in front of the remaining input, where it is matched in turn (together with the output's
// end, an occurrence may span it).
std::string ReplaceUntilGone(const std::string& text, const std::string& token, const std::string& value,
                             uint32_t maxReplacements, bool& runaway) {
    const size_t n = token.size();
    // failure[i]: the longest proper prefix of the token's first i + 1 characters that is also
    // their suffix.
    std::vector<size_t> failure(n, 0);
    for (size_t i = 1, k = 0; i < n; ++i) {
        while (k > 0 && token[i] != token[k]) {
            k = failure[k - 1];
        }
        if (token[i] == token[k]) {
            ++k;
        }
        failure[i] = k;
    }
    std::string out;
    out.reserve(text.size());
    // matched[i]: how much of the token the output's first i + 1 characters end with.
    std::vector<size_t> matched;
    matched.reserve(text.size());
    // Values put back in front of the input, last character first.
    std::string pending;
    size_t next = 0;
    uint32_t count = 0;
    runaway = false;
    while (!pending.empty() || next < text.size()) {
        char c;
        if (!pending.empty()) {
            c = pending.back();
            pending.pop_back();
        } else {
            c = text[next++];
        }
        size_t k = matched.empty() ? 0 : matched.back();
        while (k > 0 && c != token[k]) {
            k = failure[k - 1];
        }
        if (c == token[k]) {
            ++k;
        }
        out.push_back(c);
        matched.push_back(k);
        if (k < n) {
            continue;
        }
        if (++count > maxReplacements) {
            runaway = true;
            break;
        }
        out.resize(out.size() - n);
        matched.resize(matched.size() - n);
        pending.append(value.rbegin(), value.rend());
    }
    out.append(pending.rbegin(), pending.rend());
    out.append(text, next, std::string::npos);
    return out;
}
} // namespace

ParseBuffer::ParseBuffer() {
    SetBufferSize(128);
}

ParseBuffer::~ParseBuffer() {
    FreeOwned();
}

void ParseBuffer::FreeOwned() {
    if (m_buffer != nullptr && !IsBorrowed()) {
        ParsePool().Free(&m_buffer);
    }
    m_buffer = nullptr;
    m_capacity = 0;
}

void ParseBuffer::SetBufferSize(uint32_t size) {
    if (IsBorrowed()) {
        return;
    }
    if (m_capacity < size) {
        FreeOwned();
        m_length = 0;
        m_position = 0;
        m_lineStart = 0;
        if (ParsePool().Allocate(&m_buffer, size, kParseBufferSource, kAllocationLine) != 0) {
            _AssertMsg(kParseBufferSource, __LINE__);
            DebugError("Memory Allocation failed in ParseBuffer::SetBufferSize");
            m_buffer = nullptr;
            return;
        }
        m_capacity = size;
    }
    if (m_buffer != nullptr) {
        std::memset(m_buffer, 0, m_capacity);
    }
    m_length = 0;
    m_position = 0;
    m_lineStart = 0;
    // The line end of the old text means nothing in the new one.
    m_lineEnd = -1;
}

void ParseBuffer::Release() {
    if (IsBorrowed()) {
        m_flags &= ~kBorrowed;
        m_buffer = nullptr;
        m_capacity = 0;
    } else {
        FreeOwned();
    }
    m_length = 0;
    m_position = 0;
    m_lineStart = 0;
}

void ParseBuffer::Attach(char* memory, uint32_t size) {
    Release();
    if (memory != nullptr) {
        m_flags |= kBorrowed;
        m_buffer = memory;
        m_capacity = size;
        m_length = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX));
    }
    m_position = 0;
    m_lineEnd = -1;
    m_lineStart = 0;
}

void ParseBuffer::SetText(const char* text, uint32_t size) {
    if (text == nullptr) {
        text = "";
    }
    size_t textLength = std::strlen(text);
    uint64_t needed = size != 0 ? size : textLength + 1;
    needed = std::min<uint64_t>(needed, UINT32_MAX);
    // A borrowed buffer is never written past its size: the text moves into a buffer of our own.
    if (IsBorrowed()) {
        Release();
    }
    if (m_capacity < needed) {
        SetBufferSize(static_cast<uint32_t>(needed));
    } else {
        SetBufferSize(m_capacity);
    }
    if (m_buffer == nullptr || m_capacity == 0) {
        return;
    }
    size_t copied = std::min<size_t>(textLength, m_capacity - 1);
    std::memcpy(m_buffer, text, copied);
    m_length = static_cast<int32_t>(std::min<size_t>(copied, INT32_MAX));
}

void ParseBuffer::SetData(const void* bytes, uint32_t n) {
    if (IsBorrowed()) {
        Release();
    }
    SetBufferSize(n);
    if (m_buffer == nullptr || bytes == nullptr) {
        return;
    }
    uint32_t copied = std::min(n, m_capacity);
    std::memcpy(m_buffer, bytes, copied);
    m_length = static_cast<int32_t>(std::min<uint32_t>(copied, INT32_MAX));
}

void ParseBuffer::Clear() {
    if (m_buffer != nullptr) {
        std::memset(m_buffer, 0, m_capacity);
    }
    m_length = 0;
}

uint32_t ParseBuffer::Read(void* out, uint32_t n) {
    if (out == nullptr || m_buffer == nullptr || static_cast<int64_t>(m_position) >= m_length) {
        return 0;
    }
    uint32_t count = std::min<uint32_t>(n, static_cast<uint32_t>(m_length) - m_position);
    std::memcpy(out, m_buffer + m_position, count);
    m_position += count;
    return count;
}

void ParseBuffer::WriteField(const char* text, uint32_t offset, uint32_t width) {
    if (m_buffer == nullptr || offset >= m_capacity) {
        return;
    }
    size_t textLength = text ? std::strlen(text) : 0;
    uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(offset) + width, m_capacity));
    for (uint32_t i = offset; i < end; ++i) {
        size_t k = i - offset;
        m_buffer[i] = k < textLength ? text[k] : ' ';
    }
    if (static_cast<int64_t>(end) > m_length) {
        m_length = static_cast<int32_t>(std::min<uint32_t>(end, INT32_MAX));
    }
}

int32_t ParseBuffer::FindLineEnd() {
    int64_t end = m_position;
    while (InText(end) && !IsLineBreak(m_buffer[end])) {
        ++end;
    }
    m_lineEnd = static_cast<int32_t>(end);
    return m_lineEnd;
}

int32_t ParseBuffer::LineLength() {
    if (m_lineEnd == -1) {
        FindLineEnd();
    }
    return m_lineEnd - static_cast<int32_t>(m_position);
}

int32_t ParseBuffer::FindContentEnd() {
    int64_t end = m_position;
    while (InText(end) && !IsLineBreak(m_buffer[end])) {
        if (m_buffer[end] == '/' && InText(end + 1) && m_buffer[end + 1] == '/') {
            if (end > 0 && m_buffer[end - 1] == ':') {
                end += 2;
                continue;
            }
            break;
        }
        ++end;
    }
    m_lineEnd = static_cast<int32_t>(end);
    return m_lineEnd;
}

void ParseBuffer::TrimLineEnd() {
    if (m_lineEnd == -1) {
        FindLineEnd();
    }
    while (m_lineEnd > static_cast<int32_t>(m_position) && m_buffer[m_lineEnd - 1] == ' ') {
        --m_lineEnd;
    }
}

int64_t ParseBuffer::WithinLineLimit() const {
    return m_lineEnd >= 0 ? m_lineEnd : m_length;
}

void ParseBuffer::SkipSpaces() {
    int64_t limit = WithinLineLimit();
    while (m_position < limit && InText(m_position) && m_buffer[m_position] == ' ') {
        ++m_position;
    }
}

void ParseBuffer::SkipWord() {
    int64_t limit = WithinLineLimit();
    while (m_position < limit && InText(m_position) && m_buffer[m_position] != ' ' &&
           !IsLineBreak(m_buffer[m_position])) {
        ++m_position;
    }
    SkipSpaces();
}

int32_t ParseBuffer::ScanTo(char c) {
    if (m_lineEnd < 0) {
        return 1;
    }
    while (m_position < static_cast<uint32_t>(m_lineEnd) && InText(m_position)) {
        if (m_buffer[m_position] == c) {
            return 0;
        }
        ++m_position;
    }
    return 1;
}

int32_t ParseBuffer::ReplaceChar(char from, char to) {
    if (from == to || m_lineEnd < 0) {
        return 1;
    }
    for (int64_t i = m_position; i < m_lineEnd && InText(i); ++i) {
        if (m_buffer[i] == from) {
            m_buffer[i] = to;
        }
    }
    return 1;
}

void ParseBuffer::NextLine() {
    FindLineEnd();
    m_position = static_cast<uint32_t>(m_lineEnd);
    while (InText(m_position) && IsLineBreak(m_buffer[m_position])) {
        ++m_position;
    }
    FindLineEnd();
    m_lineStart = m_position;
}

int32_t ParseBuffer::NextContentLine(uint32_t* lineSteps) {
    for (;;) {
        SkipSpaces();
        FindContentEnd();
        TrimLineEnd();
        if (m_lineEnd > static_cast<int32_t>(m_position)) {
            return 0;
        }
        if (AtEnd()) {
            return 1;
        }
        NextLine();
        if (lineSteps != nullptr) {
            ++*lineSteps;
        }
    }
}

const char* ParseBuffer::NextToken(const char* delimiters, int32_t* length, uint32_t* start) {
    if (delimiters == nullptr || m_buffer == nullptr) {
        return nullptr;
    }
    int64_t p = m_position;
    while (InText(p) && std::strchr(delimiters, m_buffer[p]) != nullptr) {
        ++p;
    }
    if (!InText(p)) {
        m_position = static_cast<uint32_t>(p);
        return nullptr;
    }
    int64_t first = p;
    while (InText(p) && std::strchr(delimiters, m_buffer[p]) == nullptr) {
        ++p;
    }
    m_position = static_cast<uint32_t>(p);
    if (length != nullptr) {
        *length = static_cast<int32_t>(p - first);
    }
    if (start != nullptr) {
        *start = static_cast<uint32_t>(first);
    }
    return m_buffer + first;
}

void ParseBuffer::SetPosition(uint32_t position) {
    m_position = position;
}

void ParseBuffer::RemoveSpaces() {
    if (m_buffer == nullptr) {
        return;
    }
    int32_t w = 0;
    for (int32_t r = 0; r < m_length; ++r) {
        if (m_buffer[r] != ' ') {
            m_buffer[w++] = m_buffer[r];
        }
    }
    std::memset(m_buffer + w, 0, static_cast<size_t>(m_length - w));
    m_length = w;
    m_lineStart = std::min<uint32_t>(m_lineStart, static_cast<uint32_t>(w));
    m_position = m_lineStart;
    // A known line end moved with the blanks removed before it.
    if (m_lineEnd >= 0) {
        FindLineEnd();
    }
}

int32_t ParseBuffer::EvaluateExpression() {
    RemoveSpaces();
    int64_t p = 0;
    // A text set but never scanned has no known line end yet, and the '=' must be found all the same:
    // the expression is what follows the first one.
    if (m_lineEnd < 0) {
        FindLineEnd();
    }
    if (ScanTo('=') == 0) {
        p = static_cast<int64_t>(m_position) + 1;
    } else {
        m_lineStart = 0;
    }
    std::vector<int32_t> operands;
    std::vector<char> operators;
    char previous = '=';
    auto applyTop = [&]() {
        int32_t right = operands.back();
        operands.pop_back();
        int32_t left = operands.back();
        operands.pop_back();
        operands.push_back(Apply(operators.back(), left, right));
    };
    // The first character is taken even when it is the terminating zero.
    do {
        char c = (m_buffer != nullptr && p < m_length) ? m_buffer[p] : '\0';
        if (c == '-' && !IsLetterOrDigit(previous) && previous != ')') {
            operands.push_back(0);
        }
        if (c != '\0' && std::strchr("%*+-/)", c) != nullptr) {
            if (operands.size() >= 2 && !operators.empty() && operators.back() != '(') {
                applyTop();
            }
            if (c == ')') {
                // Close the group: its pending operator and its "(" leave together, so whatever
                // preceded the group applies to the group's value.
                auto open = std::find(operators.rbegin(), operators.rend(), '(');
                if (open == operators.rend()) {
                    if (!operators.empty()) {
                        operators.pop_back();
                    }
                } else {
                    operators.erase(std::prev(open.base()), operators.end());
                }
            } else {
                operators.push_back(c);
            }
        } else if (c == '(') {
            operators.push_back('(');
        } else if (c != '=') {
            if (IsLetterOrDigit(previous) && !operands.empty()) {
                uint32_t d = static_cast<uint32_t>(operands.back());
                operands.back() = static_cast<int32_t>(d * 10u + static_cast<uint32_t>(c - '0'));
            } else {
                operands.push_back(c - '0');
            }
        }
        previous = c;
        ++p;
    } while (InText(p));
    if (operands.size() >= 2 && !operators.empty()) {
        applyTop();
    }
    return operands.empty() ? 0 : operands.back();
}

void ParseBuffer::ReplaceTokens(const std::map<std::string, std::string>& values,
                                const std::vector<std::string>* tokens) {
    std::string text;
    if (m_buffer != nullptr && m_length > 0) {
        text.assign(m_buffer, strnlen(m_buffer, static_cast<size_t>(m_length)));
    }
    static const std::string kEmpty;
    auto replaceAll = [&](const std::string& token) {
        if (token.empty()) {
            return;
        }
        auto found = values.find(token);
        const std::string& value = found != values.end() ? found->second : kEmpty;
        if (value.find(token) != std::string::npos) {
            // Searching from the start again would find the value's own token for ever: each
            // occurrence in the text is replaced once instead.
            DebugError("ReplaceTokens: the value of token %s contains the token; replaced once", token.c_str());
            text = ReplaceEachOnce(text, token, value);
            return;
        }
        bool runaway = false;
        text = ReplaceUntilGone(text, token, value, kMaxReplacements, runaway);
        if (runaway) {
            DebugError("ReplaceTokens: token %s keeps reappearing; stopped", token.c_str());
        }
    };
    if (tokens != nullptr) {
        for (const std::string& token : *tokens) {
            replaceAll(token);
        }
    } else {
        for (const auto& entry : values) {
            replaceAll(entry.first);
        }
    }
    uint64_t needed = static_cast<uint64_t>(text.size()) + 1;
    if (needed > UINT32_MAX) {
        return;
    }
    if (m_capacity >= needed && m_buffer != nullptr) {
        Clear();
    } else {
        if (IsBorrowed()) {
            Release();
        }
        SetBufferSize(static_cast<uint32_t>(needed));
        if (m_buffer == nullptr) {
            return;
        }
    }
    std::memcpy(m_buffer, text.data(), text.size());
    m_length = static_cast<int32_t>(text.size());
}

std::string RemoveBlanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ') {
            out.push_back(c);
        }
    }
    return out;
}

bool ReplaceFirst(std::string& text, const std::string& what, const std::string& replacement) {
    size_t at = text.find(what);
    if (at == std::string::npos) {
        return false;
    }
    text.replace(at, what.size(), replacement);
    return true;
}

int32_t SplitPath(const char* path, std::vector<std::string>& parts) {
    if (path == nullptr || *path == '\0') {
        return 0;
    }
    std::string_view text(path, strnlen(path, 259));
    size_t begin = 0;
    for (;;) {
        size_t end = text.find_first_of("/\\", begin);
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(begin));
            break;
        }
        parts.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return static_cast<int32_t>(parts.size());
}
