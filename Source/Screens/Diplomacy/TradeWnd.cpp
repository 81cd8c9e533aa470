// The trade window: its layout, the category lists filled from the model, the offer lists that
// mirror the negotiation's offer record, the lines, the leader's movie and the buttons.
#include "Screens/Diplomacy/TradeWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Civs/TradeableItems.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Screens/Diplomacy/TradeAmountPopup.h"
#include "Screens/Diplomacy/TradeItemWnd.h"
#include "Screens/Diplomacy/TradeTreatyPopup.h"
#include "Screens/Research/ResearchScreens.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PlayerTint.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"

#include "Window/BinkMovieWin.h"
#include "Window/ComboBoxWin.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <utility>

namespace {

// Runs the trade window as a view of the negotiation model m_talk. An opening goes through
// BeginOpening, the model's own open call and FinishOpening; after that, button and list events
// change the offer record and end in OfferChanged, which lets the model update itself and then
// redraws. ShowNegotiation rebuilds both offer lists from the record, and Refresh refills the
// category lists and button labels. Rows are therefore never edited in place, and a close is
// carried out when the model sets closeRequested. Index 0 or "left" is the human player's half,
// index 1 the other civilization's.
const char* const kTradeTexts = "TradeWnd";
// The category parts of the control names, in kind order: titles, buttons and pictures use the
// first, the lists the second.
const char* const kCategoryNames[CTradeWnd::kCategories][2] = {{"Money", "Money"},       {"Goods", "Goods"},
                                                               {"Treaties", "Treaties"}, {"Systems", "System"},
                                                               {"Tech", "Tech"},         {"Ships", "Ships"}};
// Text keys in the same order as kCategoryNames. The index is the TradeItemKind number minus one,
// so a new kind has to be added at the same place in all these tables.
const char* const kCategoryTitles[CTradeWnd::kCategories] = {"MoneyTitle",   "TradeGoodsTitle", "TreatiesTitle",
                                                             "PlanetsTitle", "TechsTitle",      "ShipsTitle"};
const char* const kCategoryInfo[CTradeWnd::kCategories] = {"MoneyInfo",   "TradeGoodsInfo", "TreatiesInfo",
                                                           "PlanetsInfo", "TechsInfo",      "ShipsInfo"};
// The index is the report number that the chooser stores as its value. Entry 0 stands for no
// report, which shows the leader's movie instead.
const char* const kTradeReportKeys[] = {"NoReport",        "TradeReport", "RelationsReport",
                                        "ViewpointReport", "TechReport",  "TreatiesReport"};
// Used both as the loop limit over kTradeReportKeys and as the upper bound in SelectReport, so it
// has to match the number of keys.
constexpr int32_t kTradeReports = 6;
// Played when the civilization names no music of its own, or when that music is refused or does
// not start.
const char* const kTradeMusic = "Race09";

// The description key of a treaty code; null for the generic treaty and unknown codes. The
// declaration of war has no description of its own and shows the surrender's.
const char* TreatyDescriptionKey(int32_t code) {
    switch (code) {
    case kTradeTreatyPeace:
        return "TreatyDesc_Peace";
    case kTradeTreatyAttack:
        return "TreatyDesc_Attack";
    case kTradeTreatyAlliance:
        return "TreatyDesc_Alliance";
    case kTradeTreatyMakePeace:
        return "TreatyDesc_MakePeace";
    case kTradeTreatySurrender:
    case kTradeTreatyDeclareWar:
        return "TreatyDesc_Surrender";
    case kTradeTreatyBreakAlliance:
        return "TreatyDesc_BreakAlliance";
    case kTradeTreatyShareEconomy:
        return "TreatyDesc_Economy";
    case kTradeTreatyShareResearch:
        return "TreatyDesc_Research";
    case kTradeTreatyBreakShareEconomy:
        return "TreatyDesc_BreakEconomy";
    case kTradeTreatyBreakShareResearch:
        return "TreatyDesc_BreakResearch";
    default:
        return nullptr;
    }
}

// Puts together the layout name of a category control. A null part means the list and takes the
// second name column: (true, 3, nullptr) gives "Trade_L_System_ListBox", while (true, 3, "Title")
// gives "Trade_L_Systems_Title". The category is an unchecked table index from 0 to 5.
std::string TradeControlName(bool left, int32_t category, const char* part) {
    std::string name = "Trade_";
    name += left ? "L_" : "R_";
    name += kCategoryNames[category][part == nullptr ? 1 : 0];
    name += "_";
    name += part == nullptr ? "ListBox" : part;
    return name;
}

} // namespace

// Starts hidden and loads no layout yet; that waits for Create. The movie window type is
// registered here so that it is known before LoadTradeLayout loads the package and looks for the
// movie control in it.
CTradeWnd::CTradeWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterMovieWindowType(*controls);
    }
    SetName("TradeWnd");
}

// Settles who deletes a popup that is both a child window and held by a unique_ptr. If it is still
// in the child list it is alive: it is detached, and the unique_ptr deletes it later. If it is not
// in the list it is already gone, and the pointer is dropped without a delete.
template <class Window> void CTradeWnd::LetGoOfOwnedChild(std::unique_ptr<Window>& child) {
    if (child == nullptr) {
        return;
    }
    for (int i = 0; i < ChildCount(); ++i) {
        // Only the addresses are compared. The popup may already be deleted at this point, so it
        // must not be dereferenced before it has been found among the children.
        if (GetChildLocked(i) == child.get()) {
            RemoveChild(child.get());
            return;
        }
    }
    // The pointer is given up on purpose: deleting it here, or leaving it to the unique_ptr, would
    // free the same window twice.
    static_cast<void>(child.release());
}

CTradeWnd::~CTradeWnd() {
    // A window tree torn down whole (the program's close) has deleted every child of this window
    // before the window itself, the popups it owns among them: those are let go, not deleted twice.
    LetGoOfOwnedChild(m_amountPopup);
    LetGoOfOwnedChild(m_treatyPopup);
    LetGoOfOwnedChild(m_infoBox);
}

