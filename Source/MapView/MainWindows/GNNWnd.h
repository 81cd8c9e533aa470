// The news window (popup kind 34): the player's messages of this turn, one row each, with GoTo to
// the message's subject, Done and the switch that turns the news popup on and off. The rows keep
// copies of the messages, so a message record the civilization reuses never changes a row.
#pragma once

#include "Civs/CivMessage.h"
#include "Shell/PopupRecordWindow.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <vector>

// The list event a row sends its window when it is clicked (the row's index in p1).
constexpr uint32_t kNewsRowClicked = 0x8405;

class CGNNEntryWnd : public CCustomListBoxEntry {
public:
    CGNNEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CGNNEntryWnd() override;

    // The row's message (null clears the title and both pictures).
    void SetMessage(int32_t index, const classCivMessage* message);
    int32_t GetIndex() const { return m_index; }
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

private:
    int32_t m_index = -1;
};

class CGNNWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    explicit CGNNWnd(MWin* parent);
    ~CGNNWnd() override;

    // Whether a message gets a row: types 2, 4, 8, 18 to 23, 32, 36 to 38; type 1 only while the
    // "EmptyQueue" option is off or an information icon was made for it.
    static bool GetsRow(const classCivMessage& message, bool hasIcon, bool emptyQueueOption);

    // Empties the rows and the messages (each turn start and at a game's end).
    void ClearNews();
    // Records a message of this turn (copied) and whether it has an information icon.
    void AddNews(const classCivMessage& message, bool hasIcon);
    // The number of messages that would get a row.
    int32_t CountShownNews() const;

    // The popup queue's request: the window takes nothing from it, and shows only with news.
    bool TakePopupRecord(CMessageData* /*message*/, const PopupRequest& /*request*/) override { return false; }
    bool HasPopupContent() const override { return CountShownNews() > 0; }

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    CCustomListBox* GetList() const { return m_list; }
    uint32_t GoToId() const { return m_goToId; }
    uint32_t DoneId() const { return m_doneId; }
    uint32_t ShowId() const { return m_showId; }

private:
    void GoTo();
    // Queues the news popup again when it has rows and the option is on (it returns after the
    // popup just opened).
    void RequeueNews();

    CCustomListBox* m_list = nullptr;
    std::vector<classCivMessage> m_messages;
    std::vector<bool> m_hasIcon;
    std::vector<EditFieldDef> m_rowLayout;
    bool m_layoutLoaded = false;
    uint32_t m_goToId = 0xFFFF, m_doneId = 0xFFFF, m_showId = 0xFFFF;
};

// The screen creation's factory: the news window under the desktop root.
classEditFieldWin* CreateGNNWnd(MWin* parent);
