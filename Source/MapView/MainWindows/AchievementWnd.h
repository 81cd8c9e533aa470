// The achievement popup (popup kind 38): a civilization finished a super project, a galactic
// achievement or a trade good on a planet. A small scene shows the planet's star in front of a star
// field, with a headline, a title, the improvement's picture and a text.
#pragma once

#include "Shell/PopupRecordWindow.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>

class CImprovementMessageData;
class CSceneViewWnd;
class classPlanet;

class CAchievementWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    explicit CAchievementWnd(MWin* parent);
    ~CAchievementWnd() override;

    // Deletes the record held before and keeps the new one and the planet.
    void SetMessage(CImprovementMessageData* message, const classPlanet* planet);
    // Takes an improvement record (and the request's planet); any other record is refused.
    bool TakePopupRecord(CMessageData* message, const PopupRequest& request) override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The title and text keys of section "AchievementWnd" for an improvement kind; false (both
    // empty) for a kind that has none.
    static bool KindTexts(int32_t kind, std::string& titleKey, std::string& textKey);

    CImprovementMessageData* GetMessage() const { return m_message; }
    CSceneViewWnd* GetSceneView() const { return m_sceneView; }
    bool IsSceneBuilt() const { return m_sceneBuilt; }
    uint32_t DoneId() const { return m_doneId; }

private:
    void BuildScene();
    void ClearScene();

    CImprovementMessageData* m_message = nullptr;
    const classPlanet* m_planet = nullptr;
    CSceneViewWnd* m_sceneView = nullptr;
    bool m_sceneBuilt = false;
    bool m_layoutLoaded = false;
    uint32_t m_titleId = 0xFFFF, m_iconId = 0xFFFF, m_textId = 0xFFFF, m_headlineId = 0xFFFF, m_doneId = 0xFFFF;
};

// The screen creation's factory: the achievement window under the desktop root.
classEditFieldWin* CreateAchievementWnd(MWin* parent);
