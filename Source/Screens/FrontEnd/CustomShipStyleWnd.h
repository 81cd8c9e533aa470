// The ship style designer: for each of a style's 26 template slots, the ship design the computer
// players build in that role. It edits a copy of the style the race designer's appearance page
// hands it; Play gives the style to the working race, Save writes it as a custom style file
// through the save ship style list, which also deletes such files through it.
#pragma once

#include "Rules/ShipStyle.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCustomListBox;
class CCustomListBoxEntry;
class CCustomShipStyleEntryWnd;
class CModelViewWindow;
class classShipTypes;

class CCustomShipStyleWnd : public classEditFieldWin {
public:
    explicit CCustomShipStyleWnd(MWin* parent);
    ~CCustomShipStyleWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Copies the style into the edited one (nothing for null).
    void EditStyle(const CShipStyle* style);
    // The selected slot takes the selected available design.
    void ChangeTemplate();
    void ResetTemplateToDefault(int32_t slot);
    void ResetAllTemplates();
    // The galaxy's style of the edited style's name takes it (or a copy is added); the working
    // race uses it.
    void UseStyle();
    // Renames the edited style, writes it to the user's style folder of the kind of game and
    // stores it in the galaxy; false when the name is no plain file name or the file was not written.
    bool SaveStyle(const char* name);
    // Deletes the style file, drops the style from the galaxy and rewrites the races that used it.
    void DeleteStyle(const char* name);
    // Selects the slot's entry (with notification): the preview shows its design and the available
    // list the designs of the same hull size.
    void SelectSlot(int32_t slot);
    // Empties both lists and releases every thumbnail their entries loaded.
    void ReleasePreviews();

    const CShipStyle& EditedStyle() const { return m_style; }
    CCustomListBox* StyleList() const { return m_styleList; }
    CCustomListBox* AvailableList() const { return m_available; }
    CModelViewWindow* Preview() const { return m_preview; }
    CCustomShipStyleEntryWnd* StyleEntry(int32_t slot) const;
    CCustomShipStyleEntryWnd* AvailableEntry(int32_t designId) const;
    const std::vector<std::string>& ThumbnailNames() const { return m_thumbnails; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void EmptyLists();
    void FillStyleList();
    void FillAvailableList();
    CCustomShipStyleEntryWnd* MakeEntry(CCustomListBox* list);
    void PreviewEntry(CCustomShipStyleEntryWnd* entry);
    void StoreInGalaxy(bool useForRace);
    void RecordThumbnails();

    bool m_created = false;
    CShipStyle m_style;
    CCustomListBox* m_styleList = nullptr;
    CCustomListBox* m_available = nullptr;
    CModelViewWindow* m_preview = nullptr;
    std::vector<EditFieldDef> m_entryLayout;
    std::vector<std::unique_ptr<CCustomShipStyleEntryWnd>> m_entries;
    std::vector<std::string> m_thumbnails;
    ClickTable m_clicks;
};

// The default template name of a slot ("HvyFighter2_t" for the second heavy fighter slot); empty
// outside 0-25.
std::string DefaultTemplateName(int32_t slot);
CCustomShipStyleWnd* GetShipStyleDesigner();
