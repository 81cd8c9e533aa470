// The ship style designer.
#include "Screens/FrontEnd/CustomShipStyleWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "MapView/ModelViewWindow.h"
#include "Online/GameReport.h"
#include "Platform/Os/Paths.h"
#include "Rules/RaceConfig.h"
#include "Rules/RaceDefinition.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipTypes.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Screens/FrontEnd/CustomShipStyleEntryWnd.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/RaceShipPreview.h"
#include "Screens/FrontEnd/SaveCustomShipStyleWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/TextureCache.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>
#include <memory>

namespace {
// Edits a working copy of one ship style, m_style, through two lists: the style's template slots
// and the designs that can take them. Refresh rebuilds both lists from the copy, so EditStyle has
// to run before Show for a new style to appear. An activated row goes from OnEvent to
// PreviewEntry, which loads its model and, for a slot row, narrows the second list to that hull
// size. Changes and resets update the copy and the slot's row together. The galaxy gets the copy
// in StoreInGalaxy, reached from UseStyle and from SaveStyle, which also writes the file.
const char* const kStyleTexts = "CustomShipStyleWnd";
// The layout type of the ship preview.
constexpr uint32_t kStylePreviewType = 12348;

// A run of count neighbouring slots from base on. The label is a text key under kStyleTexts, and
// defaultFormat makes the default template's name from the slot's number in the run, counted from
// 1.
struct StyleGroup {
    int32_t base;
    int32_t count;
    const char* label;
    const char* defaultFormat;
};
constexpr StyleGroup kStyleGroups[] = {
    {ShipRole::ColonyShip, 1, "ColonyShip", "ColonyShipTemplate1_t"},
    {ShipRole::Defender, 1, "Defender", "DefenderTemplate1_t"},
    {ShipRole::Frigate, 3, "Frigate", "FrigateTemplate%d_t"},
    {ShipRole::Freighter, 1, "Freighter", "FreighterTemplate1_t"},
    {ShipRole::Fighter, 3, "Fighter", "FighterTemplate%d_t"},
    {ShipRole::Attacker, 3, "Attacker", "AttackerTemplate%d_t"},
    {ShipRole::Battleship, 3, "Battleship", "BattleshipTemplate%d_t"},
    {ShipRole::Dreadnought, 3, "Dreadnought", "DreadnoughtTemplate%d_t"},
    {ShipRole::Transport, 1, "Transport", "TransportTemplate1_t"},
    {ShipRole::Constructor, 1, "Constructor", "ConstructorTemplate1_t"},
    {ShipRole::HeavyFighter, 3, "HeavyFighter", "HvyFighter%d_t"},
    {ShipRole::SpaceMiner, 1, "SpaceMiner", "SpaceMinerTemplate1_t"},
    {ShipRole::Survey, 1, "Survey", "SurveyTemplate1_t"},
    {ShipRole::Spore, 1, "Spore", "SporeShipTemplate1_t"},
};

// The range is half open: a group of 3 holds base, base + 1 and base + 2. A slot outside the table
// gives null, which callers have to check.
const StyleGroup* GroupOfSlot(int32_t slot) {
    for (const StyleGroup& group : kStyleGroups) {
        if (slot >= group.base && slot < group.base + group.count) {
            return &group;
        }
    }
    return nullptr;
}

// The lists' group of a design: its hull size, counted from 1 (the list's group 0 means every
// entry, and the tiny hull size is 0).
int32_t HullGroup(const classShipTypes* design) {
    // Hull size 2 goes to group 3, for example; a null design gets 0.
    return design != nullptr ? design->GetHullSizeClass() + 1 : 0;
}

// Every design of the galaxy's design list.
template <class F> void ForEachDesign(F&& visit) {
    const classGalaxy* galaxy = GameView::Galaxy();
    for (QVLinkedList* node = galaxy != nullptr ? galaxy->shipTypes : nullptr; node != nullptr;
         node = node->GetNext()) {
        // The next node is read after the visit returns, so a visitor must not delete the design
        // or unlink it. The cast relies on the list holding designs alone.
        visit(static_cast<classShipTypes*>(node));
    }
}

// The style under a new name: its other properties, slots and module style stay.
void RenameStyle(CShipStyle& style, const std::string& name) {
    CPropertyBucket bucket;
    style.FillProperties(bucket);
    bucket.SetString("Name", name);
    bucket.SetString("DisplayName", name);
    bucket.SetInt("ModuleStyle", style.GetModuleStyle());
    // The whole object is replaced at the end, so the index is read first and put back on the new
    // one.
    const int32_t index = style.GetIndex();
    CShipStyle renamed;
    renamed.ReadProperties(bucket);
    // Slots are copied by their absolute number with offset 0, and the designs themselves are
    // handed over, so no lookup by name is needed. Empty slots are skipped.
    for (int32_t slot = 0; slot < kShipStyleSlotCount; ++slot) {
        if (classShipTypes* design = style.GetTemplate(slot, 0)) {
            renamed.SetTemplate(slot, 0, design);
        }
    }
    renamed.SetIndex(index);
    style = renamed;
}
} // namespace