// Loads the package once and binds its controls. Both Create and Refresh call it, so whichever
// comes first does the work and later calls return at once.
void CTradeWnd::LoadTradeLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the work starts, so a call that comes back here while the layout is loading does
    // not load it again.
    m_layoutLoaded = true;
    // The line colours come from the preferences and are written back at once, so a player finds
    // them there to change.
    IniSettings& preferences = ShellPreferences();
    // Each pair joins a preference key with the member it fills. The member's present value is
    // passed as the default, so a missing key keeps the built-in colour. The casts carry the 32
    // bits through the signed preference value, and a colour with the top bit set comes back
    // unchanged.
    for (auto [key, colour] : {std::pair<const char*, uint32_t*>{"NeutralFontColor", &m_neutralColour},
                               std::pair<const char*, uint32_t*>{"AcceptFontColor", &m_acceptColour},
                               std::pair<const char*, uint32_t*>{"RejectFontColor", &m_rejectColour}}) {
        *colour = static_cast<uint32_t>(preferences.GetInt(kTradeTexts, key, static_cast<int32_t>(*colour)));
        preferences.SetInt(kTradeTexts, key, static_cast<int32_t>(*colour));
    }
    LoadPackage(*this, "screens\\TradeWnd.dxpack", nullptr);
    // Handlers are found by control name and run from OnEvent through Dispatch. Leave and Close
    // share one handler and differ only in the flag, and the two arrows differ only in the step.
    m_clicks.Resolve(*this, {{"Trade_Leave_Button", [this] { LeavePressed(false); }},
                             {"Trade_Button_Close", [this] { LeavePressed(true); }},
                             {"Trade_Send_Button", [this] { SendPressed(); }},
                             {"Trade_Race_Next_Button", [this] { SwitchTalks(1); }},
                             {"Trade_Race_Back_Button", [this] { SwitchTalks(-1); }},
                             {"Trade_L_Ad_Button", [this] { TakeBackSelected(true); }},
                             {"Trade_R_Ad_Button", [this] { TakeBackSelected(false); }}});
    for (int32_t side = 0; side < 2; ++side) {
        const bool left = side == 0;
        for (int32_t c = 0; c < kCategories; ++c) {
            // The cast gives null when the layout has no such control or it is of another type,
            // which is why later users of m_category test for null.
            auto* list = dynamic_cast<ListBoxWin*>(GetField(GetObjId(TradeControlName(left, c, nullptr).c_str())));
            m_category[static_cast<size_t>(side)][static_cast<size_t>(c)] = list;
            SetFieldText(GetObjId(TradeControlName(left, c, "Title").c_str()),
                         GameString(kTradeTexts, kCategoryTitles[c]));
            // Categories count from 0 and item kinds from 1, hence the added one. CategoryList
            // does the reverse.
            SetPictureFrame(GetObjId(TradeControlName(left, c, "Image").c_str()),
                            CTradeItemWnd::PictureOf(static_cast<TradeItemKind>(c + 1)));
            SetFieldText(GetObjId(TradeControlName(left, c, "Button").c_str()), "?");
            // The category is captured by value because the handler runs long after this loop has
            // ended. The side is not captured, since both halves show the same help text for a
            // category.
            m_clicks.Add(*this, TradeControlName(left, c, "Button").c_str(), [this, c] {
                ShowInfoBox(GameString(kTradeTexts, "Info"), GameString(kTradeTexts, kCategoryInfo[c]));
            });
        }
        m_offer[static_cast<size_t>(side)] =
            dynamic_cast<CCustomListBox*>(GetField(GetObjId(left ? "Trade_L_Items_ListBox" : "Trade_R_Items_ListBox")));
        SetFieldText(GetObjId(left ? "Trade_L_Ad_Button" : "Trade_R_Ad_Button"), GameString(kTradeTexts, "AddBtn"));
    }
    m_movie = dynamic_cast<BinkMovieWin*>(GetField(GetObjId("Trade_Video_Picture")));
    SetFieldText(GetObjId("Trade_Header_Back_Title"), GameString(kTradeTexts, "ScreenTitle"));
    SetFieldText(GetObjId("Trade_View_Title"), GameString(kTradeTexts, "ReportTitle"));
    SetFieldText(GetObjId("Trade_Button_Close"), GameString(kTradeTexts, "DoneBtn"));
    SetFieldText(GetObjId("Trade_Race_Back_Button"), "<");
    SetFieldText(GetObjId("Trade_Race_Next_Button"), ">");
    // The report text shares the video area with the movie. It stays hidden until ShowReport needs
    // it, and PlayLeaderMovie hides it again.
    SetFieldHidden(GetObjId("Trade_Video_FText"), 1, 0);
    m_reportChooser = dynamic_cast<ComboBoxWin*>(GetField(GetObjId("Trade_View_Combo_Back")));
    if (m_reportChooser != nullptr) {
        m_reportChooser->Clear();
        for (int32_t report = 0; report < kTradeReports; ++report) {
            // The value stored with each row is the report number, which comes back in the
            // ComboChosen event and goes to SelectReport.
            m_reportChooser->AddItem(GameString(kTradeTexts, kTradeReportKeys[report]), report, listplace::Last);
        }
        m_reportChooser->SelectValue(0, 0);
    }
    SizeToBack(*this, "Trade_Back");
}

// A second call does nothing and returns 0. The layout is loaded before the base class creates the
// window, and the popups are made afterwards as children of this window, each only if it does not
// exist yet.
int32_t CTradeWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadTradeLayout();
    const int32_t result = classEditFieldWin::Create();
    if (m_amountPopup == nullptr) {
        // This only constructs the popup, with this window as both parent and host. Its own Create
        // runs on first use, in ShowAmountPopupBeside at the latest; the treaty popup's runs in
        // SetTreaty.
        m_amountPopup = std::make_unique<CTradeAmountPopup>(this, this);
    }
    if (m_treatyPopup == nullptr) {
        m_treatyPopup = std::make_unique<CTradeTreatyPopup>(this, this);
    }
    if (m_infoBox == nullptr) {
        // The window's own box, where its layout places it over the window.
        m_infoBox = std::make_unique<CMessageBoxWnd>(this);
        m_infoBox->Create();
        m_infoBox->Hide(0);
    }
    return result;
}

// Maps a kind to its list: kind 1 is index 0 and kind 6 is index 5. A kind outside that range
// gives null instead of reading past the array, and a list missing from the layout gives null too.
ListBoxWin* CTradeWnd::CategoryList(bool left, TradeItemKind kind) const {
    const int32_t c = static_cast<int32_t>(kind) - 1;
    return c >= 0 && c < kCategories ? m_category[left ? 0 : 1][static_cast<size_t>(c)] : nullptr;
}

