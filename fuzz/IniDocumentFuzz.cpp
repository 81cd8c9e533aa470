// INI text as the profile engine reads it: every section, key and entry listed agrees with the
// one-pass listing, the text written back parses to the same document (and passes the file check
// when the text did), and edits read back.
#include "FuzzSupport.h"

#include "Platform/Os/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) {
        return 0;
    }
    // The whole input is the file; the edit at the end is one of a few, chosen by its size.
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* const keys[] = {"Fullscreen", "NEW KEY", "x", "Name"};
    const char* const values[] = {"1", "", "a value with = sign", "\"quoted\""};
    std::string key = keys[size % 4];
    std::string value = values[size / 4 % 4];

    os::IniDocument document;
    document.Parse(text);
    std::vector<std::string> names = document.SectionNames();
    std::vector<os::IniSection> sections = document.Sections();
    FUZZ_CHECK(sections.size() == names.size());
    for (size_t i = 0; i < sections.size(); ++i) {
        FUZZ_CHECK(sections[i].name == names[i]);
        FUZZ_CHECK(document.HasSection(names[i]));
        FUZZ_CHECK(sections[i].entries == document.SectionEntries(names[i]));
        for (const std::string& entry : sections[i].entries) {
            size_t equals = entry.find('=');
            if (equals != std::string::npos) {
                FUZZ_CHECK(document.FindValue(names[i], entry.substr(0, equals)) != nullptr);
            }
        }
    }

    // Written back and parsed again, the document holds the same sections and entries (a line
    // that kept a carriage return may change the line ends the file is written with).
    std::string written = document.ToText();
    // A text the check of a program's INI file takes is taken again once written back.
    if (os::IniDocument::CheckText(text, "INFO") == os::IniTextFault::None) {
        FUZZ_CHECK(os::IniDocument::CheckText(written, "INFO") == os::IniTextFault::None);
    }
    os::IniDocument again;
    again.Parse(written);
    std::vector<os::IniSection> reread = again.Sections();
    FUZZ_CHECK(reread.size() == sections.size());
    for (size_t i = 0; i < reread.size(); ++i) {
        FUZZ_CHECK(reread[i].name == sections[i].name && reread[i].entries == sections[i].entries);
    }

    // A value set under a name the file can hold reads back.
    bool writable = key.find_first_of("\r\n=") == std::string::npos && value.find_first_of("\r\n") == std::string::npos;
    std::string section = names.empty() ? std::string("Fuzz") : names[size % names.size()];
    bool plainKey = !key.empty() && key.front() != '[' && key.front() != ';' && key.front() != ' ' &&
                    key.front() != '\t' && key.back() != ' ' && key.back() != '\t';
    bool plainValue =
        value.empty() || (value.front() != ' ' && value.front() != '\t' && value.back() != ' ' && value.back() != '\t');
    if (writable && plainKey && plainValue && section.find_first_of("]\r\n") == std::string::npos) {
        document.SetValue(section, key, value);
        const std::string* stored = document.FindValue(section, key);
        FUZZ_CHECK(stored != nullptr && *stored == value);
        os::IniDocument reread;
        reread.Parse(document.ToText());
        stored = reread.FindValue(section, key);
        FUZZ_CHECK(stored != nullptr && *stored == value);
        FUZZ_CHECK(document.RemoveKey(section, key));
    }
    if (!names.empty()) {
        FUZZ_CHECK(document.RemoveSection(names.back()));
        FUZZ_CHECK(!document.HasSection(names.back()));
    }
    return 0;
}
