// The relations page of the foreign affairs screen.
#include "Screens/Diplomacy/ForeignRelationsWnd.h"

#include "Civs/Alliance.h"
#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Civs/RankLevels.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Screens/Diplomacy/ForeignRelationsEntry.h"
#include "Screens/Diplomacy/ForeignPageEvents.h"
#include "Screens/Diplomacy/MetCivilizations.h"
#include "Shell/LayoutTexts.h"
#include "Shell/PlayerTint.h"

#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
// Lists the living major civilizations the player has met and shows one of them in detail, with
// its trade, embargo and destabilization. Refresh ranks everyone, refills the rows and ends in
// ChooseCivilization, which fills the panel and tells the owner. ChooseCivilization does not call
// Refresh, so the two cannot loop. OnEvent turns clicks, scale moves and list choices into changes
// of the game or of m_chosen. Rows are made once for each slot, kept in m_entries and deleted only
// by the destructor.
constexpr const char* kRelationsTexts = "ForeignRelationsWnd";

// Gives the portrait's path, or an empty string when there is none or it fails IsSafeDataPath; the
// caller turns an empty string into a null picture.
std::string RelationsPortraitPicture(const classCivilization& civ) {
    return !civ.portrait.empty() && IsSafeDataPath(civ.portrait) ? civ.portrait : std::string();
}
} // namespace

CForeignRelationsWnd::CForeignRelationsWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("ForeignRelationsWnd");
    Hide(0);
}

CForeignRelationsWnd::~CForeignRelationsWnd() {
    // Torn down with its parent, the page has lost its list before this runs.
    if (m_list != nullptr && HoldsWindow(*this, m_list)) {
        // While the list still exists it has to drop its pointers before the loop below deletes
        // the rows.
        m_list->RemoveAllEntries();
    }
    // The rows are no children of the list: the page owns them.
    for (CForeignRelationsEntry*& entry : m_entries) {
        delete entry;
        entry = nullptr;
    }
}

int32_t CForeignRelationsWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // Kept apart from IsCreated so that the layout, the click table and the texts are set up once,
    // even if creation is gone through again.
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\ForeignRelationsWnd.dxpack", "Foreign_Relations_Page_Back",
                    {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
        // Needs the loaded layout to find the buttons by name. The actions read m_chosen when
        // clicked, so they follow later choices.
        m_clicks.Resolve(
            *this,
            {{"Foreign_Relations_Speek_Button", [this] { RequestTalksWithMet(m_chosen); }},
             {"Foreign_Relations_Race_Prev", [this] { ChooseCivilization(StepMetMajorCivilization(m_chosen, -1)); }},
             {"Foreign_Relations_Race_Next", [this] { ChooseCivilization(StepMetMajorCivilization(m_chosen, 1)); }},
             {"Foreign_Relations_Embargo_Checkbox", [this] { ToggleEmbargo(); }}});
        m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Foreign_Relations_List_Back")));
        if (m_list != nullptr) {
            // Rows outlive their time in the list: Refresh takes them out and puts them back, so
            // the list must not delete them.
            m_list->SetOwnsEntries(0);
        }
        SetLayoutTexts(*this, kRelationsTexts,
                       {{"Foreign_Relations_Page_Title", "ScreenTitle"},
                        {"Foreign_Relations_Speek_Button", "SpeakTo"},
                        {"Foreign_Relations_Destabilize_Title", "Destabilization"},
                        {"Foreign_Relations_Embargo_Title", "TradeEmbargo"},
                        {"Foreign_Relations_Trade_Title", "Trade"}});
        if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId("Foreign_Relations_Embargo_Checkbox")))) {
            box->SetPushMode(0);
        }
        m_destabilization = dynamic_cast<SliderWin*>(GetField(GetObjId("Foreign_Relations_Destabilize_Scale")));
    }
    return classEditFieldWin::Create();
}

// Null for a slot out of range and also for one that has had no row made yet.
CForeignRelationsEntry* CForeignRelationsWnd::GetEntry(int32_t slot) const {
    return slot >= 0 && slot < kMaxMajorCivs ? m_entries[static_cast<size_t>(slot)] : nullptr;
}

