// Window tree search.
#include "Window/WindowTreeSearch.h"

#include "Window/MWin.h"

// Searches root's descendants depth first, comparing addresses; root itself is not compared, and a
// null window gives false at once.
bool HoldsWindow(MWin& root, const MWin* window) {
    if (window == nullptr) {
        return false;
    }
    for (int index = 0;; ++index) {
        MWin* child = root.GetChildLocked(index);
        if (child == nullptr) {
            return false;
        }
        if (child == window || HoldsWindow(*child, window)) {
            return true;
        }
    }
}
