// The trade window's amount popup: how many credits or influence points a side gives, typed,
// stepped or slid up to a limit; for credits it can settle on the amount that just balances the
// offer.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>

class ITradeOfferHost;
class MWin;

// The spinner's step for a limit (10 from a limit of 10, else 1) and the digits of a limit (at
// least 1): the entry field is sized for them.
int32_t TradeAmountStep(uint32_t limit);
int32_t TradeAmountDigits(uint32_t limit);

class CTradeAmountPopup : public classEditFieldWin {
public:
    // The popup is a child of the trade window, which is its host.
    CTradeAmountPopup(MWin* parent, ITradeOfferHost* trade);
    ~CTradeAmountPopup() override = default;

    int32_t Create() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // 0 credits, 1 influence; any other value is ignored.
    void SetAmountKind(int32_t kind);
    // Sets the amount (at most the limit) for the giver; credits with balancing settle on the
    // amount that tips the other civilization's verdict. The offer gets the entry at once.
    void SetAmount(int32_t giverSlot, uint32_t start, uint32_t limit, bool balance);
    uint32_t GetAmount() const { return m_amount; }
    uint32_t GetLimit() const { return m_limit; }
    int32_t GetStep() const { return TradeAmountStep(m_limit); }
    // Done puts the amount into the offer, Cancel takes it out; both hide the popup.
    void Done();
    void Cancel();

private:
    void ShowAmount();

    ITradeOfferHost* m_trade;
    int32_t m_kind = 0;
    uint32_t m_amount = 0;
    uint32_t m_limit = 0;
    int32_t m_giver = -1;
    int16_t m_fieldWidth = 0;
    int16_t m_fieldX = 0;
    ClickTable m_clicks;
};
