// The civilization manager's events page: the human player's message history, newest first, each
// row dated, with an icon and tint by message type, and eight filters that hide message groups.
// Rows copy their message's text, type and turn: the history may be cleared (a new game, a load)
// while they show.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CivMessageRecord;

class CCivManagerEventEntryWnd : public CCustomListBoxEntry {
public:
    CCivManagerEventEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CCivManagerEventEntryWnd() override = default;

    void Fill(const CivMessageRecord& message);
    int32_t GetMessageType() const { return m_type; }
    int32_t GetMessageTurn() const { return m_turn; }
    const std::string& GetMessageText() const { return m_text; }
    std::string GetDateText() const { return GetFieldText(GetObjId("CivManager_Event_Date_Title")); }

private:
    std::string m_text;
    int32_t m_type = 0;
    int32_t m_turn = 0;
};

class CCivManagerEventWnd : public classEditFieldWin {
public:
    static constexpr int32_t kFilters = 8;

    explicit CCivManagerEventWnd(MWin* parent);
    ~CCivManagerEventWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Switches filter k over; with only, every other filter goes off and k on (a right click).
    void ToggleFilter(int32_t filter, bool only);
    bool IsFilterOn(int32_t filter) const { return m_filterOn[static_cast<size_t>(filter)]; }
    CCustomListBox* GetList() const { return m_list; }
    uint32_t GetRowsAdded() const { return m_rowsAdded; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

    // Whether a message of the type passes the filters.
    bool PassesFilters(int32_t type) const;
    // The icon and the tint (opaque ARGB) of a message type.
    static const char* IconOfType(int32_t type);
    static uint32_t TintOfType(int32_t type);

private:
    void LoadPageLayout();
    void TintFilterImages();

    CCustomListBox* m_list = nullptr;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_rowLayoutCache;
    std::array<bool, kFilters> m_filterOn{true, true, true, true, true, true, true, true};
    uint32_t m_rowsAdded = 0;
    bool m_layoutLoaded = false;
};
