"""The main game screen (CGameScreen): the galaxy map view over the whole screen above the console,
the status strip along the top (date, sector, treasury, population, approval, standings bar, agent
buttons), the console with the minimap and its filters, the context host and the rally panel, the
research panel, and the button bar with the panel buttons and End Turn. The console and the button
bar are laid out at the bottom of the screen at any size."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "MainWnd"
SCREEN = "CGameScreen"
CUSTOM = ["3DWindow", "MiniMap", "PropertyPage", "EdgeScroll"]

W, H = 1024, 768
STATUS_H = 32
BAR_H = 32
CONSOLE_H = 168
CONSOLE_Y = H - BAR_H - CONSOLE_H
SIDE_W = 6

PANEL_BUTTONS = ["ShipPlanetBtn", "MainTechBtn", "MainDomesticBtn", "MainDiplomacyBtn", "MainGraphsBtn", "ShipYardBtn"]
# (button, symbol) of the minimap filters, in the screen's table order.
FILTERS = [("Main_MiniMap_Auto_Button", "arrow"), ("Main_MiniMap_Trade_Button", "ring"),
           ("Main_MiniMap_ZOC_Button", "hexagon"), ("Main_MiniMap_Industry_Button", "gear"),
           ("Main_MiniMap_Pop_Button", "leaf"), ("Main_MiniMap_Rally_Button", "cross"),
           ("Main_MiniMap_Ship_Button", "chevron"), ("Main_MiniMap_Planets_Button", "circle"),
           ("Main_MiniMap_Stars_Button", "star"), ("Main_MiniMap_Anomoly_Button", "diamond"),
           ("Main_MiniMap_Asteroids_Button", "bars")]
RESEARCH = ["Main_Current_Tech_Back", "Main_Current_Tech_Name_Title", "Main_Current_Tech_Value",
            "Main_Current_Tech_Status"]
RALLY = ["Main_Rally_Context_Back", "Main_Rally_Name_Title", "Main_Rally_Location_Title", "Main_Rally_Move_Button",
         "Main_Rally_Details_Button", "Main_Rally_Disband_Button"]
ASCENSION = ["Ascension_Back", "Ascension_Name_Title", "Ascension_Race_Logo", "Ascension_Details_Title"]

REQUIRED = (["MainMapDisplay", "MiniMapDisplay", "MainDisplay", "MainTurnBtn", "MainFindBtn", "MainSkipBtn",
             "MainMenuBtn"] + PANEL_BUTTONS
            + ["Main_Hide_Button", "Main_Show_Button", "MainDateTitle", "MainLocationTitle", "MainMoneyValue",
               "MainPopValue", "Main_Current_Tech_Title"] + RESEARCH
            + ["Main_Current_Tech_Name_Title3", "Main_Current_Approval_Title", "Main_Money_Morale_Image"] + RALLY
            + ["Main_Rally_Normal_Button", "Main_Agent_Button", "Main_Agent_Icon", "Main_Dropdown_Control_Back",
               "Main_Dropdown_Control_Clear", "Main_Dropdown_Control_Launch", "Main_MiniMap_Zoom_Title",
               "Main_MiniMap_Zoom_In_Button", "Main_MiniMap_Zoom_Out_Button", "Main_MiniMap_Zoom_Bling",
               "Main_MiniMap_Options_Title"] + [name for name, _ in FILTERS]
            + ["Main_Powerbar_Graph", "Main_Turn_Button_Glow"] + ASCENSION
            + ["Main_Left_Side", "Main_Right_Side", "Main_Console", "MainButtonsBar"]
            + ["EdgeScrollTop", "EdgeScrollBottom", "EdgeScrollLeft", "EdgeScrollRight"])

# The bottom parts keep their distance from the bottom edge at any screen size.
def from_bottom(y):
    return {"Object.Top": f"System.ScreenHeight-{H - y}"}


def wide(y=None):
    scripts = {"Object.Width": "System.ScreenWidth"}
    if y is not None:
        scripts.update(from_bottom(y))
    return scripts


def icon_button(name, parent, x, y, size, symbol, tip=None):
    def picture(state, colour):
        return Picture(f"MainIcon_{symbol}_{state}_{size}.png", (size, size), "icon", colours=[colour], symbol=symbol)

    states = {"Mouse away": look(picture("normal", TEXT_SECONDARY)), "Mouse over": look(picture("over", TEXT)),
              "Mouse down": look(picture("down", ACCENT)), "Hide": look(picture("disabled", 0x5C6B7D))}
    return obj(name, parent, "Button", x=x, y=y, w=size, h=size, states=states, tooltip=tip)


def text_button(name, parent, x, y, w, h=26, tip=None):
    return [obj(name, parent, "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    # An empty root over the whole screen holds every part.
    obj("Main_Screen_Root", tag="Frame", x=0, y=0, w=W, h=H, no_image=True,
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}),
    # The map takes the screen down to the console; hiding the console lets it reach the button bar.
    obj("MainMapDisplay", "Main_Screen_Root", "3DWindow", x=0, y=0, w=W, h=CONSOLE_Y,
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": f"System.ScreenHeight-{H - CONSOLE_Y}"}),
    obj("Main_Left_Side", "Main_Screen_Root", "Frame", x=0, y=STATUS_H, w=SIDE_W, h=CONSOLE_Y - STATUS_H,
        scripts={"Object.Height": f"System.ScreenHeight-{H - CONSOLE_Y + STATUS_H}"},
        states={"Mouse away": look(Picture("MainSide.png", (SIDE_W, 64), "solid", colours=[0x1C2838]))}),
    obj("Main_Right_Side", "Main_Screen_Root", "Frame", x=W - SIDE_W, y=STATUS_H, w=SIDE_W, h=CONSOLE_Y - STATUS_H,
        scripts={"Object.Left": f"System.ScreenWidth-{SIDE_W}",
                 "Object.Height": f"System.ScreenHeight-{H - CONSOLE_Y + STATUS_H}"},
        states={"Mouse away": look(Picture("MainSide.png", (SIDE_W, 64), "solid", colours=[0x1C2838]))}),

    # The status strip.
    obj("Main_Status_Bar", "Main_Screen_Root", "Frame", x=0, y=0, w=W, h=STATUS_H, scripts=wide(),
        states={"Mouse away": panel_look(W, STATUS_H)}),
    *label("MainDateTitle", "Main_Status_Bar", 10, 6, 150, 20, size=-12, colour=TEXT),
    *label("MainLocationTitle", "Main_Status_Bar", 164, 6, 100, 20, size=-12, colour=TEXT_SECONDARY, align=1),
    # Wide enough for a treasury of seven digits and a sign on one line ("-1234567 credits").
    *label("MainMoneyValue", "Main_Status_Bar", 270, 6, 112, 20, size=-12, colour=TEXT),
    obj("Main_Money_Morale_Image", "Main_Status_Bar", "Frame", x=384, y=4, w=24, h=24,
        states={"Mouse away": look(Picture("MainDebtWarning.png", (24, 24), "icon", colours=[0xE5534B],
                                           symbol="drop"))}),
    *label("MainPopValue", "Main_Status_Bar", 412, 6, 92, 20, size=-12, colour=TEXT),
    *label("Main_Current_Approval_Title", "Main_Status_Bar", 506, 6, 70, 20, size=-12, colour=TEXT_SECONDARY),
    *label("Main_Current_Tech_Name_Title3", "Main_Status_Bar", 578, 6, 50, 20, size=-12, colour=TEXT),
    obj("Main_Powerbar_Graph", "Main_Status_Bar", "PieBar", x=636, y=9, w=220, h=14),
    icon_button("Main_Agent_Button", "Main_Status_Bar", 870, 4, 24, "eye", "Places an agent."),
    icon_button("Main_Agent_Icon", "Main_Status_Bar", 898, 4, 24, "shield", "Opens the espionage page."),

    # The information icons' dropdown, under the status strip at the right.
    obj("Main_Dropdown_Control_Back", "Main_Screen_Root", "Frame", x=W - 70, y=STATUS_H + 6, w=60, h=64,
        scripts={"Object.Left": "System.ScreenWidth-70"}, states={"Mouse away": panel_look(60, 64)}),
    icon_button("Main_Dropdown_Control_Clear", "Main_Dropdown_Control_Back", 6, 6, 24, "cross"),
    icon_button("Main_Dropdown_Control_Launch", "Main_Dropdown_Control_Back", 30, 34, 24, "arrow"),

    # The leader of the ascension race, below the status strip in the middle.
    obj("Ascension_Back", "Main_Screen_Root", "Frame", x=362, y=STATUS_H + 6, w=300, h=60,
        states={"Mouse away": panel_look(300, 60)}),
    obj("Ascension_Race_Logo", "Ascension_Back", "PictureFrame", x=6, y=6, w=48, h=48),
    *label("Ascension_Name_Title", "Ascension_Back", 60, 8, 230, 20, size=-13, colour=ACCENT, face=TITLE_FACE),
    *label("Ascension_Details_Title", "Ascension_Back", 60, 32, 230, 20, colour=TEXT_SECONDARY),

    # The console.
    obj("Main_Console", "Main_Screen_Root", "Frame", x=0, y=CONSOLE_Y, w=W, h=CONSOLE_H, scripts=wide(CONSOLE_Y),
        states={"Mouse away": panel_look(W, CONSOLE_H)}),
    obj("MiniMapDisplay", "Main_Console", "MiniMap", x=8, y=4, w=220, h=160),
    *label("Main_MiniMap_Options_Title", "Main_Console", 236, 6, 126, 18, colour=TEXT_SECONDARY),
    icon_button("Main_MiniMap_Zoom_Out_Button", "Main_Console", 236, 28, 20, "chevron", "Zooms the minimap out."),
    *label("Main_MiniMap_Zoom_Title", "Main_Console", 258, 28, 52, 20, colour=TEXT, align=1),
    icon_button("Main_MiniMap_Zoom_In_Button", "Main_Console", 312, 28, 20, "triangle", "Zooms the minimap in."),
    icon_button("Main_MiniMap_Zoom_Bling", "Main_Console", 340, 28, 20, "square", "Opens the large minimap."),
]
for index, (name, symbol) in enumerate(FILTERS):
    row, column = divmod(index, 4)
    OBJECTS.append(icon_button(name, "Main_Console", 236 + column * 32, 60 + row * 32, 26, symbol))

CONTEXT_X, CONTEXT_W = 372, 420
OBJECTS += [
    obj("MainDisplay", "Main_Console", "PropertyPage", x=CONTEXT_X, y=4, w=CONTEXT_W, h=CONSOLE_H - 8),
    # The rally panel takes the research panel's place while a rally point is selected.
    obj("Main_Rally_Context_Back", "Main_Console", "Frame", x=W - 224, y=4, w=216, h=96,
        scripts={"Object.Left": "System.ScreenWidth-224"}, states={"Mouse away": panel_look(216, 96, inner=True)}),
    *label("Main_Rally_Name_Title", "Main_Rally_Context_Back", 10, 6, 196, 22, size=-13, colour=ACCENT,
           face=TITLE_FACE),
    *label("Main_Rally_Location_Title", "Main_Rally_Context_Back", 10, 30, 196, 18, colour=TEXT_SECONDARY),
    *text_button("Main_Rally_Move_Button", "Main_Rally_Context_Back", 6, 62, 66),
    *text_button("Main_Rally_Details_Button", "Main_Rally_Context_Back", 75, 62, 66),
    *text_button("Main_Rally_Disband_Button", "Main_Rally_Context_Back", 144, 62, 66),

    # The research panel; any of its parts opens the research screen.
    obj("Main_Current_Tech_Back", "Main_Console", "Frame", x=W - 224, y=4, w=216, h=96,
        scripts={"Object.Left": "System.ScreenWidth-224"}, states={"Mouse away": panel_look(216, 96, inner=True)}),
    *label("Main_Current_Tech_Title", "Main_Current_Tech_Back", 10, 6, 196, 18, colour=TEXT_SECONDARY),
    *label("Main_Current_Tech_Name_Title", "Main_Current_Tech_Back", 10, 26, 196, 22, size=-13, colour=ACCENT,
           face=TITLE_FACE),
    *label("Main_Current_Tech_Value", "Main_Current_Tech_Back", 10, 50, 196, 18, colour=TEXT),
    # A display-only bar: the track, and the fill its value sets.
    obj("Main_Current_Tech_Status", "Main_Current_Tech_Back", "StatusBar", x=10, y=72, w=196, h=12, maximum=100,
        states={"Mouse away": look(Picture("MainProgress_Track_196x12.png", (196, 12), "entry")),
                "Mouse down": look(Picture("MainProgress_196x12.png", (196, 12), "solid", colours=[ACCENT]))}),
    *text_button("Main_Rally_Normal_Button", "Main_Console", W - 224, 108, 104, tip="Places a new rally point."),
    *text_button("Main_Hide_Button", "Main_Console", W - 112, 108, 104, tip="Hides the console."),

    # The button bar.
    obj("MainButtonsBar", "Main_Screen_Root", "Frame", x=0, y=H - BAR_H, w=W, h=BAR_H, scripts=wide(H - BAR_H),
        states={"Mouse away": panel_look(W, BAR_H)}),
    *text_button("MainMenuBtn", "MainButtonsBar", 6, 3, 80),
    *text_button("Main_Show_Button", "MainButtonsBar", 90, 3, 80, tip="Shows the console."),
]
for index, name in enumerate(PANEL_BUTTONS):
    OBJECTS += text_button(name, "MainButtonsBar", 184 + index * 100, 3, 96)
OBJECTS += [
    *text_button("MainFindBtn", "MainButtonsBar", W - 240, 3, 72, tip="Selects the next ship awaiting orders."),
    *text_button("MainSkipBtn", "MainButtonsBar", W - 164, 3, 64, tip="Leaves the selected ship for this turn."),
    *text_button("MainTurnBtn", "MainButtonsBar", W - 96, 3, 90, tip="Ends the turn."),
    obj("Main_Turn_Button_Glow", "MainButtonsBar", "SlideShow", x=W - 100, y=0, w=98, h=BAR_H),
]
# The bar's right-hand buttons keep their distance from the right edge.
for row in OBJECTS:
    if row["OBJID"] in ("MainFindBtn", "MainSkipBtn", "MainTurnBtn", "Main_Turn_Button_Glow"):
        row["scripts"]["Object.Left"] = f"System.ScreenWidth-{W - row['X']}"

# The edge-scroll strips: invisible, on top of everything, along the edges and at the corners.
EDGE, CORNER = 4, 16
OBJECTS += [
    obj("EdgeScrollTop", "Main_Screen_Root", "EdgeScroll", x=CORNER, y=0, w=W - 2 * CORNER, h=EDGE,
        scripts={"Object.Width": f"System.ScreenWidth-{2 * CORNER}"}),
    obj("EdgeScrollBottom", "Main_Screen_Root", "EdgeScroll", x=CORNER, y=H - EDGE, w=W - 2 * CORNER, h=EDGE,
        scripts={"Object.Width": f"System.ScreenWidth-{2 * CORNER}", "Object.Top": f"System.ScreenHeight-{EDGE}"}),
    obj("EdgeScrollLeft", "Main_Screen_Root", "EdgeScroll", x=0, y=CORNER, w=EDGE, h=CONSOLE_Y - CORNER,
        scripts={"Object.Height": f"System.ScreenHeight-{H - CONSOLE_Y + CORNER}"}),
    obj("EdgeScrollRight", "Main_Screen_Root", "EdgeScroll", x=W - EDGE, y=CORNER, w=EDGE, h=CONSOLE_Y - CORNER,
        scripts={"Object.Left": f"System.ScreenWidth-{EDGE}",
                 "Object.Height": f"System.ScreenHeight-{H - CONSOLE_Y + CORNER}"}),
]
# (name, x, y, w, h, right-aligned, bottom-aligned)
for name, x, y, w, h, right, bottom in [
        ("EdgeScroll_Top_Left", 0, 0, CORNER, EDGE, False, False),
        ("EdgeScroll_Left_Top", 0, 0, EDGE, CORNER, False, False),
        ("EdgeScroll_Top_Right", W - CORNER, 0, CORNER, EDGE, True, False),
        ("EdgeScroll_Right_Top", W - EDGE, 0, EDGE, CORNER, True, False),
        ("EdgeScroll_Bottom_Left", 0, H - EDGE, CORNER, EDGE, False, True),
        ("EdgeScroll_Left_Bottom", 0, H - CORNER, EDGE, CORNER, False, True),
        ("EdgeScroll_Bottom_Right", W - CORNER, H - EDGE, CORNER, EDGE, True, True),
        ("EdgeScroll_Right_Bottom", W - EDGE, H - CORNER, EDGE, CORNER, True, True)]:
    scripts = {}
    if right:
        scripts["Object.Left"] = f"System.ScreenWidth-{W - x}"
    if bottom:
        scripts["Object.Top"] = f"System.ScreenHeight-{H - y}"
    OBJECTS.append(obj(name, "Main_Screen_Root", "EdgeScroll", x=x, y=y, w=w, h=h, scripts=scripts))
