/*
 * Builds the panel on which a tech tree is edited and carries values between its controls and the
 * document's records. Selecting a row fills the controls from the record, with the base
 * technology's values where the record has none. Edits stay in the controls, and ability edits in
 * m_edits, until ApplyToTech writes them to the record; m_unapplied says that such edits are
 * waiting. m_selected is the row the controls show, which may lag behind the list's selection
 * while a change is handled. m_showing is up while code fills the controls, so that this does not
 * count as editing.
 */
#include "BrevikView.h"

#include "EditorText.h"
#include "EnsureExtension.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace {
// ApplyToTech also uses this list to tell whether a record's alignment could be shown at all.
// "None" has to stay in it, since clearing the fields and showing an unknown alignment both select
// that entry.
const char* const kAlignmentNames[] = {"Evil", "Neutral", "Good", "None"};

std::string LowerText(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values, which a plain char above 127 can be, hence the
        // cast to unsigned char. It works byte by byte, so a character of several bytes is not
        // folded as one.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Selects the entry equal to the text in any case, else the first that begins with it in any case
// (the choice's own search); whether one was selected. The exact entry wins, so "Terraforming"
// never picks "Terraforming II" by its prefix.
bool SelectBySearch(wxChoice* choice, const std::string& text) {
    const int exact = choice->FindString(ToControlText(text), false);
    if (exact != wxNOT_FOUND) {
        choice->SetSelection(exact);
        return true;
    }
    const std::string lower = LowerText(text);
    for (unsigned i = 0; i < choice->GetCount(); ++i) {
        // rfind from position 0 can match at the start alone, which makes it a "begins with" test:
        // "aqua" finds "Aquatic Terraforming". An empty text begins every entry, so it selects the
        // first one.
        if (LowerText(FromControlText(choice->GetString(i))).rfind(lower, 0) == 0) {
            choice->SetSelection(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// Selects the entry of exactly that text, else of that text in any case; whether one was selected.
bool SelectExact(wxChoice* choice, const std::string& text) {
    int index = choice->FindString(ToControlText(text), true);
    if (index == wxNOT_FOUND) {
        index = choice->FindString(ToControlText(text), false);
    }
    if (index == wxNOT_FOUND) {
        return false;
    }
    choice->SetSelection(index);
    return true;
}

// Gives an empty string when nothing is selected, which callers store or test like any other empty
// field.
std::string SelectedText(const wxChoice* choice) {
    return choice->GetSelection() == wxNOT_FOUND ? std::string() : FromControlText(choice->GetStringSelection());
}

// The record's value when set, else the base technology's, else the default.
std::string Shown(const std::string& own, const TechRecord* base, const std::string TechRecord::*field,
                  const std::string& fallback) {
    // An empty field means "not set", so a record cannot blank out a base value. With a base cost
    // of 200, an own cost of 90 shows 90 and an empty one shows 200.
    if (!own.empty()) {
        return own;
    }
    if (base && !(base->*field).empty()) {
        return base->*field;
    }
    return fallback;
}

// The text must already be in lower case, and the position must not lie beyond its end, where
// compare throws. The loop in ApplyToTech keeps to both.
bool IsModelExtensionAt(const std::string& lower, size_t at) {
    return lower.compare(at, 4, ".bik") == 0;
}

// The ID itself is packed into the pointer; nothing is allocated, so clearing the list leaks
// nothing. The result must not be dereferenced. SelectedAbilityId turns it back.
void* AbilityClientData(int id) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
}
} // namespace

// Built at the first call and kept until the program ends, so the reference stays valid. The order
// here does not show, because the category choice sorts its entries. A technology may have a
// category that is not listed; ShowSelectedTech then adds it to the choice.
const std::vector<std::string>& BrevikCategoryNames() {
    static const std::vector<std::string> names = {"Communications",
                                                   "Government",
                                                   "Diplomacy",
                                                   "Trade",
                                                   "Entertainment",
                                                   "Culture",
                                                   "Ethics",
                                                   "Propulsion",
                                                   "Economics",
                                                   "Farming",
                                                   "Manufacturing",
                                                   "Logistics",
                                                   "Range",
                                                   "Miniaturization",
                                                   "Hull",
                                                   "Sensor",
                                                   "Starbase",
                                                   "Colonization",
                                                   "Space Mining",
                                                   "Biological Warfare",
                                                   "Military",
                                                   "Beam",
                                                   "MD",
                                                   "Missile",
                                                   "Armor",
                                                   "PD",
                                                   "Shields",
                                                   "Invasion",
                                                   "Planetary Defense",
                                                   "Biology",
                                                   "Cure",
                                                   "Medical",
                                                   "Research",
                                                   "Pure Research",
                                                   "Terraforming",
                                                   "Aquatic Terraforming",
                                                   "Gravity Terraforming",
                                                   "Toxic Terraforming",
                                                   "Barren Terraforming",
                                                   "Radioactive Terraforming"};
    return names;
}

// These are the bare ability names as the records hold them. In the tree file "Ability" is put
// behind the name, so "Research" is written as the element ResearchAbility.
const std::vector<std::string>& BrevikAbilityNames() {
    static const std::vector<std::string> names = {"Economics",
                                                   "Weapons",
                                                   "Defense",
                                                   "Speed",
                                                   "Morale",
                                                   "PopulationGrowth",
                                                   "SocialProduction",
                                                   "MilitaryProduction",
                                                   "Research",
                                                   "Culture",
                                                   "Trade",
                                                   "Diplomacy",
                                                   "Hitpoints",
                                                   "Repair",
                                                   "Sensors",
                                                   "Espionage",
                                                   "Soldiering",
                                                   "InterestRates",
                                                   "PlanetQuality",
                                                   "TradeRoutes",
                                                   "Crime",
                                                   "Cabinet",
                                                   "Range",
                                                   "Luck",
                                                   "Courage",
                                                   "Creativity",
                                                   "Government",
                                                   "Loyalty",
                                                   "Logistics",
                                                   "Miniaturization",
                                                   "HomePlanetQuality",
                                                   "ColonizeHeavyGravity",
                                                   "ColonizeWaterWorld",
                                                   "ColonizeToxic",
                                                   "ColonizeBarren",
                                                   "ColonizeRadioactive",
                                                   "WarProfiteering",
                                                   "PersistentTradeRoutes"};
    return names;
}

CHelpDialog::CHelpDialog(wxWindow* parent, const std::string& text) : wxDialog(parent, wxID_ANY, "Help") {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "The game assumes this file will be located at:");
    m_text = new wxTextCtrl(group->GetStaticBox(), wxID_ANY, ToControlText(text), wxDefaultPosition, wxSize(260, -1),
                            wxTE_READONLY | wxTE_CENTRE);
    group->Add(m_text, 0, wxEXPAND | wxALL, 6);
    top->Add(group, 0, wxEXPAND | wxALL, 8);
    top->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_CENTRE | wxBOTTOM, 8);
    SetSizerAndFit(top);
}

CNewTechDialog::CNewTechDialog(wxWindow* parent, IEditorPrompt& prompt)
    : wxDialog(parent, wxID_ANY, "New Technology"), m_prompt(prompt) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Tech ID:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    m_edit = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(260, -1));
    top->Add(m_edit, 0, wxEXPAND | wxALL, 8);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    // Handles the OK button in place of the dialog's own closing. The event is not skipped, so a
    // refused ID leaves the dialog open with the text still there to correct. Cancel keeps its
    // usual behaviour.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            const std::string id = FromControlText(m_edit->GetValue());
            // The check is static and gets no document, so it cannot see whether the ID is already
            // in the tree. Duplicates are found by AddTechnology, once the dialog has closed.
            if (!CBrevikDoc::IsAcceptableNewTechID(id, m_prompt)) {
                m_edit->SetFocus();
                return;
            }
            m_id = id;
            EndModal(wxID_OK);
        },
        wxID_OK);
    m_edit->SetFocus();
}

