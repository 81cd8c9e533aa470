// The quarterly report popup: the advisor's report (title and text) with a poll that ranks the
// known civilizations on one statistic, and a box that switches the reports off.
#pragma once

#include "Shell/PopupRecordWindow.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ListBoxWin;

class CQuarterlyWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    // The value of a civilization that takes no part in a poll.
    static constexpr int32_t kNotPolled = -9999;
    static constexpr int32_t kPollKinds = 9;
    // (value, civilization slot), best first after BuildPoll.
    using Poll = std::vector<std::pair<int32_t, int32_t>>;

    explicit CQuarterlyWnd(MWin* parent);

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // The popup queue's record: its caption and text are the report, the request's value the poll.
    bool TakePopupRecord(CMessageData* message, const PopupRequest& request) override;

    // Fills the popup; a null title or text leaves that control as it was.
    void ShowReport(int32_t pollKind, const char* title, const char* text);
    static int32_t GetPollValue(int32_t pollKind, int32_t slot);
    static void BuildPoll(int32_t pollKind, Poll& poll);

    const Poll& GetPoll() const { return m_poll; }
    ListBoxWin* GetList() const { return m_list; }

private:
    void LoadPopupLayout();

    Poll m_poll;
    ListBoxWin* m_list = nullptr;
    MWin* m_checkbox = nullptr;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};

// The shell's factory for the quarterly report.
classEditFieldWin* CreateQuarterlyWnd(MWin* parent);
