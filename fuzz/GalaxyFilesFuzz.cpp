// The galaxy's plain data files: the star names file (one name a line, read into the galaxy's table
// of names) and a pregenerated height field's raw file (one byte per value, of the size the map
// names). The input's last byte picks the file; for a height field the two bytes before it give its
// width and height. Every name stays within its table entry, with its terminator; a height field
// loads only a file of exactly its size and keeps its values within the field.
#include "FuzzSupport.h"

#include "Core/Limits.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/HeightField.h"
#include "Model/ModelReset.h"

#include <cstring>
#include <string>

namespace {
classGalaxy& NamesGalaxy() {
    static classGalaxy* galaxy = [] {
        ResetModelState();
        auto* made = new classGalaxy;
        SetGalaxy(made);
        return made;
    }();
    return *galaxy;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const bool heightField = input.Flag();
    if (!heightField) {
        static const std::string path = fuzz::ScratchPath("StarNames.txt");
        const std::string text = input.Rest();
        if (!fuzz::WriteScratchFile(path, text.data(), text.size())) {
            return 0;
        }
        classGalaxy& galaxy = NamesGalaxy();
        for (auto& name : galaxy.starNames) {
            name.fill('\x7f');
        }
        FUZZ_CHECK(galaxy.ReadStarNames(path.c_str()) == 0);
        for (const auto& name : galaxy.starNames) {
            FUZZ_CHECK(name[static_cast<size_t>(kStarNameSize) - 1] == '\0' || name[0] == '\x7f');
        }
        return 0;
    }
    static const std::string path = fuzz::ScratchPath("HeightField.raw");
    const int32_t width = static_cast<int32_t>(input.Number<uint8_t>()) - 8;
    const int32_t height = static_cast<int32_t>(input.Number<uint8_t>()) - 8;
    const std::vector<uint8_t> bytes = input.RestBytes();
    if (!fuzz::WriteScratchFile(path, bytes.data(), bytes.size())) {
        return 0;
    }
    {
        CPregeneratedFileHF field;
        const int32_t loaded = field.LoadFile(path, width, height);
        FUZZ_CHECK(loaded == 0 || (width > 0 && height > 0 && bytes.size() == static_cast<size_t>(width) * height));
        if (loaded != 0) {
            FUZZ_CHECK(field.GetWidth() == width && field.GetHeight() == height);
        }
    }
    CPregeneratedFileHF::ForgetCachedFiles();
    return 0;
}