EditorFrameTexts BrevikFrameTexts() {
    // The first seven texts are matched by position, so their order has to follow the struct's
    // members.
    EditorFrameTexts texts{"Brevik",      "Vekran2 Tech Tree Editor",
                           "XR2TechTree", "Vekran2 Tech Tree Editor",
                           "Version 1.0", "Vekran2 Tech Tree Files (*.xml)|*.xml",
                           ".xml"};
    texts.firstSkinPrompt = "Use a Vorn Oriel-inspired skin.";
    texts.secondSkinPrompt = "Use a Vekran2-inspired skin.";
    texts.numLockIndicator = true;
    return texts;
}

CBrevikView::CBrevikView(wxWindow* parent, CBrevikDoc& doc, IEditorPrompt& prompt)
    : wxPanel(parent), m_doc(doc), m_prompt(prompt) {
    // The order matters: binding uses the controls just built, and ClearTechFields writes to them
    // and needs the choices filled, or selecting the first entries would find nothing.
    BuildControls();
    BindControls();
    // The first initialisation: every choice on its first entry, the numbers 0, the requirement
    // "None", trading on at 50, stealing and the creative ability on, nothing selected.
    ClearTechFields();
    EnableTechControls(false);
    m_unapplied = false;
}

// Windows made here belong to their parent window and sizers to the window or sizer they are put
// in, so nothing is deleted by hand. The fixed choices are filled once at the end; the requirement
// choice is left to FillRequiresChoice, as its entries depend on the technology shown.
void CBrevikView::BuildControls() {
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    // Left: the tree's names, its technologies and the add and delete buttons.
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* tree = new wxStaticBoxSizer(wxVERTICAL, this, "Tech Tree");
    auto* names = new wxFlexGridSizer(2, 4, 4);
    names->Add(new wxStaticText(tree->GetStaticBox(), wxID_ANY, "Internal Name:"), 0, wxALIGN_CENTRE_VERTICAL);
    m_internalName = new wxTextCtrl(tree->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxSize(150, -1));
    names->Add(m_internalName);
    names->Add(new wxStaticText(tree->GetStaticBox(), wxID_ANY, "Display Name:"), 0, wxALIGN_CENTRE_VERTICAL);
    m_treeDisplayName = new wxTextCtrl(tree->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxSize(150, -1));
    names->Add(m_treeDisplayName);
    tree->Add(names, 0, wxALL, 4);
    left->Add(tree, 0, wxEXPAND | wxALL, 4);
    auto* techs = new wxStaticBoxSizer(wxVERTICAL, this, "Technologies In TechTree:");
    // The list sorts its rows, so a row number is no index into the tree's Records. Code that
    // needs the record takes the row's text and looks it up by ID.
    m_list = new wxListBox(techs->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(240, 400), 0, nullptr,
                           wxLB_SINGLE | wxLB_SORT);
    techs->Add(m_list, 1, wxEXPAND | wxALL, 4);
    auto* techButtons = new wxBoxSizer(wxHORIZONTAL);
    m_deleteTech = new wxButton(techs->GetStaticBox(), wxID_ANY, "Delete Selected");
    m_addTech = new wxButton(techs->GetStaticBox(), wxID_ANY, "Add New...");
    techButtons->Add(m_deleteTech, 0, wxRIGHT, 4);
    techButtons->Add(m_addTech);
    techs->Add(techButtons, 0, wxALL, 4);
    left->Add(techs, 1, wxEXPAND | wxALL, 4);
    top->Add(left, 0, wxEXPAND);

    // Right: the selected technology.
    auto* selected = new wxStaticBoxSizer(wxVERTICAL, this, "Selected Tech");
    wxWindow* box = selected->GetStaticBox();
    // Four columns hold label, control, label, control. Each label has to be followed by exactly
    // one item, or what comes after moves into the wrong column; that is why the model's field and
    // two buttons share a sizer.
    auto* fields = new wxFlexGridSizer(4, 4, 6);
    auto label = [&](const char* text) {
        fields->Add(new wxStaticText(box, wxID_ANY, text), 0, wxALIGN_CENTRE_VERTICAL);
    };
    const wxSize wide(200, -1);
    const wxSize narrow(90, -1);
    // Filters what is typed into the cost and AI value fields. Text that code puts in with
    // ChangeValue is not filtered, so a value from a file shows as it stands.
    wxTextValidator digits(wxFILTER_DIGITS);

    label("Tech ID:");
    // Read-only because ApplyToTech writes this text back as the record's ID, and the list row and
    // the lookups depend on the ID staying the same.
    m_techId = new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, wide, wxTE_READONLY);
    fields->Add(m_techId);
    label("Display Name:");
    m_displayName = new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, wide);
    fields->Add(m_displayName);

    label("Model:");
    auto* model = new wxBoxSizer(wxHORIZONTAL);
    m_model = new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1));
    m_browseModel = new wxButton(box, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_help = new wxButton(box, wxID_ANY, "?", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    model->Add(m_model);
    model->Add(m_browseModel, 0, wxLEFT, 2);
    model->Add(m_help, 0, wxLEFT, 2);
    fields->Add(model);
    label("Required Tech:");
    m_requires = new wxChoice(box, wxID_ANY, wxDefaultPosition, wide, 0, nullptr, wxCB_SORT);
    fields->Add(m_requires);

    label("Group Display Name:");
    m_group = new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, wide);
    fields->Add(m_group);
    label("Branch Name:");
    // Not sorted, unlike the other choices: entry 0 is the first of TechBranchNames, the same
    // branch that AddTechnology falls back on.
    m_branch = new wxChoice(box, wxID_ANY, wxDefaultPosition, wide);
    fields->Add(m_branch);

    label("Category:");
    m_category = new wxChoice(box, wxID_ANY, wxDefaultPosition, wide, 0, nullptr, wxCB_SORT);
    fields->Add(m_category);
    label("Required Ethical Alignment:");
    m_alignment = new wxChoice(box, wxID_ANY, wxDefaultPosition, wide, 0, nullptr, wxCB_SORT);
    fields->Add(m_alignment);

    label("Research Cost:");
    m_cost = new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, narrow, wxTE_CENTRE, digits);
    fields->Add(m_cost);
    label("AI Value:");
    m_aiValue = new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, narrow, wxTE_CENTRE, digits);
    fields->Add(m_aiValue);
    selected->Add(fields, 0, wxALL, 4);

    auto* shortText = new wxStaticBoxSizer(wxVERTICAL, box, "Short Description");
    m_description = new wxTextCtrl(shortText->GetStaticBox(), wxID_ANY, "");
    shortText->Add(m_description, 0, wxEXPAND | wxALL, 2);
    selected->Add(shortText, 0, wxEXPAND | wxALL, 4);
    auto* longText = new wxStaticBoxSizer(wxVERTICAL, box, "Detailed Description");
    m_details =
        new wxTextCtrl(longText->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxSize(-1, 70), wxTE_MULTILINE);
    longText->Add(m_details, 1, wxEXPAND | wxALL, 2);
    selected->Add(longText, 0, wxEXPAND | wxALL, 4);

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto* abilities = new wxStaticBoxSizer(wxHORIZONTAL, box, "Civ. Ability Bonuses:");
    wxWindow* abilityBox = abilities->GetStaticBox();
    // Sorted as well, so each row carries its ability's ID as client data; the row number says
    // nothing about the order in m_edits.
    m_abilities =
        new wxListBox(abilityBox, wxID_ANY, wxDefaultPosition, wxSize(190, 130), 0, nullptr, wxLB_SINGLE | wxLB_SORT);
    abilities->Add(m_abilities, 1, wxEXPAND | wxALL, 2);
    auto* abilityEdit = new wxBoxSizer(wxVERTICAL);
    m_addAbility = new wxButton(abilityBox, wxID_ANY, "<< Add");
    abilityEdit->Add(m_addAbility, 0, wxBOTTOM, 4);
    abilityEdit->Add(new wxStaticText(abilityBox, wxID_ANY, "Ability:"));
    m_abilityName = new wxChoice(abilityBox, wxID_ANY, wxDefaultPosition, wxSize(190, -1), 0, nullptr, wxCB_SORT);
    abilityEdit->Add(m_abilityName, 0, wxBOTTOM, 4);
    abilityEdit->Add(new wxStaticText(abilityBox, wxID_ANY, "Numeric Value:"));
    // Has no digits filter, so values such as "0.5" or a negative number can be typed.
    m_abilityValue = new wxTextCtrl(abilityBox, wxID_ANY, "", wxDefaultPosition, narrow, wxTE_CENTRE);
    abilityEdit->Add(m_abilityValue, 0, wxBOTTOM, 4);
    m_deleteAbility = new wxButton(abilityBox, wxID_ANY, "Delete Selected Ability");
    m_applyAbility = new wxButton(abilityBox, wxID_ANY, "Apply to Selected Ability");
    abilityEdit->Add(m_deleteAbility, 0, wxEXPAND | wxBOTTOM, 2);
    abilityEdit->Add(m_applyAbility, 0, wxEXPAND);
    abilities->Add(abilityEdit, 0, wxALL, 2);
    lower->Add(abilities, 1, wxEXPAND | wxRIGHT, 4);

    auto* flags = new wxBoxSizer(wxVERTICAL);
    auto* trading = new wxStaticBoxSizer(wxVERTICAL, box, "Tech Trading:");
    wxWindow* tradeBox = trading->GetStaticBox();
    m_canBeTraded = new wxCheckBox(tradeBox, wxID_ANY, "This Tech Can Be Traded");
    trading->Add(m_canBeTraded, 0, wxALL, 2);
    // The three labels are kept in an array so that EnableTradeControls can grey them together
    // with the slider they explain.
    m_tradeLabels[0] = new wxStaticText(tradeBox, wxID_ANY, "Civ. Willingness to Trade it:");
    trading->Add(m_tradeLabels[0], 0, wxALL, 2);
    auto* slider = new wxBoxSizer(wxHORIZONTAL);
    m_tradeLabels[1] = new wxStaticText(tradeBox, wxID_ANY, "Less Likely");
    m_willingness = new wxSlider(tradeBox, wxID_ANY, 50, 0, 100, wxDefaultPosition, wxSize(140, -1),
                                 wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_BOTH);
    m_willingness->SetTickFreq(25);
    m_tradeLabels[2] = new wxStaticText(tradeBox, wxID_ANY, "More Likely");
    slider->Add(m_tradeLabels[1], 0, wxALIGN_CENTRE_VERTICAL);
    slider->Add(m_willingness, 0, wxLEFT | wxRIGHT, 2);
    slider->Add(m_tradeLabels[2], 0, wxALIGN_CENTRE_VERTICAL);
    trading->Add(slider, 0, wxALL, 2);
    flags->Add(trading, 0, wxEXPAND | wxBOTTOM, 4);
    auto* stealing = new wxStaticBoxSizer(wxVERTICAL, box, "Tech Stealing:");
    m_canBeStolen = new wxCheckBox(stealing->GetStaticBox(), wxID_ANY, "This Tech Can Be Stolen");
    stealing->Add(m_canBeStolen, 0, wxALL, 2);
    flags->Add(stealing, 0, wxEXPAND | wxBOTTOM, 4);
    auto* creative = new wxStaticBoxSizer(wxVERTICAL, box, "Civ. Creative Ability:");
    m_creative = new wxCheckBox(creative->GetStaticBox(), wxID_ANY,
                                "Reseach on this Tech can be completed by the Civ's Creative ability");
    creative->Add(m_creative, 0, wxALL, 2);
    flags->Add(creative, 0, wxEXPAND);
    lower->Add(flags, 0, wxEXPAND);
    selected->Add(lower, 0, wxEXPAND | wxALL, 4);

    m_apply = new wxButton(box, wxID_ANY, "Apply to Selected Tech");
    selected->Add(m_apply, 0, wxALIGN_RIGHT | wxALL, 4);
    top->Add(selected, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    for (const std::string& name : TechBranchNames()) {
        m_branch->Append(ToControlText(name));
    }
    for (const std::string& name : BrevikCategoryNames()) {
        m_category->Append(ToControlText(name));
    }
    for (const char* name : kAlignmentNames) {
        m_alignment->Append(name);
    }
    for (const std::string& name : BrevikAbilityNames()) {
        m_abilityName->Append(ToControlText(name));
    }
}

