// Layouts from data folders and mods: plain layout text, and layout packages (zip archives holding
// "package.ini" and the images it names), read into their object tree and turned into records with
// their size scripts, images and fonts resolved.
#include "FuzzSupport.h"

#include "Window/AppHooks.h"
#include "Window/LayoutObject.h"
#include "Window/LayoutParser.h"

#include "Foundation/ZipPackage.h"

#include <cstring>

namespace {
// The library's own hooks with a package file system made afresh for each input, so that no
// package read before is answered from a cache.
class LayoutHooks : public LibraryAppHooks {
public:
    int32_t IsDebugMode() override { return 1; }
    IZipPackageManager* GetPackageFileSystem() override { return packages; }

    IZipPackageManager* packages = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    static LayoutHooks hooks;
    static const bool installed = (SetAppHooks(&hooks), true);
    (void)installed;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string path;
    std::unique_ptr<LayoutObject> root;
    if (size >= 4 && std::memcmp(data, "PK\x03\x04", 4) == 0) {
        path = fuzz::ScratchPath("Screen.dxpack");
        if (!fuzz::WriteScratchFile(path, data, size) || !CreateZipPackageManager(&hooks.packages)) {
            return 0;
        }
        root = LoadLayoutPackage(path.c_str());
    } else {
        path = fuzz::ScratchPath("Screen.layout");
        root = ReadLayoutObjects(text, path.c_str());
    }
    if (root) {
        root->FindById("OK");
        root->GetFont(kStateMouseOver);
        root->GetEventImage(kStateMouseDown, true);
        root->GetCustomEvent(0);
    }

    LayoutParser parser;
    if (hooks.packages != nullptr) {
        parser.Load(path.c_str());
    } else {
        parser.SetText(text, path.c_str());
    }
    std::vector<EditFieldDef> records;
    int32_t made = parser.ParseObjects(records);
    FUZZ_CHECK(made >= 0 && static_cast<size_t>(made) == records.size());
    for (const std::string& line : fuzz::Lines(text)) {
        if (line.find('=') != std::string::npos && line.size() < 256) {
            EvaluateSizeExpression(line);
        }
    }
    if (hooks.packages != nullptr) {
        hooks.packages->Release();
        hooks.packages = nullptr;
    }
    return 0;
}
