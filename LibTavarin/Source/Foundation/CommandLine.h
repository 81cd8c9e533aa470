// Command-line switches: the shell describes each switch it knows as a CommandLineOption (a name
// and what to do with a target variable), chains them, and lets ParseCommandLine apply the
// program's command line to them. Problems are only logged; parsing never fails.
#pragma once

#include "Foundation/QVLinkedList.h"

#include <cstdint>

class CommandLineOption : public QVLinkedList {
public:
    enum Kind : uint32_t {
        Text = 1,      // the next word is copied into a character buffer of maxLength bytes
        Integer = 2,   // the next word is read as a decimal number into an int32_t
        SetBits = 4,   // target |= mask
        ClearBits = 8, // target &= ~mask
    };

    // Only the low four bits of the kind count; other kinds do nothing but still mark the switch seen.
    CommandLineOption(const char* name, void* target, uint32_t mask, uint32_t maxLength, uint32_t kind, int32_t* seen);

    const char* GetName() const { return m_name; }
    CommandLineOption* GetNextOption() const { return static_cast<CommandLineOption*>(GetNext()); }

    char m_name[30];
    void* m_target;
    uint32_t m_mask;
    uint32_t m_maxLength;
    uint32_t m_kind;
    int32_t* m_seen;
};

// Flag of ParseCommandLine: switches are bare words (a leading "-" or "/" is then part of the word).
constexpr uint32_t kCommandLinePlainWords = 1;

// Makes an option and appends it to the list; the order of addition is the order of matching.
CommandLineOption* AddCommandLineOption(const char* name, void* target, uint32_t mask, uint32_t maxLength,
                                        uint32_t kind, int32_t* seen, QVLinkedList*& head);

// Applies the command line to the options. A switch matches the first option whose name the word
// begins with, without regard to case. Without kCommandLinePlainWords every switch must start
// with "-" or "/".
void ParseCommandLine(CommandLineOption* first, const char* commandLine, uint32_t flags);