// Handlers for changes go through OnFieldChanged. The ability name and value are left out of this
// on purpose of their role: they are input for the Add and Apply buttons, and picking a name there
// changes no technology yet.
void CBrevikView::BindControls() {
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelectedTech(); });
    m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyToTech(m_list->GetSelection()); });
    m_deleteTech->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); });
    m_addTech->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddNewTech(); });
    m_addAbility->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddAbility(); });
    m_deleteAbility->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteAbility(); });
    m_applyAbility->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApplyAbility(); });
    m_abilities->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelectedAbility(); });
    m_browseModel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseModel(); });
    m_help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CHelpDialog dialog(this, ModelHelpText());
        dialog.ShowModal();
    });
    m_canBeTraded->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The slider and its labels follow the tick at once, and the click counts as an edit like
        // one in any text field.
        EnableTradeControls();
        OnFieldChanged();
    });
    m_model->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        const std::string shown = EnsureExtension(FromControlText(m_model->GetValue()), ".bik");
        // SetValue sends a text event, which would mark the technology as edited. Comparing first
        // means that merely passing through a field that already has its extension changes
        // nothing.
        if (ToControlText(shown) != m_model->GetValue()) {
            m_model->SetValue(ToControlText(shown));
        }
        // Skipping passes the focus event on to the control, which needs it for its own handling
        // of losing the focus.
        event.Skip();
    });
    for (wxTextCtrl* field : {m_displayName, m_model, m_group, m_cost, m_aiValue, m_description, m_details}) {
        field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFieldChanged(); });
    }
    for (wxChoice* choice : {m_requires, m_alignment, m_branch, m_category}) {
        choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFieldChanged(); });
    }
    for (wxCheckBox* box : {m_canBeStolen, m_creative}) {
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnFieldChanged(); });
    }
    // The tree's names: any change marks the document; leaving the field stores a text that is
    // not empty.
    for (wxTextCtrl* field : {m_internalName, m_treeDisplayName}) {
        field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (!m_showing) {
                m_doc.SetModifiedFlag();
            }
        });
    }
    m_internalName->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnTreeNameLeft(m_internalName, m_doc.Tree().InternalName);
        event.Skip();
    });
    m_treeDisplayName->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnTreeNameLeft(m_treeDisplayName, m_doc.Tree().DisplayName);
        event.Skip();
    });
}

