// The trade window's amount popup.
#include "Screens/Diplomacy/TradeAmountPopup.h"

#include "Civs/TradeNegotiation.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Screens/Diplomacy/TradeOfferHost.h"

#include "Window/LayoutPackage.h"
#include "Window/SliderWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cstdlib>

// Lets the player set how much money (kind 0) or influence (kind 1) one side puts into a trade.
// SetAmountKind must come before SetAmount, which places a starting amount in the shared
// negotiation and shows it. Later edits change only m_amount and redraw the controls through
// ShowAmount; Done writes the final amount to the negotiation and Cancel takes the item out, and
// both then notify the host. The spinner moves in steps of 10 once the limit reaches 10, otherwise
// in ones.
int32_t TradeAmountStep(uint32_t limit) {
    return limit >= 10 ? 10 : 1;
}

// Counts decimal digits by repeated division: 250 gives 25, then 2, then 0, so 3 digits. A limit
// of 0 still counts as one digit.
int32_t TradeAmountDigits(uint32_t limit) {
    int32_t digits = 1;
    for (uint32_t rest = limit / 10; rest != 0; rest /= 10) {
        ++digits;
    }
    return digits;
}

// The trade host must not be null and must outlive the popup, since SetAmount, Done and Cancel
// call it directly.
CTradeAmountPopup::CTradeAmountPopup(MWin* parent, ITradeOfferHost* trade) : classEditFieldWin(parent), m_trade(trade) {
    Hide(1);
    SetName("TradeAmountPopup");
}

int32_t CTradeAmountPopup::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPackage(*this, "screens\\TradeNumbersPopupsWnd.dxpack", "Trade_Numbers_Back");
    m_clicks.Resolve(*this, {{"Trade_Numbers_Done_Button", [this] { Done(); }},
                             {"Trade_Numbers_Cancel_Button", [this] { Cancel(); }}});
    // The layout's own width and left edge are kept here because ShowAmount resizes and moves the
    // field; measuring it again later would start from the altered size.
    if (MWin* field = GetField(GetObjId("Trade_Numbers_Amount"))) {
        const WindowRect r = field->GetRect();
        m_fieldWidth = static_cast<int16_t>(r.right - r.left);
        m_fieldX = static_cast<int16_t>(r.left);
    }
    SetFieldText(GetObjId("Trade_Numbers_Title"), GameString("TradeWnd", "AmountPopupHeader"));
    SetFieldText(GetObjId("Trade_Numbers_Cancel_Button"), GameString("TradeWnd", "Cancel"));
    SetFieldText(GetObjId("Trade_Numbers_Done_Button"), GameString("TradeWnd", "Done"));
    return classEditFieldWin::Create();
}

// Any other kind is ignored and the previous one stays in force.
void CTradeAmountPopup::SetAmountKind(int32_t kind) {
    if (kind == 0 || kind == 1) {
        m_kind = kind;
    }
}

void CTradeAmountPopup::SetAmount(int32_t giverSlot, uint32_t start, uint32_t limit, bool balance) {
    // The controls must exist before ShowAmount can fill them.
    if (IsCreated() == 0) {
        Create();
    }
    m_giver = giverSlot;
    m_limit = limit;
    m_amount = std::min(start, limit);
    CTradeNegotiation& talk = m_trade->Negotiation();
    if (m_kind == 0) {
        // The giver's earlier money item goes first, so the new amount replaces it.
        talk.RemoveMoneyItem(giverSlot);
        if (balance) {
            m_amount = talk.BalanceCredits(giverSlot, m_amount, limit);
        } else {
            // Amounts are unsigned but the item takes a signed number. The cap turns 3,000,000,000
            // into 2,147,483,647, where a plain cast would make it negative.
            talk.SetMoneyItem(static_cast<int32_t>(std::min<uint32_t>(m_amount, 0x7FFFFFFF)), giverSlot);
        }
    } else {
        talk.RemoveInfluenceItem(giverSlot);
        talk.SetInfluenceItem(static_cast<int32_t>(std::min<uint32_t>(m_amount, 0x7FFFFFFF)), giverSlot);
    }
    ShowAmount();
    // Evaluated only after the item has been replaced, so the verdict and the line's colour
    // reflect the new amount.
    const uint32_t verdict = talk.EvaluateOffer(nullptr, nullptr, nullptr, true);
    talk.lowerColour = verdict == kTradeAcceptable ? TradeLineColour::Accept
                       : verdict == kTradeNothing  ? TradeLineColour::Neutral
                                                   : TradeLineColour::Reject;
}

