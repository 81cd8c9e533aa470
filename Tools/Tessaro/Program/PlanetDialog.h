// "Selected Planet": name, owner, homeworld, prestige, quality, size, rotation, type, the surface's
// flips and tile offset, and the planet's moon or ring with its five values. Changes show at once on
// the planet's node (satellite included) and its look goes into the placement template; OK writes
// the planet, its homeworld entry and its satellite; Cancel puts the node back as the planet is.
#pragma once

#include "DialogTrackbar.h"

#include <wx/dialog.h>

#include <memory>

class CMapEditorFrame;
class CXRPlanet;
class CXRSatellite;
class wxCheckBox;
class wxChoice;
class wxOwnerDrawnComboBox;
class wxComboBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// "Habitable by All" ... "Radioactive" for types 1-6; "Uninhabitable" otherwise.
const char* PlanetTypeName(int32_t type);

class CPlanetDlg : public wxDialog {
public:
    static constexpr int32_t kNoSatellite = 1081;
    static constexpr int32_t kMoon = 1082;
    static constexpr int32_t kRing = 1083;

    CPlanetDlg(wxWindow* parent, CMapEditorFrame* frame, CXRPlanet* planet);
    ~CPlanetDlg() override;

    void Ok();
    void Cancel();
    // What clicking a satellite button does.
    void ChooseSatellite(int32_t choice);

    wxTextCtrl* NameEdit() const { return m_name; }
    wxOwnerDrawnComboBox* OwnerList() const { return m_owners; }
    wxCheckBox* HomeworldBox() const { return m_homeworld; }
    wxTextCtrl* PrestigeEdit() const { return m_prestige; }
    wxComboBox* TileOffsetList() const { return m_tileOffset; }
    wxCheckBox* FlipVerticalBox() const { return m_flipVertical; }
    wxCheckBox* FlipHorizontalBox() const { return m_flipHorizontal; }
    CDialogTrackbar& QualityBar() { return *m_quality; }
    CDialogTrackbar& SizeBar() { return *m_size; }
    CDialogTrackbar& RotationBar() { return *m_rotation; }
    CDialogTrackbar& TypeBar() { return *m_type; }
    CDialogTrackbar& SatelliteSizeBar() { return *m_satelliteSize; }
    CDialogTrackbar& SatelliteRotationBar() { return *m_satelliteRotation; }
    CDialogTrackbar& OrbitBar() { return *m_orbit; }
    CDialogTrackbar& Tilt1Bar() { return *m_tilt1; }
    CDialogTrackbar& Tilt2Bar() { return *m_tilt2; }
    const CXRSatellite* WorkingSatellite() const { return m_satellite.get(); }
    int32_t SatelliteChoice() const { return m_choice; }
    // The None, Moon and Ring buttons by choice.
    wxRadioButton* SatelliteButton(int32_t choice) const { return m_choices[choice - kNoSatellite]; }

private:
    void Preview();
    void SatelliteEditsEnabled();
    // Positions the satellite trackbars from the working satellite and derives them.
    void ShowSatelliteValues();
    void Finish(int code);

    CMapEditorFrame* m_frame;
    CXRPlanet* m_planet;
    std::unique_ptr<CXRSatellite> m_satellite;
    float m_rotationValue = 0.0f;
    float m_sizeValue = 25.0f;
    int32_t m_qualityValue = 10;
    int32_t m_typeValue = 0;
    int32_t m_choice = kNoSatellite;
    bool m_loading = true;
    wxTextCtrl* m_name = nullptr;
    // A list that drops below its box (a choice's menu stood over the box from its chosen row up,
    // the owners above it reaching off the screen).
    wxOwnerDrawnComboBox* m_owners = nullptr;
    wxCheckBox* m_homeworld = nullptr;
    wxTextCtrl* m_prestige = nullptr;
    wxStaticText* m_typeText = nullptr;
    wxCheckBox* m_flipVertical = nullptr;
    wxCheckBox* m_flipHorizontal = nullptr;
    wxComboBox* m_tileOffset = nullptr;
    wxRadioButton* m_choices[3] = {};
    std::unique_ptr<CDialogTrackbar> m_quality, m_size, m_rotation, m_type;
    std::unique_ptr<CDialogTrackbar> m_satelliteSize, m_satelliteRotation, m_orbit, m_tilt1, m_tilt2;
};
