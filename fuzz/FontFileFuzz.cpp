// Font files as the text layer installs them (a mod may ship its own): the window library's font
// manager first reads the family name from the file's name table (every offset and length checked
// against the file), then the graphics layer adds its faces. A file that is no font adds no face,
// and the faces a font adds are matched and forgotten again.
#include "FuzzSupport.h"

#include "Platform/Gfx/FontFaces.h"
#include "Window/FontManager.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchPath("fuzzed.ttf");
    if (!fuzz::WriteScratchFile(path, data, size)) {
        return 0;
    }
    std::string family;
    if (FontManager::ReadFontFamilyName(path.c_str(), &family)) {
        FUZZ_CHECK(family.size() <= size && family.find('\0') == std::string::npos);
    }
    const std::vector<std::string> before = gfx::InstalledFontFamilies();
    const int32_t faces = gfx::AddFontFile(path);
    FUZZ_CHECK(faces >= 0);
    if (faces > 0) {
        for (const std::string& family : gfx::InstalledFontFamilies()) {
            gfx::FaceMatch match;
            (void)gfx::MatchFontFace(family, 700, true, &match);
        }
        FUZZ_CHECK(gfx::RemoveFontFile(path));
    }
    FUZZ_CHECK(gfx::InstalledFontFamilies().size() == before.size());
    return 0;
}
