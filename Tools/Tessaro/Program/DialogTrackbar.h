// A trackbar of the map editor's object dialogs with the edit box that shows its position: moving
// the trackbar writes the position into the box and derives the dialog's value; leaving the box
// reads its number like atoi, clamps it to the trackbar's range and moves the trackbar there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class wxSizer;
class wxSlider;
class wxTextCtrl;
class wxWindow;

class CDialogTrackbar {
public:
    // The edit accepts digits only, or digits and a sign when signed is set.
    CDialogTrackbar(wxWindow* parent, int32_t sliderId, int32_t editId, int32_t minimum, int32_t maximum,
                    int32_t position, bool allowSign, std::function<void(int32_t)> derive);
    // A row with the label, the trackbar and the edit.
    void AddTo(wxSizer* sizer, const std::string& label);
    // Moves the trackbar (clamped) without deriving.
    void SetPosition(int32_t position);
    int32_t GetPosition() const;
    // Writes the position into the edit and derives the value from it.
    void Derive();
    // What leaving the edit does.
    void TakeEditText();
    // The number at the start of a text (atoi: blanks, a sign, digits; none gives 0).
    static int32_t LeadingNumber(const std::string& text);
    // A stored value's position: value times the scale, truncated toward zero except that a value
    // within a thousandth of a step below a step keeps that step (so an unchanged dialog's OK never
    // moves a value), clamped to the range.
    int32_t PositionOf(double scaled) const;
    wxSlider* Slider() const { return m_slider; }
    wxTextCtrl* Edit() const { return m_edit; }
    void EnableEdit(bool enable);

private:
    wxSlider* m_slider = nullptr;
    wxTextCtrl* m_edit = nullptr;
    int32_t m_min = 0;
    int32_t m_max = 0;
    std::function<void(int32_t)> m_derive;
};
