// The random human of the soak: one action at a time, chosen by the soak's own generator among what
// a player could do on whatever shows (the foremost popup's controls while one shows, else the
// game screen's): a click on a visible, enabled control a click reaches, a row of a list, a slider
// dragged, text typed into a field, a click or a double click on the map or the minimap, a ship of
// the player's picked and sent with a right click, the wheel, a key of the game's own. Nothing that
// quits the program or leaves the game, no End Turn, save or load (the soak does those itself and
// checks them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MWin;
class ScriptedPlayer;
class SoakRandom;

class SoakHands {
public:
    SoakHands(ScriptedPlayer& player, SoakRandom& random) : m_player(player), m_random(random) {}

    // Does one action; answers what it did, for the trace and a failure's report.
    std::string Act();

    // Whether a control of that layout name is one the random human leaves alone.
    static bool IsLeftAlone(const std::string& name);

private:
    struct Target {
        MWin* window;
        int32_t x, y;
    };
    // The windows of the foreground a click at their centre reaches: buttons, list rows, lists,
    // sliders, fields.
    std::vector<Target> ClickableControls() const;
    std::string ClickAControl();
    std::string DragASlider();
    std::string TypeIntoAField();
    std::string ClickTheMap();
    std::string SendAShip();
    // An own planet clicked on the map, then its panel's Launch when it shows.
    std::string LaunchAShip();
    std::string ClickTheMiniMap();
    std::string TurnTheWheel();
    std::string PressAKey();
    // A point of the window a click there reaches (tried a few times); false when none was found.
    bool PointOn(MWin* window, int32_t* x, int32_t* y) const;

    ScriptedPlayer& m_player;
    SoakRandom& m_random;
};
