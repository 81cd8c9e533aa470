// One row of the ship style designer's lists: a template slot of the edited style (with its group
// and slot) or a design that can take a slot, with a title, a second line and the design's
// thumbnail in the style and the working race's colours.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

class classCivilization;
class classShipTypes;

class CCustomShipStyleEntryWnd : public CCustomListBoxEntry {
public:
    CCustomShipStyleEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CCustomShipStyleEntryWnd() override;

    // Both texts, the design, the style prefix and the race the thumbnail is drawn for; loads the
    // thumbnail.
    void SetContents(const char* title, const char* secondLine, classShipTypes* design, const std::string& prefix,
                     const classCivilization* race);
    // Keeps the design, shows its display name as the second line and loads its thumbnail.
    void SetShipDesign(classShipTypes* design);
    void SetTemplateSlot(int32_t groupStart, int32_t slot) {
        m_templateGroup = groupStart;
        m_templateSlot = slot;
    }

    classShipTypes* GetShipDesign() const { return m_design; }
    int32_t GetTemplateGroup() const { return m_templateGroup; }
    int32_t GetTemplateSlot() const { return m_templateSlot; }
    const std::string& GetThumbnailName() const { return m_thumbnail; }
    std::string GetTitle() const;
    std::string GetSecondLine() const;

private:
    void LoadThumbnail();

    classShipTypes* m_design = nullptr;
    const classCivilization* m_race = nullptr;
    int32_t m_templateGroup = -1;
    int32_t m_templateSlot = -1;
    std::string m_prefix;
    std::string m_thumbnail;
    uint32_t m_titleId = 0;
    uint32_t m_secondLineId = 0;
    uint32_t m_pictureId = 0;
};
