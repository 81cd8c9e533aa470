// The custom maps the game ships, built through the editor's document: each is a fixed recipe of
// placements and seeded random passes, so the same recipe always writes the same file.
#pragma once

#include <string>
#include <vector>

class CXRMap;

struct ContentMapRecipe {
    // The file name below "Data/CustomMaps" and the map's title.
    std::string fileName;
    std::string title;
};

// The shipped maps, in file-name order.
const std::vector<ContentMapRecipe>& ContentMapRecipes();
// Builds the map of that file name into an empty document; false for a name no recipe has.
bool BuildContentMap(const std::string& fileName, CXRMap& map);
