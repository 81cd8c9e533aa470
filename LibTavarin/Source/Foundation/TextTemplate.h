// Fills named tokens in a text: "%PLANETNAME% is under attack" with the token PLANETNAME given the
// text Terra becomes "Terra is under attack". A token may have several texts, one chosen at random;
// "%^NAME%" capitalises each word of the chosen text. Within a context (NewContext), choices do not
// repeat until every text of the token has been used, "[hero]=%NAME%" binds the chosen text to the
// name hero, and a later "[hero]" repeats it. Chosen texts are expanded in turn, so texts may hold
// tokens; a chain of tokens that leads back to itself is cut off after a fixed depth, and an
// expansion that would grow past a fixed length stops there.
#pragma once

#include "Foundation/CoreRandom.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class TextTemplate {
public:
    enum Delimiter : int32_t {
        TokenOpen = 0,     // '%'
        TokenClose = 1,    // '%'
        Capitalise = 2,    // '^'
        BindingOpen = 3,   // '['
        BindingClose = 4,  // ']'
        BindingAssign = 5, // '='
    };

    // How deep chosen texts may nest tokens, and how many tokens one expansion may fill in all.
    static constexpr int32_t kMaxDepth = 10;
    static constexpr int32_t kMaxTokensPerExpansion = 4096;
    // How long an expanded text (and the expanded text of each token within it) may grow. Game
    // texts are far shorter; a template that multiplies itself stops here instead.
    static constexpr size_t kMaxExpandedLength = 1u << 16;

    TextTemplate();
    virtual ~TextTemplate() = default;

    // Replaces one delimiter (index 0-5); any other index is ignored.
    virtual void SetDelimiter(int32_t index, char c);
    // Adds an alternative text for the token.
    virtual void AddText(const std::string& token, const std::string& text);
    // Sets the state of the generator that makes the random choices.
    virtual void SetSeed(uint32_t seed);
    // A new context number (numbered from 1; 0 means no context).
    virtual int32_t NewContext();
    // Drops the context's bindings and used choices.
    virtual void ForgetContext(int32_t context);
    // Expands the text in place; true when the whole text was scanned. On a malformed element (a
    // lone "%", a binding outside a context, an unbound reference) or when the expansion would grow
    // past kMaxExpandedLength (logged) it stops there and answers false, with everything before the
    // element expanded.
    virtual bool Expand(std::string& text, int32_t context);

private:
    struct Context {
        std::map<std::string, std::string> bindings;
        std::map<std::string, std::set<size_t>> used;
    };

    bool ExpandAt(std::string& text, int32_t context, int32_t depth);
    // Expands the token whose open character is at tokenStart and appends its text to out. On
    // success scan is where the expansion of text goes on.
    bool ExpandToken(const std::string& text, size_t tokenStart, int32_t context, int32_t depth,
                     const std::string* binding, std::string& out, size_t& scan);
    // Whether insertion more characters fit after length; false (logged once, and for the rest of
    // the expansion) past kMaxExpandedLength.
    bool MayInsert(size_t length, size_t insertion);
    size_t Choose(const std::string& token, size_t count, int32_t context);

    int32_t m_nextContext = 1;
    CCoreRandomSimple m_random;
    char m_delimiters[6] = {'%', '%', '^', '[', ']', '='};
    std::map<std::string, std::vector<std::string>> m_texts;
    std::map<int32_t, Context> m_contexts;
    // Tokens filled by the expansion under way, and whether its cut-off has been logged.
    int32_t m_tokensFilled = 0;
    bool m_cutOffLogged = false;
    // Whether the expansion under way went past kMaxExpandedLength.
    bool m_tooLong = false;
};
