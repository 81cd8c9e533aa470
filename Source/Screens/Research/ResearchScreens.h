// The research family's part of the program: its screens' factories in the shell's creation
// table, and the opening of the technology details popup.
#pragma once

class CTechTreeEntry;

// Registers the research screen and the technology details popup; the program calls it once
// before it starts.
void RegisterResearchScreens();
// Hands the technology to the details popup made for the shell and shows it as a popup; nothing
// when the popup does not exist.
void ShowTechDetailsPopup(CTechTreeEntry* tech);
