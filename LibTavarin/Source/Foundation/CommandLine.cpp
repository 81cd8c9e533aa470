// Command-line parsing over a parse buffer: words separated by blanks.
#include "Foundation/CommandLine.h"

#include "Foundation/DebugLog.h"
#include "Foundation/ParseBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <strings.h>

namespace {
// The most of a word a log line shows.
constexpr size_t kLoggedWordLength = 39;

// Meant to be called after SkipWord: the text runs from start to where the buffer now stands, cut
// to 39 characters. The position must not lie before start, since the subtraction is unsigned.
std::string WordFrom(const ParseBuffer& buffer, uint32_t start) {
    size_t length = std::min<size_t>(buffer.GetPosition() - start, kLoggedWordLength);
    return std::string(buffer.GetBuffer() + start, length);
}

// Walks the chain in order and answers the first hit, so with "log" added before "logfile" the
// word "logfile" finds "log". The longer name has to be added first.
CommandLineOption* FindOption(CommandLineOption* first, const char* text) {
    for (CommandLineOption* option = first; option != nullptr; option = option->GetNextOption()) {
        size_t length = std::strlen(option->m_name);
        // The text is the whole rest of the line, not a single word, so the length of the option's
        // name is what bounds the comparison. An empty name compares zero characters and matches
        // whatever follows.
        if (::strncasecmp(option->m_name, text, length) == 0) {
            return option;
        }
    }
    return nullptr;
}

// A value follows unless the text has ended or the next word is another switch.
bool ValueFollows(const ParseBuffer& buffer) {
    // Only '-' marks a switch here, so a value such as "/tmp" is accepted although '/' also starts
    // a switch. A negative number is not taken as a value: in "-count -5" the "-5" is left for the
    // main loop.
    return !buffer.AtEnd() && buffer.CurrentChar() != '-';
}

// Expects the buffer to stand just past the switch word, where ParseCommandLine leaves it. Without
// a value the target keeps its old contents.
void ReadText(ParseBuffer& buffer, CommandLineOption& option) {
    if (!ValueFollows(buffer)) {
        return;
    }
    uint32_t start = buffer.GetPosition();
    buffer.SkipWord();
    // The value runs to the next word's start, less the one blank before it.
    size_t length = buffer.GetPosition() - start;
    // At the end of the text no blank follows the value, so nothing is taken off there.
    if (!buffer.AtEnd() && length > 0) {
        --length;
    }
    // Tested only after SkipWord, so the value is consumed even with nowhere to put it and is not
    // read as a switch afterwards. A maxLength of 0 would also make the maxLength - 1 below wrap
    // around.
    if (option.m_target == nullptr || option.m_maxLength == 0) {
        return;
    }
    auto* target = static_cast<char*>(option.m_target);
    // Zeroing first and copying at most maxLength - 1 bytes keeps the result terminated: with
    // maxLength 8, a value of 10 characters is stored as its first 7 and a zero.
    std::memset(target, 0, option.m_maxLength);
    std::memcpy(target, buffer.GetBuffer() + start, std::min<size_t>(length, option.m_maxLength - 1));
}

void ReadInteger(ParseBuffer& buffer, CommandLineOption& option) {
    if (!ValueFollows(buffer)) {
        return;
    }
    // strtoll does not move the buffer, hence the SkipWord below. It stops at the first character
    // that is no digit, so "12abc" gives 12 and "abc" gives 0, which is stored as well.
    long long value = std::strtoll(buffer.GetCurrent(), nullptr, 10);
    // Numbers too large for the target saturate instead of wrapping: 3000000000 becomes
    // 2147483647.
    value = std::clamp<long long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    buffer.SkipWord();
    if (option.m_target != nullptr) {
        *static_cast<int32_t*>(option.m_target) = static_cast<int32_t>(value);
    }
}
} // namespace