// The stored string is a reference into the document's tree, so the name is changed there
// directly. Leaving an emptied field keeps the old name in the tree while the field stays blank;
// SaveToPath reads the field and so still notices that the name is missing.
void CBrevikView::OnTreeNameLeft(wxTextCtrl* control, std::string& stored) {
    const std::string text = FromControlText(control->GetValue());
    if (!text.empty()) {
        stored = text;
    }
}

// Raises two flags with different meanings: m_unapplied says that the controls hold something the
// record lacks, and the document's flag says that there is something to save. The record itself is
// not touched here.
void CBrevikView::OnFieldChanged() {
    if (!m_showing) {
        m_unapplied = true;
        m_doc.SetModifiedFlag();
    }
}

void CBrevikView::EnableTechControls(bool enable) {
    // The technology list, the Add New button, the help button and the tree's names are not in
    // this list, since they have to work with no technology selected.
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             m_branch,        m_category,     m_displayName, m_description, m_details,      m_cost,
             m_aiValue,       m_group,        m_model,       m_browseModel, m_requires,     m_canBeTraded,
             m_canBeStolen,   m_creative,     m_alignment,   m_abilityName, m_abilityValue, m_addAbility,
             m_deleteAbility, m_applyAbility, m_deleteTech,  m_apply}) {
        control->Enable(enable);
    }
    // Comes after the loop because it asks whether the trading checkbox is enabled, which the loop
    // has just set.
    EnableTradeControls();
}

