// One entry of a trade offer list: the item's picture by kind and its text.
#pragma once

#include "Civs/TradeOffer.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CTradeItemWnd : public CCustomListBoxEntry {
public:
    CTradeItemWnd(CCustomListBox* list, TradeItemKind kind, std::vector<EditFieldDef>* layoutCache);
    ~CTradeItemWnd() override = default;

    // Shows the text and the kind's picture; a money entry reads its amount at the first digit.
    void SetItemText(const std::string& text);
    void SetValue(uint32_t value) { m_value = value; }
    uint32_t GetValue() const { return m_value; }
    TradeItemKind GetKind() const { return m_kind; }
    uint32_t GetAmount() const { return m_amount; }
    const std::string& GetItemText() const { return m_text; }
    // The picture of a kind ("Gfx\InfoIcons\Trade_....png"), null for another kind.
    static const char* PictureOf(TradeItemKind kind);

private:
    std::string m_text;
    TradeItemKind m_kind;
    uint32_t m_amount = 1;
    uint32_t m_value = 0;
};
