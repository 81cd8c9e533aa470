// The credits: the text of "Credits.txt" rising without end over the title backdrop, beside a slide
// show of the loading pictures, with music. Shown from the title screen; Done goes back to it.
#pragma once

#include "Window/EditFieldWin.h"

#include <string>

class FormattedTextWin;
class SlideShowWin;

class CCreditsWnd : public classEditFieldWin {
public:
    // The speed the credits rise at, pixels a second.
    static constexpr int32_t kCrawlSpeed = 32;

    explicit CCreditsWnd(MWin* parent);
    ~CCreditsWnd() override;

    int32_t Create() override;
    void Show() override;
    int32_t Hide(int32_t alsoParent) override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    const std::string& GetCreditsText() const { return m_text; }
    FormattedTextWin* TextControl() const { return m_textControl; }
    SlideShowWin* SlideShow() const { return m_slides; }

private:
    bool m_created = false;
    std::string m_text;
    FormattedTextWin* m_textControl = nullptr;
    SlideShowWin* m_slides = nullptr;
};

// The credits text: every line of the file followed by "\n" (a last line without a line break
// too); empty for a missing file.
std::string ReadCreditsText(const std::string& path);
