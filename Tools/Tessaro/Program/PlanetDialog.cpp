/*
 * Edits one planet in a dialog, with a live view of the result in the map. The trackbars'
 * callbacks write working values into the dialog and the shared placement template, and a
 * satellite is edited as a separate copy; Preview then builds a throwaway planet from them for the
 * frame to draw. The map's planet is written in Ok alone, which also settles the homeworld table
 * and hands over the satellite. Cancel has the node made again from the untouched planet, but the
 * template keeps what was tried. The constructor must finish loading the controls before it clears
 * m_loading, since Preview does nothing while that is set.
 */
#include "PlanetDialog.h"

#include "MapEditorFrame.h"
#include "PlacementTemplate.h"
#include "SmallObjectDialogs.h"

#include "MapDocument.h"
#include "MapObjects.h"
#include "MapSerializer.h"

#include "EditorText.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/odcombo.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cstdlib>

namespace {
// Radians in a degree: a tilt of 90 on the trackbar is stored as about 1.5708. ShowSatelliteValues
// goes the other way with 57.295776.
constexpr float kDegree = 0.017453292f;
// Index of the blank entry added after the race names, so it has to equal the number of names in
// MapRaceNames. Entries 0 to 13 are owners.
constexpr int32_t kNoOwnerEntry = 14;
} // namespace

// Type 0 and whatever lies outside 1 to 6 read as uninhabitable, so the result is never null.
const char* PlanetTypeName(int32_t type) {
    switch (type) {
    case 1:
        return "Habitable by All";
    case 2:
        return "Heavy Gravity";
    case 3:
        return "Aquatic World";
    case 4:
        return "Toxic";
    case 5:
        return "Barren";
    case 6:
        return "Radioactive";
    default:
        return "Uninhabitable";
    }
}

