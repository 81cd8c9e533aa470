/*
 * Checks which addresses may be handed to a browser: small-letter http or https only, without
 * blanks, quotes or line breaks.
 */
#include "Platform/Os/WebBrowser.h"

#include <gtest/gtest.h>

namespace {

TEST(WebBrowser, OnlyPlainWebAddressesAreOpenable) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/page?a=1&b=2", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"x", false},
        {"https://example.org/'x", false},
        {"https://example.org/\nrm", false},
        {"HTTPS://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::IsOpenableWebAddress(c.address), c.openable) << c.address;
        // Only refused addresses are passed to OpenWebAddress, so running the test never asks it
        // to launch a browser for an accepted one.
        if (!c.openable) {
            EXPECT_FALSE(os::OpenWebAddress(c.address)) << c.address;
        }
    }
}

} // namespace
