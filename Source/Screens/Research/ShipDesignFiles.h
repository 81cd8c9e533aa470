// The ship design screen's file-facing pieces that need no window: the design name made from the
// typed name, and the favourite components kept in "ComponentFavorites.txt" in the user folder.
#pragma once

#include <string>
#include <vector>

// The typed name with every space removed, which names the design's files and model: false (and
// an empty name) when nothing is left or it is not a plain file name.
bool MakeShipDesignName(const std::string& typed, std::string& name);

// The favourite component names: read from the file at start, taken one by one as entries for
// them are made, and gathered again before they are written.
class CComponentFavorites {
public:
    // Every whitespace-delimited word of the file, in order; a missing file leaves the list empty.
    void Load(const std::string& path);
    // One name per line, written through a temporary file renamed over the old one; false when
    // the file could not be written (the old one then stays).
    bool Save(const std::string& path) const;
    // Whether the name is a favourite; a matching name is taken out of the waiting list (an entry
    // now carries the mark).
    bool Take(const std::string& name);
    // The list to write: the names of the cached entries marked as favourites, in cache order,
    // then the names read that no entry took this run (a run that never made the entries keeps
    // them all); no name twice.
    void Collect(const std::vector<std::string>& cachedFavorites);
    const std::vector<std::string>& Names() const { return names; }
    void Clear() { names.clear(); }

private:
    std::vector<std::string> names;
};

// "<user folder>\ComponentFavorites.txt"; empty without a user folder.
std::string ComponentFavoritesPath();