// Builds the controls, derives the defaults, then lays the planet's own values over them. Without
// a planet the defaults stay. The order matters: callbacks use controls that are made further
// down, so no trackbar may be derived before all of them exist.
CPlanetDlg::CPlanetDlg(wxWindow* parent, CMapEditorFrame* frame, CXRPlanet* planet)
    : wxDialog(parent, 234, "Selected Planet"), m_frame(frame), m_planet(planet) {
    // The callbacks go on using this reference after the constructor has returned, so the template
    // must outlive the dialog.
    PlacementTemplate& values = GetPlacementTemplate();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, 1077, "", wxDefaultPosition, wxSize(240, -1));
    grid->Add(m_name, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Owner:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* ownerRow = new wxBoxSizer(wxHORIZONTAL);
    m_owners = new wxOwnerDrawnComboBox(this, 1078, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    for (const char* race : MapRaceNames) {
        m_owners->Append(race);
    }
    m_owners->Append("");
    m_owners->SetSelection(kNoOwnerEntry);
    ownerRow->Add(m_owners, 1);
    m_homeworld = new wxCheckBox(this, 1079, "Homeworld");
    ownerRow->Add(m_homeworld, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
    grid->Add(ownerRow, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Prestige:"), 0, wxALIGN_CENTER_VERTICAL);
    // Typing is limited to digits, so no minus sign can be entered; an empty field is read as 0 in
    // Ok.
    wxTextValidator digits(wxFILTER_INCLUDE_CHAR_LIST);
    digits.SetCharIncludes("0123456789");
    m_prestige = new wxTextCtrl(this, 1080, "", wxDefaultPosition, wxSize(70, -1), wxTE_CENTRE, digits);
    grid->Add(m_prestige);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 6);

    m_quality = std::make_unique<CDialogTrackbar>(this, 1034, 1088, 0, 26, 10, false, [this, &values](int32_t p) {
        m_qualityValue = p;
        values.planet.quality = p;
        Preview();
    });
    m_size = std::make_unique<CDialogTrackbar>(this, 1008, 1097, 10, 35, 20, false, [this, &values](int32_t p) {
        m_sizeValue = static_cast<float>(p);
        values.planet.size = m_sizeValue;
        Preview();
    });
    // The trackbar counts hundredths: position 25 is a rotation speed of 0.25, and loading a
    // planet multiplies by 100 to come back to 25.
    m_rotation = std::make_unique<CDialogTrackbar>(this, 1009, 1103, 0, 100, 0, false, [this, &values](int32_t p) {
        m_rotationValue = static_cast<float>(p) * 0.01f;
        values.planet.rotationSpeed = m_rotationValue;
        Preview();
    });
    // The callback writes to m_typeText, which is created a few lines below; it must not run
    // before then.
    m_type = std::make_unique<CDialogTrackbar>(this, 1011, wxID_ANY, 0, 6, 0, false, [this, &values](int32_t p) {
        m_typeValue = p;
        values.planet.type = p;
        m_typeText->SetLabel(PlanetTypeName(p));
        Preview();
    });
    m_quality->AddTo(sizer, "Quality:");
    m_size->AddTo(sizer, "Size:");
    m_rotation->AddTo(sizer, "Rotation:");
    m_type->AddTo(sizer, "Type:");
    // The number is hidden because the label below shows the type by name.
    m_type->Edit()->Hide();
    m_typeText = new wxStaticText(this, 1041, PlanetTypeName(0), wxDefaultPosition, wxSize(160, -1), wxALIGN_CENTRE);
    sizer->Add(m_typeText, 0, wxALIGN_RIGHT | wxRIGHT, 10);

    auto* texture = new wxStaticBoxSizer(wxHORIZONTAL, this, "Planet Texture:");
    m_flipVertical = new wxCheckBox(texture->GetStaticBox(), 1090, "Flip Texture Vertically");
    m_flipHorizontal = new wxCheckBox(texture->GetStaticBox(), 1047, "Flip Texture Horizontally");
    texture->Add(m_flipVertical, 0, wxALL, 3);
    texture->Add(m_flipHorizontal, 0, wxALL, 3);
    texture->Add(new wxStaticText(texture->GetStaticBox(), wxID_ANY, "Tile Offset:"), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 3);
    m_tileOffset = new wxComboBox(texture->GetStaticBox(), 1091, "", wxDefaultPosition, wxSize(70, -1));
    // The entries run from 0 to 11 in order, so an entry's index is the offset itself; loading and
    // saving use the index directly.
    for (int32_t i = 0; i < 12; ++i) {
        m_tileOffset->Append(std::to_string(i));
    }
    m_tileOffset->SetSelection(0);
    texture->Add(m_tileOffset, 0, wxALL, 3);
    sizer->Add(texture, 0, wxEXPAND | wxALL, 6);

    auto* satellite = new wxStaticBoxSizer(wxVERTICAL, this, "Satellite");
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    const char* labels[3] = {"None", "Moon", "Ring"};
    // The buttons take consecutive ids from kNoSatellite on, in the order None, Moon, Ring, and
    // m_choices is indexed by the same distance. The group style on the first one makes the three
    // exclude each other.
    for (int32_t i = 0; i < 3; ++i) {
        m_choices[i] = new wxRadioButton(satellite->GetStaticBox(), kNoSatellite + i, labels[i], wxDefaultPosition,
                                         wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radios->Add(m_choices[i], 0, wxALL, 3);
        m_choices[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { ChooseSatellite(kNoSatellite + i); });
    }
    satellite->Add(radios);
    wxWindow* box = satellite->GetStaticBox();
    // Wraps a setter into a trackbar callback. While None is chosen there is no working satellite
    // and the value is dropped, so the callbacks may run at any time.
    auto satelliteValue = [this](auto set) {
        return [this, set](int32_t p) {
            if (m_satellite) {
                set(*m_satellite, p);
            }
            Preview();
        };
    };
    m_satelliteSize = std::make_unique<CDialogTrackbar>(
        box, 1038, 1104, 5, 30, 10, false,
        satelliteValue([](CXRSatellite& s, int32_t p) { s.SetSatelliteSize(static_cast<float>(p)); }));
    // Hundredths again, but with a sign: -50 gives an orbit speed of -0.5.
    m_satelliteRotation = std::make_unique<CDialogTrackbar>(
        box, 1010, 1105, -100, 100, 0, true,
        satelliteValue([](CXRSatellite& s, int32_t p) { s.SetOrbitSpeed(static_cast<float>(p) * 0.01f); }));
    m_orbit = std::make_unique<CDialogTrackbar>(
        box, 1028, 1106, 40, 100, 60, false,
        satelliteValue([](CXRSatellite& s, int32_t p) { s.SetOrbit(static_cast<float>(p)); }));
    // The two tilts are derived together.
    m_tilt1 = std::make_unique<CDialogTrackbar>(box, 1036, 1107, -90, 90, 0, true, [this](int32_t p) {
        if (m_satellite) {
            m_satellite->SetTilt1(static_cast<float>(p) * kDegree);
            m_satellite->SetTilt2(static_cast<float>(m_tilt2->GetPosition()) * kDegree);
        }
        m_tilt2->Edit()->ChangeValue(std::to_string(m_tilt2->GetPosition()));
        Preview();
    });
    m_tilt2 = std::make_unique<CDialogTrackbar>(box, 1039, 1108, -90, 90, 0, true, [this](int32_t p) {
        if (m_satellite) {
            m_satellite->SetTilt1(static_cast<float>(m_tilt1->GetPosition()) * kDegree);
            m_satellite->SetTilt2(static_cast<float>(p) * kDegree);
        }
        m_tilt1->Edit()->ChangeValue(std::to_string(m_tilt1->GetPosition()));
        Preview();
    });
    m_satelliteSize->AddTo(satellite, "Size:");
    m_satelliteRotation->AddTo(satellite, "Rotation:");
    m_orbit->AddTo(satellite, "Orbit:");
    m_tilt1->AddTo(satellite, "Tilt 1:");
    m_tilt2->AddTo(satellite, "Tilt 2:");
    sizer->Add(satellite, 0, wxEXPAND | wxALL, 6);
    AddOkCancel(this, sizer);
    SetSizerAndFit(sizer);
    // These handlers do not skip the event, so wx's own handling of OK and Cancel does not run and
    // the dialog ends through Finish, after the planet or its node has been dealt with.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
    m_flipVertical->Bind(wxEVT_CHECKBOX, [this, &values](wxCommandEvent&) {
        values.planet.flipTerrainVert = m_flipVertical->GetValue() ? 1 : 0;
        Preview();
    });
    m_flipHorizontal->Bind(wxEVT_CHECKBOX, [this, &values](wxCommandEvent&) {
        values.planet.flipTerrainHorz = m_flipHorizontal->GetValue() ? 1 : 0;
        Preview();
    });
    // No redraw is asked for: the look that Preview builds carries no tile offset.
    m_tileOffset->Bind(wxEVT_COMBOBOX, [this, &values](wxCommandEvent&) {
        values.planet.terrainTileOffset = m_tileOffset->GetSelection();
    });

    // The defaults on their trackbars.
    for (CDialogTrackbar* bar : {m_quality.get(), m_size.get(), m_rotation.get(), m_type.get(), m_satelliteSize.get(),
                                 m_satelliteRotation.get(), m_orbit.get(), m_tilt1.get()}) {
        bar->Derive();
    }
    if (m_planet != nullptr) {
        m_name->ChangeValue(ToControlText(m_planet->GetName()));
        m_prestige->ChangeValue(std::to_string(m_planet->GetInfluence()));
        const int32_t owner = m_planet->GetOwner();
        // An owner outside the list leaves nothing selected, which Ok reads as no owner, just like
        // the blank entry.
        m_owners->SetSelection(owner >= 0 && owner < kNoOwnerEntry ? owner : wxNOT_FOUND);
        const CXRMap* map = m_planet->GetMap();
        // Being a homeworld is recorded in the map under the owning race, not in the planet, so it
        // takes both a map and an owner within the table to ask.
        m_homeworld->SetValue(map != nullptr && owner >= 0 && owner < kMapRaceCount &&
                              map->GetHomeworld(owner) == m_planet);
        m_flipVertical->SetValue(m_planet->GetFlipTerrainVert());
        m_flipHorizontal->SetValue(m_planet->GetFlipTerrainHorz());
        m_tileOffset->SetSelection(m_planet->GetTerrainTileOffset());
        // Setting a check box or a selection from code sends no event, so the template is brought
        // up to date by hand here.
        values.planet.flipTerrainVert = m_planet->GetFlipTerrainVert() ? 1 : 0;
        values.planet.flipTerrainHorz = m_planet->GetFlipTerrainHorz() ? 1 : 0;
        values.planet.terrainTileOffset = m_planet->GetTerrainTileOffset();
        // On the trackbars' steps, rounded so that a value on a step keeps it.
        m_type->SetPosition(m_type->PositionOf(m_planet->GetType()));
        m_size->SetPosition(m_size->PositionOf(m_planet->GetSize()));
        m_rotation->SetPosition(m_rotation->PositionOf(m_planet->GetRotationSpeed() * 100.0f));
        m_quality->SetPosition(m_quality->PositionOf(m_planet->GetQuality()));
        m_type->Derive();
        m_size->Derive();
        m_rotation->Derive();
        m_quality->Derive();
        if (const CXRSatellite* own = m_planet->GetSatellite()) {
            // A copy, so that edits leave the planet's satellite alone until OK and Cancel can
            // simply drop them. The name is copied as well, because OK replaces the planet's
            // satellite with this one.
            m_satellite = std::make_unique<CXRSatellite>();
            m_satellite->SetSatelliteKind(own->GetSatelliteKind());
            m_satellite->SetSatelliteSize(own->GetSatelliteSize());
            m_satellite->SetOrbitSpeed(own->GetOrbitSpeed());
            m_satellite->SetOrbit(own->GetOrbit());
            m_satellite->SetTilt1(own->GetTilt1());
            m_satellite->SetTilt2(own->GetTilt2());
            m_satellite->SetName(own->GetName());
            m_choice = own->GetSatelliteKind() == CXRSatellite::kMoon ? kMoon : kRing;
            ShowSatelliteValues();
        }
    }
    m_choices[m_choice - kNoSatellite]->SetValue(true);
    SatelliteEditsEnabled();
    // From here on a change of the controls may redraw the planet.
    m_loading = false;
    CentreOnParent();
}

CPlanetDlg::~CPlanetDlg() = default;

// Needs a working satellite. The positions are all set before the first Derive, because the
// callbacks write into the very satellite being read: deriving tilt 1 early would store tilt 2's
// old position over its value. An orbit speed of -0.3 is shown as -30 and derived back to -0.3.
void CPlanetDlg::ShowSatelliteValues() {
    const CXRSatellite& shown = *m_satellite;
    m_satelliteSize->SetPosition(m_satelliteSize->PositionOf(shown.GetSatelliteSize()));
    m_satelliteRotation->SetPosition(m_satelliteRotation->PositionOf(shown.GetOrbitSpeed() * 100.0f));
    m_orbit->SetPosition(m_orbit->PositionOf(shown.GetOrbit()));
    m_tilt1->SetPosition(m_tilt1->PositionOf(shown.GetTilt1() * 57.295776f));
    m_tilt2->SetPosition(m_tilt2->PositionOf(shown.GetTilt2() * 57.295776f));
    m_satelliteSize->Derive();
    m_satelliteRotation->Derive();
    m_orbit->Derive();
    m_tilt1->Derive();
}

// Without a satellite the five fields cannot be edited, as their values would have nowhere to go.
void CPlanetDlg::SatelliteEditsEnabled() {
    for (CDialogTrackbar* bar :
         {m_satelliteSize.get(), m_satelliteRotation.get(), m_orbit.get(), m_tilt1.get(), m_tilt2.get()}) {
        bar->EnableEdit(m_choice != kNoSatellite);
    }
}

// The current choice and values outside the three ids are ignored. Changing between Moon and Ring
// keeps size, orbit, speed and tilts; going through None discards them, and the next choice begins
// with defaults.
void CPlanetDlg::ChooseSatellite(int32_t choice) {
    if (choice == m_choice || choice < kNoSatellite || choice > kRing) {
        return;
    }
    m_choice = choice;
    m_choices[choice - kNoSatellite]->SetValue(true);
    SatelliteEditsEnabled();
    if (choice == kNoSatellite) {
        m_satellite.reset();
    } else {
        // A new satellite starts from its own defaults, and the trackbars move to them so that the
        // dialog shows what OK saves.
        if (!m_satellite) {
            m_satellite = std::make_unique<CXRSatellite>();
            ShowSatelliteValues();
        }
        // Set after the trackbars have moved, whose callbacks may already have redrawn the planet;
        // the Preview below shows the final kind.
        m_satellite->SetSatelliteKind(choice == kMoon ? CXRSatellite::kMoon : CXRSatellite::kRing);
    }
    Preview();
}

// The planet's node is made again from the working values, its satellite included, as the frame
// makes it after OK: the satellite circles the working size (not the stored one) with the planet's
// rotation added to its speed, so the preview never shows a moon inside a grown planet or a speed
// that changes at OK. The map icons stay the planet's own until OK.
void CPlanetDlg::Preview() {
    if (m_loading || m_frame == nullptr || m_planet == nullptr) {
        return;
    }
    // Lives for this call alone and is not added to the document; map, position, name and star
    // come from the real planet so that the look stands in the same place.
    CXRPlanet look;
    look.SetMap(m_planet->GetMap());
    look.SetPosition(m_planet->GetX(), m_planet->GetY());
    look.SetName(m_planet->GetName());
    if (m_planet->GetStar() != nullptr) {
        look.SetStar(m_planet->GetStar());
    }
    look.SetRotationSpeed(m_rotationValue);
    look.SetSize(m_sizeValue);
    look.SetQuality(m_qualityValue);
    look.SetType(m_typeValue);
    // The stored owner, not the one picked in the list: a new owner takes effect at OK.
    look.SetOwner(m_planet->GetOwner());
    look.SetFlipTerrainHorz(m_flipHorizontal->GetValue());
    look.SetFlipTerrainVert(m_flipVertical->GetValue());
    if (m_satellite) {
        // The look takes ownership of its satellite, while the working one must stay for further
        // edits, so another copy is handed over.
        auto copy = std::make_unique<CXRSatellite>();
        copy->SetSatelliteKind(m_satellite->GetSatelliteKind());
        copy->SetSatelliteSize(m_satellite->GetSatelliteSize());
        copy->SetOrbitSpeed(m_satellite->GetOrbitSpeed());
        copy->SetOrbit(m_satellite->GetOrbit());
        copy->SetTilt1(m_satellite->GetTilt1());
        copy->SetTilt2(m_satellite->GetTilt2());
        copy->SetPlanet(&look);
        look.SetSatellite(std::move(copy));
    }
    m_frame->PreviewObjectNode(m_planet, look, NodeKind::Planet);
}

void CPlanetDlg::Finish(int code) {
    FinishDialog(this, code);
}

// Reads the controls first, then writes the planet, the homeworld table, the satellite and the
// node in that order, so that the node is made from the finished values.
void CPlanetDlg::Ok() {
    // The converted name is cut to its first 99 characters; a shorter or empty one passes
    // unchanged.
    const std::string name = FromControlText(m_name->GetValue()).substr(0, 99);
    const int32_t prestige =
        static_cast<int32_t>(std::strtol(m_prestige->GetValue().ToStdString().c_str(), nullptr, 10));
    // No selection and the blank entry both become -1; entry 3 is owner 3.
    const int selection = m_owners->GetSelection();
    const int32_t owner = selection == wxNOT_FOUND || selection >= kNoOwnerEntry ? -1 : selection;
    if (m_planet != nullptr) {
        m_planet->SetRotationSpeed(m_rotationValue);
        m_planet->SetType(m_typeValue);
        m_planet->SetSize(m_sizeValue);
        m_planet->SetQuality(m_qualityValue);
        m_planet->SetInfluence(prestige);
        m_planet->SetName(name);
        // The mark is set for a name that differs from the default and is not taken back here when
        // the default is typed in again.
        if (name != m_planet->GetDefaultName()) {
            m_planet->SetCustomName(true);
        }
        m_planet->SetOwner(owner);
        m_planet->SetFlipTerrainHorz(m_flipHorizontal->GetValue());
        m_planet->SetFlipTerrainVert(m_flipVertical->GetValue());
        m_planet->SetTerrainTileOffset(m_tileOffset->GetSelection());
        if (CXRMap* map = m_planet->GetMap()) {
            // Every slot holding the planet lets it go, so a new owner (or none) does not leave it
            // as the homeworld of a race that no longer owns it; then the owner's entry takes it
            // when Homeworld is ticked.
            for (int32_t slot = 0; slot < kMapRaceCount; ++slot) {
                if (map->GetHomeworld(slot) == m_planet && (slot != owner || !m_homeworld->GetValue())) {
                    map->SetHomeworld(slot, nullptr);
                }
            }
            if (m_homeworld->GetValue() && owner >= 0) {
                map->SetHomeworld(owner, m_planet);
            }
        }
        // The satellite learns its planet before it is handed over, since m_satellite is empty
        // after the move. With None chosen the planet loses the satellite it had.
        if (m_satellite) {
            m_satellite->SetPlanet(m_planet);
            m_planet->SetSatellite(std::move(m_satellite));
        } else if (m_choice == kNoSatellite) {
            m_planet->SetSatellite(nullptr);
        }
        if (m_frame != nullptr) {
            m_frame->RefreshObjectNode(m_planet);
        }
    }
    // With the planet forgotten, a late Preview returns at once and nothing more can be written to
    // it.
    m_planet = nullptr;
    m_name->ChangeValue("");
    m_prestige->ChangeValue("");
    if (m_frame != nullptr) {
        // OK ends the selection and removes its marker; Cancel leaves both.
        m_frame->ClearSelection();
    }
    Finish(wxID_OK);
}

// The planet was not written to, so making its node again from its own values undoes whatever
// Preview showed. The working satellite is discarded with the rest.
void CPlanetDlg::Cancel() {
    if (m_planet != nullptr && m_frame != nullptr) {
        m_frame->RefreshObjectNode(m_planet);
    }
    m_planet = nullptr;
    m_satellite.reset();
    m_name->ChangeValue("");
    m_prestige->ChangeValue("");
    Finish(wxID_CANCEL);
}
