// The pages of the main screen's context area ("MainDisplay"), one per context mode (0 graph,
// 1 ship, 2 fleet, 3 planet, 4 plain, 5 stacked objects, 6 mining base), lent by the screen
// families: each registers how to make its page and how to hand it the selected object. A page is
// made on first need as a page of the host and found there again by its window name, so a page
// never outlives the main screen that holds it.
#pragma once

#include <cstdint>

class MWin;
class XRObject;
class classEditFieldWin;

using ContextPageFactory = classEditFieldWin* (*)(MWin* host);
using ContextPageShow = void (*)(classEditFieldWin* page, XRObject* object);

// Registers the page of a mode by its window name (a later registration replaces it).
void RegisterContextPage(int32_t mode, const char* windowName, ContextPageFactory make, ContextPageShow show);
// The page of a mode under the host (a property page container), made and added on first need;
// null for a mode no family registered or without a host.
classEditFieldWin* FindContextPage(MWin* host, int32_t mode);
// The page of a mode under the host when it was made already; null otherwise (nothing is made).
classEditFieldWin* FindMadeContextPage(MWin* host, int32_t mode);
// The main screen's context area, the host of the pages; null without a main screen.
MWin* MainContextHost();
// Hands the page of the mode its object (null clears it); nothing when the page does not exist.
void ShowContextPageObject(MWin* host, int32_t mode, XRObject* object);
// Hands every page made under the host a null object: the objects they showed belong to a game
// that is gone (a load or a new game deletes them).
void ForgetContextPageObjects(MWin* host);
// Forgets every registration (tests).
void ResetContextPages();
