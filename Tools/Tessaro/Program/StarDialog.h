// "Selected Star": name, colour, size, rotation and the two noise values of one star. Every change
// shows at once on the star's node and goes into the placement template; OK writes the star,
// Cancel puts its node back as the star describes it (the template keeps the last values shown).
#pragma once

#include "DialogTrackbar.h"

#include <wx/dialog.h>

#include <memory>

class CMapEditorFrame;
class CXRStar;
class wxChoice;
class wxTextCtrl;

class CStarDlg : public wxDialog {
public:
    // The star may be null (the defaults are shown); the frame may be null (no preview, and OK
    // leaves the custom-name rule aside).
    CStarDlg(wxWindow* parent, CMapEditorFrame* frame, CXRStar* star);

    void Ok();
    void Cancel();

    wxTextCtrl* NameEdit() const { return m_name; }
    wxChoice* ColourList() const { return m_colours; }
    CDialogTrackbar& SizeBar() { return *m_size; }
    CDialogTrackbar& RotationBar() { return *m_rotation; }
    CDialogTrackbar& PatternBar() { return *m_pattern; }
    CDialogTrackbar& DensityBar() { return *m_density; }
    float WorkingSize() const { return m_sizeValue; }
    float WorkingPattern() const { return m_patternValue; }
    float WorkingDensity() const { return m_densityValue; }
    // The colour list's selection taken (what choosing a colour does).
    void TakeColour();

private:
    void Preview();
    void Finish(int code);

    CMapEditorFrame* m_frame;
    CXRStar* m_star;
    float m_sizeValue = 75.0f;
    float m_rotationValue = 0.02f;
    float m_patternValue = 0.5f;
    float m_densityValue = 0.5f;
    int32_t m_colour = 3;
    bool m_loading = true;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_colours = nullptr;
    std::unique_ptr<CDialogTrackbar> m_size, m_rotation, m_pattern, m_density;
};