CommandLineOption::CommandLineOption(const char* name, void* target, uint32_t mask, uint32_t maxLength, uint32_t kind,
                                     int32_t* seen)
    : m_target(target), m_mask(mask), m_maxLength(maxLength), m_kind(kind), m_seen(seen) {
    // With the array zeroed and at most 29 characters copied, the name is terminated at any
    // length. A longer name is cut and matches by its first 29 characters.
    std::memset(m_name, 0, sizeof m_name);
    if (name != nullptr) {
        std::strncpy(m_name, name, sizeof m_name - 1);
    }
}

// The option keeps the target and seen pointers themselves, so both variables must still exist
// when the command line is parsed.
CommandLineOption* AddCommandLineOption(const char* name, void* target, uint32_t mask, uint32_t maxLength,
                                        uint32_t kind, int32_t* seen, QVLinkedList*& head) {
    auto* option = new CommandLineOption(name, target, mask, maxLength, kind, seen);
    option->AddToList(head);
    return option;
}

// Each pass through the loop takes one switch and, for Text and Integer, its value. Targets of
// switches that do not appear are left alone, so defaults belong in them before the call.
void ParseCommandLine(CommandLineOption* first, const char* commandLine, uint32_t flags) {
    if (commandLine == nullptr || *commandLine == '\0') {
        return;
    }
    bool plainWords = (flags & kCommandLinePlainWords) != 0;
    // The command line is one line: a stray line break counts as a blank.
    std::string text(commandLine);
    // Has to come before FindLineEnd, so that no line break is left inside the text to end the
    // line early.
    std::replace_if(
        text.begin(), text.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
    ParseBuffer buffer;
    buffer.SetText(text.c_str());
    buffer.FindLineEnd();
    buffer.SkipSpaces();
    while (!buffer.AtEnd()) {
        char c = buffer.CurrentChar();
        bool switchChar = c == '-' || c == '/';
        if (!plainWords) {
            if (!switchChar) {
                uint32_t start = buffer.GetPosition();
                buffer.SkipWord();
                DebugMessage("Invalid command line parameter (missing '-'): %s", WordFrom(buffer, start).c_str());
                continue;
            }
            buffer.SetPosition(buffer.GetPosition() + 1);
        }
        uint32_t start = buffer.GetPosition();
        // The lookup needs the start of the word, so it precedes SkipWord, which then puts the
        // buffer on the value. The rest of the switch word is dropped: "-count=5" matches "count",
        // but its value is looked for in the next word.
        CommandLineOption* option = FindOption(first, buffer.GetCurrent());
        buffer.SkipWord();
        // Only the unknown switch itself is skipped. In "-foo 12" the "12" comes round as a word
        // of its own and is logged for its missing '-'.
        if (option == nullptr) {
            DebugMessage("Unknown command line parameter: %s", WordFrom(buffer, start).c_str());
            continue;
        }
        // The cast is made before the kind is known; the pointer is only dereferenced for SetBits
        // and ClearBits, whose target must be an int32_t.
        auto* bits = static_cast<int32_t*>(option->m_target);
        // Kinds are compared whole, not bit by bit: SetBits | ClearBits is 12 and reaches the
        // default case.
        switch (option->m_kind & 0xF) {
        case CommandLineOption::Text:
            ReadText(buffer, *option);
            break;
        case CommandLineOption::Integer:
            ReadInteger(buffer, *option);
            break;
        case CommandLineOption::SetBits:
            if (bits != nullptr) {
                *bits = static_cast<int32_t>(static_cast<uint32_t>(*bits) | option->m_mask);
            }
            break;
        case CommandLineOption::ClearBits:
            if (bits != nullptr) {
                *bits = static_cast<int32_t>(static_cast<uint32_t>(*bits) & ~option->m_mask);
            }
            break;
        default:
            break;
        }
        // Set even when the value was missing. It is not reset here, so the caller clears it
        // before parsing.
        if (option->m_seen != nullptr) {
            *option->m_seen = 1;
        }
    }
}