// The third Frigate slot is base + 2, so 2 + 1 = 3 gives "FrigateTemplate3_t". Formats without %d
// ignore the number. A slot in no group gives an empty name.
std::string DefaultTemplateName(int32_t slot) {
    const StyleGroup* group = GroupOfSlot(slot);
    return group != nullptr ? FormatText(group->defaultFormat, slot - group->base + 1) : std::string();
}

// An empty result is the one sign of refusal: for a null or unusable name, a missing user folder,
// or a path that reaches the length limit. Callers test for it before touching the disk. In a
// normal game the name "Raiders" ends in "\ShipStyles\Raiders.xml" below the user folder.
std::string ShipStyleFilePath(const char* name, bool forWriting) {
    if (name == nullptr || !IsValidFileName(name)) {
        return {};
    }
    const std::string user = GameFolders().GetUserGameFolder();
    if (user.empty()) {
        return {};
    }
    const int32_t mode = GameFolders().GetGameMode();
    // Ranked online styles live in the online folder; a tournament writes there too, but lists
    // (and so deletes) the normal folder.
    const bool online = mode == kGameModeRanked || (forWriting && mode == kGameModeTournament);
    const std::string path = user + (online ? "\\Larkmoor" : "") + "\\ShipStyles\\" + name + ".xml";
    return path.size() < kMaxRaceConfigPathChars ? path : std::string();
}

// Null while no designer exists, so the functions below then do nothing, and SaveShipStyle answers
// false.
CCustomShipStyleWnd* GetShipStyleDesigner() {
    return dynamic_cast<CCustomShipStyleWnd*>(FindCreatedScreen("CCustomShipStyleWnd"));
}

void ShowShipStyleDesigner() {
    if (CCustomShipStyleWnd* designer = GetShipStyleDesigner()) {
        designer->Show();
    }
}

bool SaveShipStyle(const char* name) {
    CCustomShipStyleWnd* designer = GetShipStyleDesigner();
    return designer != nullptr && designer->SaveStyle(name);
}

void DeleteShipStyle(const char* name) {
    if (CCustomShipStyleWnd* designer = GetShipStyleDesigner()) {
        designer->DeleteStyle(name);
    }
}

CCustomShipStyleWnd::CCustomShipStyleWnd(MWin* parent) : classEditFieldWin(parent) {
    SetCreatedScreen("CCustomShipStyleWnd", this);
    Hide(1);
    SetName("CustomShipStyleWnd");
    // The preview's control type has to be known before Create loads the layout, as the layout's
    // preview field is made through it.
    if (MWinEditFields* controls = GetControlSet()) {
        controls->RegisterCustomType(kStylePreviewType, &CreateModelViewControl, nullptr, nullptr, "ModelViewWindow");
    }
}

