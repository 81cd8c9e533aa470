// Token expansion of text templates.
#include "Foundation/TextTemplate.h"

#include "Foundation/DebugLog.h"

namespace {
// Draws for an unused choice before the first unused one is taken outright.
constexpr int32_t kMaxRedraws = 1000;

// Only a to z change; bytes of accented letters pass through as they are.
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Each word after a blank starts with a capital; a text that begins with a blank keeps its first
// word as it is.
void CapitaliseWords(std::string& text) {
    bool capitaliseNext = true;
    for (char& c : text) {
        if (capitaliseNext) {
            c = UpperAscii(c);
            // The flag is spent on the next character whatever it is, so after two blanks a word
            // keeps its small letter: "red  sun" becomes "Red  sun".
            capitaliseNext = false;
        } else {
            capitaliseNext = c == ' ';
        }
    }
}
} // namespace

TextTemplate::TextTemplate() {
    m_random.m_state = m_random.MakeSeed();
}

void TextTemplate::SetDelimiter(int32_t index, char c) {
    if (index >= 0 && index < 6) {
        m_delimiters[index] = c;
    }
}

// Duplicates are kept, so a text added twice holds two of the indexes that Choose draws from.
void TextTemplate::AddText(const std::string& token, const std::string& text) {
    m_texts[token].push_back(text);
}

// Equal seeds repeat the choices only with the same texts and the same context history, since used
// choices cause extra draws.
void TextTemplate::SetSeed(uint32_t seed) {
    m_random.m_state = seed;
}

// Only a number is handed out; the context's record appears when a binding or choice first needs
// it. Forgotten numbers are not given out again.
int32_t TextTemplate::NewContext() {
    return m_nextContext++;
}

void TextTemplate::ForgetContext(int32_t context) {
    m_contexts.erase(context);
}

bool TextTemplate::Expand(std::string& text, int32_t context) {
    // These three members are shared by all nested scans of one expansion, so they are reset here
    // and not in ExpandAt.
    m_tokensFilled = 0;
    m_cutOffLogged = false;
    m_tooLong = false;
    return ExpandAt(text, context, 0);
}

// The expanded text is built in a new string: each element is replaced once and the scan goes on
// after what replaced it, so nothing inserted is moved again.
bool TextTemplate::ExpandAt(std::string& text, int32_t context, int32_t depth) {
    // The closing zero is needed because find_first_of reads this as a C string.
    const char openers[] = {m_delimiters[TokenOpen], m_delimiters[BindingOpen], '\0'};
    std::string out;
    size_t scan = 0;
    // A stop leaves the element at `at` and everything after it as written.
    auto stop = [&](size_t at) {
        out.append(text, at, std::string::npos);
        text.swap(out);
        return false;
    };
    for (;;) {
        size_t at = text.find_first_of(openers, scan);
        if (at == std::string::npos) {
            out.append(text, scan, std::string::npos);
            text.swap(out);
            return true;
        }
        out.append(text, scan, at - scan);
        if (text[at] == m_delimiters[TokenOpen]) {
            if (!ExpandToken(text, at, context, depth, nullptr, out, scan)) {
                return stop(at);
            }
            continue;
        }
        if (context == 0) {
            return stop(at);
        }
        size_t close = text.find(m_delimiters[BindingClose], at + 1);
        if (close == std::string::npos) {
            return stop(at);
        }
        std::string name = text.substr(at + 1, close - at - 1);
        // In "[hero]=%NAME%" the name closes at 5, the assign sign is at 6 and the token starts at
        // 7. On success only the token's text reaches out, so the "[hero]=" part vanishes.
        if (close + 1 < text.size() && text[close + 1] == m_delimiters[BindingAssign]) {
            size_t tokenStart = close + 2;
            if (tokenStart < text.size() && text[tokenStart] == m_delimiters[TokenOpen]) {
                if (!ExpandToken(text, tokenStart, context, depth, &name, out, scan)) {
                    return stop(at);
                }
            } else {
                // A definition without a token stays as written.
                out.append(text, at, tokenStart - at);
                scan = tokenStart;
            }
            continue;
        }
        auto& bindings = m_contexts[context].bindings;
        auto bound = bindings.find(name);
        if (bound == bindings.end() || !MayInsert(out.size(), bound->second.size())) {
            return stop(at);
        }
        // The text was expanded before it was bound, so it goes in without another scan.
        out += bound->second;
        scan = close + 1;
    }
}

