// A civilization's logo picture.
#include "Civs/CivilizationLogo.h"

#include "Civs/Civilization.h"
#include "Foundation/Helpers.h"

// Keeps only what follows the last slash of either kind, so "a\b/c.png" gives "Gfx/Race/c.png"; a
// null civilization gives an empty string.
std::string CivilizationLogoPicture(const classCivilization* civ) {
    if (civ == nullptr) {
        return {};
    }
    const size_t slash = civ->logo.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? civ->logo : civ->logo.substr(slash + 1);
    return IsPlainFileName(name) ? "Gfx/Race/" + name : std::string();
}