void CForeignRelationsWnd::Refresh() {
    classEditFieldWin::Refresh();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_list == nullptr || galaxy == nullptr) {
        return;
    }
    // Both tables are indexed by slot and worked out once, before the loop, as a rank depends on
    // all the civilizations together.
    const RankLevelTable economies = RankEconomies(*galaxy, kMaxMajorCivs);
    const RankLevelTable militaries = RankMilitaries(*galaxy, kMaxMajorCivs);
    m_list->RemoveAllEntries();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        // Empty slots, other civilization types and the player get no row.
        if (civ == nullptr || civ->civType != 4 || slot == g_currentPlayer) {
            continue;
        }
        // A reference into m_entries, so a row made here is stored for the next refresh and not
        // created again.
        CForeignRelationsEntry*& entry = m_entries[static_cast<size_t>(slot)];
        if (entry == nullptr) {
            entry = new CForeignRelationsEntry(m_list, &m_entryLayoutCache);
        }
        entry->Fill(civ, economies[static_cast<size_t>(slot)], militaries[static_cast<size_t>(slot)]);
        entry->SetEntryData(slot);
        // Tested only after Fill, which sets both flags. A civilization that fails keeps its row
        // in m_entries but is left out of the list.
        if (entry->IsMet() && entry->IsAlive()) {
            m_list->AppendEntry(entry, 0, 0);
        }
    }
    // Laid out with the scroll range counted again, so that empires beyond the list's height can be
    // scrolled to.
    m_list->UpdateScrollRange();
    int32_t chosen = m_chosen;
    // A choice that is still met is kept. Otherwise the lowest met slot of type 4 is taken: with
    // slots 2 and 5 met, chosen becomes 2 and the loop ends. If none qualifies it stays -1.
    if (!IsMetMajorCivilization(chosen)) {
        chosen = -1;
        for (int32_t slot = 0; slot < kMaxMajorCivs && chosen == -1; ++slot) {
            const classCivilization* civ = GameView::Civ(slot);
            chosen = IsMetMajorCivilization(slot) && civ->civType == 4 ? slot : -1;
        }
    }
    // Called even when the choice is unchanged, because the panel's relation, trade and costs may
    // have changed.
    ChooseCivilization(chosen);
}

void CForeignRelationsWnd::ChooseCivilization(int32_t slot) {
    // Stored before anything else, since ShowDestabilizationCost below reads m_chosen and not the
    // parameter.
    m_chosen = slot;
    const classCivilization* human = GameActions::Player();
    const classCivilization* civ = slot >= 0 && slot < kMaxCivs ? GameView::Civ(slot) : nullptr;
    const uint32_t checkbox = GetObjId("Foreign_Relations_Embargo_Checkbox");
    auto* box = dynamic_cast<PushButtonWin*>(GetField(checkbox));
    // Relation 0 means the player has not met the civilization, and it gets the same blank panel
    // as an empty slot or -1.
    if (civ != nullptr && human != nullptr && human->GetRelation(slot) != 0) {
        const std::string logo = CivilizationLogoPicture(civ);
        const std::string portrait = RelationsPortraitPicture(*civ);
        SetPictureFrame(GetObjId("Foreign_Relations_Logo"), logo.empty() ? nullptr : logo.c_str());
        SetPictureFrame(GetObjId("Foreign_Relations_Picture"), portrait.empty() ? nullptr : portrait.c_str());
        SetFieldText(GetObjId("Foreign_Relations_Name_Title"), civ->displayName.c_str());
        SetFieldText(GetObjId("Foreign_Relations_Leader_Title"), civ->raceLeader.c_str());
        const int32_t relation = human->GetRelation(slot);
        // One checkbox serves two purposes. Below an alliance it shows and switches the embargo,
        // at exactly kRelationAllied it offers to break the alliance, and above that it is
        // disabled. The latch is set only for an embargo below alliance level.
        SetFieldText(GetObjId("Foreign_Relations_Embargo_Title"),
                     GameString(kRelationsTexts, relation == kRelationAllied ? "BreakAlliance" : "TradeEmbargo"));
        SetFieldDisabled(checkbox, relation > kRelationAllied ? 1 : 0, 1);
        if (box != nullptr) {
            box->SetLatched(relation < kRelationAllied && human->GetEmbargo(slot) != 0 ? 1 : 0);
        }
        std::string trade;
        FormatString(trade, "%lu %s",
                     static_cast<unsigned long>(
                         std::max(GameActions::Civ(civ->slotIndex)->CalcTradeIncomeWith(GameActions::Player()), 0)),
                     GameString("Common", "BCPerTurn"));
        SetFieldText(GetObjId("Foreign_Relations_Trade_Value"), trade.c_str());
        SetFieldDisabled(GetObjId("Foreign_Relations_Speek_Button"), 0, 1);
        if (m_destabilization != nullptr) {
            m_destabilization->SetRange(kMaxDestabilization, 0);
            m_destabilization->SetValue(human->GetDestabilization(slot));
        }
        ShowDestabilizationCost();
    } else {
        SetPictureFrame(GetObjId("Foreign_Relations_Logo"), nullptr);
        SetPictureFrame(GetObjId("Foreign_Relations_Picture"), nullptr);
        SetFieldText(GetObjId("Foreign_Relations_Name_Title"), "");
        SetFieldText(GetObjId("Foreign_Relations_Leader_Title"), "");
        SetFieldText(GetObjId("Foreign_Relations_Trade_Value"), GameString(kRelationsTexts, "ZeroMoney"));
        SetFieldText(GetObjId("Foreign_Relations_Embargo_Title"), GameString(kRelationsTexts, "TradeEmbargo"));
        SetFieldDisabled(checkbox, 0, 1);
        if (box != nullptr) {
            box->SetLatched(0);
        }
        SetFieldDisabled(GetObjId("Foreign_Relations_Speek_Button"), 1, 1);
        if (m_destabilization != nullptr) {
            // A range from 0 to 0 leaves the scale nothing to select while no civilization is
            // shown.
            m_destabilization->SetRange(0, 0);
            m_destabilization->SetValue(0);
        }
        // Written directly, since ShowDestabilizationCost would ask for the cost against m_chosen,
        // which may be -1 here.
        SetFieldText(GetObjId("Foreign_Relations_Destabilize_Value"), GameString(kRelationsTexts, "ZeroMoney"));
    }
    // Sent on both paths, so the owner also learns of -1 when there is nobody to choose.
    NotifyOwner(EventCode(kEventChosenCivilization), static_cast<EventParam>(slot), 0);
}