bool TextTemplate::ExpandToken(const std::string& text, size_t tokenStart, int32_t context, int32_t depth,
                               const std::string* binding, std::string& out, size_t& scan) {
    size_t nameStart = tokenStart + 1;
    if (nameStart >= text.size()) {
        return false;
    }
    bool capitalise = false;
    if (text[nameStart] == m_delimiters[Capitalise]) {
        capitalise = true;
        if (++nameStart >= text.size()) {
            return false;
        }
    }
    size_t close = text.find(m_delimiters[TokenClose], nameStart);
    if (close == std::string::npos) {
        return false;
    }
    std::string name = text.substr(nameStart, close - nameStart);
    // An unknown token gets an empty list here and is replaced by nothing; it does not stop the
    // expansion.
    const std::vector<std::string>& choices = m_texts[name];
    std::string chosen;
    if (choices.size() == 1) {
        chosen = choices[0];
    } else if (!choices.empty()) {
        // Only tokens with two or more texts come here, so a single text is never recorded as
        // used.
        chosen = choices[Choose(name, choices.size(), context)];
    }
    ++m_tokensFilled;
    // The outer text is depth 0 and nested scans reach depth 9; a token found there has its text
    // inserted unexpanded.
    if (depth + 1 < kMaxDepth && m_tokensFilled < kMaxTokensPerExpansion) {
        // The result is ignored on purpose of the flag below: a malformed element inside the
        // chosen text leaves the rest of that text as written while the outer scan goes on. Only
        // m_tooLong stops every level.
        ExpandAt(chosen, context, depth + 1);
        if (m_tooLong) {
            return false;
        }
    } else if (!m_cutOffLogged) {
        m_cutOffLogged = true;
        DebugError("Text template: token %s leads too deep into other tokens; its text is left as written",
                   name.c_str());
    }
    if (!MayInsert(out.size(), chosen.size())) {
        return false;
    }
    if (capitalise) {
        CapitaliseWords(chosen);
    }
    // Binding follows capitalising, so a later reference repeats the capitalised form.
    if (binding != nullptr) {
        m_contexts[context].bindings[*binding] = chosen;
    }
    // out and scan change only once nothing can fail, which lets the caller copy a failed element
    // unchanged.
    out += chosen;
    scan = close + 1;
    return true;
}

bool TextTemplate::MayInsert(size_t length, size_t insertion) {
    // Subtracting from the limit avoids overflow in a sum, and the test on length keeps the
    // subtraction from wrapping. At length 65000, 536 more characters fit and 537 do not.
    if (!m_tooLong && length <= kMaxExpandedLength && insertion <= kMaxExpandedLength - length) {
        return true;
    }
    if (!m_tooLong) {
        m_tooLong = true;
        DebugError("Text template: the expansion grows past %u characters; the rest is left as written",
                   static_cast<unsigned>(kMaxExpandedLength));
    }
    return false;
}

size_t TextTemplate::Choose(const std::string& token, size_t count, int32_t context) {
    auto draw = [&]() { return static_cast<size_t>(m_random.Below(static_cast<uint32_t>(count))); };
    if (context == 0) {
        return draw();
    }
    std::set<size_t>& used = m_contexts[context].used[token];
    // Once all texts are used the set stays full, so later choices in this context are free draws.
    if (used.size() >= count) {
        return draw();
    }
    size_t index = draw();
    for (int32_t tries = 0; used.count(index) != 0; ++tries) {
        if (tries >= kMaxRedraws) {
            index = 0;
            // This ends below count, because fewer than count indexes are used: with 0 and 2 used
            // of 3, it stops at 1.
            while (used.count(index) != 0) {
                ++index;
            }
            break;
        }
        index = draw();
    }
    used.insert(index);
    return index;
}