// The lists do not own their rows; m_entries does and destroys them after this body. A list that
// still exists is therefore emptied first, or it would be left with pointers to dead rows.
CCustomShipStyleWnd::~CCustomShipStyleWnd() {
    // Torn down with its parent, the screen has lost its lists already (which let go of the rows).
    if (m_styleList != nullptr && HoldsWindow(*this, m_styleList)) {
        m_styleList->RemoveAllEntries();
    }
    if (m_available != nullptr && HoldsWindow(*this, m_available)) {
        m_available->RemoveAllEntries();
    }
    // The names are unique, so each texture is released once here. ReleasePreviews empties this
    // vector, which leaves nothing to release twice.
    for (const std::string& name : m_thumbnails) {
        ReleaseCachedTexture(name.c_str());
    }
    ForgetCreatedScreen(this);
}

// Runs its body once; a later call answers 0 without loading the layout again. Show calls it when
// it has not run yet.
int32_t CCustomShipStyleWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\CustomShipStyleWnd.dxpack", nullptr, {.tooltips = 1});
    // Back and Play return to the race designer; Play takes the chosen style first.
    const auto toDesigner = [this](bool useStyle) {
        if (useStyle) {
            UseStyle();
        }
        Hide(1);
        ReturnToRaceDesigner();
    };
    // The handlers copy toDesigner, since they run after this function's local variable is gone.
    // The this pointer inside stays good because m_clicks is a member of the same screen.
    m_clicks.Resolve(*this, {{"ShipList_Back_Button", [toDesigner] { toDesigner(false); }},
                             {"ShipList_Play_Button", [toDesigner] { toDesigner(true); }},
                             {"ShipList_Reset_Button", [this] { ResetAllTemplates(); }},
                             {"ShipList_Change_Button", [this] { ChangeTemplate(); }},
                             {"ShipList_Default_Button",
                              [this] {
                                  // A slot row's entry data is its absolute slot number, which is
                                  // what the reset expects. Without a selected row the button does
                                  // nothing.
                                  if (CCustomListBoxEntry* chosen =
                                          m_styleList != nullptr ? m_styleList->GetSelectedEntry() : nullptr) {
                                      ResetTemplateToDefault(chosen->GetEntryData());
                                  }
                              }},
                             {"ShipList_SaveStyle_Button", [this] {
                                  if (CSaveCustomShipStyleWnd* list = GetSaveShipStyleScreen()) {
                                      list->SetPopup(1);
                                      list->Show();
                                      list->SetFileName(m_style.GetName());
                                  }
                              }}});
    SetPictureIfFound(*this, GetObjId("ShipList_Screen_Back"), "./Velmora/gfx/TitleBack.png");
    SetFieldTexts(*this, kStyleTexts,
                  {{"ShipList_Avalible_Title", "AvailableShips"},
                   {"ShipList_Reset_Button", "ResetBtn"},
                   {"ShipList_Default_Button", "DefaultBtn"},
                   {"ShipList_Change_Button", "ChangeBtn"},
                   {"ShipList_SaveStyle_Button", "SaveShipStyleBtn"},
                   {"ShipList_Play_Button", "PlayBtn"},
                   {"ShipList_Back_Button", "BackBtn"}});
    SetTint(GetInterfaceColor());
    // The casts give null when the layout has no such field or one of another type, so the other
    // methods check these pointers before use.
    m_preview = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("ShipList_Preview_Window")));
    SetUpRacePreview(m_preview, 0, 0);
    SetPreviewGrid(m_preview, GetInterfaceColor());
    m_styleList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("ShipList_List_Back")));
    m_available = dynamic_cast<CCustomListBox*>(GetField(GetObjId("ShipList_Avalible_List")));
    for (CCustomListBox* list : {m_styleList, m_available}) {
        if (list != nullptr) {
            // The rows belong to m_entries; a list that deleted them as well would free them
            // twice.
            list->SetOwnsEntries(0);
        }
    }
    return classEditFieldWin::Create();
}

void CCustomShipStyleWnd::Show() {
    if (!m_created) {
        Create();
    }
    classEditFieldWin::Show();
    // Rebuilding on every show brings in a style that EditStyle took while the screen was hidden.
    Refresh();
}