void CForeignRelationsWnd::ShowDestabilizationCost() {
    classCivilization* human = GameActions::Player();
    const int32_t cost = human != nullptr ? human->GetDestabilizationCost(m_chosen) : 0;
    SetFieldText(
        GetObjId("Foreign_Relations_Destabilize_Value"),
        FormatText("%lu %s", static_cast<unsigned long>(std::max(cost, 0)), GameString("Common", "bc")).c_str());
}

void CForeignRelationsWnd::ApplyTint() {
    // If the tint cannot be applied yet, the pending mark stays so that it can be tried again.
    if (!TintInPlayerColour(*this)) {
        return;
    }
    SetTintPending(0);
}

// Below an alliance the box turns the embargo on and off; an alliance it breaks.
void CForeignRelationsWnd::ToggleEmbargo() {
    classCivilization* human = GameActions::Player();
    const classCivilization* civ = m_chosen >= 0 && m_chosen < kMaxCivs ? GameView::Civ(m_chosen) : nullptr;
    // The checkbox stays enabled on an empty panel, so a click can arrive with -1 chosen and has
    // to end here.
    if (human == nullptr || civ == nullptr) {
        return;
    }
    const int32_t relation = human->GetRelation(m_chosen);
    if (relation < kRelationAllied) {
        human->SetEmbargo(m_chosen, human->GetEmbargo(m_chosen) != 0 ? 0 : 1);
    } else if (relation == kRelationAllied) {
        // Breaking the alliance leaves the embargo setting alone here; a later click, once the
        // relation is below allied, switches the embargo.
        BreakAlliance(*human, m_chosen);
    }
    // Rereads the relation, so the row, the checkbox's title and its latch follow the change.
    Refresh();
}

int32_t CForeignRelationsWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    // Events carry only the low 16 bits of a field's id, so the looked up id is cut to the same
    // width before comparing.
    const auto is = [this, id](const char* name) { return id == (GetObjId(name) & 0xFFFFu); };
    // Returning 1 marks the event as handled here; the other paths return 0.
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(id);
        return 0;
    }
    // The scale moved (its thumb dragged, or the scale clicked): the player's destabilization
    // against the chosen civilization, up to the most allowed.
    if ((kind == wevent::ValueChanged || kind == wevent::FieldChanged) && m_destabilization != nullptr &&
        is("Foreign_Relations_Destabilize_Scale")) {
        classCivilization* human = GameActions::Player();
        if (human != nullptr && IsMetMajorCivilization(m_chosen)) {
            // The scale's value is capped once more before it reaches the game. Only the cost text
            // is rewritten afterwards, so the list is not rebuilt while the thumb is being
            // dragged.
            human->SetDestabilization(std::min(m_destabilization->GetValue(), kMaxDestabilization), m_chosen);
            ShowDestabilizationCost();
        }
        return 0;
    }
    // Here p2 carries the activated row's pointer as an integer, and 0 means no row. The row's
    // entry data is the slot that Refresh stored in it.
    if (kind == wevent::EntryActivated && p2 != 0) {
        auto* entry = reinterpret_cast<CCustomListBoxEntry*>(p2);
        ChooseCivilization(entry->GetEntryData());
        return 0;
    }
    (void)sender;
    (void)p1;
    return 0;
}
