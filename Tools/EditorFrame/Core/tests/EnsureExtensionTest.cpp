/*
 * Checks the completion with an upper-case extension against empty text, a bare name, a name
 * ending in it and one holding it midway.
 */
#include "EnsureExtension.h"

#include <gtest/gtest.h>

TEST(EnsureExtension, CompletesOnlyNamesWithoutTheExtension) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    for (const Case& c : {Case{"", ""}, Case{"Gfx\\Loading\\Title", "gfx\\loading\\title.png"},
                          Case{"Icon.PNG", "Icon.PNG"}, Case{"old.png.bak", "old.png.bak"}}) {
        EXPECT_EQ(EnsureExtension(c.typed, ".PNG"), c.expected) << c.typed;
    }
}
