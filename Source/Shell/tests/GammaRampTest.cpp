// Gamma ramps from brightness and contrast.
#include "Shell/GammaRamp.h"

#include <gtest/gtest.h>

namespace {

// Checks BuildGammaRamp, which turns a brightness, a contrast and a byte-ramp flag into 256
// entries each for red, green and blue. The identity case compares all three channels; the later
// cases read red alone.
TEST(GammaRamp, NoBrightnessOrContrastIsTheIdentityRamp) {
    GammaRamp ramp = BuildGammaRamp(0, 0, false);
    EXPECT_EQ(ramp.red, IdentityGammaRamp().red);
    EXPECT_EQ(ramp.green, ramp.red);
    EXPECT_EQ(ramp.blue, ramp.red);
    EXPECT_EQ(ramp.red[0], 0);
    EXPECT_EQ(ramp.red[255], 65535);
}

TEST(GammaRamp, FullContrastCutsTheQuartersAtEachEnd) {
    for (bool byteRamp : {false, true}) {
        const uint16_t top = 65535; // a byte ramp's 255 scaled by 257
        GammaRamp ramp = BuildGammaRamp(0, 1, byteRamp);
        for (int i = 0; i <= 62; ++i) {
            EXPECT_EQ(ramp.red[i], 0) << i;
        }
        for (int i = 191; i <= 255; ++i) {
            EXPECT_EQ(ramp.red[i], top) << i;
        }
        // Entries 63 to 190 carry the slope between the two flat ends; only 127 is sampled there,
        // and it must lie strictly between them.
        EXPECT_GT(ramp.red[127], 0);
        EXPECT_LT(ramp.red[127], top);
    }
}

TEST(GammaRamp, AByteRampIsBuiltTo255AndScaledBy257) {
    GammaRamp ramp = BuildGammaRamp(-0.5f, 0, true);
    for (int i = 0; i < 256; ++i) {
        // A multiple of 257 has equal high and low bytes: 128 becomes 0x8080, or 32896.
        EXPECT_EQ(ramp.red[i] % 257, 0) << i;
    }
    EXPECT_EQ(ramp.red[255], 128 * 257); // 255 - 127.5 rounds to 128
}

TEST(GammaRamp, ValuesOutsideTheRangeAreClampedAndStayOnTheRamp) {
    struct Case {
        float brightness, contrast;
        float clampedBrightness, clampedContrast;
    };
    // In the last case only the contrast is clamped: 0.5 with -9 must give the ramp of 0.5 with
    // -1.
    const Case cases[] = {{2.0f, 0, 1.0f, 0}, {-3.0f, 0, -1.0f, 0}, {0, 5.0f, 0, 1.0f}, {0.5f, -9.0f, 0.5f, -1.0f}};
    for (const Case& c : cases) {
        GammaRamp ramp = BuildGammaRamp(c.brightness, c.contrast, false);
        GammaRamp clamped = BuildGammaRamp(c.clampedBrightness, c.clampedContrast, false);
        EXPECT_EQ(ramp.red, clamped.red) << c.brightness << " " << c.contrast;
    }
}

} // namespace
