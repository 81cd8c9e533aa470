// The colours of the technology categories: one process-wide table from category name to packed
// ARGB, filled with the built-in colours and reconciled once per run with the preferences file. It
// colours the tree nodes, the technology list entries and the details popup.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class IniSettings;

// The colour of a category; a name not in the table joins it with colour 0.
uint32_t GetTechCategoryColour(const std::string& category);
// The table, built-in colours first when it is empty.
const std::map<std::string, uint32_t>& TechCategoryColours();
// Section "TechCategoryColors": with "Weapons" set (not 0), every category takes its stored value
// (its current colour when absent); otherwise every category's colour is written there. The file
// holds signed decimals.
void ReconcileTechCategoryColours(IniSettings& preferences);
// The reconciliation once per run: later calls do nothing until the table is reset.
void ReconcileTechCategoryColoursOnce(IniSettings& preferences);
// Empties the table and forgets the reconciliation (tests, the next run).
void ResetTechCategoryColours();