// Opens the talks that a popup request asks for. The mode is taken from the request and has to be
// set before opening, because FinishOpening ends in Refresh, which picks button labels and tint by
// it. The result is false on both paths, whether or not the talks opened.
bool CTradeWnd::TakePopupRecord(CMessageData*, const PopupRequest& request) {
    CTradeNegotiation& talk = m_talk;
    talk.offer.Clear();
    // Set on every request, to -1 without a ship, so the subject of an earlier request cannot
    // linger.
    talk.starbaseSubject = request.Ship != nullptr ? request.Ship->GetId() : -1;
    // In a tech exchange the request's Tech is the one they give and Flag holds the id of the one
    // asked in return. Without a Tech the request goes on as ordinary talks with the mode it
    // names.
    if (request.Param == kTradeModeTechExchange && request.Tech != nullptr) {
        OpenTechExchange(request.Civ, request.Tech->id, request.Flag);
        return false;
    }
    // Zero or a negative parameter means a plain greeting; a positive one is used as the mode
    // itself.
    talk.mode = request.Param <= 0 ? kTradeModeGreeting : request.Param;
    OpenForCivilization(request.Civ);
    return false;
}

// The order matters: BeginOpening makes sure the window exists, then the model opens, and the
// window is shown only when both agree. False means that no talks were opened.
bool CTradeWnd::OpenForCivilization(int32_t slot) {
    if (!BeginOpening(slot) || !m_talk.Open(slot)) {
        return false;
    }
    FinishOpening();
    return true;
}

bool CTradeWnd::OpenTechExchange(int32_t slot, int32_t theirTech, int32_t yourTech) {
    // A swap offered opens as any talks do: the same checks, music and fresh report.
    if (!BeginOpening(slot) || !m_talk.OpenTechExchange(slot, theirTech, yourTech)) {
        return false;
    }
    FinishOpening();
    return true;
}

// The checks and preparation shared by both ways of opening. It refuses without a galaxy, in a
// computer test game or for an empty civilization slot. The window is created here on first use,
// so the controls and popups exist before FinishOpening touches them.
bool CTradeWnd::BeginOpening(int32_t slot) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || g_computerTestGame || GameView::Civ(slot) == nullptr) {
        return false;
    }
    if (IsCreated() == 0) {
        Create();
    }
    PlayTradeMusic(slot);
    return true;
}

// Shows the window in its starting state: neutral lower text, no report chosen, the leader's movie
// running. ShowNegotiation comes last, so the lists and texts reflect the model as it stands after
// opening.
void CTradeWnd::FinishOpening() {
    SetFieldTextColor(GetObjId("Trade_Lower_FText"), m_neutralColour);
    // Has to come before ShowNegotiation. If the model asks to close at once, CloseScreen would
    // return early on a window that is still hidden and leave out its clean-up.
    Show();
    if (m_reportChooser != nullptr && m_reportChooser->GetCount() > 0) {
        m_reportChooser->SelectValue(0, 0);
    }
    // Set directly instead of through SelectReport, since the movie is started on the next line
    // anyway.
    m_report = 0;
    PlayLeaderMovie();
    ShowNegotiation();
}

// Used when the window closes, an offer is sent or the talks switch, so no popup stays open over
// talks it was not opened for. The popups are null until Create has run.
void CTradeWnd::HidePopups() {
    if (m_amountPopup != nullptr) {
        m_amountPopup->Hide(1);
    }
    if (m_treatyPopup != nullptr) {
        m_treatyPopup->Hide(1);
    }
    if (m_infoBox != nullptr) {
        m_infoBox->Hide(0);
    }
}

void CTradeWnd::CloseScreen() {
    // A hidden window is already closed. Returning here keeps a repeated call from touching the
    // game's music again.
    if (IsHiddenInTree() != 0) {
        return;
    }
    m_talk.UnlockRaceButtons();
    if (m_movie != nullptr) {
        m_movie->Close();
    }
    HidePopups();
    // The talks' music gives way to the game's again.
    if (SoundManager* sound = Shell().sound.get()) {
        sound->SetEventMusicMode(true);
        sound->ResumeMusic();
    }
    // The rows are only a copy of the offer record, so they can go now; ShowNegotiation builds
    // them again at the next opening.
    for (CCustomListBox* list : m_offer) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    Hide(1);
}

