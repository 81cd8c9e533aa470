// The research headline (popup kind 22): the full-screen news announcement of a completed
// technology with the news robot's movie (its alignment variant), the technology's movie, its
// description with the player's names filled in, and Done.
#pragma once

#include "Shell/PopupRecordWindow.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>

class BinkMovieWin;
class classTech;

class CHeadlineWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    explicit CHeadlineWnd(MWin* parent);
    ~CHeadlineWnd() override;

    // The technology the next refresh announces (null: none).
    void SetTechnology(classTech* tech) { m_tech = tech; }
    classTech* GetTechnology() const { return m_tech; }
    // Takes the request's technology; the record is never taken (false).
    bool TakePopupRecord(CMessageData* message, const PopupRequest& request) override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The robot movie's alignment variant: "_Evil.bik" below 40, "_Neutral.bik" from 40 to 60,
    // "_Good.bik" above.
    static std::string RobotMovieVariant(const std::string& movie, int32_t alignment);
    // The technology movie to open: "Movies/techs/<model>.bik", "nanometal0" for a technology
    // without one or whose model is not a plain file name.
    static std::string TechMovieFile(const classTech* tech);

    BinkMovieWin* GetTechMovie() const { return m_techMovie; }
    BinkMovieWin* GetRobotMovie() const { return m_robotMovie; }
    // The movies the last refresh opened (empty when none could be).
    const std::string& OpenedRobotMovie() const { return m_openedRobot; }
    const std::string& OpenedTechMovie() const { return m_openedTech; }

private:
    void OpenRobotMovie();
    void OpenTechMovie();

    BinkMovieWin* m_techMovie = nullptr;
    BinkMovieWin* m_robotMovie = nullptr;
    classTech* m_tech = nullptr;
    bool m_layoutLoaded = false;
    std::string m_openedRobot, m_openedTech;
    uint32_t m_doneId = 0xFFFF, m_improvementsId = 0xFFFF, m_descriptionId = 0xFFFF, m_screenBackId = 0xFFFF;
    uint32_t m_logoId = 0xFFFF, m_techNameId = 0xFFFF, m_tickerId = 0xFFFF, m_mainTitleId = 0xFFFF;
    uint32_t m_networkId = 0xFFFF;
};

// The screen creation's factory: the headline under the desktop root.
classEditFieldWin* CreateHeadlineWnd(MWin* parent);
