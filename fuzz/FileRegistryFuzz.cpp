// File names from a mod's folders (one path a line) filed in the registry under the names derived
// from them, with and without replacing, and found again; the same names checked as file names
// and matched against each other as wildcard masks.
#include "FuzzSupport.h"

#include "Foundation/FileRegistry.h"
#include "Foundation/Helpers.h"
#include "Platform/Os/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 14) {
        return 0;
    }
    fuzz::Input input(data, size);
    uint8_t flags = input.Number<uint8_t>();
    FileRegistry registry;
    registry.upperCaseNames = flags & 1;
    registry.dropExtension = flags & 2;
    registry.uniquePerType = flags & 4;
    std::vector<std::string> paths = fuzz::Lines(input.Rest());
    if (paths.size() > 512) {
        paths.resize(512);
    }
    const uint32_t tags[] = {0x20564157, 0x20494E49, 0x4C4D5800};
    for (size_t i = 0; i < paths.size(); ++i) {
        registry.AddFile(paths[i], (i + flags) % 3 == 0, tags[i % 3]);
        IsValidFileName(paths[i].c_str());
        if (i > 0) {
            os::WildcardMatch(paths[i - 1], paths[i]);
        }
    }
    uint32_t total = registry.CountOfType(FileRegistry::kAllTypes);
    FUZZ_CHECK(total <= paths.size());
    for (const std::string& path : paths) {
        size_t slash = path.find_last_of("\\/:");
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        uint32_t tag = 0;
        if (registry.FindPathAnyType(name, &tag) != nullptr) {
            FUZZ_CHECK(registry.FindPath(name, tag) != nullptr);
        }
        registry.RemoveByName(name, tags[name.size() % 3]);
    }
    FUZZ_CHECK(registry.CountOfType(FileRegistry::kAllTypes) <= total);
    return 0;
}
