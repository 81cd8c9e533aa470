// Scrambled scenario files: recognised by their header, written out plain as the complement of
// the rest; anything else is refused and the target left as it was.
#include "FuzzSupport.h"

#include "Foundation/ScrambledFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    static const std::string source = fuzz::ScratchPath("Scenario.dat");
    static const std::string target = fuzz::ScratchPath("Scenario.xml");
    static const std::string kUntouched = "left as it was";
    if (!fuzz::WriteScratchFile(source, data, size) ||
        !fuzz::WriteScratchFile(target, kUntouched.data(), kUntouched.size())) {
        return 0;
    }
    bool scrambled = size >= 3 && data[0] == 0x00 && data[1] == 0x0B && data[2] == 0x0F;
    FUZZ_CHECK(IsScrambledFile(source) == scrambled);
    bool written = DescrambleFile(source, target);
    FUZZ_CHECK(written == scrambled);
    std::string plain = fuzz::ReadScratchFile(target);
    if (!written) {
        FUZZ_CHECK(plain == kUntouched);
        return 0;
    }
    FUZZ_CHECK(plain.size() == size - 3);
    for (size_t i = 0; i < plain.size(); ++i) {
        FUZZ_CHECK(static_cast<uint8_t>(plain[i]) == static_cast<uint8_t>(~data[i + 3]));
    }
    return 0;
}
