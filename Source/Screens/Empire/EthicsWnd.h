// The ethics window: the moment the human player's civilization commits to good, neutral or evil.
// It shows the current standing and, for each alignment, its description, bonuses and price; Done
// applies the choice (the price paid, a lease for what the treasury lacks).
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class CEthicsWnd : public classEditFieldWin {
public:
    static constexpr int32_t kNoChoice = 3;

    explicit CEthicsWnd(MWin* parent);
    ~CEthicsWnd() override = default;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    int32_t GetChoice() const { return m_choice; }
    // The alignment an undecided civilization leans to (0-2), or -1 for a decided one.
    int32_t GetLeaning() const { return m_leaning; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadScreenLayout();
    void Choose(int32_t choice);

    int32_t m_choice = kNoChoice;
    int32_t m_leaning = -1;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    ClickTable m_clicks;
};
