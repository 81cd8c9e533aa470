// tessaro-makemap FOLDER: writes the shipped custom maps (ContentMaps) into FOLDER through the map
// editor's document and file writer. Used to make Content/Data/CustomMaps.
#include "ContentMaps.h"
#include "MapDocument.h"
#include "MapSerializer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessaro-makemap FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    int32_t failures = 0;
    for (const ContentMapRecipe& recipe : ContentMapRecipes()) {
        CXRMap map;
        BuildContentMap(recipe.fileName, map);
        CXRMapSerializer serializer;
        const std::string path = folder + "/" + recipe.fileName;
        if (serializer.Save(map, path) != 1) {
            std::fprintf(stderr, "tessaro-makemap: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %d stars, %d planets\n", path.c_str(), map.GetStarCount(), map.GetPlanetCount());
    }
    return failures == 0 ? 0 : 1;
}
