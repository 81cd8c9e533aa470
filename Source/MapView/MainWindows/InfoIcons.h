// The information icon kinds: what each reports, its picture and colour, and what its clicks do.
// Icons keep ids or indices, never pointers to model objects that may go while they show.
#pragma once

#include "MapView/InfoIcon.h"

class classPlanet;
class classShipTypes;
class classStarShip;

// An idle colony (message kind 1): left opens the planet window, right scrolls the map to it.
class CPlanetIcon : public CInfoIcon {
public:
    CPlanetIcon(MWin* parent, const std::string& text, int32_t planetId);
    Colour GetColour() const override { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    const char* GetImage() const override { return "./gfx/InfoIcons/Planet.png"; }
    bool OnLeftClick() override;
    bool OnRightClick() override;

private:
    int32_t m_planetId;
};

// A ship built (kind 2): left selects the planet's system, right takes the ship out of orbit and
// selects it; the launch button launches it while it still orbits with no orders.
class CShipBuiltIcon : public CInfoIcon {
public:
    CShipBuiltIcon(MWin* parent, const std::string& text, int32_t planetId, int32_t shipId);
    Colour GetColour() const override { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    const char* GetImage() const override { return "./gfx/InfoIcons/Ship.png"; }
    bool OnLeftClick() override;
    bool OnRightClick() override;
    bool CanLaunch() const override;
    bool Launch() override;

private:
    classStarShip* FindWaitingShip() const;
    int32_t m_planetId;
    int32_t m_shipId;
};

// A ship design the player's automatic designer made: left opens the shipyard.
class CShipDesignedIcon : public CInfoIcon {
public:
    CShipDesignedIcon(MWin* parent, const std::string& text, const std::string& designName);
    Colour GetColour() const override { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    const char* GetImage() const override { return "./gfx/InfoIcons/Ship.png"; }
    bool OnLeftClick() override;
    bool OnRightClick() override { return false; }

private:
    std::string m_designName;
};

// War declared, peace made, surrender (kinds 18-20): left asks for talks with the other
// civilization, right scrolls to its capital when the player has met it.
class CDiplomacyIcon : public CInfoIcon {
public:
    CDiplomacyIcon(MWin* parent, const std::string& text, int32_t civSlot);
    const char* GetImage() const override { return "./gfx/InfoIcons/Diplomacy.png"; }
    bool OnLeftClick() override;
    bool OnRightClick() override;

private:
    int32_t m_civSlot;
};

class CDeclareWarIcon : public CDiplomacyIcon {
public:
    using CDiplomacyIcon::CDiplomacyIcon;
    Colour GetColour() const override { return {1.0f, 0.0f, 0.0f, 1.0f}; }
};

class CMakePeaceIcon : public CDiplomacyIcon {
public:
    using CDiplomacyIcon::CDiplomacyIcon;
    Colour GetColour() const override { return {24 / 255.0f, 234 / 255.0f, 236 / 255.0f, 1.0f}; }
};

class CSurrenderIcon : public CDiplomacyIcon {
public:
    using CDiplomacyIcon::CDiplomacyIcon;
    Colour GetColour() const override { return {236 / 255.0f, 229 / 255.0f, 24 / 255.0f, 1.0f}; }
};

// An agent available (kind 21): left opens the espionage page, right enters agent placement.
class CAgentAvailableIcon : public CInfoIcon {
public:
    CAgentAvailableIcon(MWin* parent, const std::string& text, int32_t civSlot);
    Colour GetColour() const override { return {24 / 255.0f, 1.0f, 24 / 255.0f, 1.0f}; }
    const char* GetImage() const override { return "./gfx/InfoIcons/Spy_Dropdown_Logo.png"; }
    bool OnLeftClick() override;
    bool OnRightClick() override;

private:
    int32_t m_civSlot;
};

// An agent detected or removed (kinds 22, 23): left opens agent placement for the planet, right
// scrolls the map to it.
class CAgentPlanetIcon : public CInfoIcon {
public:
    CAgentPlanetIcon(MWin* parent, const std::string& text, int32_t planetIndex);
    const char* GetImage() const override { return "./gfx/InfoIcons/Spy_Dropdown_Logo.png"; }
    bool OnLeftClick() override;
    bool OnRightClick() override;

private:
    int32_t m_planetIndex;
};

class CAgentDetectedIcon : public CAgentPlanetIcon {
public:
    using CAgentPlanetIcon::CAgentPlanetIcon;
    Colour GetColour() const override { return {1.0f, 24 / 255.0f, 24 / 255.0f, 1.0f}; }
};

class CAgentRemovedIcon : public CAgentPlanetIcon {
public:
    using CAgentPlanetIcon::CAgentPlanetIcon;
    Colour GetColour() const override { return {1.0f, 1.0f, 24 / 255.0f, 1.0f}; }
};