// Refills one category list of one half. The number stored with each row is what AddSelectedItems
// later reads back: a money type, a bonus record slot, a treaty code or an id, depending on the
// kind. A missing galaxy or civilization leaves the list empty.
void CTradeWnd::FillCategoryList(bool left, TradeItemKind kind) {
    ListBoxWin* list = CategoryList(left, kind);
    classCivilization* human = m_talk.Human();
    classCivilization* other = m_talk.Other();
    // The items on offer are found over the galaxy of the talks, which the model takes changeable.
    classGalaxy* galaxy = GameActions::Galaxy();
    if (list == nullptr) {
        return;
    }
    list->Clear();
    // While the offer is locked the player cannot pick items, so the list is hidden. It is still
    // filled below.
    if (m_talk.locked) {
        list->Hide(0);
    } else {
        list->Show();
    }
    if (human == nullptr || other == nullptr || galaxy == nullptr) {
        return;
    }
    // The left half lists what the human player can give and the right half what the other
    // civilization can give, so giver and receiver change places with the side.
    classCivilization& side = left ? *human : *other;
    classCivilization& opposite = left ? *other : *human;
    std::string text;
    switch (kind) {
    case TradeItemKind::Money: {
        // While this side's offer holds credits or influence, its row shows the amount chosen;
        // else the treasury (up to 100) and one influence point.
        int32_t credits = std::clamp(side.treasury, 0, 100);
        int32_t influence = 1;
        for (const TradeItem& item : m_talk.offer.Side(left)) {
            if (item.kind == TradeItemKind::Money) {
                (item.value == kTradeMoneyInfluence ? influence : credits) =
                    static_cast<int32_t>(std::min<uint32_t>(item.amount, 0x7FFFFFFF));
            }
        }
        FormatString(text, GameString(kTradeTexts, "Money"), credits);
        list->AddItem(text.c_str(), static_cast<int32_t>(kTradeMoneyCredits), listplace::Last, 0, 0);
        FormatString(text, GameString(kTradeTexts, "Influence"), influence);
        list->AddItem(text.c_str(), static_cast<int32_t>(kTradeMoneyInfluence), listplace::Last, 0, 0);
        break;
    }
    case TradeItemKind::TradeGoods:
        // The stored value is the index into the giver's bonusRecords, and AddSelectedItems uses
        // it as that index again.
        for (int32_t slot : TradeableItems(*galaxy, side, opposite, left, kind, m_talk.offer)) {
            list->AddItem(side.bonusRecords[static_cast<size_t>(slot)].name.c_str(), slot, listplace::Sorted, 0, 0);
        }
        break;
    case TradeItemKind::Treaty:
        for (int32_t code : TradeableItems(*galaxy, side, opposite, left, kind, m_talk.offer)) {
            std::string name;
            // The five codes from peace to surrender have texts of their own. The peace code
            // becomes index 0, so this relies on those codes being consecutive and in the order of
            // the keys. Other codes are named by their distance from the generic treaty.
            if (code >= kTradeTreatyPeace && code <= kTradeTreatySurrender) {
                static const char* const keys[] = {"Diplomacy_PeaceTreaty", "Diplomacy_Attack", "Diplomacy_Alliance",
                                                   "Diplomacy_MakePeace", "Diplomacy_Surrender"};
                name = GameString("Diplomacy", keys[code - kTradeTreatyPeace]);
            } else {
                name = GetTreatyName(code - kTradeTreatyGeneric);
            }
            list->AddItem(name.c_str(), code, listplace::Last, 0, 0);
        }
        break;
    case TradeItemKind::Planet:
        for (int32_t id : TradeableItems(*galaxy, side, opposite, left, kind, m_talk.offer)) {
            list->AddItem(GameView::Planet(id)->GetName().c_str(), id, listplace::Sorted, 0, 0);
        }
        break;
    case TradeItemKind::Tech:
        // Cleared before each fill, so the star's explanation disappears when the list no longer
        // holds a starred technology. The 4 is the index of the technology row in kCategoryNames.
        SetFieldToolTip(GetObjId(TradeControlName(left, 4, "Title").c_str()), "");
        for (int32_t id : TradeableItems(*galaxy, side, opposite, left, kind, m_talk.offer)) {
            const CTechTreeEntry* tech = side.GetTechTree()->FindEntryByID(id, false);
            // A technology of the side's own race is starred, and the title explains the star.
            if (tech->uniqueOwnerSlot == side.slotIndex) {
                list->AddItem(("* " + tech->displayName).c_str(), id, listplace::Sorted, 0, 0);
                SetFieldToolTip(GetObjId(TradeControlName(left, 4, "Title").c_str()),
                                GameString(kTradeTexts, "Asterisk"));
            } else {
                list->AddItem(tech->displayName.c_str(), id, listplace::Sorted, 0, 0);
            }
        }
        break;
    case TradeItemKind::Ship:
        for (int32_t id : TradeableItems(*galaxy, side, opposite, left, kind, m_talk.offer)) {
            // An id that no longer leads to a ship is skipped instead of being listed without a
            // name.
            if (const classStarShip* ship = GameView::Ship(id)) {
                list->AddItem(ship->GetName().c_str(), id, listplace::Sorted, 0, 0);
            }
        }
        break;
    default:
        break;
    }
}

// Redraws what depends on the state of the talks but not the offer lists, which ShowNegotiation
// rebuilds. Without both civilizations it leaves the window as it is.
void CTradeWnd::Refresh() {
    classCivilization* human = m_talk.Human();
    classCivilization* other = m_talk.Other();
    if (human == nullptr || other == nullptr) {
        return;
    }
    LoadTradeLayout();
    // The window takes the other civilization's colour in every mode except 0, which uses the
    // human player's.
    SetTint(InterfaceColourOf(m_talk.mode != 0 ? other : human));
    const uint32_t send = GetObjId("Trade_Send_Button");
    // In the team-up and starbase-concern modes there is nothing to send, so the button is hidden,
    // unless the offer is locked and needs it as Accept.
    const bool hideSend =
        !m_talk.locked && (m_talk.mode == kTradeModeTeamUp || m_talk.mode == kTradeModeStarbaseConcern);
    SetFieldHidden(send, hideSend ? 1 : 0, 0);
    SetFieldText(send,
                 GameString(kTradeTexts, m_talk.locked || m_talk.mode == kTradeModeWantsPeace ? "Accept" : "SendBtn"));
    // The two labels do not always change together. In a cry for help the leave button reads as
    // Reject while the send button keeps its usual label; in a locked offer or a plea for peace
    // they form an Accept and Reject pair.
    const bool reject = m_talk.locked || m_talk.mode == kTradeModeWantsPeace || m_talk.mode == kTradeModeCryForHelp;
    SetFieldText(GetObjId("Trade_Leave_Button"), GameString(kTradeTexts, reject ? "RejectBtn" : "ClearBtn"));
    // A break or declaration in the human player's offer excludes every other item: all twelve
    // category lists stay empty while it is there.
    bool breakOffered = false;
    for (const TradeItem& item : m_talk.offer.human) {
        // The code means something only for treaty items. For other kinds the value is an id or a
        // slot, so the kind is tested before the code counts.
        const int32_t code = TradeTreatyCode(item.value);
        breakOffered =
            breakOffered || (item.kind == TradeItemKind::Treaty &&
                             (code == kTradeTreatyBreakAlliance || code == kTradeTreatyDeclareWar ||
                              code == kTradeTreatyBreakShareEconomy || code == kTradeTreatyBreakShareResearch));
    }
    // Runs over the kind numbers 1 to 6, not the category indexes. The lists are filled first even
    // when a break is offered, because FillCategoryList also sets whether each list is shown or
    // hidden.
    for (int32_t c = 1; c <= kCategories; ++c) {
        FillCategoryList(true, static_cast<TradeItemKind>(c));
        FillCategoryList(false, static_cast<TradeItemKind>(c));
        if (breakOffered) {
            CategoryList(true, static_cast<TradeItemKind>(c))->Clear();
            CategoryList(false, static_cast<TradeItemKind>(c))->Clear();
        }
    }
    std::string text;
    FormatString(text, "%s: %s", other->raceLeader, other->displayName);
    SetFieldText(GetObjId("Trade_Video_Title"), text.c_str());
    FormatString(text, "%s", GameString(kTradeTexts, "We Have"));
    SetFieldText(GetObjId("Trade_L_Title"), text.c_str());
    FormatString(text, GameString(kTradeTexts, "They Have"), other->displayName);
    SetFieldText(GetObjId("Trade_R_Title"), text.c_str());
    // Logo paths come with the civilization's data. One that fails the path check is passed as
    // null, so no picture is loaded from it.
    SetPictureFrame(GetObjId("Trade_Lower_Logo_Picture"), IsSafeDataPath(human->logo) ? human->logo.c_str() : nullptr);
    SetPictureFrame(GetObjId("Trade_Upper_Logo_Picture"), IsSafeDataPath(other->logo) ? other->logo.c_str() : nullptr);
    // A locked offer has to be answered first, so the arrows to other civilizations are disabled.
    // SwitchTalks tests the same lock itself.
    SetFieldDisabled(GetObjId("Trade_Race_Next_Button"), m_talk.locked ? 1 : 0, 1);
    SetFieldDisabled(GetObjId("Trade_Race_Back_Button"), m_talk.locked ? 1 : 0, 1);
}

