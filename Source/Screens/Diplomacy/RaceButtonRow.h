// The row of race buttons along a foreign affairs page: a logo picture and a latching button per
// civilization listed, in order; the buttons past the last civilization are hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ClickTable;
class classEditFieldWin;

class RaceButtonRow {
public:
    // The controls are "<prefix>_Race_Button_<n>" and "<prefix>_Race_Image_<n>", n from 1.
    RaceButtonRow(const char* prefix, int32_t buttons);

    // Once the layout is loaded: each button latches, unchecked, and its click hands the slot of its
    // civilization to choose (a button without one does nothing).
    void Build(classEditFieldWin& page, ClickTable& clicks, std::function<void(int32_t slot)> choose);
    // The slots in order, each button shown with its civilization's logo and checked for the chosen
    // slot; the buttons past them hidden and unchecked.
    void Fill(classEditFieldWin& page, const std::vector<int32_t>& slots, int32_t chosen);
    // The slot of a button (from 0), or -1.
    int32_t CivilizationOf(int32_t index) const;
    int32_t Buttons() const { return static_cast<int32_t>(m_slots.size()); }

private:
    std::string ControlName(const char* kind, int32_t number) const;

    std::string m_prefix;
    std::vector<int32_t> m_slots;
};
