// String tables loaded from files by a mask, as the game loads its ".tips" files: each file read
// whole, parsed with its ten zero bytes, and the tips it defines found by table and name.
#include "FuzzSupport.h"

#include "Foundation/StringTable.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchPath("Fuzzed.tips");
    fuzz::Input input(data, size);
    const uint32_t split = input.Number<uint16_t>();
    const std::string text = input.Rest();
    // Two files of the mask: the input cut in two, so that the second adds to the first's tables.
    const size_t cut = text.empty() ? 0 : split % (text.size() + 1);
    static const std::string second = fuzz::ScratchPath("Second.tips");
    if (!fuzz::WriteScratchFile(path, text.data(), cut) ||
        !fuzz::WriteScratchFile(second, text.data() + cut, text.size() - cut)) {
        return 0;
    }
    const std::string mask = (std::filesystem::path(path).parent_path() / "*.tips").string();
    StringTable table;
    table.LoadFiles(mask.c_str());
    for (const std::string& line : fuzz::Lines(text)) {
        const size_t open = line.find('[');
        const size_t close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            (void)table.GetString(line.substr(open + 1, close - open - 1).c_str(), "Tip1", true);
        }
    }
    return 0;
}
