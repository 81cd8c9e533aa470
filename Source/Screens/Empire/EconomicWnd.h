// The domestic screen's economic page: where the human player's money comes from and where it
// goes, and the sliders for the tax rate, the spending rate, the split of spending between
// military, social and research production, and the espionage spending. Every figure is read
// from the civilization and every slider writes straight into it.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <vector>

class CCustomListBox;
class CEconomicEntryWnd;
class PushButtonWin;
class SliderWin;

class CEconomicWnd : public classEditFieldWin {
public:
    enum Slider : int32_t { kSpend, kTax, kMilitary, kSocial, kResearch, kEspionage, kSliderCount };
    static constexpr int32_t kIncomeRows = 7;
    static constexpr int32_t kExpenseRows = 15;

    explicit CEconomicWnd(MWin* parent);
    ~CEconomicWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Compares the net income with the one of the last show (a deficit turned into a surplus is a
    // story event), then hides the page.
    virtual void Close();
    void OnSliderChanged(uint32_t controlId, int32_t value);

    SliderWin* GetSlider(int32_t slider) const;
    PushButtonWin* GetLock(int32_t share) const;
    CCustomListBox* GetIncomeList() const { return m_incomeList; }
    CCustomListBox* GetExpenseList() const { return m_expenseList; }
    CEconomicEntryWnd* GetIncomeRow(int32_t row) const;
    CEconomicEntryWnd* GetExpenseRow(int32_t row) const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    struct Snapshot {
        int32_t net = 0;
        int32_t spendingRate = 0;
        int32_t military = 0;
        int32_t social = 0;
        int32_t research = 0;
    };

    void LoadPageLayout();
    void Distribute(int32_t moved);
    void ToggleLock(int32_t share);
    void WriteEspionageValue();
    static void FillList(CCustomListBox* list, const std::vector<CEconomicEntryWnd*>& rows,
                         const std::vector<int32_t>& amounts, uint32_t tint);
    int32_t SliderOf(uint32_t id) const;
    int32_t LockOf(uint32_t id) const;

    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_entryLayout;
    CCustomListBox* m_incomeList = nullptr;
    CCustomListBox* m_expenseList = nullptr;
    std::vector<CEconomicEntryWnd*> m_incomeRows;
    std::vector<CEconomicEntryWnd*> m_expenseRows;
    std::array<SliderWin*, kSliderCount> m_sliders{};
    std::array<PushButtonWin*, 3> m_locks{};
    Snapshot m_shown;
    bool m_layoutLoaded = false;
};
