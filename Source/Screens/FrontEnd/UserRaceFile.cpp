// The player's race files read into the race list.
#include "Screens/FrontEnd/UserRaceFile.h"

#include "Foundation/DebugLog.h"
#include "Foundation/PropertyBucket.h"
#include "Rules/RaceConfig.h"

#include <vector>

namespace {
// The shipped race of that internal name when it is another race than the display name's.
const CPropertyBucket* OtherShippedRace(const std::string& name, const std::string& display) {
    const CPropertyBucket* shipped = FindDefaultRaceConfigByName(name.c_str());
    return shipped != nullptr && display != shipped->GetString("DisplayName", "") ? shipped : nullptr;
}
} // namespace

int32_t LoadUserRaceFile(const std::string& path) {
    std::vector<CPropertyBucket> races;
    ReadRaceListFile(path.c_str(), races);
    int32_t stored = 0;
    for (CPropertyBucket& race : races) {
        const std::string display = race.GetString("DisplayName", "");
        if (display.empty()) {
            DebugMessage("Race file %s: a race without a display name is not read", path.c_str());
            continue;
        }
        const std::string name = race.GetString("Name", display.c_str());
        if (const CPropertyBucket* shipped = OtherShippedRace(name, display)) {
            // Same internal name, another race: it keeps a name of its own rather than the shipped one's.
            if (OtherShippedRace(display, display) != nullptr) {
                DebugMessage("Race file %s: race '%s' uses the name of another race and is not read", path.c_str(),
                             display.c_str());
                continue;
            }
            DebugMessage("Race file %s: race '%s' uses the name of the race '%s' and is read as '%s'", path.c_str(),
                         display.c_str(), shipped->GetString("DisplayName", ""), display.c_str());
            race.SetString("Name", display);
        }
        StoreRaceConfig(race, true, -1);
        ++stored;
    }
    return stored;
}