// Takes a copy, so later edits leave the caller's object alone. Null keeps the current working
// style. The lists are not rebuilt here; that waits for Refresh.
void CCustomShipStyleWnd::EditStyle(const CShipStyle* style) {
    if (style != nullptr) {
        m_style = *style;
    }
}

// The returned pointer stays valid until EmptyLists: growth of the vector moves the owning
// pointers, not the rows. The caller still has to append the row to the list.
CCustomShipStyleEntryWnd* CCustomShipStyleWnd::MakeEntry(CCustomListBox* list) {
    m_entries.push_back(std::make_unique<CCustomShipStyleEntryWnd>(list, &m_entryLayout));
    return m_entries.back().get();
}

// The lists hold plain pointers, so they let go of the rows before m_entries destroys them. The
// shared layout cache is cleared last, after the rows that were built with it.
void CCustomShipStyleWnd::EmptyLists() {
    for (CCustomListBox* list : {m_styleList, m_available}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    m_entries.clear();
    m_entryLayout.clear();
}

void CCustomShipStyleWnd::FillStyleList() {
    if (m_styleList == nullptr) {
        return;
    }
    const classCivilization* race = GetCustomRace();
    for (const StyleGroup& group : kStyleGroups) {
        for (int32_t n = 0; n < group.count; ++n) {
            // The row carries the slot in two forms: the absolute number as entry data, which
            // StyleEntry searches by, and the base with an offset, which SetTemplate takes. The
            // second Frigate slot has data base + 1, offset 1 and the label number 2.
            const int32_t slot = group.base + n;
            classShipTypes* design = m_style.GetTemplate(slot, 0);
            if (design == nullptr) {
                continue; // a slot without a design has no entry
            }
            CCustomShipStyleEntryWnd* entry = MakeEntry(m_styleList);
            const std::string label = FormatText(GameString(kStyleTexts, group.label), n + 1);
            entry->SetContents(label.c_str(), design->GetDisplayName(), design, m_style.GetPrefix(), race);
            entry->SetEntryData(slot);
            entry->SetTemplateSlot(group.base, n);
            m_styleList->AppendEntry(entry, HullGroup(design), 0);
        }
    }
    m_styleList->Layout();
}

void CCustomShipStyleWnd::FillAvailableList() {
    if (m_available == nullptr) {
        return;
    }
    const classCivilization* race = GetCustomRace();
    const std::string prefix =
        race != nullptr && race->shipStyle != nullptr ? race->shipStyle->GetPrefix() : m_style.GetPrefix();
    ForEachDesign([&](classShipTypes* design) {
        // Deleted and hidden designs are left out, and so are designs with no ship configuration
        // for the prefix.
        if (design->deleted != 0 || design->hidden != 0 || ShipConfigExists(design, prefix.c_str()) == 0) {
            return;
        }
        CCustomShipStyleEntryWnd* entry = MakeEntry(m_available);
        entry->SetContents(design->GetDisplayName(), design->description.c_str(), design, m_style.GetPrefix(), race);
        // With the design id as entry data, PreviewEntry can find the design that a slot already
        // uses.
        entry->SetEntryData(design->designId);
        m_available->AppendEntry(entry, HullGroup(design), 0);
    });
    m_available->Layout();
}

// Collects the texture names of the current rows so that they can be released after the rows are
// gone. It has to run after each step that may load a new thumbnail; names from earlier rows stay
// in the vector. The search keeps a name shared by several rows from being released twice.
void CCustomShipStyleWnd::RecordThumbnails() {
    for (const auto& entry : m_entries) {
        const std::string& name = entry->GetThumbnailName();
        if (!name.empty() && std::find(m_thumbnails.begin(), m_thumbnails.end(), name) == m_thumbnails.end()) {
            m_thumbnails.push_back(name);
        }
    }
}

void CCustomShipStyleWnd::Refresh() {
    // Before Create there are no fields or lists to fill.
    if (!m_created) {
        return;
    }
    SetFieldText(GetObjId("ShipList_Title"), GameString(kStyleTexts, IsEditingPlayerRace() ? "Title2" : "Title"));
    const std::string shown = m_style.GetDisplayName().empty() ? m_style.GetName() : m_style.GetDisplayName();
    SetFieldText(GetObjId("ShipList_Default_Title"),
                 FormatText(GameString(kStyleTexts, "DefaultShips"), shown.c_str()).c_str());
    // The old rows go before new ones are made, and the names are recorded at the end, once every
    // row has its thumbnail.
    EmptyLists();
    FillStyleList();
    FillAvailableList();
    if (m_styleList != nullptr) {
        m_styleList->SelectFirstEntry();
    }
    RecordThumbnails();
}

// The static cast holds because the rows in both lists come from MakeEntry. Null means there is no
// list or the slot has no row.
CCustomShipStyleEntryWnd* CCustomShipStyleWnd::StyleEntry(int32_t slot) const {
    return m_styleList != nullptr ? static_cast<CCustomShipStyleEntryWnd*>(m_styleList->FindEntryByData(slot))
                                  : nullptr;
}

CCustomShipStyleEntryWnd* CCustomShipStyleWnd::AvailableEntry(int32_t designId) const {
    return m_available != nullptr ? static_cast<CCustomShipStyleEntryWnd*>(m_available->FindEntryByData(designId))
                                  : nullptr;
}

// A slot without a row leaves the selection as it is. A row that was found also proves that
// m_styleList is not null.
void CCustomShipStyleWnd::SelectSlot(int32_t slot) {
    if (CCustomShipStyleEntryWnd* entry = StyleEntry(slot)) {
        m_styleList->SelectEntry(entry, 1);
    }
}

// Works for rows of both lists. A null row, or one without a design, leaves the preview and the
// second list as they were.
void CCustomShipStyleWnd::PreviewEntry(CCustomShipStyleEntryWnd* entry) {
    classShipTypes* design = entry != nullptr ? entry->GetShipDesign() : nullptr;
    if (design == nullptr) {
        return;
    }
    const classCivilization* race = GetCustomRace();
    const std::string config = RaceShipConfigName(m_style.GetPrefix(), design->model);
    if (race != nullptr) {
        ShowRaceShip(m_preview, config, *race, design->isTemplate != 0);
    } else if (m_preview != nullptr && m_preview->LoadShipModel(config.c_str(), true, design->isTemplate) != gfx::kOk) {
        // A failed load removes the model, so the ship of the previous row does not stay on view
        // under the new selection.
        m_preview->RemoveModel();
    }
    LightDesignPreview(m_preview);
    // Rows of the available list end here. This also stops a selection made below, should it come
    // back as an event, from filtering the list again.
    if (entry->GetList() != m_styleList || m_available == nullptr) {
        return;
    }
    // The designs of the slot design's hull size; the slot's own one chosen when it is among them,
    // else the first, previewed instead.
    m_available->SetGroupFilter(entry->GetGroup());
    m_available->Layout();
    CCustomListBoxEntry* own = m_available->FindEntryByData(design->designId);
    // The lookup by id can find a row that the filter hides, so the group is compared too before
    // the row is selected.
    if (own != nullptr && own->GetGroup() == entry->GetGroup()) {
        m_available->SelectEntry(own, 0);
        m_available->ScrollToEntry(own);
    } else {
        m_available->SelectFirstEntry();
    }
}

// Puts the selected design into the selected slot; both lists need a selection, else nothing
// changes. The row and the working style are updated together so that the next Refresh shows the
// same design.
void CCustomShipStyleWnd::ChangeTemplate() {
    auto* slotEntry =
        m_styleList != nullptr ? dynamic_cast<CCustomShipStyleEntryWnd*>(m_styleList->GetSelectedEntry()) : nullptr;
    auto* designEntry =
        m_available != nullptr ? dynamic_cast<CCustomShipStyleEntryWnd*>(m_available->GetSelectedEntry()) : nullptr;
    if (slotEntry == nullptr || designEntry == nullptr || designEntry->GetShipDesign() == nullptr) {
        return;
    }
    classShipTypes* design = designEntry->GetShipDesign();
    slotEntry->SetShipDesign(design);
    m_style.SetTemplate(slotEntry->GetTemplateGroup(), slotEntry->GetTemplateSlot(), design);
    // Selected again only after the row holds the new design, because PreviewEntry reads the
    // design from the row.
    m_styleList->SelectEntry(slotEntry, 1);
    RecordThumbnails();
}

// Takes the absolute slot number and splits it: for the second Fighter slot the style gets base,
// offset 1 and "FighterTemplate2_t". A slot outside the table is ignored.
void CCustomShipStyleWnd::ResetTemplateToDefault(int32_t slot) {
    const StyleGroup* group = GroupOfSlot(slot);
    if (group == nullptr) {
        return;
    }
    const std::string name = DefaultTemplateName(slot);
    m_style.SetTemplateByName(group->base, slot - group->base, name.c_str());
    CCustomShipStyleEntryWnd* entry = StyleEntry(slot);
    // A slot that was empty has no row. The style has its default by now, and a row for it is made
    // at the next Refresh.
    if (entry == nullptr) {
        return;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    entry->SetShipDesign(galaxy != nullptr ? galaxy->FindShipTemplate(name.c_str(), 1, 0) : nullptr);
    // Just the selected row is selected again, so resetting all slots does not move the selection
    // from row to row.
    if (entry->IsSelected() != 0) {
        m_styleList->SelectEntry(entry, 1);
    }
    RecordThumbnails();
}

void CCustomShipStyleWnd::ResetAllTemplates() {
    for (const StyleGroup& group : kStyleGroups) {
        for (int32_t n = 0; n < group.count; ++n) {
            ResetTemplateToDefault(group.base + n);
        }
    }
}

// The rows go first, as they show the textures released next. Clearing the names keeps the
// destructor from releasing them again. Both lists stay empty until Refresh.
void CCustomShipStyleWnd::ReleasePreviews() {
    EmptyLists();
    for (const std::string& name : m_thumbnails) {
        ReleaseCachedTexture(name.c_str());
    }
    m_thumbnails.clear();
}

void CCustomShipStyleWnd::StoreInGalaxy(bool useForRace) {
    classGalaxy* galaxy = GameActions::Galaxy();
    // A style without a name could not be found again in the galaxy, so it is not stored, and the
    // race keeps the style it has.
    if (galaxy == nullptr || m_style.GetName().empty()) {
        return;
    }
    CShipStyle* kept = FindShipStyleInGalaxy(*galaxy, m_style.GetName().c_str());
    if (kept != nullptr) {
        // The stored style is overwritten in place: races that point to it keep a valid pointer
        // and see the new contents. Its index is taken over first, since the assignment would
        // replace it.
        m_style.SetIndex(kept->GetIndex());
        *kept = m_style;
    } else {
        // The galaxy gets a copy of its own, because m_style lives and changes with this screen.
        kept = new CShipStyle(m_style);
        AddShipStyleToGalaxy(*galaxy, kept);
    }
    if (useForRace) {
        if (classCivilization* race = GetCustomRace()) {
            // The race is given the galaxy's object, not m_style, which would leave it with a
            // dangling pointer once the screen is gone.
            race->SetShipStyle(kept);
        }
    }
}

void CCustomShipStyleWnd::UseStyle() {
    StoreInGalaxy(true);
}

// The path is checked before the rename, so a refused name leaves the working style unchanged.
// That check also rules out a null name for the lines below it. The rename comes before the write
// so that the file holds the new name.
bool CCustomShipStyleWnd::SaveStyle(const char* name) {
    const std::string path = ShipStyleFilePath(name, true);
    if (path.empty()) {
        DebugMessage("Ship style '%s' is not saved: it is no plain file name.", name != nullptr ? name : "");
        return false;
    }
    RenameStyle(m_style, name);
    SetFieldText(GetObjId("ShipList_Default_Title"), FormatText(GameString(kStyleTexts, "DefaultShips"), name).c_str());
    os::CreateFolders(os::FolderOfPath(path));
    const bool written = m_style.WriteXmlFile(path.c_str()) == 0;
    if (!written) {
        DebugMessage("Ship style '%s' could not be written to %s.", name, path.c_str());
    }
    // Runs whether or not the file was written; the answer speaks for the file alone. With false
    // the working race keeps its present style, and choosing the new one is left to UseStyle.
    StoreInGalaxy(false);
    return written;
}

void CCustomShipStyleWnd::DeleteStyle(const char* name) {
    if (name == nullptr || *name == '\0') {
        return;
    }
    // The file the style list showed: a tournament lists the normal folder, ranked games theirs.
    const std::string path = ShipStyleFilePath(name, false);
    if (!path.empty() && os::FileExists(path)) {
        os::DeleteFile(path);
    }
    classGalaxy* galaxy = GameActions::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    galaxy->RemoveShipStyle(name);
    if (galaxy->GetShipStyleCount() == 0) {
        return;
    }
    // Every custom race that named the style is written again without a ship style.
    std::vector<std::string> races;
    // The names are gathered first, so the walk over the configurations is over before
    // LoadUserRaceFile runs below.
    for (int32_t i = 0; i < GetRaceConfigCount(); ++i) {
        CPropertyBucket* race = GetRaceConfig(i);
        if (race != nullptr && std::string(race->GetString("ShipStyle", "")) == name) {
            races.push_back(race->GetString("Name", ""));
        }
    }
    for (const std::string& raceName : races) {
        const std::string file = GameFolders().BuildRaceConfigPath(raceName);
        // A race without a file of its own has nothing to rewrite and is passed over.
        if (file.empty() || !os::FileExists(file)) {
            continue;
        }
        // The file is read again before the lookup, so the race is rewritten from what is on disk.
        LoadUserRaceFile(file);
        CPropertyBucket* config = FindRaceConfigByName(raceName.c_str());
        if (config == nullptr) {
            continue;
        }
        // A temporary civilization carries the definition from the old file to the new one, so the
        // race being edited is not touched. It is reset and its tech progress sized to the
        // galaxy's techs before the definition is applied.
        auto scratch = std::make_unique<classCivilization>(kCustomRaceId);
        scratch->ResetState();
        scratch->ResizeTechProgress(static_cast<int32_t>(galaxy->techs.size()));
        scratch->ClearAbilities();
        scratch->ResetTechProgress();
        ApplyRaceDefinition(*scratch, config, false);
        // This has to follow ApplyRaceDefinition, which could otherwise set a style again, and
        // come before the write.
        scratch->shipStyle = nullptr;
        std::vector<std::string> techs;
        // The techs go to the writer as a separate list, taken straight from the configuration
        // with all its "Tech" values.
        config->GetAllValues("Tech", techs);
        WriteRaceConfigFile(file.c_str(), *scratch, &techs);
    }
}

int32_t CCustomShipStyleWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam p2) {
    // The low 16 bits hold the control's id: a code of 0x00020015 gives 0x15.
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::ButtonClicked: {
        InterfaceHooks().PlaySound(kMenuClickSound);
        m_clicks.Dispatch(control);
        return 1;
    }
    case wevent::EntryActivated:
        // The row's address arrives in p2 as a list entry. The dynamic cast turns null or a
        // foreign row into null, which PreviewEntry accepts.
        PreviewEntry(dynamic_cast<CCustomShipStyleEntryWnd*>(reinterpret_cast<CCustomListBoxEntry*>(p2)));
        return 1;
    case wevent::EntryDoubleClicked: {
        auto* entry = reinterpret_cast<CCustomListBoxEntry*>(p2);
        // A double click on an available design works like the Change button. The row is selected
        // first because ChangeTemplate reads the selection, not the event. Double clicks elsewhere
        // answer 0, as not handled.
        if (entry != nullptr && entry->GetList() == m_available) {
            m_available->SelectEntry(entry, 0);
            ChangeTemplate();
            return 1;
        }
        return 0;
    }
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
