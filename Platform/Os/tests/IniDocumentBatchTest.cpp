// The batch of writes gives the document that the same writes one by one give.
#include "Platform/Os/IniDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::string OneByOne(const std::string& text, const std::vector<os::IniWrite>& writes) {
    os::IniDocument document;
    document.Parse(text);
    for (const os::IniWrite& write : writes) {
        document.SetValue(write.section, write.key, write.value);
    }
    return document.ToText();
}

std::string Batched(const std::string& text, const std::vector<os::IniWrite>& writes) {
    os::IniDocument document;
    document.Parse(text);
    document.SetValues(writes);
    return document.ToText();
}
} // namespace

TEST(IniDocumentBatch, MatchesWritesOneByOne) {
    // Repeated headers, keys before any header, comments and blank lines between sections, a
    // section without keys, a header as the last line, keys written twice in one batch.
    const std::vector<std::string> texts = {
        "",
        "loose=1\r\n[A]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\njunk line\r\n\r\n[a]\r\nz=3\r\n[Empty]\r\n",
        "[A]\n[B]\nq=1\n\n\n[C]",
        "[TECH]\nk=v\n[A]\nX = 7\n",
    };
    const std::vector<os::IniWrite> writes = {
        {"A", "x", "10"},   {"a", "Z", "30"},    {"A", "new", "n"},     {"NewOne", "k", "1"},
        {"B", "y", "20"},   {"Empty", "e", "5"}, {"newone", "K", "2"},  {"NewTwo", "k", "3"},
        {"A", "new2", "m"}, {"C", "c", ""},      {"A", "new", "again"}, {"NEWTWO", "j", "4"},
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(Batched(text, writes), OneByOne(text, writes)) << text;
    }
}
