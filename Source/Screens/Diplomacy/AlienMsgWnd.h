// The message another civilization sends the human player: its leader's movie (chosen by how it
// feels about the player), its logo and homeworld, a title, the text and an optional sound. Done
// closes it; Speak To opens talks with the sender.
#pragma once

#include "Shell/PopupRecordWindow.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <memory>

class BinkMovieWin;
class CMessageData;

class CAlienMsgWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    explicit CAlienMsgWnd(MWin* parent);
    ~CAlienMsgWnd() override;

    int32_t Create() override;
    void Show() override;
    int32_t Hide(int32_t alsoParent) override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // The popup manager hands the message over (and then shows the window); the window owns it
    // until it is answered.
    bool TakePopupRecord(CMessageData* message, const PopupRequest& request) override;
    void SetMessage(CMessageData* message);

    bool IsAnswered() const { return m_answered; }
    const CMessageData* GetMessage() const { return m_message.get(); }
    BinkMovieWin* GetPortrait() const { return m_portrait; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    // The movie or picture name the portrait tried last (empty when none opened).
    const std::string& GetShownPortrait() const { return m_shownPortrait; }

private:
    // 1 Speak To, 2 Done.
    void Answer(int32_t result);
    bool OpenPortrait(const std::string& name, bool inMovies);

    std::unique_ptr<CMessageData> m_message;
    bool m_answered = false;
    BinkMovieWin* m_portrait = nullptr;
    std::string m_shownPortrait;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};
