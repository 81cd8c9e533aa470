// The trade window's treaty popup: which third civilization an attack (code 56) or make-peace
// (code 58) treaty names.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>

class ITradeOfferHost;
class MWin;
class ListBoxWin;

class CTradeTreatyPopup : public classEditFieldWin {
public:
    // The popup is a child of the trade window, which is its host.
    CTradeTreatyPopup(MWin* parent, ITradeOfferHost* trade);
    ~CTradeTreatyPopup() override = default;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The treaty (56 or 58), its giver and the other party; refreshes the candidates.
    void SetTreaty(int32_t code, int32_t giver, int32_t otherParty);
    int32_t GetTarget() const { return m_target; }
    void SetTarget(int32_t slot) { m_target = slot; }
    ListBoxWin* GetList() const { return m_list; }
    // With a target, the treaty goes into the giver's offer; the popup hides either way.
    void Done();

private:
    ITradeOfferHost* m_trade;
    ListBoxWin* m_list = nullptr;
    int32_t m_giver = -1;
    int32_t m_otherParty = -1;
    int32_t m_code = 0;
    int32_t m_target = -1;
    ClickTable m_clicks;
};
