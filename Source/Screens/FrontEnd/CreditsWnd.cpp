// The credits screen.
#include "Screens/FrontEnd/CreditsWnd.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/SoundManager.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Window/FormattedTextWin.h"
#include "Window/LayoutPackage.h"
#include "Window/PictureFrameWin.h"
#include "Window/WindowEvents.h"

namespace {
// The trailing slash is needed, as file names and the "*" pattern are appended directly.
const char* const kLoadingPictures = "./gfx/Loading/";

void PlayCreditsSound(const char* name) {
    // Without a sound manager the screen simply stays silent.
    if (SoundManager* sound = Shell().sound.get()) {
        sound->PlaySound(name);
    }
}
} // namespace

std::string ReadCreditsText(const std::string& path) {
    std::string bytes;
    if (!os::ReadWholeFile(path, bytes)) {
        return {};
    }
    // Rebuilds the text line by line so that both "\r\n" and "\n" files end up with "\n" alone.
    // "A\r\nB" becomes "A\nB\n", while "A\n" stays "A\n": after its line break start equals the
    // size, so no extra empty line is added.
    std::string text;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        std::string line = bytes.substr(start, last ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        text += line + "\n";
        if (last) {
            break;
        }
        start = end + 1;
    }
    return text;
}

CCreditsWnd::CCreditsWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CreditsWnd");
}

CCreditsWnd::~CCreditsWnd() {
    // Create turns the ticks on and Hide leaves them on, so they are stopped here before the
    // window goes away.
    if (m_textControl != nullptr && IsTicking()) {
        DisableTickEvents();
    }
}

int32_t CCreditsWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\CreditsWnd.dxpack", "Credits_Window_Back");
    // Read once and kept in m_text, from which each Show fills the control again.
    m_text = ReadCreditsText(GameFolders().GetLanguageDataFolder() + "Credits.txt");
    SetFieldText(GetObjId("Credits_Done_Button"), GameString("CreditsWnd", "DoneBtn"));
    m_textControl = dynamic_cast<FormattedTextWin*>(GetField(GetObjId("Credits_Text")));
    // The expansion's backdrop where it is installed, else the game's own.
    SetPictureIfFound(*this, GetObjId("Credits_Window_Back"), "./gfx/TitleBack.png");
    SetPictureIfFound(*this, GetObjId("Credits_Window_Back"), "./Velmora/gfx/TitleBack.png");
    m_slides = dynamic_cast<SlideShowWin*>(GetField(GetObjId("Credits_Slideshow")));
    if (m_slides != nullptr) {
        // A folder adds each file found in it as a slide; if the path names a single file instead,
        // that file is the only slide.
        if (os::FolderExists(kLoadingPictures)) {
            for (const std::string& name : os::FindFiles(std::string(kLoadingPictures) + "*")) {
                m_slides->AddImage((kLoadingPictures + name).c_str());
            }
        } else if (os::FileExists(kLoadingPictures)) {
            m_slides->AddImage(kLoadingPictures);
        }
    }
    SetTint(GetInterfaceColor());
    const int32_t result = classEditFieldWin::Create();
    EnableTickEvents();
    return result;
}

void CCreditsWnd::Show() {
    // Builds the controls on first use, since the code below needs m_textControl and m_slides.
    if (!m_created) {
        Create();
    }
    classEditFieldWin::Show();
    if (m_textControl != nullptr) {
        // Laid out anew from below the bottom edge.
        m_textControl->StartCrawl(kCrawlSpeed, false);
        SetFieldText(GetObjId("Credits_Text"), " ");
        SetFieldFormattedText(GetObjId("Credits_Text"), m_text.c_str());
    }
    if (m_slides != nullptr) {
        m_slides->SetFirstImage(1);
    }
    PlayCreditsSound("space04");
}

int32_t CCreditsWnd::Hide(int32_t alsoParent) {
    // The crawl and the music end here rather than in the Done handler, so hiding the screen by
    // another route stops them too.
    if (m_textControl != nullptr) {
        m_textControl->StopCrawl();
    }
    if (SoundManager* sound = Shell().sound.get()) {
        sound->FadeOutMusic(true);
    }
    return classEditFieldWin::Hide(alsoParent);
}

int32_t CCreditsWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    switch (kind) {
    case wevent::ButtonClicked:
        PlayCreditsSound("XR2_MainMenuClick1");
        if ((code & 0xFFFF) == GetObjId("Credits_Done_Button")) {
            // Hides first, which stops the crawl and fades the music, and only then asks for the
            // title screen.
            Hide(1);
            QueueTitleScreen();
        }
        return 0;
    case wevent::TimerTick:
        // Ticks keep coming while the screen is hidden, so the crawl moves only when it can be
        // seen. p1 is in milliseconds and the step in seconds: a tick of 50 passes 0.05, a rise of
        // 1.6 pixels at 32 pixels a second.
        if (m_textControl != nullptr && IsHiddenInTree() == 0) {
            m_textControl->CrawlStep(static_cast<float>(p1) / 1000.0f);
        }
        if (m_slides != nullptr) {
            m_slides->Tick(static_cast<uint32_t>(p1));
        }
        return 0;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::LeftUp:
    case wevent::RightUp:
    case wevent::LeftDown:
    case wevent::RightDown:
        // Mouse events are reported as handled although nothing is done with them.
        return 1;
    default:
        return 0;
    }
}
