// The ship style designer's list rows.
#include "Screens/FrontEnd/CustomShipStyleEntryWnd.h"

#include "Rules/ShipTypes.h"
#include "Screens/FrontEnd/RaceShipPreview.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"
#include "Window/TextureCache.h"

// Fills one list row from given texts and a design and keeps its picture in step with that design.
// Both setters store the design before LoadThumbnail runs, because the loader takes design, prefix
// and race from the members. SetShipDesign reuses the prefix and race of the last SetContents, so
// that call has to come first.
CCustomShipStyleEntryWnd::CCustomShipStyleEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("CustomShipStyleEntryWnd");
    LoadPackage(*this, "screens\\CustomShipStyleEntryWnd.dxpack", "ShipList_Entry_Back", {.cache = layoutCache});
    m_titleId = GetObjId("ShipList_Entry_Title");
    m_secondLineId = GetObjId("ShipList_Descrtiption_Title");
    m_pictureId = GetObjId("ShipList_Entry_Thumbnail");
    SetTint(GetInterfaceColor());
}

CCustomShipStyleEntryWnd::~CCustomShipStyleEntryWnd() = default;

void CCustomShipStyleEntryWnd::SetContents(const char* title, const char* secondLine, classShipTypes* design,
                                           const std::string& prefix, const classCivilization* race) {
    SetFieldText(m_titleId, title != nullptr ? title : "");
    SetFieldText(m_secondLineId, secondLine != nullptr ? secondLine : "");
    m_design = design;
    m_prefix = prefix;
    m_race = race;
    LoadThumbnail();
}

void CCustomShipStyleEntryWnd::SetShipDesign(classShipTypes* design) {
    // A slot whose default template is missing keeps its old texts and picture.
    m_design = design;
    // The row's design is null from here on, which makes PreviewEntry return early for this row.
    if (design == nullptr) {
        return;
    }
    SetFieldText(m_secondLineId, design->GetDisplayName());
    LoadThumbnail();
}

std::string CCustomShipStyleEntryWnd::GetTitle() const {
    return GetFieldText(m_titleId);
}

std::string CCustomShipStyleEntryWnd::GetSecondLine() const {
    return GetFieldText(m_secondLineId);
}

void CCustomShipStyleEntryWnd::LoadThumbnail() {
    m_thumbnail = EnsureDesignThumbnail(m_design, m_prefix, m_race);
    // An empty name means there is no thumbnail, so the frame is cleared instead of keeping the
    // previous design's picture.
    if (m_thumbnail.empty()) {
        SetPictureFrame(m_pictureId, nullptr);
        return;
    }
    gfx::Texture* texture = FindCachedTexture(m_thumbnail.c_str());
    SetPictureFrameTexture(m_pictureId, m_thumbnail.c_str(), texture, 1, 0);
    // The reference from the lookup is given back once the frame has been set; a failed lookup has
    // none.
    if (texture != nullptr) {
        texture->Release();
    }
}