// Turns the verdict colour set by the model into one of the three colours read from the
// preferences. Any value other than accept or reject counts as neutral.
uint32_t CTradeWnd::LowerTextColour() const {
    switch (m_talk.lowerColour) {
    case TradeLineColour::Accept:
        return m_acceptColour;
    case TradeLineColour::Reject:
        return m_rejectColour;
    default:
        return m_neutralColour;
    }
}

// Brings the whole window in line with the model. Call it after each change to m_talk. It may
// close the window instead of drawing it, so callers should not count on the window still being
// visible afterwards.
void CTradeWnd::ShowNegotiation() {
    if (m_talk.closeRequested) {
        // Cleared before closing, so the request is acted on once and does not shut the next talks
        // as soon as they open.
        m_talk.closeRequested = false;
        CloseScreen();
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        CCustomListBox* list = m_offer[static_cast<size_t>(side)];
        if (list == nullptr) {
            continue;
        }
        // The list owns its entries: each entry has that one owner until the list lets it go.
        list->SetOwnsEntries(1);
        // The old rows are removed, and deleted by the list that owns them. A pointer to an offer
        // row is therefore invalid after this call.
        list->RemoveAllEntries();
        for (const TradeItem& item : m_talk.offer.Side(side == 0)) {
            // All rows pass the same layout cache to LoadPackage, on both sides and across
            // rebuilds.
            auto* entry = new CTradeItemWnd(list, item.kind, &m_itemLayoutCache);
            // The record's value travels with the row, so a later removal can name the exact item
            // by side, kind and value.
            entry->SetValue(item.value);
            entry->SetItemText(item.text);
            list->AppendEntry(entry, 1, 0);
        }
        list->Layout();
    }
    Refresh();
    // The texts are set after Refresh, and the colour last, so the neutral colour from
    // FinishOpening gives way to the model's verdict.
    SetFieldFormattedText(GetObjId("Trade_Upper_FText"), m_talk.upperText.c_str());
    SetFieldFormattedText(GetObjId("Trade_Lower_FText"), m_talk.lowerText.c_str());
    SetFieldTextColor(GetObjId("Trade_Lower_FText"), LowerTextColour());
}

// Starts the leader's movie, or a still picture if no movie opens. It also undoes ShowReport by
// showing the movie control again and hiding the report text.
void CTradeWnd::PlayLeaderMovie() {
    classCivilization* other = m_talk.Other();
    classCivilization* human = m_talk.Human();
    if (m_movie == nullptr || other == nullptr || human == nullptr) {
        return;
    }
    m_movie->Close();
    m_movie->Show();
    const int32_t relation = other->GetRelation(human->slotIndex);
    // The relation is the other civilization's view of the human player: 3 and below picks the
    // unfriendly movie, 4 to 6 the default one, and 7 and above the friendly one.
    const std::string& chosen = relation <= 3   ? other->unfriendlyTradeMovie
                                : relation >= 7 ? other->friendlyTradeMovie
                                                : other->defaultTradeMovie;
    // Names come from race files players make: only plain names are opened.
    auto tryOpen = [&](const std::string& name, bool inMovies) {
        if (name.empty() || !IsSafeDataPath(name)) {
            return false;
        }
        const std::string path = inMovies ? "Movies\\" + name : name;
        // Open returns 0 on success, so the helper turns that into true.
        return m_movie->Open(path.c_str(), 30.0, 1, 1) == 0;
    };
    // Tried in order until one opens: the movie for the relation, the default movie, the portrait
    // and then the logo. The movies are looked up under the Movies folder; the portrait and logo
    // names are used as they are.
    if (!tryOpen(chosen, true) && !tryOpen(other->defaultTradeMovie, true) &&
        !tryOpen(other->defaultTradePortrait, false)) {
        tryOpen(other->logo, false);
    }
    SetFieldHidden(GetObjId("Trade_Video_FText"), 1, 0);
}

// The model goes first, so the texts, colour and lists drawn next already answer the changed
// offer. The popups reach this through ITradeOfferHost, and the window's own handlers end here
// too.
void CTradeWnd::OfferChanged() {
    m_talk.UpdateOffer();
    ShowNegotiation();
}

