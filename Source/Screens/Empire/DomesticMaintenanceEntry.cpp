// The maintenance list's rows.
#include "Screens/Empire/DomesticMaintenanceEntry.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Window/LayoutPackage.h"

namespace {
// Fills a list row with either a ship or an improvement and remembers the numbers needed to find
// it again later. Rows are reused for new contents, so each of the two setters also overwrites
// what the other may have left, with -1 marking an ID or tile that does not apply.
constexpr const char* kMaintenanceEntryTexts = "DomesticLeaseEntryWnd";
}

CDomesticMaintenanceEntry::CDomesticMaintenanceEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("DomesticMaintenanceEntry");
    LoadPackage(*this, "screens\\MaintenanceEntryWnd.dxpack", "Lease_Maintence_Entry", {.cache = layoutCache});
}

void CDomesticMaintenanceEntry::SetShip(const char* name, int32_t shipId, int32_t upkeep, const char* picture) {
    m_shipId = shipId;
    // A planet ID left from an earlier improvement would let this ship's row pass as one of that
    // planet's.
    m_planetId = -1;
    m_column = m_row = -1;
    m_improvementName.clear();
    m_upkeep = upkeep;
    SetFieldText(GetObjId("Lease_Maintence_Title"), name != nullptr ? name : "");
    SetFieldText(GetObjId("Lease_Maintence_Cost_Title"),
                 FormatText(GameString(kMaintenanceEntryTexts, "BCPerWeek"), static_cast<long>(upkeep)).c_str());
    SetPictureFrame(GetObjId("Lease_Maintence_Icon"), picture != nullptr && picture[0] != '\0' ? picture : nullptr);
}

void CDomesticMaintenanceEntry::SetImprovement(const char* name, const char* planetName, int32_t planetId,
                                               const char* icon, int32_t upkeep, int32_t column, int32_t row) {
    m_shipId = -1;
    m_planetId = planetId;
    m_column = column;
    m_row = row;
    // Kept without the planet's name, which only the visible title adds: "Farm" on "Mars" is shown
    // as "Farm (Mars)".
    m_improvementName = name != nullptr ? name : "";
    m_upkeep = upkeep;
    SetFieldText(GetObjId("Lease_Maintence_Title"),
                 FormatText("%s (%s)", name != nullptr ? name : "", planetName != nullptr ? planetName : "").c_str());
    SetFieldText(GetObjId("Lease_Maintence_Cost_Title"),
                 FormatText(GameString(kMaintenanceEntryTexts, "BCPerWeek"), static_cast<long>(upkeep)).c_str());
    // The icon is a bare file name, so farm.png becomes .\gfx\Improvements\icons\farm.png; without
    // one the picture is null and not the folder's path.
    const std::string picture =
        icon != nullptr && icon[0] != '\0' ? std::string(".\\gfx\\Improvements\\icons\\") + icon : std::string();
    SetPictureFrame(GetObjId("Lease_Maintence_Icon"), picture.empty() ? nullptr : picture.c_str());
}