void CBrevikView::EnableTradeControls() {
    // Both conditions are needed: a ticked box that is itself greyed out, as with nothing
    // selected, must not leave the slider usable.
    const bool on = m_canBeTraded->IsEnabled() && m_canBeTraded->GetValue();
    for (wxWindow* control : m_tradeLabels) {
        control->Enable(on);
    }
    m_willingness->Enable(on);
}

void CBrevikView::NewDocument() {
    m_doc.NewDocument();
    m_unapplied = false;
    RefreshFromList();
    // Lowered last, so that nothing done while the controls are refilled can leave a new document
    // marked as changed.
    m_doc.SetModifiedFlag(false);
}

bool CBrevikView::LoadFromPath(const std::string& path) {
    const bool read = m_doc.LoadFromPath(path, m_prompt);
    m_unapplied = false;
    RefreshFromList();
    m_doc.SetModifiedFlag(false);
    return read;
}

bool CBrevikView::SaveToPath(const std::string& path) {
    // The tree's names are checked first, as they stand in their fields: a refused save applies
    // nothing (the shown technology's edits stay unapplied) and puts the keyboard in the field.
    const std::string internalName = FromControlText(m_internalName->GetValue());
    const std::string displayName = FromControlText(m_treeDisplayName->GetValue());
    switch (CBrevikDoc::CheckTreeNames(internalName, displayName, m_prompt)) {
    case TreeNameFault::InternalName:
        m_internalName->SetFocus();
        return false;
    case TreeNameFault::DisplayName:
        m_treeDisplayName->SetFocus();
        return false;
    case TreeNameFault::None:
        break;
    }
    // The shown technology's fields are applied without asking.
    if (m_selected >= 0) {
        ApplyToTech(m_selected);
    }
    // Taken from the fields because a name is otherwise stored when its field loses the focus, and
    // that may not have happened yet if the save comes from a shortcut. If the write fails after
    // this, the names and the applied edits remain in the document.
    m_doc.Tree().InternalName = internalName;
    m_doc.Tree().DisplayName = displayName;
    return m_doc.Save(path, m_prompt);
}

void CBrevikView::ClearTreeFields() {
    // ChangeValue sends no text event, unlike SetValue, so emptying the names does not mark the
    // document as modified.
    m_internalName->ChangeValue("");
    m_treeDisplayName->ChangeValue("");
    m_list->Clear();
}

// Puts the controls into the state for no selected technology. m_showing is set and then simply
// lowered, not restored, so this must not be called from within another stretch that still needs
// it up.
void CBrevikView::ClearTechFields() {
    m_showing = true;
    for (wxTextCtrl* field : {m_techId, m_displayName, m_description, m_details, m_group, m_model}) {
        field->ChangeValue("");
    }
    m_branch->SetSelection(0);
    m_category->SetSelection(0);
    // An empty ID leaves nobody out. The call clears the choice and its selection, so "None" has
    // to be selected after it.
    FillRequiresChoice("");
    SelectExact(m_requires, "None");
    SelectExact(m_alignment, "None");
    m_cost->ChangeValue("0");
    m_aiValue->ChangeValue("0");
    m_abilityValue->ChangeValue("0");
    // Resetting with no record goes together with clearing the list below, so that abilities of
    // the technology shown before do not linger in m_edits.
    m_edits.Reset(nullptr);
    m_abilities->Clear();
    m_abilityName->SetSelection(0);
    m_canBeTraded->SetValue(true);
    m_willingness->SetValue(50);
    m_canBeStolen->SetValue(true);
    m_creative->SetValue(true);
    EnableTradeControls();
    m_showing = false;
}

// Rebuilds the choice with the two reserved words and the tree's IDs, without the technology being
// shown, so that it cannot be picked as its own requirement. The comparison ignores case, as
// requirements are matched that way. The selection is lost, so callers select an entry afterwards.
void CBrevikView::FillRequiresChoice(const std::string& exceptId) {
    m_requires->Clear();
    m_requires->Append("None");
    m_requires->Append("ImpossibleTech");
    const std::string except = LowerText(exceptId);
    for (const TechRecord& record : m_doc.Tree().Records) {
        if (exceptId.empty() || LowerText(record.ID) != except) {
            m_requires->Append(ToControlText(record.ID));
        }
    }
}

void CBrevikView::RefreshFromList() {
    m_showing = true;
    ClearTreeFields();
    m_internalName->ChangeValue(ToControlText(m_doc.Tree().InternalName));
    m_treeDisplayName->ChangeValue(ToControlText(m_doc.Tree().DisplayName));
    for (const TechRecord& record : m_doc.Tree().Records) {
        m_list->Append(ToControlText(record.ID));
    }
    m_showing = false;
    // Lowered before ShowSelectedTech, which would otherwise offer to apply the old edits. By then
    // the list holds other rows, and m_selected could name a different technology.
    m_unapplied = false;
    if (m_list->GetCount() > 0) {
        // This is the first row in sorted order, not necessarily the first record. SetSelection
        // sends no event, so ShowSelectedTech has to be called by hand below.
        m_list->SetSelection(0);
    } else {
        m_list->SetSelection(wxNOT_FOUND);
    }
    ShowSelectedTech();
}