// Moves the selected rows of a category list into the giver's half of the offer. Credits,
// influence and treaties with a third party open a popup that completes the item; other kinds go
// into the record directly. A locked offer accepts nothing.
void CTradeWnd::AddSelectedItems(bool left, TradeItemKind kind) {
    ListBoxWin* list = CategoryList(left, kind);
    classCivilization* human = m_talk.Human();
    classCivilization* other = m_talk.Other();
    if (list == nullptr || human == nullptr || other == nullptr || m_talk.locked) {
        return;
    }
    classCivilization& giver = left ? *human : *other;
    classCivilization& receiver = left ? *other : *human;
    std::vector<int32_t> values;
    // The values are copied out before any of them is acted on. Setting an amount can change the
    // offer and so refill this very list, which would leave a pointer to one of its items
    // dangling.
    for (ListBoxItem* item = list->GetFirstItem(); item != nullptr; item = item->next) {
        if (item->IsSelected()) {
            values.push_back(item->value);
        }
    }
    for (const int32_t value : values) {
        switch (kind) {
        case TradeItemKind::Money: {
            if (value == static_cast<int32_t>(kTradeMoneyInfluence)) {
                if (m_amountPopup != nullptr) {
                    m_amountPopup->SetAmountKind(1);
                    // Influence starts at 1 and has no balancing. Negative influence is raised to
                    // 0 first, since the cast to unsigned would otherwise turn it into an enormous
                    // limit.
                    m_amountPopup->SetAmount(giver.slotIndex, 1,
                                             static_cast<uint32_t>(std::max(giver.accumulatedInfluence, 0)), false);
                    ShowAmountPopupBeside(list);
                }
                break;
            }
            // Leaves only a positive treasury for the code below, where it is cast to the unsigned
            // limit of the popup.
            if (giver.treasury <= 0) {
                std::string text;
                FormatString(text, GameString(kTradeTexts, left ? "NoMoneyForTradePlayer" : "NoMoneyForTradePartner"),
                             other->displayName);
                ShowInfoBox(GameString(kTradeTexts, "Info"), text);
                break;
            }
            int64_t balance = 0;
            // The sign tells which side has to add credits: below zero the human player, above
            // zero the other civilization.
            m_talk.EvaluateOffer(&balance, nullptr, nullptr, true);
            uint32_t start = 100;
            bool balancing = false;
            // With a balance of -250, credits from the left start at 250 and are balanced from
            // there, while credits from the right start at 100 without balancing. With +250 the
            // sides change roles. The negation is done in 64 bits and the result capped to what
            // the 32-bit amount can hold.
            if (balance < 0 && left) {
                start = static_cast<uint32_t>(std::min<int64_t>(-balance, 0xFFFFFFFFll));
                balancing = true;
            } else if (balance > 0 && !left) {
                start = static_cast<uint32_t>(std::min<int64_t>(balance, 0xFFFFFFFFll));
                balancing = true;
            }
            if (m_amountPopup != nullptr) {
                m_amountPopup->SetAmountKind(0);
                // The treasury is the limit, so with 60 credits a start of 100 comes down to 60.
                m_amountPopup->SetAmount(giver.slotIndex, start, static_cast<uint32_t>(giver.treasury), balancing);
                ShowAmountPopupBeside(list);
            }
            break;
        }
        case TradeItemKind::Treaty:
            // Peace and alliance bind both parties, so the model has calls for them that take no
            // giver. Their removal in OnEvent uses the matching pair.
            if (value == kTradeTreatyPeace) {
                m_talk.AddPeaceTreatyBoth();
            } else if (value == kTradeTreatyAlliance) {
                m_talk.AddAllianceBoth();
            } else if (value == kTradeTreatyAttack || value == kTradeTreatyMakePeace) {
                // The treaty popup names the third party; Done puts the treaty into the offer.
                if (m_treatyPopup != nullptr) {
                    m_treatyPopup->SetTreaty(value, giver.slotIndex, receiver.slotIndex);
                    m_treatyPopup->SetPopup(1);
                    m_treatyPopup->Show();
                }
            } else {
                // These treaties name no third civilization, so the giver's slot also fills the
                // target argument.
                m_talk.AddTreatyItem(value, giver.slotIndex, giver.slotIndex);
            }
            break;
        case TradeItemKind::TradeGoods:
            // The row's value is used as an array index, so it is checked against the number of
            // bonus records first.
            if (value >= 0 && value < kBonusRecordCount) {
                m_talk.offer.Put(left, TradeItem{TradeItemKind::TradeGoods, static_cast<uint32_t>(value), 1,
                                                 giver.bonusRecords[static_cast<size_t>(value)].name});
            }
            break;
        case TradeItemKind::Planet:
            m_talk.AddPlanetItem(value);
            break;
        case TradeItemKind::Tech:
            m_talk.AddTechItem(value, giver.slotIndex);
            break;
        case TradeItemKind::Ship: {
            // The result is the slot of the civilization named in the explanation, or a negative
            // number when the ship may be added.
            const int32_t refused = m_talk.StarbaseRuleOnAdd(value);
            if (refused >= 0) {
                // The starbase stays: its row is deselected in every list of the giver's half, the
                // rule is explained and the rest of the selection waits.
                for (int32_t c = 1; c <= kCategories; ++c) {
                    if (ListBoxWin* half = CategoryList(left, static_cast<TradeItemKind>(c))) {
                        half->ClearSelection();
                    }
                }
                ShowStarbaseRuleMessage(true, value, refused);
                // Items added earlier in the same selection stay in the offer, so the model and
                // the lists must still be updated before leaving.
                OfferChanged();
                return;
            }
            m_talk.AddShipItem(value);
            break;
        }
        default:
            break;
        }
    }
    OfferChanged();
}

// The popups are hidden first, so no amount or treaty left open can change the offer after it has
// been sent.
void CTradeWnd::SendPressed() {
    HidePopups();
    m_talk.SendOffer();
    ShowNegotiation();
}

// The model decides what leaving means, with the flag telling it which of the two buttons was
// used. The window closes only if the model asks for it; otherwise the talks go on and are drawn
// again.
void CTradeWnd::LeavePressed(bool closeButton) {
    m_talk.OnLeave(closeButton);
    if (m_talk.closeRequested) {
        m_talk.closeRequested = false;
        CloseScreen();
        return;
    }
    ShowNegotiation();
}

// The step is 1 for the next civilization and -1 for the previous one. A locked offer keeps the
// current talks, though the popups are hidden all the same.
void CTradeWnd::SwitchTalks(int32_t step) {
    // An amount, a treaty target or a note asked in these talks does not carry over to the next
    // empire's.
    HidePopups();
    if (!m_talk.locked) {
        const int32_t next = m_talk.FindNextCivilization(step);
        // A negative result means there is nobody to switch to. The current talks then stay, and
        // neither music nor movie restarts.
        if (next >= 0 && m_talk.SwitchCivilization(next)) {
            // The talks with the next empire open as any talks do: its music, the lower text in
            // the neutral colour, no report chosen, its leader.
            PlayTradeMusic(next);
            FinishOpening();
        }
    }
}

