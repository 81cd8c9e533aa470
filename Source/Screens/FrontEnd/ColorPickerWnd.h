// The colour picker: three sliders mix red, green and blue; a palette of 48 swatches sets them at
// a click; Apply sends the new colour (event 0x8053 with the packed colour and the swatch's id)
// to the window and swatch that asked for it. The palette is a custom layout control.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <vector>

class SliderWin;
class PushButtonWin;
class MemManager;
struct EditFieldDesc;
namespace gfx {
class Device;
}

// The kind of the event that carries a chosen colour (p1 the packed ARGB, p2 the swatch id).
constexpr uint32_t kColourChosenEvent = 0x8053;
constexpr uint32_t kColorPaletteTypeId = 0x3043;
constexpr int32_t kPaletteColours = 48;

// The default palette, four to a line.
const std::array<uint32_t, kPaletteColours>& DefaultPaletteColours();

class CColorPaletteWnd : public classEditFieldWin {
public:
    explicit CColorPaletteWnd(MWin* parent);
    ~CColorPaletteWnd() override;

    int32_t Create() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The next swatch left takes the colour; nothing when every swatch has one.
    void AddColour(uint32_t argb);
    // Latches the swatch, releases the others and reports its colour to the parent.
    void SelectSwatch(int32_t index);
    int32_t SwatchCount() const { return static_cast<int32_t>(m_swatches.size()); }
    uint32_t SwatchColour(int32_t index) const;
    PushButtonWin* Swatch(int32_t index) const { return m_swatches[static_cast<size_t>(index)]; }

    static MWin* CreateFromLayout(MWin* parent, MemManager* pool, uint32_t id, EditFieldDesc* desc,
                                  uint32_t* layoutWindowId, gfx::Device* device);

private:
    bool m_created = false;
    std::vector<PushButtonWin*> m_swatches;
    std::vector<uint32_t> m_colours;
    int32_t m_next = 0;
};

class CColorPickerWnd : public classEditFieldWin {
public:
    explicit CColorPickerWnd(MWin* parent);
    ~CColorPickerWnd() override;

    int32_t Create() override;
    void Show() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetCurrentColour(uint32_t argb);
    void SetTarget(MWin* window, uint32_t swatch);
    void Apply();
    void Cancel();
    // The sliders' mix, opaque.
    void UpdateNewColour();
    void SetMix(uint32_t argb);
    uint32_t GetNewColour() const { return m_newColour; }
    uint32_t GetCurrentColour() const { return m_currentColour; }
    CColorPaletteWnd* Palette() const { return m_palette; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    bool m_created = false;
    uint32_t m_currentColour = 0xFF000000u;
    uint32_t m_newColour = 0xFF000000u;
    MWin* m_target = nullptr;
    uint32_t m_targetSwatch = 0;
    bool m_hasTarget = false;
    std::array<SliderWin*, 3> m_sliders{};
    CColorPaletteWnd* m_palette = nullptr;
    ClickTable m_clicks;
};

CColorPickerWnd* GetColorPicker();