// Goes from the shown row to its record through the row's text. Gives null when no row is shown,
// when the list has become shorter, or when the ID is not in the tree. The pointer leads into the
// tree's Records, so do not keep it across adding or deleting a technology.
TechRecord* CBrevikView::SelectedRecord() {
    if (m_selected < 0 || static_cast<unsigned>(m_selected) >= m_list->GetCount()) {
        return nullptr;
    }
    return m_doc.Tree().FindByID(FromControlText(m_list->GetString(static_cast<unsigned>(m_selected))));
}

void CBrevikView::AskToApplyUnapplied() {
    if (m_unapplied && m_prompt.Ask("Do you want to apply the changes you've made to the selected Tech?\nThey will "
                                    "be discarded otherwise.",
                                    "Warning", false) == PromptAnswer::Yes) {
        // Applies to m_selected, the technology whose values are in the controls. The list may
        // already have moved on to the row just clicked. Any answer but Yes leaves m_unapplied up,
        // and the caller decides what becomes of the edits.
        ApplyToTech(m_selected);
    }
}

// Selects a row from code. A row outside the list clears the selection, which shows the empty
// state.
void CBrevikView::SelectTechnology(int row) {
    if (row >= 0 && static_cast<unsigned>(row) < m_list->GetCount()) {
        m_list->SetSelection(row);
    } else {
        m_list->SetSelection(wxNOT_FOUND);
    }
    ShowSelectedTech();
}

bool CBrevikView::SelectTechnologyByID(const std::string& id) {
    const int row = m_list->FindString(ToControlText(id), true);
    if (row == wxNOT_FOUND) {
        return false;
    }
    SelectTechnology(row);
    return true;
}

void CBrevikView::ShowSelectedTech() {
    // Has to come before m_selected takes the new row: the edits in the controls belong to the old
    // one, and this is the last moment at which it is known.
    AskToApplyUnapplied();
    m_selected = m_list->GetSelection();
    if (m_selected == wxNOT_FOUND) {
        m_selected = -1;
        ClearTechFields();
        EnableTechControls(false);
        m_unapplied = false;
        return;
    }
    EnableTechControls(true);
    TechRecord* record = SelectedRecord();
    if (!record) {
        m_unapplied = false;
        return;
    }
    // May be null, when the technology is new in this tree; Shown then goes on to its fallback.
    const TechRecord* base = m_doc.BaseTechs().FindByID(record->ID);
    // Stays up until the last control is filled, so that none of this counts as an edit by the
    // user.
    m_showing = true;
    m_techId->ChangeValue(ToControlText(record->ID));
    // A base value shown here becomes the record's own once the technology is applied. The file
    // does not grow from that, since the writer leaves out fields equal to the base.
    m_displayName->ChangeValue(ToControlText(Shown(record->DisplayName, base, &TechRecord::DisplayName, "")));
    m_description->ChangeValue(ToControlText(Shown(record->Description, base, &TechRecord::Description, "")));
    m_details->ChangeValue(ToControlText(Shown(record->Details, base, &TechRecord::Details, "")));
    m_cost->ChangeValue(ToControlText(Shown(record->Cost, base, &TechRecord::Cost, "")));
    m_aiValue->ChangeValue(ToControlText(Shown(record->AIValue, base, &TechRecord::AIValue, "")));
    if (!SelectBySearch(m_branch, Shown(record->Branch, base, &TechRecord::Branch, ""))) {
        m_branch->SetSelection(0);
    }
    // A category the list does not offer is shown as an entry of its own, so applying keeps it.
    const std::string category = Shown(record->Category, base, &TechRecord::Category, "");
    if (!SelectBySearch(m_category, category)) {
        if (category.empty()) {
            m_category->SetSelection(0);
        } else {
            // Append returns where the sorted choice put the entry, so that is the index to
            // select. The entry stays in the choice for technologies shown later, because the
            // categories are not refilled.
            m_category->SetSelection(m_category->Append(ToControlText(category)));
        }
    }
    m_group->ChangeValue(ToControlText(Shown(record->Group, base, &TechRecord::Group, "None")));
    m_model->ChangeValue(ToControlText(EnsureExtension(Shown(record->Model, base, &TechRecord::Model, ""), ".bik")));
    // An alignment that is not offered shows "None"; the record keeps it unless another is chosen.
    if (!SelectExact(m_alignment, Shown(record->Alignment, base, &TechRecord::Alignment, "None"))) {
        SelectExact(m_alignment, "None");
    }
    // The requirement: the tree's other technologies; one outside the tree (a base technology the
    // tree lacks) is kept as an entry of its own rather than turned into "None".
    FillRequiresChoice(record->ID);
    const std::string required = Shown(record->Requires, base, &TechRecord::Requires, "None");
    if (!SelectExact(m_requires, required)) {
        m_requires->SetSelection(m_requires->Append(ToControlText(required)));
    }
    // Takes the record's abilities into m_edits as a working copy; the list below is filled from
    // there. Until ApplyToTech, ability edits change the copy and not the record.
    m_edits.Reset(record);
    // 0 is the ID for "no entry", so nothing is selected by the call, and the first row is
    // selected after it.
    FillAbilityList(0);
    if (m_abilities->GetCount() > 0) {
        m_abilities->SetSelection(0);
    }
    // Ticked for exactly "1"; any other text leaves the box unticked. With no value in the record
    // or the base, the box is ticked.
    m_canBeStolen->SetValue(Shown(record->CanBeStolen, base, &TechRecord::CanBeStolen, "1") == "1");
    m_creative->SetValue(Shown(record->CanUseCreativeAbility, base, &TechRecord::CanUseCreativeAbility, "1") == "1");
    m_canBeTraded->SetValue(Shown(record->CanBeTraded, base, &TechRecord::CanBeTraded, "1") == "1");
    EnableTradeControls();
    // atoi gives 0 for text that is no number, and clamp keeps the result on the slider: "150"
    // becomes 100 and "-5" becomes 0.
    m_willingness->SetValue(std::clamp(
        std::atoi(Shown(record->WillingnessToTrade, base, &TechRecord::WillingnessToTrade, "50").c_str()), 0, 100));
    m_showing = false;
    // Comes after the list has its selection, since it shows the name and value of the selected
    // ability, or the defaults if there is none.
    ShowSelectedAbility();
    m_unapplied = false;
}