// Takes the selected entries of one half of the offer back.
void CTradeWnd::TakeBackSelected(bool left) {
    CCustomListBox* list = OfferList(left);
    if (m_talk.locked || list == nullptr) {
        return;
    }
    // TakeItemBack changes only the record, not this list, so the indexes hold for the whole loop.
    // The rows are rebuilt once, by OfferChanged after it.
    for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
        auto* entry = dynamic_cast<CTradeItemWnd*>(list->GetEntry(i));
        if (entry != nullptr && entry->IsSelected() != 0) {
            TakeItemBack(left, entry->GetKind(), entry->GetValue());
        }
    }
    OfferChanged();
}

// The event code carries the kind of event and, in its low 16 bits, the control it came from. A
// result of 1 marks the event as handled; kinds not named here go to the base class.
int32_t CTradeWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFF;
    switch (kind) {
    case wevent::ButtonClicked: {
        // The click sound comes from the galaxy and is skipped without one; the button still
        // works.
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            galaxy->PlayAlignmentClick(2);
        }
        m_clicks.Dispatch(control);
        return 1;
    }
    case wevent::ItemPicked:
        for (int32_t c = 0; c < kCategories; ++c) {
            for (const bool left : {true, false}) {
                ListBoxWin* list = m_category[left ? 0 : 1][static_cast<size_t>(c)];
                if (list != nullptr &&
                    (control == GetObjId(TradeControlName(left, c, nullptr).c_str()) || sender == list)) {
                    AddSelectedItems(left, static_cast<TradeItemKind>(c + 1));
                    return 1;
                }
            }
        }
        return 1;
    case wevent::EntryActivated: {
        // The second parameter carries the entry's address as a number. The cast back has to name
        // the list box's entry type first; the dynamic_cast then lets through only the trade
        // window's own rows.
        auto* entry = dynamic_cast<CTradeItemWnd*>(reinterpret_cast<CCustomListBoxEntry*>(p2));
        if (entry == nullptr || m_talk.locked) {
            return 1;
        }
        // Side, kind and value are read before the offer changes. OfferChanged rebuilds the lists
        // and deletes this entry, so it must not be used after that call.
        const bool left = entry->GetList() == OfferList(true);
        const TradeItemKind itemKind = entry->GetKind();
        const uint32_t value = entry->GetValue();
        if (itemKind == TradeItemKind::Treaty && TradeTreatyCode(value) == kTradeTreatyPeace) {
            m_talk.RemovePeaceTreatyBoth();
        } else if (itemKind == TradeItemKind::Treaty && TradeTreatyCode(value) == kTradeTreatyAlliance) {
            m_talk.RemoveAllianceBoth();
        } else {
            TakeItemBack(left, itemKind, value);
        }
        OfferChanged();
        return 1;
    }
    case wevent::ItemRightClicked:
        for (int32_t c = 0; c < kCategories; ++c) {
            for (const bool left : {true, false}) {
                ListBoxWin* list = m_category[left ? 0 : 1][static_cast<size_t>(c)];
                if (list != nullptr &&
                    (control == GetObjId(TradeControlName(left, c, nullptr).c_str()) || sender == list)) {
                    // For this event the first parameter is the value of the row under the mouse,
                    // not its position.
                    ShowCategoryItemInfo(left, static_cast<TradeItemKind>(c + 1), static_cast<int32_t>(p1));
                    return 1;
                }
            }
        }
        return 1;
    case wevent::EntryRightClicked: {
        auto* entry = dynamic_cast<CTradeItemWnd*>(reinterpret_cast<CCustomListBoxEntry*>(p2));
        if (entry != nullptr) {
            ShowItemInfo(entry->GetKind(), entry->GetValue());
        }
        return 1;
    }
    case wevent::ComboChosen:
        SelectReport(static_cast<int32_t>(p1));
        return 1;
    case wevent::MovieEnded:
    case wevent::MovieSkipped:
        return 1;
    default:
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
}

// Called before the window is shown and again on each switch of talks. When music is muted it
// silences what is playing and starts nothing.
void CTradeWnd::PlayTradeMusic(int32_t slot) {
    SoundManager* sound = Shell().sound.get();
    const classCivilization* other = GameView::Civ(slot);
    if (sound == nullptr) {
        return;
    }
    if (sound->IsMusicMuted()) {
        sound->SilenceMusic(true);
        return;
    }
    const std::string own = other != nullptr ? other->raceMusic : std::string();
    // The name comes from the civilization's data, so only a plain file name is tried. An empty or
    // refused name, or a sound that does not start, leads to the common trade music.
    if (own.empty() || !IsPlainFileName(own) || !sound->PlaySound(own.c_str())) {
        sound->PlaySound(kTradeMusic);
    }
}

// Switches the video area between the movie, report 0, and the text of reports 1 to 5. Numbers
// outside that range are ignored.
void CTradeWnd::SelectReport(int32_t report) {
    if (report < 0 || report >= kTradeReports) {
        return;
    }
    m_report = report;
    // When the choice came from the chooser itself its value already matches, so it is set only
    // when the call came with a different one.
    if (m_reportChooser != nullptr && m_reportChooser->GetSelectedValue() != report) {
        m_reportChooser->SelectValue(report, 0);
    }
    if (report == 0) {
        PlayLeaderMovie();
    } else {
        ShowReport(report);
    }
}

void CTradeWnd::ShowReport(int32_t report) {
    if (m_movie != nullptr) {
        // The movie is closed as well as hidden, because the text takes over its place.
        // PlayLeaderMovie opens it afresh when report 0 is chosen.
        m_movie->Close();
        m_movie->Hide(0);
    }
    const uint32_t text = GetObjId("Trade_Video_FText");
    SetFieldHidden(text, 0, 0);
    SetFieldFormattedText(text, m_talk.BuildReport(report).c_str());
}

// One box serves the category help, item descriptions and refusals alike. Before Create has made
// the box, the call does nothing.
void CTradeWnd::ShowInfoBox(const std::string& title, const std::string& text) {
    if (m_infoBox == nullptr) {
        return;
    }
    auto* message = new CMessageData;
    message->SetCaption(title.c_str());
    message->SetText(text.c_str());
    message->SetPicture(GetPlayerMessagePortrait().c_str());
    // The message is handed to the box and not touched here again.
    m_infoBox->SetMessage(message);
    m_infoBox->SetPopup(1);
    m_infoBox->Show();
}

