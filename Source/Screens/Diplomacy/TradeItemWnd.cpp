// The trade offer entry.
#include "Screens/Diplomacy/TradeItemWnd.h"

#include "Window/LayoutPackage.h"

// Builds one row of a trade offer list from a layout package and fills in its picture and title.
// The owner creates the row for a kind, then calls SetItemText, which stores the text, shows it
// and picks the picture through PictureOf. For money the amount is read back out of the text
// itself, so that text must carry the number; other kinds keep the amount of 1.
CTradeItemWnd::CTradeItemWnd(CCustomListBox* list, TradeItemKind kind, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list), m_kind(kind) {
    SetName("TradeItemWnd");
    LoadPackage(*this, "screens\\TradeItemWnd.dxpack", "Trade_Entry_Back", {.cache = layoutCache});
}

const char* CTradeItemWnd::PictureOf(TradeItemKind kind) {
    switch (kind) {
    case TradeItemKind::Money:
        return "Gfx\\InfoIcons\\Trade_Money.png";
    case TradeItemKind::TradeGoods:
        return "Gfx\\InfoIcons\\Trade_Trade.png";
    case TradeItemKind::Treaty:
        return "Gfx\\InfoIcons\\Trade_Treaties.png";
    case TradeItemKind::Planet:
        return "Gfx\\InfoIcons\\Trade_Planets.png";
    case TradeItemKind::Tech:
        return "Gfx\\InfoIcons\\Trade_Tech.png";
    case TradeItemKind::Ship:
        return "Gfx\\InfoIcons\\Trade_Ships.png";
    default:
        return nullptr;
    }
}

void CTradeItemWnd::SetItemText(const std::string& text) {
    m_text = text;
    SetFieldText(GetObjId("Trade_Entry_Title"), text.c_str());
    if (m_kind == TradeItemKind::Money) {
        m_amount = ReadAmountAtFirstDigit(text);
    }
    SetPictureFrame(GetObjId("Trade_Entry_Image"), PictureOf(m_kind));
}