// Writes the controls into the record of the given row. They show the technology of m_selected, so
// that is the row callers mean; with a row out of range or an unknown ID, nothing is written and
// the edits stay waiting.
void CBrevikView::ApplyToTech(int row) {
    if (row < 0 || static_cast<unsigned>(row) >= m_list->GetCount()) {
        return;
    }
    TechRecord* record = m_doc.Tree().FindByID(FromControlText(m_list->GetString(static_cast<unsigned>(row))));
    if (!record) {
        return;
    }
    record->Description = FromControlText(m_description->GetValue());
    record->Details = FromControlText(m_details->GetValue());
    record->ID = FromControlText(m_techId->GetValue());
    record->DisplayName = FromControlText(m_displayName->GetValue());
    record->Branch = SelectedText(m_branch);
    record->Category = SelectedText(m_category);
    record->Cost = FromControlText(m_cost->GetValue());
    record->AIValue = FromControlText(m_aiValue->GetValue());
    record->Group = FromControlText(m_group->GetValue());
    // The record keeps the model in lower case and without its extension: "Laser.BIK" is stored as
    // "laser". The text is cut at the first ".bik", so whatever follows it goes too.
    std::string model = LowerText(FromControlText(m_model->GetValue()));
    // Written as an addition because size() - 4 would wrap round to a huge number for names of
    // fewer than four letters; for those the loop simply does not run.
    for (size_t at = 0; at + 4 <= model.size(); ++at) {
        if (IsModelExtensionAt(model, at)) {
            model.resize(at);
            break;
        }
    }
    record->Model = model;
    if (!model.empty()) {
        m_showing = true;
        // Shows the name as it was stored, with the extension back on, so that field and record
        // agree. An empty model is left empty, without a bare ".bik".
        m_model->ChangeValue(ToControlText(model + ".bik"));
        m_showing = false;
    }
    const std::string alignment = SelectedText(m_alignment);
    // An alignment the choice lacks was shown as "None", so finding "None" there does not mean
    // that the user picked it. A record with "Lawful", say, keeps it when "None" is shown, but
    // takes "Good" once that is chosen. An empty alignment counts as offered and is stored as
    // "None".
    const bool offered =
        record->Alignment.empty() || std::any_of(std::begin(kAlignmentNames), std::end(kAlignmentNames),
                                                 [&](const char* name) { return record->Alignment == name; });
    if (offered || alignment != "None") {
        record->Alignment = alignment;
    }
    record->Requires = SelectedText(m_requires);
    // m_edits holds the abilities of the technology shown; writing them into the record of another
    // row would give it the wrong ones.
    if (row == m_selected) {
        // The entries stand for the record's abilities afresh; the one selected stays selected.
        const wxString shownAbility = m_abilities->GetStringSelection();
        m_edits.ApplyTo(*record);
        FillAbilityList(0);
        if (!shownAbility.empty()) {
            m_abilities->SetStringSelection(shownAbility);
        }
    }
    record->CanBeTraded = m_canBeTraded->GetValue() ? "1" : "0";
    record->CanBeStolen = m_canBeStolen->GetValue() ? "1" : "0";
    record->CanUseCreativeAbility = m_creative->GetValue() ? "1" : "0";
    record->WillingnessToTrade = std::to_string(m_willingness->GetValue());
    m_unapplied = false;
    m_doc.SetModifiedFlag();
}

void CBrevikView::OnAddNewTech() {
    // Answered No, the edits stay unapplied (and are asked about again) when no technology is added.
    AskToApplyUnapplied();
    CNewTechDialog dialog(this, m_prompt);
    if (dialog.ShowModal() == wxID_OK) {
        // The ID has passed the dialog's check, but AddTechnology may still refuse it as a
        // duplicate.
        AddTechnology(dialog.TechID());
    }
}

bool CBrevikView::AddTechnology(const std::string& id) {
    // The new technology starts in the branch and category the controls show at the moment, which
    // are those of the technology last selected. With no branch selected, the first one is used.
    const std::string branch = SelectedText(m_branch).empty() ? TechBranchNames().front() : SelectedText(m_branch);
    const int index = m_doc.AddTechnology(id, branch, SelectedText(m_category), m_prompt);
    // The index counts records, while the list is sorted, so it serves here just as a sign of
    // success. On a refusal the function returns before anything is reset, and the edits in the
    // controls are kept.
    if (index < 0) {
        return false;
    }
    m_unapplied = false;
    RefreshFromList();
    // The refresh has selected the first row, so the new technology is looked up by its ID and
    // selected after it.
    SelectTechnologyByID(id);
    m_doc.SetModifiedFlag();
    return true;
}

