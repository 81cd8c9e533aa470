// The loading screen's controller: the game-flow processes and the online processes set its
// message, show it while they work and hide it when done.
#pragma once

#include "Screens/FrontEnd/LoadingHints.h"

#include <functional>
#include <string>

class CLoadSaveWnd;
class CMessageData;
class MWin;

class LoadingScreen {
public:
    // Makes the window under the parent (the desktop root), named "Loading dialog.", as a popup.
    explicit LoadingScreen(MWin* parent);
    // Removes and deletes the window.
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // Builds the record and hands it to the window; does not show it. An empty background or hint
    // picture means none; the tree name is the player's tech tree for tree hints.
    void SetMessage(const std::string& caption, const std::string& background, bool showHint,
                    const std::string& hintPicture, bool preferTreeHints);
    // The message set up last offers a Cancel button that runs the function (empty: none).
    void OfferCancel(const std::function<void()>& cancel);
    // Raises and shows the window when hidden.
    void Show();
    // Hides the window (which frees its record).
    void Hide();
    // Frees the record last handed over, once.
    void ClearMessage();
    bool IsHidden() const { return m_hidden; }

    CLoadSaveWnd* GetWindow() const { return m_window; }
    HintTables& Hints() { return m_hints; }

private:
    CLoadSaveWnd* m_window = nullptr;
    bool m_hidden = true;
    CMessageData* m_message = nullptr;
    HintTables m_hints;
};

// The human player's tech tree, else the one the new-game record prepared for the player; empty
// when neither is known.
std::string LoadingHintTreeName();
