// The random event popup: a data-driven event with its movie, its planet and the three answers the
// player picks from (the model applies the answer), or a news message with its movie.
#pragma once

#include "Shell/PopupRecordWindow.h"
#include "Turn/RandomEventChoice.h"
#include "Window/EditFieldWin.h"

#include <cstdint>

class BinkMovieWin;
class CMessageData;
class CModelViewWindow;
class classCivilization;
class classPlanet;
class classRandomEvent;

class CRandomEventWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    static constexpr int32_t kChoices = 3;

    explicit CRandomEventWnd(MWin* parent);
    ~CRandomEventWnd() override;

    int32_t Create() override;
    int32_t Hide(int32_t alsoParent) override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // The popup queue's request: its event and planet, or its message record (taken).
    bool TakePopupRecord(CMessageData* message, const PopupRequest& request) override;

    // An event at a planet (or none): the answers' amounts are drawn now.
    void SetRandomEvent(const classRandomEvent* event, const classPlanet* planet);
    // A news message; the window owns it until the next one or its end.
    void SetMessage(CMessageData* message);
    // Applies an answer (0 good, 1 neutral, 2 evil) through the model.
    void ApplyCoice(int32_t choice);

    const RandomEventAmounts& GetAmounts() const { return m_amounts; }
    void SetAmounts(const RandomEventAmounts& amounts) { m_amounts = amounts; }
    bool IsMessageMode() const { return m_messageMode != 0; }
    const classRandomEvent* GetEvent() const { return m_event; }
    const classPlanet* GetPlanet() const { return m_planet; }
    const classCivilization* GetCivilization() const { return m_civ; }
    BinkMovieWin* GetMovie() const { return m_movie; }
    CModelViewWindow* GetPlanetView() const { return m_planetView; }
    uint32_t CheckBoxId(int32_t choice) const;

private:
    void LoadPopupLayout();
    // The checked answer, -1 when none is.
    int32_t CheckedChoice() const;
    void CloseMovie();
    // The event's planet in the planet view, made in the view's own scene.
    void ShowEventPlanet();

    const classRandomEvent* m_event = nullptr;
    const classPlanet* m_planet = nullptr;
    const classCivilization* m_civ = nullptr;
    RandomEventAmounts m_amounts;
    int32_t m_messageMode = 0;
    CMessageData* m_message = nullptr;
    BinkMovieWin* m_movie = nullptr;
    CModelViewWindow* m_planetView = nullptr;
    bool m_layoutLoaded = false;
};

// The shell's factory for the random event popup.
classEditFieldWin* CreateRandomEventWnd(MWin* parent);
