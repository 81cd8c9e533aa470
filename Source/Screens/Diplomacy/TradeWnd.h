// The trade window: the negotiation between the human player and one other civilization. The left
// half lists what the human player has and offers, the right half what the other civilization has
// and gives; the upper text is the other civilization's line, the lower text the human player's.
// The negotiation itself (offer record, valuation, execution, replies) is the model's
// CTradeNegotiation; the window fills its lists from the model and mirrors the offer record.
#pragma once

#include "Civs/TradeNegotiation.h"
#include "Shell/PopupRecordWindow.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BinkMovieWin;
class CCustomListBox;
class CTradeAmountPopup;
class CTradeItemWnd;
class CTradeTreatyPopup;
class ListBoxWin;

class CTradeWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    // Category order of each half (kinds 1-6).
    static constexpr int32_t kCategories = 6;

    explicit CTradeWnd(MWin* parent);
    ~CTradeWnd() override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // The popup manager's trade request: the civilization, the mode (0 or 1 talks the player asked
    // for), a technology exchange's two technologies, a starbase subject.
    bool TakePopupRecord(CMessageData* message, const PopupRequest& request) override;

    // Opens the talks with a civilization in the negotiation's current mode; false (and nothing
    // shown) for a missing civilization or a game of computer players only.
    bool OpenForCivilization(int32_t slot);
    bool OpenTechExchange(int32_t slot, int32_t theirTech, int32_t yourTech);
    // Unlocks, closes the movie and hides the window.
    void CloseScreen();

    CTradeNegotiation& Negotiation() { return m_talk; }
    // The category list of a half (left: the human player's) and kind 1-6, the offer lists.
    ListBoxWin* CategoryList(bool left, TradeItemKind kind) const;
    CCustomListBox* OfferList(bool left) const { return m_offer[left ? 0 : 1]; }
    CTradeAmountPopup* AmountPopup() const { return m_amountPopup.get(); }
    CTradeTreatyPopup* TreatyPopup() const { return m_treatyPopup.get(); }
    std::vector<EditFieldDef>* ItemLayoutCache() { return &m_itemLayoutCache; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    // Puts the selected rows of a category list into the offer (a click on a row).
    void AddSelectedItems(bool left, TradeItemKind kind);
    // The offer record changed: the conversation follows, the lists show it again.
    void OfferChanged();
    // Shows the model's offer record in the two offer lists and both lines.
    void ShowNegotiation();
    uint32_t LowerTextColour() const;

private:
    void LoadTradeLayout();
    void FillCategoryList(bool left, TradeItemKind kind);
    void PlayLeaderMovie();
    void SendPressed();
    void LeavePressed(bool closeButton);

    CTradeNegotiation m_talk;
    std::vector<EditFieldDef> m_itemLayoutCache;
    std::array<std::array<ListBoxWin*, kCategories>, 2> m_category{};
    std::array<CCustomListBox*, 2> m_offer{};
    BinkMovieWin* m_movie = nullptr;
    std::unique_ptr<CTradeAmountPopup> m_amountPopup;
    std::unique_ptr<CTradeTreatyPopup> m_treatyPopup;
    uint32_t m_neutralColour = 0xFFFFFFFF;
    uint32_t m_acceptColour = 0xFF00FF00;
    uint32_t m_rejectColour = 0xFFFF0000;
    bool m_layoutLoaded = false;
};

// The shell's trade window, or null before it is made.
CTradeWnd* GetTradeScreen();
