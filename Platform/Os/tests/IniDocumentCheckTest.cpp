// The check of a text as an INI file a program writes: what passes and what each fault is.
#include "Platform/Os/IniDocument.h"

#include <gtest/gtest.h>

#include <string>

TEST(IniDocumentCheck, RefusesCutGarbageEmptyAndHeadlessTexts) {
    // The "nul" text gives its length, 9, for seven characters of header line and two zero bytes
    // that would otherwise be lost. "[info]" passing in the second case shows that the required
    // section is matched without regard to case.
    const struct {
        const char* name;
        std::string text;
        os::IniTextFault fault;
    } cases[] = {
        {"sound", "; made by hand\r\n[INFO]\r\nTitle=A [bracket] = sign\r\n\r\n  [RULES]  \r\nKey =\r\n",
         os::IniTextFault::None},
        {"no last line end", "[info]\nTitle=x", os::IniTextFault::None},
        {"cut in a key", "[INFO]\nTitle=x\n[RULES]\nConqu", os::IniTextFault::BadLine},
        {"cut in a header", "[INFO]\nTitle=x\n[RUL", os::IniTextFault::BadLine},
        {"prose", "This is no settings file.\n", os::IniTextFault::BadLine},
        {"binary", "[INFO]\nTitle=\x01\x02", os::IniTextFault::NotText},
        {"nul", std::string("[INFO]\n\0\0", 9), os::IniTextFault::NotText},
        {"empty", "", os::IniTextFault::Empty},
        {"blank", " \r\n\t\n", os::IniTextFault::Empty},
        {"no INFO", "[RULES]\nConquest=1\n", os::IniTextFault::NoSection},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::IniDocument::CheckText(c.text, "INFO"), c.fault) << c.name;
    }
    EXPECT_EQ(os::IniDocument::CheckText("[RULES]\nConquest=1\n", ""), os::IniTextFault::None);
}