void CTradeWnd::ShowCategoryItemInfo(bool left, TradeItemKind kind, int32_t value) {
    if (ListBoxWin* list = CategoryList(left, kind)) {
        // The row is selected first, so the player sees which item the description belongs to.
        list->SelectItemByValue(value, 0);
    }
    if (kind == TradeItemKind::Treaty) {
        // A category row holds the bare treaty code, while ShowItemInfo expects the packed form
        // used in offer items. The code is packed with 0 as the other part, which does not matter
        // because only the code is read out again.
        ShowItemInfo(kind, TradeTreatyValue(value, 0));
    } else {
        ShowItemInfo(kind, static_cast<uint32_t>(value));
    }
}

// Explains an item from either a category list or an offer list. Money, trade goods and planets
// have no description here, so a right click on them shows nothing.
void CTradeWnd::ShowItemInfo(TradeItemKind kind, uint32_t value) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    switch (kind) {
    case TradeItemKind::Treaty:
        // A treaty without a description key opens no box at all.
        if (const char* key = TreatyDescriptionKey(TradeTreatyCode(value))) {
            ShowInfoBox(GameString(kTradeTexts, "Info"), GameString("Diplomacy", key));
        }
        break;
    case TradeItemKind::Tech: {
        // The technology details popup where the game made one, else its description in the box.
        const classCivilization* human = m_talk.Human();
        CTechTree* tree = human != nullptr ? human->GetTechTree() : nullptr;
        CTechTreeEntry* entry = tree != nullptr ? tree->FindEntryByID(static_cast<int32_t>(value), false) : nullptr;
        // The human player's tree is searched first. A technology found only in the other
        // civilization's tree is taken from there.
        if (entry == nullptr) {
            const classCivilization* other = m_talk.Other();
            tree = other != nullptr ? other->GetTechTree() : nullptr;
            entry = tree != nullptr ? tree->FindEntryByID(static_cast<int32_t>(value), false) : nullptr;
        }
        if (entry != nullptr && FindCreatedScreen("CTechDetailsWnd") != nullptr) {
            ShowTechDetailsPopup(entry);
        } else if (const classTech* tech = galaxy->GetTech(static_cast<int32_t>(value), true)) {
            ShowInfoBox(tech->displayName, tech->description);
        }
        break;
    }
    case TradeItemKind::Ship: {
        const classStarShip* ship = GameView::Ship(static_cast<int32_t>(value));
        if (ship == nullptr || ship->IsDestroyed()) {
            break;
        }
        // A starbase gets a general explanation in the box instead of the ship report.
        if (ship->IsStarbase()) {
            ShowInfoBox(ship->GetName(), GameString("Diplomacy", "StarbaseInfo"));
        } else if (PopupManager* popups = GetPopupManager()) {
            PopupRequest request;
            // The ship is fetched a second time because the request takes a changeable pointer,
            // while the one above is read-only.
            request.Ship = GameActions::Ship(static_cast<int32_t>(value));
            popups->Add(kPopupShipReport, request);
        }
        break;
    }
    default:
        break;
    }
}

// Explains why a starbase could not be added to the offer or taken out of it. The slot is the
// civilization returned by the rule check; the text names it together with the ship and the ship's
// sector.
void CTradeWnd::ShowStarbaseRuleMessage(bool adding, int32_t shipId, int32_t slot) {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classStarShip* ship = galaxy != nullptr ? GameView::Ship(shipId) : nullptr;
    const classCivilization* civ = GameView::Civ(slot);
    if (ship == nullptr || civ == nullptr) {
        return;
    }
    int32_t column = 0;
    int32_t row = 0;
    // Fills column and row from the one packed key, so the message can give the sector as two
    // numbers.
    CSectorMapper::SplitSectorKey(ship->GetSectorKey(), column, row);
    std::string text;
    FormatString(text, GameString(kTradeTexts, adding ? "StarbaseRuleAdd" : "StarbaseRuleRemove"), ship->GetName(),
                 civ->displayName, column, row);
    ShowInfoBox(GameString(kTradeTexts, "Info"), text);
}

// Removes one item from the record unless the starbase rule forbids it; then the item stays and
// the reason is shown. The window is not redrawn here: callers finish with OfferChanged, once for
// all the items they took back.
void CTradeWnd::TakeItemBack(bool left, TradeItemKind kind, uint32_t value) {
    if (kind == TradeItemKind::Ship) {
        const int32_t refused = m_talk.StarbaseRuleOnRemove(static_cast<int32_t>(value));
        if (refused >= 0) {
            ShowStarbaseRuleMessage(false, static_cast<int32_t>(value), refused);
            return;
        }
    }
    m_talk.offer.Remove(left, kind, value);
}

void CTradeWnd::ShowAmountPopupBeside(ListBoxWin* list) {
    if (m_amountPopup == nullptr) {
        return;
    }
    // The popup has to exist before it is measured below, since its size comes from its layout.
    if (m_amountPopup->IsCreated() == 0) {
        m_amountPopup->Create();
    }
    // Right of the list and centred on its middle; moved left to keep 10 pixels from the
    // window's right edge, and kept inside the window.
    if (list != nullptr) {
        const WindowRect own = GetScreenRect();
        const WindowRect beside = list->GetScreenRect();
        const WindowRect size = m_amountPopup->GetRect();
        const int32_t width = size.right - size.left;
        const int32_t height = size.bottom - size.top;
        const int32_t room = own.right - own.left;
        const int32_t tall = own.bottom - own.top;
        // The rectangles are in screen coordinates, so the window's left edge is subtracted. With
        // a window from 100 to 900, a list ending at 860 and a popup 200 wide, the choice is
        // between 760 and 800 - 10 - 200 = 590, so x is 590. A popup too wide for the window
        // starts at 0.
        const int32_t x = std::max(std::min(beside.right - own.left, room - 10 - width), 0);
        const int32_t y =
            std::clamp((beside.top + beside.bottom) / 2 - own.top - height / 2, 0, std::max(tall - height, 0));
        m_amountPopup->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
    m_amountPopup->SetPopup(1);
    m_amountPopup->Show();
}
