// The design name made from the typed name, and the favourite components' file.
#include "Screens/Research/ShipDesignFiles.h"

#include "Core/ModelHooks.h"
#include "Foundation/Helpers.h"
#include "Platform/Os/FileIo.h"

#include <algorithm>
#include <sstream>

// Makes the file-safe design name and keeps the list of favourite component names, which Load
// reads, Take shortens as entries take over their mark, and Collect and Save bring back to the
// file.
bool MakeShipDesignName(const std::string& typed, std::string& name) {
    name.clear();
    for (char c : typed) {
        if (c != ' ') {
            name.push_back(c);
        }
    }
    // Only the space character was removed above; whatever else was typed has to pass the file
    // name test.
    if (name.empty() || !IsValidFileName(name.c_str())) {
        name.clear();
        return false;
    }
    return true;
}

void CComponentFavorites::Load(const std::string& path) {
    names.clear();
    std::string text;
    // The old names are already gone here, so an empty path or a failed read leaves an empty list.
    if (path.empty() || !os::ReadWholeFile(path, text)) {
        return;
    }
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        names.push_back(word);
    }
}

bool CComponentFavorites::Save(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    std::string text;
    for (const std::string& name : names) {
        text += name;
        text += '\n';
    }
    return os::WriteFileAtomically(path, text);
}

bool CComponentFavorites::Take(const std::string& name) {
    // One match is removed per call; Collect keeps doubles out of the list.
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        return false;
    }
    names.erase(found);
    return true;
}

// With cached favourites A and B and waiting names B and C, the list becomes A, B, C. Empty names
// are dropped.
void CComponentFavorites::Collect(const std::vector<std::string>& cachedFavorites) {
    std::vector<std::string> gathered;
    auto add = [&gathered](const std::string& name) {
        if (!name.empty() && std::find(gathered.begin(), gathered.end(), name) == gathered.end()) {
            gathered.push_back(name);
        }
    };
    for (const std::string& name : cachedFavorites) {
        add(name);
    }
    for (const std::string& name : names) {
        add(name);
    }
    names = std::move(gathered);
}

std::string ComponentFavoritesPath() {
    const std::string folder = GameFolders().GetUserGameFolder();
    return folder.empty() ? std::string() : folder + "\\ComponentFavorites.txt";
}
