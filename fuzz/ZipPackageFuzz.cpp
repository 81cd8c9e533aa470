// Zip packages from damaged or hostile archives: opening, locating every file the archive's
// directory names, reading it whole or refusing it, and the package manager's bookkeeping.
#include "FuzzSupport.h"

#include "Foundation/ZipPackage.h"

#include <cstring>

namespace {
// The names the archive's central directory records hold (signature PK 1 2, name length at 28,
// name at 46), found without the zip library so that damaged records are tried too.
std::vector<std::string> DirectoryNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    for (size_t at = 0; at + 46 <= size && names.size() < 32; ++at) {
        if (std::memcmp(data + at, "PK\x01\x02", 4) != 0) {
            continue;
        }
        size_t length = data[at + 28] | (data[at + 29] << 8);
        if (at + 46 + length <= size) {
            names.emplace_back(reinterpret_cast<const char*>(data) + at + 46, length);
        }
    }
    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    static const std::string path = fuzz::ScratchPath("Package.zip");
    if (!fuzz::WriteScratchFile(path, data, size)) {
        return 0;
    }
    CoreRef<CZipPackage> package(new CZipPackage(path.c_str()));
    if (!package->Open()) {
        return 0;
    }
    std::vector<std::string> names = DirectoryNames(data, size);
    names.push_back("missing.txt");
    for (const std::string& name : names) {
        const uint8_t* bytes = package->GetFileData(name.c_str());
        uint32_t length = package->GetFileSize(name.c_str());
        FUZZ_CHECK((bytes == nullptr) == (length == 0));
        if (bytes != nullptr) {
            // A file read is kept: the second request answers the same bytes.
            FUZZ_CHECK(package->GetFileData(name.c_str()) == bytes);
            const ZipEntryInfo* info = package->GetCachedInfo(name.c_str());
            FUZZ_CHECK(info != nullptr && info->uncompressedSize == length);
            volatile uint8_t last = bytes[length - 1];
            (void)last;
        }
    }

    IZipPackageManager* manager = nullptr;
    FUZZ_CHECK(CreateZipPackageManager(&manager));
    if (manager->AddPackage(path.c_str())) {
        IZipPackage* held = manager->GetPackage(path.c_str(), false);
        FUZZ_CHECK(held != nullptr);
        if (!names.empty()) {
            held->GetFileData(names.front().c_str());
        }
        held->Release();
        FUZZ_CHECK(manager->RemovePackage(path.c_str()));
    }
    manager->Release();
    return 0;
}
