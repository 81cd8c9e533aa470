// What each side of a negotiation may put on the table, kind by kind: the trade window lists these
// items and no others.
#pragma once

#include "Civs/TradeOffer.h"

#include <cstdint>
#include <vector>

class classCivilization;
class classGalaxy;

// The kind of a civilization's ability bonus record that is a trade good it holds.
constexpr int32_t kTradeGoodRecordKind = 10;
// The galaxy's special technology an alliance needs on both sides ("Alliances").
constexpr size_t kTradeAllianceTechIndex = 13;
// The human player's party support above which an attack on a third empire may be offered.
constexpr int32_t kTradeAttackSupport = 65;
// The relation level of friendship, at which an alliance may be offered.
constexpr int32_t kTradeFriendshipRelation = 8;
// The game option that turns technology trading off.
constexpr int32_t kGameOptionNoTechTrading = 0;
// The treaty kinds 0-6 a treaty item may name (code kTradeTreatyGeneric + kind).
constexpr int32_t kTradeTreatyKindLast = 6;

// The values of the items of `kind` that `side` may offer `opposite` and that neither side of the
// offer holds yet: bonus record slots for trade goods, treaty codes for treaties, planet ids,
// technology ids and ship ids, in the order they are found. `humanSide` tells whether `side` is the
// human player's. Money is always offered (credits and influence) and is not listed here.
std::vector<int32_t> TradeableItems(classGalaxy& galaxy, classCivilization& side, classCivilization& opposite,
                                    bool humanSide, TradeItemKind kind, const TradeOffer& offer);
