// The ship design focus panel: the player divides the automatic designer's emphasis among the three
// weapon classes and among the three defence classes, each group adding up to 100, with a lock per
// class. The values live in the player's civilization; the shipyard shows the panel as a popup.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>

class PushButtonWin;
class SliderWin;

class CShipDesignFocusWnd : public classEditFieldWin {
public:
    // Order of sliders, locks and values: beam, missile, mass driver, shield, point defence, armor.
    static constexpr size_t kFocusValues = 6;

    explicit CShipDesignFocusWnd(MWin* parent);

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Writes the six working values into the player's civilization.
    void Store();
    // Reads the six values of the player's civilization into the working values.
    void Reload();

    const std::array<int32_t, kFocusValues>& WorkingValues() const { return m_values; }
    SliderWin* Slider(size_t index) const { return index < kFocusValues ? m_sliders[index] : nullptr; }
    PushButtonWin* Lock(size_t index) const { return index < kFocusValues ? m_locks[index] : nullptr; }

private:
    void LoadFocusLayout();
    // The slider of that index moved: its group is balanced and the panel refreshed.
    void BalanceGroupOf(size_t index);
    void ToggleLock(size_t index);
    // The index of the slider with that layout ID, or kFocusValues.
    size_t SliderIndex(uint32_t layoutId) const;

    bool m_layoutLoaded = false;
    std::array<SliderWin*, kFocusValues> m_sliders{};
    std::array<PushButtonWin*, kFocusValues> m_locks{};
    std::array<uint32_t, kFocusValues> m_sliderIds{};
    std::array<uint32_t, kFocusValues> m_lockIds{};
    std::array<uint32_t, kFocusValues> m_valueIds{};
    std::array<int32_t, kFocusValues> m_values{100, 0, 0, 100, 0, 0};
    bool m_reloaded = false;
    ClickTable m_clicks;
};
