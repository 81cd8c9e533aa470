// The hint tables and the choice of a hint.
#include "Screens/FrontEnd/LoadingHints.h"

#include "Rules/FlavorTexts.h"

namespace {
// In a hundred draws, this many take a tree hint when one is preferred.
constexpr int32_t kTreeHintPercent = 70;
const char* const kHintPictureFolder = ".\\gfx\\loading\\";
} // namespace

// Clears both tables first, so a repeated call rebuilds them instead of doubling the hints.
void BuildHintTables(HintTables& tables) {
    tables.general.clear();
    tables.trees.clear();
    LoadHints();
    for (const LoadingHint& entry : LoadingHints()) {
        Hint hint;
        hint.Text = entry.text;
        hint.TechTree = entry.techTree;
        if (!entry.image.empty()) {
            hint.Image = kHintPictureFolder + entry.image;
        }
        if (hint.TechTree.empty()) {
            tables.general.push_back(hint);
        } else {
            tables.trees[hint.TechTree].push_back(hint);
        }
    }
}

const Hint* ChooseHint(const HintTables& tables, const std::string& treeName, bool preferTree, RuntimeRandom& random) {
    // The draw is made only when a tree is preferred and named. A draw of 169 gives 69 and takes a
    // tree hint; 170 gives 70 and goes on to the general hints. A tree without hints falls through
    // as well.
    if (preferTree && !treeName.empty() && random.Next() % 100 < kTreeHintPercent) {
        auto found = tables.trees.find(treeName);
        if (found != tables.trees.end() && !found->second.empty()) {
            const auto count = static_cast<int32_t>(found->second.size());
            // A second draw picks the row. The pointer leads into the table and lasts only until
            // the tables are rebuilt.
            return &found->second[static_cast<size_t>(random.Next() % count)];
        }
    }
    if (tables.general.empty()) {
        return nullptr;
    }
    const auto count = static_cast<int32_t>(tables.general.size());
    return &tables.general[static_cast<size_t>(random.Next() % count)];
}
