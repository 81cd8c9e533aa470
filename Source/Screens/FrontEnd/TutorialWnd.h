// The tutorial chooser: the tutorial movies the tutorial files describe, played in the screen with
// their transcript beside them or full screen through the popups.
#pragma once

#include "Screens/FrontEnd/TutorialTable.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class BinkMovieWin;

class CTutorialEntryWnd : public CCustomListBoxEntry {
public:
    CTutorialEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    void SetRecord(const TutorialRecord& record);
    const std::string& GetMovie() const { return m_record.movie; }
    const std::string& GetTranscript() const { return m_record.transcript; }
    const std::string& GetTitle() const { return m_record.title; }
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

private:
    TutorialRecord m_record;
};

class CTutorialWnd : public classEditFieldWin {
public:
    explicit CTutorialWnd(MWin* parent);
    ~CTutorialWnd() override;

    int32_t Create() override;
    void Show() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Stops a movie, lets the music play again (the title theme when none plays) and hides.
    void Close();
    void StopMovie();
    // The selected row's movie: full screen (the chooser comes back afterwards) or in the window
    // with its transcript. closeFirst: the Play button closes the chooser before a full-screen
    // movie.
    void PlaySelected(bool closeFirst);
    void PlayAll();
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return m_fullScreen; }
    std::vector<CTutorialEntryWnd*> Rows() const;
    CCustomListBox* GetList() const { return m_list; }
    BinkMovieWin* GetMovieWindow() const { return m_movie; }
    std::string GetTranscriptText() const;

private:
    void FillList();

    bool m_created = false;
    bool m_filled = false;
    bool m_fullScreen = false;
    CCustomListBox* m_list = nullptr;
    BinkMovieWin* m_movie = nullptr;
    ClickTable m_clicks;
};
