// The question before the leases page's upkeep list tears down marked improvements: each improvement
// is kept by its planet, tile and name and looked up again at the answer, so one that is gone or
// replaced meanwhile, or a planet the player lost, is left alone.
#pragma once

#include "Shell/MessageData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDecommissionImprovement : public CMessageData {
public:
    struct Item {
        int32_t planetId = -1;
        int32_t column = -1;
        int32_t row = -1;
        std::string name;
        std::string planetName;
        friend bool operator==(const Item& a, const Item& b) {
            return a.planetId == b.planetId && a.column == b.column && a.row == b.row;
        }
    };

    CDecommissionImprovement(std::vector<Item> items, std::function<void()> afterAnswer);
    // Confirmed ("Yes"): removes every improvement still in place on a planet of the human player.
    void OnResult(const std::string& entryText, int32_t answer) override;
    const std::vector<Item>& GetItems() const { return m_items; }

    // Raises the question for the items (duplicates dropped), listing each as "name (planet)";
    // false when there is nothing to ask about.
    static bool Ask(std::vector<Item> items, std::function<void()> afterAnswer);

private:
    std::vector<Item> m_items;
    std::function<void()> m_afterAnswer;
};