bool CBrevikView::DeleteSelected() {
    const int row = m_list->GetSelection();
    if (row == wxNOT_FOUND) {
        EnableTechControls(false);
        return false;
    }
    const TechRecord* record = m_doc.Tree().FindByID(FromControlText(m_list->GetString(static_cast<unsigned>(row))));
    if (!record) {
        return false;
    }
    // A copy, because the record lies in the tree and is gone after the deletion, and its ID with
    // it.
    const std::string id = record->ID;
    // May ask about technologies that require this one. If the user backs out, the tree and the
    // list stay as they are.
    if (!m_doc.DeleteTechnology(id, m_prompt)) {
        return false;
    }
    // Must be lowered before ShowSelectedTech: the edits belonged to the deleted technology, and
    // m_selected may now be the row of its neighbour, which would receive them.
    m_unapplied = false;
    m_list->Delete(static_cast<unsigned>(row));
    const int count = static_cast<int>(m_list->GetCount());
    // Keeps the selection in place: deleting row 1 of 5 selects the technology that moves up into
    // row 1, and deleting the last, row 4, selects row 3.
    m_list->SetSelection(count == 0 ? wxNOT_FOUND : std::min(row, count - 1));
    // Also refills the requirement choice, so the deleted ID disappears from it and a requirement
    // changed by the deletion is shown.
    ShowSelectedTech();
    m_doc.SetModifiedFlag();
    return true;
}

void CBrevikView::OnBrowseModel() {
    wxFileDialog dialog(this, "Open", "", "", "Supported File Type (*.bik)|*.bik", wxFD_OPEN);
    if (dialog.ShowModal() == wxID_OK) {
        // Keeps the file name and drops the folder. SetValue is used here because its text event
        // marks the technology as edited, which picking a file should do.
        m_model->SetValue(wxFileName(dialog.GetPath()).GetFullName());
    }
}

// Returns 0 when no ability is selected. The callers rely on 0 not being the ID of a real entry.
int CBrevikView::SelectedAbilityId() const {
    const int row = m_abilities->GetSelection();
    if (row == wxNOT_FOUND) {
        return 0;
    }
    return static_cast<int>(reinterpret_cast<std::intptr_t>(m_abilities->GetClientData(static_cast<unsigned>(row))));
}

// Rebuilds the list from m_edits and selects the entry with the given ID; 0 matches none and
// leaves the list without a selection.
void CBrevikView::FillAbilityList(int selectId) {
    m_abilities->Clear();
    for (const CAbilityEdits::Entry& entry : m_edits.Entries()) {
        m_abilities->Append(ToControlText(CAbilityEdits::EntryText(entry.Name, entry.Value)),
                            AbilityClientData(entry.Id));
    }
    // The list sorts its entries, so the one to select is found once all are in.
    for (unsigned row = 0; row < m_abilities->GetCount(); ++row) {
        if (m_abilities->GetClientData(row) == AbilityClientData(selectId)) {
            m_abilities->SetSelection(static_cast<int>(row));
        }
    }
}

void CBrevikView::ShowSelectedAbility() {
    std::optional<CAbilityEdits::Entry> entry;
    // Without a shown technology nothing is looked up, and the name and value fall back to the
    // first entry and "0".
    if (m_selected >= 0) {
        entry = m_edits.Find(SelectedAbilityId());
    }
    if (!entry) {
        m_abilityName->SetSelection(0);
        m_abilityValue->ChangeValue("0");
        return;
    }
    // A full match wins over a prefix here too, so "Trade" does not end up on "TradeRoutes".
    if (!SelectBySearch(m_abilityName, entry->Name)) {
        m_abilityName->SetSelection(0);
    }
    m_abilityValue->ChangeValue(ToControlText(entry->Value));
}

void CBrevikView::OnAddAbility() {
    if (m_selected < 0) {
        return;
    }
    // Read before the list is refilled. After adding, the entry selected earlier is selected again
    // rather than the new one, so several can be added in a row.
    const int keep = SelectedAbilityId();
    // Refused when an ability of that name is already there; in that case nothing is marked as
    // changed and the list is left alone.
    if (!m_edits.Add(SelectedText(m_abilityName), FromControlText(m_abilityValue->GetValue()))) {
        m_prompt.Inform("An ability of that name already exists.  You should consider modifing that one and pressing "
                        "Apply instead of Add.",
                        "Non-Unique Ability");
        return;
    }
    m_unapplied = true;
    m_doc.SetModifiedFlag();
    FillAbilityList(keep);
}

void CBrevikView::OnDeleteAbility() {
    const int row = m_abilities->GetSelection();
    if (m_selected < 0 || row == wxNOT_FOUND || !SelectedRecord()) {
        return;
    }
    m_unapplied = true;
    m_doc.SetModifiedFlag();
    // The ID has to be read while the row is still selected, before FillAbilityList clears the
    // list.
    m_edits.Remove(SelectedAbilityId());
    FillAbilityList(0);
    const int count = static_cast<int>(m_abilities->GetCount());
    if (count > 0) {
        // The same rule as for deleting a technology: the entry that moves up is selected, or the
        // new last one if the last was deleted.
        m_abilities->SetSelection(std::min(row, count - 1));
    }
    ShowSelectedAbility();
}

void CBrevikView::OnApplyAbility() {
    const int id = SelectedAbilityId();
    if (m_selected < 0 || id == 0 || !SelectedRecord()) {
        return;
    }
    m_unapplied = true;
    m_doc.SetModifiedFlag();
    const std::optional<CAbilityEdits::Entry> entry = m_edits.Find(id);
    if (!entry) {
        return;
    }
    // Refused when the name is already taken by another ability; the list then keeps showing the
    // old entry.
    if (!m_edits.Change(id, SelectedText(m_abilityName), FromControlText(m_abilityValue->GetValue()))) {
        m_prompt.Inform("An ability of that name already exists.  You should consider modifing that one instead.",
                        "Non-Unique Ability");
        return;
    }
    // A new name can move the entry within the sorted list: Economics changed to Weapons goes
    // further down. Selecting by ID finds it wherever it lands.
    FillAbilityList(id);
}