void CTradeAmountPopup::ShowAmount() {
    std::string text;
    FormatString(text, "%s: %ld %s", GameString("TradeWnd", "Max"), static_cast<int64_t>(m_limit),
                 m_kind == 0 ? "" : GameString("PlanetWnd", "InfluencePointsUnit"));
    SetFieldText(GetObjId("Trade_Spinner_Title"), text.c_str());
    if (auto* spinner = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Trade_Spinner_Back")))) {
        spinner->SetNumericMode(1);
        // The range is set before the number, so the number meets the new limit and not the one
        // from an earlier showing.
        spinner->SetMinimum(0);
        spinner->SetMaximum(static_cast<int32_t>(std::min<uint32_t>(m_limit, 0x7FFFFFFF)));
        spinner->SetIncrement(TradeAmountStep(m_limit));
        spinner->SetNumber(static_cast<int32_t>(std::min<uint32_t>(m_amount, 0x7FFFFFFF)));
    }
    if (auto* slider = dynamic_cast<SliderWin*>(GetField(GetObjId("Trade_Numbers_Slider_Slider")))) {
        slider->SetRange(static_cast<int32_t>(std::min<uint32_t>(m_limit, 0x7FFFFFFF)), 0);
        slider->SetValue(static_cast<int32_t>(std::min<uint32_t>(m_amount, 0x7FFFFFFF)));
    }
    const uint32_t field = GetObjId("Trade_Numbers_Amount");
    FormatString(text, "%d", static_cast<int64_t>(m_amount));
    SetFieldText(field, text.c_str());
    if (MWin* window = GetField(field); window != nullptr && m_fieldWidth > 0) {
        // Sized by the limit and not the amount, so the field keeps its width while the amount
        // changes. With a layout width of 200 and a limit of 250, a tenth is 20 and there are 3
        // digits: the field becomes 80 wide and starts 70 right of its original left edge.
        const int32_t digits = TradeAmountDigits(m_limit);
        const int32_t tenth = m_fieldWidth / 10;
        window->SetSize(static_cast<int16_t>(tenth * (digits + 1)), window->GetRect().bottom - window->GetRect().top);
        window->SetPosition(static_cast<int16_t>((m_fieldWidth - tenth * digits) / 2 + m_fieldX),
                            static_cast<int16_t>(window->GetRect().top));
    }
}

// Edits made since SetAmount reach the negotiation only here.
void CTradeAmountPopup::Done() {
    CTradeNegotiation& talk = m_trade->Negotiation();
    if (m_kind == 0) {
        talk.SetMoneyItem(static_cast<int32_t>(std::min<uint32_t>(m_amount, 0x7FFFFFFF)), m_giver);
    } else {
        talk.SetInfluenceItem(static_cast<int32_t>(std::min<uint32_t>(m_amount, 0x7FFFFFFF)), m_giver);
    }
    Hide(1);
    m_trade->OfferChanged();
}

// Removes the item altogether, including the starting amount SetAmount placed; an amount offered
// before the popup opened is not put back.
void CTradeAmountPopup::Cancel() {
    CTradeNegotiation& talk = m_trade->Negotiation();
    if (m_kind == 0) {
        talk.RemoveMoneyItem(m_giver);
    } else {
        talk.RemoveInfluenceItem(m_giver);
    }
    Hide(1);
    m_trade->OfferChanged();
}

int32_t CTradeAmountPopup::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    // The Done and Cancel clicks registered in Create are answered here, before the amount
    // controls are looked at.
    if (m_clicks.AnswerScreen(code) != 0) {
        return 1;
    }
    const uint32_t control = code & 0xFFFF;
    // Whichever of the field, the spinner and the slider the player changes, the amount takes its
    // value (at most the limit) and the other two show it.
    switch (EventKind(code)) {
    case wevent::FocusLost:
        if (control == GetObjId("Trade_Numbers_Amount")) {
            const std::string typed = GetFieldText(control);
            // Typing 900 against a limit of 250 gives 250, and ShowAmount writes that back into
            // the field.
            m_amount = std::min<uint32_t>(ReadAmountAtFirstDigit(typed), m_limit);
            ShowAmount();
        }
        return 1;
    case wevent::SpinnerStepped:
        // A numeric spinner reports its index, which does not move: its number is read.
        if (auto* spinner = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Trade_Spinner_Back")));
            spinner != nullptr && p2 == 0) {
            // Negative numbers are raised to 0 before the unsigned cast; otherwise -1 would become
            // 4,294,967,295 and be cut to the limit instead of 0.
            m_amount = std::min<uint32_t>(static_cast<uint32_t>(std::max(spinner->GetNumber(), 0)), m_limit);
            ShowAmount();
        }
        return 1;
    case wevent::FieldChanged:
        // Changes reported by other controls are consumed without touching the amount.
        if (auto* slider = dynamic_cast<SliderWin*>(GetField(GetObjId("Trade_Numbers_Slider_Slider")));
            slider != nullptr && control == GetObjId("Trade_Numbers_Slider_Slider")) {
            m_amount = std::min<uint32_t>(static_cast<uint32_t>(std::max(slider->GetValue(), 0)), m_limit);
            ShowAmount();
        }
        return 1;
    default:
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
}
