// The senate drawing: 100 seats coloured by party, in the galaxy's party order, each party taking
// as many seats as its share of the human player's senate, and a larger seat in the colour of the
// ruling party. A layout control (custom type "Senate") of the government screen and the
// election window.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <vector>

class MWinEditFields;
class MemManager;
struct EditFieldDesc;
namespace gfx {
class Device;
}

class CSenateControlWnd : public classEditFieldWin {
public:
    static constexpr uint32_t kLayoutType = 12362;
    static constexpr int32_t kSeats = 100;

    explicit CSenateControlWnd(MWin* parent);
    ~CSenateControlWnd() override = default;

    static MWin* CreateFromLayout(MWin* parent, MemManager* pool, uint32_t id, EditFieldDesc* desc, uint32_t* extra,
                                  gfx::Device* device);
    static int32_t RegisterLayoutType(MWinEditFields& controls);

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // A seat's window (0-99), or the leading party's seat for -1; null when the layout lacks it.
    MWin* GetSeat(int32_t seat) const;
    // The colour a seat was last given (0 while it has none).
    uint32_t GetSeatColour(int32_t seat) const;

private:
    void ColourSeat(int32_t seat, uint32_t colour);

    std::array<MWin*, kSeats> m_seats{};
    // The colours given, kept here: a seat's picture takes the tint without keeping it.
    std::array<uint32_t, kSeats> m_seatColours{};
    uint32_t m_leadingColour = 0;
    MWin* m_leadingSeat = nullptr;
    std::vector<EditFieldDef> m_layoutCache;
    bool m_layoutLoaded = false;
};
