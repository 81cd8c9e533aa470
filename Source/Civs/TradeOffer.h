// The offer record of a negotiation between the human player and another civilization: what
// each side gives, item by item (kind, value, amount and the text the item is shown with). The
// trade window mirrors it; the valuation, the execution and the conversation read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TradeItemKind : uint16_t {
    None = 0,
    Money = 1,
    TradeGoods = 2,
    Treaty = 3,
    Planet = 4,
    Tech = 5,
    Ship = 6,
};

// The money item's values: credits and influence points.
constexpr uint32_t kTradeMoneyCredits = 0;
constexpr uint32_t kTradeMoneyInfluence = 1;

// Treaty codes of a treaty item; 60-66 are treaty kinds 0-6 plus 60.
constexpr int32_t kTradeTreatyPeace = 55;
constexpr int32_t kTradeTreatyAttack = 56;
constexpr int32_t kTradeTreatyAlliance = 57;
constexpr int32_t kTradeTreatyMakePeace = 58;
constexpr int32_t kTradeTreatySurrender = 59;
constexpr int32_t kTradeTreatyGeneric = 60;
constexpr int32_t kTradeTreatyBreakAlliance = 61;
constexpr int32_t kTradeTreatyDeclareWar = 62;
constexpr int32_t kTradeTreatyShareEconomy = 63;
constexpr int32_t kTradeTreatyShareResearch = 64;
constexpr int32_t kTradeTreatyBreakShareEconomy = 65;
constexpr int32_t kTradeTreatyBreakShareResearch = 66;

// A treaty item's value: (code << 16) | the civilization index of the party it names.
constexpr uint32_t TradeTreatyValue(int32_t code, int32_t party) {
    return (static_cast<uint32_t>(code) << 16) | (static_cast<uint32_t>(party) & 0xFFFFu);
}
constexpr int32_t TradeTreatyCode(uint32_t value) {
    return static_cast<int32_t>(value >> 16);
}
constexpr int32_t TradeTreatyParty(uint32_t value) {
    return static_cast<int32_t>(value & 0xFFFFu);
}

// The number written at the text's first digit ("Credits: 250" reads 250), 0 when the text has
// no digit; a number too large for 32 bits stops at 4294967295.
uint32_t ReadAmountAtFirstDigit(const std::string& text);

struct TradeItem {
    TradeItemKind kind = TradeItemKind::None;
    // Money: 0 credits, 1 influence; goods: slot; treaty: TradeTreatyValue; else the object's id.
    uint32_t value = 0;
    uint32_t amount = 1;
    std::string text;
};

struct TradeOffer {
    // What the human player gives (the left offer list) and what the other civilization gives
    // (the right one), in list order.
    std::vector<TradeItem> human;
    std::vector<TradeItem> other;

    std::vector<TradeItem>& Side(bool humanSide) { return humanSide ? human : other; }
    const std::vector<TradeItem>& Side(bool humanSide) const { return humanSide ? human : other; }
    bool Empty() const { return human.empty() && other.empty(); }
    void Clear() {
        human.clear();
        other.clear();
    }
    // The item of that kind and value on the side, or null.
    TradeItem* Find(bool humanSide, TradeItemKind kind, uint32_t value);
    // Whether either side holds that item.
    bool Holds(TradeItemKind kind, uint32_t value) const;
    // Replaces the side's item of the same kind and value (its text and amount), else appends.
    TradeItem& Put(bool humanSide, const TradeItem& item);
    // Removes the side's item of that kind and value; false when there was none.
    bool Remove(bool humanSide, TradeItemKind kind, uint32_t value);
};
