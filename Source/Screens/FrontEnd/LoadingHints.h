// The loading screen's hints in two tables: the general hints and, by tech tree name, the hints of
// one tree; both filled from the hints files in file order.
#pragma once

#include "Foundation/RuntimeRandom.h"

#include <map>
#include <string>
#include <vector>

struct Hint {
    std::string Image; // picture path, ".\gfx\loading\" in front of a non-empty file name
    std::string Text;
    std::string TechTree; // empty for a general hint
};

struct HintTables {
    std::vector<Hint> general;
    std::map<std::string, std::vector<Hint>> trees; // exact, case-sensitive names
};

// Files every hint of the rule data's hint list (read once per run) into the tables.
void BuildHintTables(HintTables& tables);
// The hint a loading screen shows: with tree hints preferred and a tree name, a draw % 100 below
// 70 takes one of that tree's hints when it has any; otherwise one of the general hints. Null when
// there is none.
const Hint* ChooseHint(const HintTables& tables, const std::string& treeName, bool preferTree, RuntimeRandom& random);
