// The rally point dialog. Mode 0 sets one of the player's rally points: its type and name, or
// disbands it (a point just placed is removed again on Cancel). Mode 1 assigns a colony's or a
// ship's rally target among the player's rally points, "None" or (for a ship out of orbit) "Home".
// Popup kind 17 shows it.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class CMiniMap;
class ListBoxWin;
class XRObject;
class classPlanet;
class classRallyPoint;
class classStarShip;

class CRallyPointWnd : public classEditFieldWin {
public:
    static constexpr int32_t kNoneValue = -1;
    static constexpr int32_t kHomeValue = -2;

    explicit CRallyPointWnd(MWin* parent);
    ~CRallyPointWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The rally point (mode 0, or the current target in mode 1), the planet or ship to assign to,
    // and whether the point was just placed. The objects are kept by id.
    void SetContext(XRObject* rallyPoint, classPlanet* planet, classStarShip* ship, int32_t newFlag);
    // Fills the list for the mode: the three types (0), or None, Home and the points (1).
    void SetMode(int32_t mode);
    void OnItemSelected(int32_t value);

    int32_t GetMode() const { return m_mode; }
    int32_t GetChosenType() const { return m_chosenType; }
    bool IsHomeChosen() const { return m_homeChosen; }
    classRallyPoint* GetRallyPoint() const;
    ListBoxWin* GetList() const { return m_list; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void CreateLayout();
    classPlanet* ContextPlanet() const;
    classStarShip* ContextShip() const;
    void OnSet();
    void OnDisband();
    void OnCancel();
    void AssignToShip(classStarShip& ship);

    int32_t m_pointId = -1;
    int32_t m_planetId = -1;
    int32_t m_shipId = -1;
    int32_t m_chosenType = 0;
    int32_t m_mode = 0;
    int32_t m_newFlag = 0;
    bool m_homeChosen = false;
    bool m_layoutLoaded = false;
    ListBoxWin* m_list = nullptr;
    CMiniMap* m_miniMap = nullptr;
};
