// The trade window: the negotiation between the human player and one other civilization. The left
// half lists what the human player has and offers, the right half what the other civilization has
// and gives; the upper text is the other civilization's line, the lower text the human player's.
// The negotiation itself (offer record, valuation, execution, replies) is the model's
// CTradeNegotiation; the window fills its lists from the model and mirrors the offer record.
#pragma once

#include "Civs/TradeNegotiation.h"
#include "Screens/Diplomacy/TradeOfferHost.h"
#include "Shell/PopupRecordWindow.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BinkMovieWin;
class CCustomListBox;
class CMessageBoxWnd;
class ComboBoxWin;
class CTradeAmountPopup;
class CTradeItemWnd;
class CTradeTreatyPopup;
class ListBoxWin;

class CTradeWnd : public classEditFieldWin, public IPopupRecordWindow, public ITradeOfferHost {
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
    // Unlocks, closes the movie, gives the music back and hides the window.
    void CloseScreen();

    CTradeNegotiation& Negotiation() override { return m_talk; }
    // The category list of a half (left: the human player's) and kind 1-6, the offer lists.
    ListBoxWin* CategoryList(bool left, TradeItemKind kind) const;
    CCustomListBox* OfferList(bool left) const { return m_offer[left ? 0 : 1]; }
    CTradeAmountPopup* AmountPopup() const { return m_amountPopup.get(); }
    CTradeTreatyPopup* TreatyPopup() const { return m_treatyPopup.get(); }
    std::vector<EditFieldDef>* ItemLayoutCache() { return &m_itemLayoutCache; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    // Puts the selected rows of a category list into the offer (a click on a row).
    void AddSelectedItems(bool left, TradeItemKind kind);
    void OfferChanged() override;
    // Puts away the amount and treaty popups and the message box.
    void HidePopups();
    // Shows the model's offer record in the two offer lists and both lines.
    void ShowNegotiation();
    uint32_t LowerTextColour() const;

    // The video panel: 0 the leader's movie, 1-5 a report (trade, relations, viewpoint,
    // technologies in common, treaties) in the report text; other numbers are ignored.
    void SelectReport(int32_t report);
    int32_t GetReport() const { return m_report; }
    ComboBoxWin* ReportChooser() const { return m_reportChooser; }
    // The window's own message box: a title and a text beside the player's portrait.
    void ShowInfoBox(const std::string& title, const std::string& text);
    CMessageBoxWnd* InfoBox() const { return m_infoBox.get(); }
    // What a category row (an info request on it) or an offer entry is: a treaty's description,
    // a technology's, a starbase's, or the ship report of another ship.
    void ShowCategoryItemInfo(bool left, TradeItemKind kind, int32_t value);
    void ShowItemInfo(TradeItemKind kind, uint32_t value);
    // Takes an offered entry back, unless the starbase rule refuses it (then the message shows).
    void TakeItemBack(bool left, TradeItemKind kind, uint32_t value);
    // The talks move on to the next (1) or the previous (-1) empire the player can talk to.
    void SwitchTalks(int32_t step);
    void TakeBackSelected(bool left);

private:
    // Removes an owned child from this window, or lets go of it when the window tree has deleted it.
    template <class Window> void LetGoOfOwnedChild(std::unique_ptr<Window>& child);
    void LoadTradeLayout();
    void FillCategoryList(bool left, TradeItemKind kind);
    void PlayLeaderMovie();
    void ShowReport(int32_t report);
    void PlayTradeMusic(int32_t slot);
    // The window's side of opening talks, before and after the negotiation opens.
    bool BeginOpening(int32_t slot);
    void FinishOpening();
    void ShowAmountPopupBeside(ListBoxWin* list);
    void ShowStarbaseRuleMessage(bool adding, int32_t shipId, int32_t slot);
    void SendPressed();
    void LeavePressed(bool closeButton);

    CTradeNegotiation m_talk;
    std::vector<EditFieldDef> m_itemLayoutCache;
    std::array<std::array<ListBoxWin*, kCategories>, 2> m_category{};
    std::array<CCustomListBox*, 2> m_offer{};
    BinkMovieWin* m_movie = nullptr;
    ComboBoxWin* m_reportChooser = nullptr;
    int32_t m_report = 0;
    std::unique_ptr<CMessageBoxWnd> m_infoBox;
    std::unique_ptr<CTradeAmountPopup> m_amountPopup;
    std::unique_ptr<CTradeTreatyPopup> m_treatyPopup;
    uint32_t m_neutralColour = 0xFFFFFFFF;
    uint32_t m_acceptColour = 0xFF00FF00;
    uint32_t m_rejectColour = 0xFFFF0000;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};
