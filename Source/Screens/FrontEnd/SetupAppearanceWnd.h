// The race designer's appearance page: the race's ship style, its five colours (hull, trim,
// engine, race and interface) through the colour picker, and the way to the ship style designer.
#pragma once

#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>

class CModelViewWindow;
class ListBoxWin;

enum RaceColourSlot : int32_t {
    kHullColour = 0,
    kTrimColour = 1,
    kEngineColour = 2,
    kRaceColour = 3,
    kInterfaceColour = 4,
    kRaceColourCount = 5,
};

class CSetupAppearanceWnd : public classEditFieldWin {
public:
    explicit CSetupAppearanceWnd(MWin* parent);
    ~CSetupAppearanceWnd() override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SelectStyle(int32_t index);
    void ApplyToRace();
    // Shows the colour picker for a colour's swatch.
    void OpenColourPicker(int32_t slot);
    // A colour the picker sent for a swatch.
    void TakeColour(uint32_t argb, uint32_t swatch);
    // 0xAARRGGBB of a colour as its swatch shows it (x * 255 + 0.5).
    uint32_t SwatchColour(int32_t slot) const;
    uint32_t SwatchId(int32_t slot) const { return m_swatches[static_cast<size_t>(slot)]; }
    uint32_t ButtonId(int32_t slot) const { return m_buttons[static_cast<size_t>(slot)]; }
    bool IsChanged() const { return m_changed; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    CModelViewWindow* Preview() const { return m_preview; }
    int32_t ModuleStyle() const { return m_moduleStyle; }

private:
    // The model takes the hull, trim and engine colours as its colours 0-2.
    void ShowModelColours();
    void ReadColours();
    void ShowSwatch(int32_t slot);
    uint32_t RaceColourValue(int32_t slot) const;

    bool m_created = false;
    bool m_changed = false;
    int32_t m_moduleStyle = 0;
    // The note that no user-made template exists is given once a run (the page lives for the run).
    bool m_templatesNoteShown = false;
    std::array<std::array<float, 4>, kRaceColourCount> m_colours{};
    std::array<uint32_t, kRaceColourCount> m_swatches{};
    std::array<uint32_t, kRaceColourCount> m_buttons{};
    ListBoxWin* m_styles = nullptr;
    CModelViewWindow* m_preview = nullptr;
};

// Packed ARGB to four values of 0.0-1.0 and back: into a swatch rounded (x * 255 + 0.5, held to
// 0-255), into the race truncated (x * 255).
std::array<float, 4> UnpackRaceColour(uint32_t argb);
uint32_t PackSwatchColour(const std::array<float, 4>& rgba);
uint32_t PackRaceColour(const std::array<float, 4>& rgba);
