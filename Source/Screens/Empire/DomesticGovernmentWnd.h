// The government screen: the four forms of government with what each gives, the make-up of the
// human player's senate, and the request to change the government (at once from Imperial rule,
// else by a senate vote in the election window).
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CSenateControlWnd;

class CDomesticGovernmentWnd : public classEditFieldWin {
public:
    static constexpr int32_t kGovernments = 4;

    explicit CDomesticGovernmentWnd(MWin* parent);
    ~CDomesticGovernmentWnd() override = default;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SelectGovernment(int32_t government);
    int32_t GetSelection() const { return m_selection; }
    CCustomListBox* GetRundownList() const { return m_rundown; }
    CSenateControlWnd* GetSenate() const { return m_senate; }
    // The Details text: the senate's non-zero ability bonuses under their title.
    std::string DescribeSenateBonuses() const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

    // The name, button, description and bonus text keys and the picture of a government (0-3;
    // other numbers give government 0).
    static const char* GovernmentNameKey(int32_t government);
    static const char* GovernmentPicture(int32_t government);

private:
    void LoadScreenLayout();
    void Accept();

    CCustomListBox* m_rundown = nullptr;
    CSenateControlWnd* m_senate = nullptr;
    int32_t m_selection = 0;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_entryLayout;
    ClickTable m_clicks;
};
