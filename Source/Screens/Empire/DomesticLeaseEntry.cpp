// The leases page's rows.
#include "Screens/Empire/DomesticLeaseEntry.h"

#include "Civs/Lease.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Window/LayoutPackage.h"
#include "Window/TextureCache.h"
#include "Window/TexturePainter.h"

namespace {
constexpr const char* kLeaseEntryTexts = "DomesticLeaseEntryWnd";
} // namespace

CDomesticLeaseEntry::CDomesticLeaseEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("DomesticLeaseEntry");
    LoadPackage(*this, "screens\\LeaseEntryWnd.dxpack", "Lease_Entry_Container", {.cache = layoutCache});
}

void CDomesticLeaseEntry::SetLease(const classLease* lease) {
    m_lease = lease;
    const long payment = lease != nullptr ? lease->paymentPerTurn : 0;
    const long turns = lease != nullptr ? lease->turnsLeft : 0;
    SetFieldText(GetObjId("Lease_Entry_Title"), FormatText(GameString(kLeaseEntryTexts, "BCPerWeek"), payment).c_str());
    SetFieldText(GetObjId("Lease_Entry_Payoff_Title"),
                 FormatText(GameString(kLeaseEntryTexts, "Payoff"), payment * turns).c_str());
    SetFieldText(GetObjId("Lease_Entry_Remaining_Title"),
                 FormatText(GameString(kLeaseEntryTexts, "WeeksRemaining"), turns).c_str());
    // The lease is named by the picture of what was bought: a ship design's thumbnail (kept among
    // the cached textures while the game has drawn it) or an improvement's icon file. A thumbnail
    // not drawn in this session shows nothing.
    const char* picture = lease != nullptr && !lease->itemName.empty() ? lease->itemName.c_str() : nullptr;
    if (picture != nullptr && !IsTextureCached(picture) && ResolveResourceFile(picture).empty()) {
        picture = nullptr;
    }
    SetPictureFrameTexture(GetObjId("Lease_Entry_Icon"), picture, nullptr, 0, 0);
}

int32_t CDomesticLeaseEntry::GetPayment() const {
    return m_lease != nullptr ? m_lease->paymentPerTurn : 0;
}
