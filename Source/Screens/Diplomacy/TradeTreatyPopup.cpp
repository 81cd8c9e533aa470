// The trade window's treaty popup.
#include "Screens/Diplomacy/TradeTreatyPopup.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Civs/TradeNegotiation.h"
#include "Core/GameTexts.h"
#include "Screens/Diplomacy/TradeOfferHost.h"

#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/WindowEvents.h"

// Lets the player name the third civilization of an attack or make-peace treaty. SetTreaty stores
// the treaty and both parties, creates the window on first use and calls Refresh, which lists the
// civilizations that fit. A pick in the list changes the target, and Done writes the treaty into
// the host's negotiation, hides the popup and reports the change. The host must outlive the popup,
// which keeps a plain pointer to it.
CTradeTreatyPopup::CTradeTreatyPopup(MWin* parent, ITradeOfferHost* trade) : classEditFieldWin(parent), m_trade(trade) {
    Hide(1);
    SetName("TradeTreatyPopup");
}

int32_t CTradeTreatyPopup::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPackage(*this, "screens\\TradePopupListWnd.dxpack", "Trade_List_Popup_Back", {.fit = BackFit::Inside});
    // The button named Cancel in the layout is labelled and wired as Done.
    m_clicks.Resolve(*this, {{"Trade_List_Button_Cancel", [this] { Done(); }}});
    m_list = dynamic_cast<ListBoxWin*>(GetField(GetObjId("Trade_List_Listbox")));
    SetFieldText(GetObjId("Trade_List_Title"), GameString("TradeWnd", "TreatyPopupHeader"));
    SetFieldText(GetObjId("Trade_List_Button_Cancel"), GameString("TradeWnd", "Done"));
    return classEditFieldWin::Create();
}

void CTradeTreatyPopup::SetTreaty(int32_t code, int32_t giver, int32_t otherParty) {
    m_code = code;
    m_giver = giver;
    m_otherParty = otherParty;
    if (IsCreated() == 0) {
        Create();
    }
    Refresh();
}

void CTradeTreatyPopup::Refresh() {
    // The target is reset before the early returns, so a missing list or giver leaves -1 and Done
    // then adds no treaty.
    m_target = -1;
    if (m_list == nullptr) {
        return;
    }
    m_list->Clear();
    const classCivilization* giver = GameView::Civ(m_giver);
    if (giver == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (!IsLiving(civ) || civ->civType == kCivTypeMonsters || slot == m_giver || slot == m_otherParty) {
            continue;
        }
        const int32_t relation = giver->GetRelation(slot);
        // Relations are the giver's. Make peace needs an existing war; attack takes relations 2 to
        // 6, so 7 is left out.
        const bool suits = (m_code == kTradeTreatyMakePeace && relation == kRelationWar) ||
                           (m_code == kTradeTreatyAttack && relation >= 2 && relation <= 6);
        if (!suits) {
            continue;
        }
        m_list->AddItem(civ->displayName.c_str(), slot, listplace::Sorted, 0, 0);
        // The lowest fitting slot is the default target, so Done works without a pick. The list is
        // sorted, so this need not be its top row.
        if (m_target == -1) {
            m_target = slot;
        }
    }
}

void CTradeTreatyPopup::Done() {
    CTradeNegotiation& talk = m_trade->Negotiation();
    if (m_target >= 0) {
        talk.AddTreatyItem(m_code, m_giver, m_target);
    }
    Hide(1);
    m_trade->OfferChanged();
}

int32_t CTradeTreatyPopup::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFF;
    switch (kind) {
    case wevent::ItemPicked:
        if (m_list != nullptr && m_list->GetFirstSelectedItem() != nullptr) {
            m_target = m_list->GetFirstSelectedValue();
        }
        return 1;
    case wevent::ButtonClicked:
        m_clicks.Dispatch(control);
        return 1;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    default:
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
}
