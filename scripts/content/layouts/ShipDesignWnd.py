"""The ship design screen (CShipDesignScreen): the tabs and the component list on the left, the 3D
design view with its camera panel, the placing buttons, orientation dials and spin options in the
middle, the design's name, attack and defense values, statistics, special abilities, capacity bars,
the selected component's model and details, and the slots grid on the right and below. The screen
fills the screen."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox, dialog_panel_look,
                     label, panel_look)

PACKAGE = "ShipDesignWnd"
SCREEN = "CShipDesignScreen"
CUSTOM = ["ShipDesignWindow", "ModelViewWindow", "CameraControl"]
W, H = 1024, 768
BACK = "SDesign_Screen_Back"
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))
TABS = [("SDesign_Hull_Button", "SDesign_Hull_Title"), ("SDesign_Weapons_Button", "SDesign_Weapon_Title"),
        ("SDesign_Defense_Button", "SDesign_Defense_Button_Title"),
        ("SDesign_Propulsion_Button", "SDesign_Engine_Title"),
        ("SDesign_Modules_Button", "SDesign_Module_Button_Title"), ("SDesign_Bling_Button", "SDesign_Extra_Title")]
LIST_W = 316


def button(name, x, y, w, tip, h=28):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


def slider(name, x, y, w, maximum, thumb=True):
    rows = [obj(name, BACK, "Slider", x=x, y=y, w=w, h=12, maximum=maximum,
                states={"Mouse away": panel_look(w, 12, inner=True)})]
    if thumb:
        rows.append(obj(f"{name}_Thumb", name, "Tab", x=0, y=-4, w=12, h=20, states={"Mouse away": THUMB}))
    return rows


def value_pair(title, value, x, y):
    return [*label(title, BACK, x, y, 96, 18, colour=TEXT_SECONDARY),
            *label(value, BACK, x + 96, y, 40, 18, colour=TEXT, align=2)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}),
    *label("SDesign_Header_Back_Title", BACK, 16, 8, 400, 28, size=-20, face=TITLE_FACE),
]
for i, (tab, title) in enumerate(TABS):
    x = 16 + (i % 3) * 106
    y = 44 + (i // 3) * 32
    OBJECTS += [obj(tab, BACK, "Button", x=x, y=y, w=102, h=28, states=button_states(), tooltip="Shows these parts."),
                *label(title, tab, 0, 5, 102, 18, colour=TEXT, align=1)]
OBJECTS += [
    *label("SDesign_Parts_Title", BACK, 16, 112, LIST_W, 20, size=-12, colour=ACCENT),
]
for i in range(6):
    OBJECTS += button(f"SDesign_Button_Filter_{i + 1}", 16 + i * 53, 136, 50, "Filter", h=22)
OBJECTS += [
    obj("SDesign_Parts_ListBox_Field", BACK, "CustomListBox", x=16, y=164, w=LIST_W, h=400,
        states={"Mouse away": panel_look(LIST_W, 400, inner=True)}),
    # The selected component.
    *label("SDesign_Part_Details_Title", BACK, 16, 572, LIST_W, 20, size=-12, colour=ACCENT),
    obj("SDesign_Part_Picture_Static", BACK, "ModelViewWindow", x=16, y=596, w=120, h=120),
    obj("SDesign_Part_Details_Text", BACK, "FormattedText", x=144, y=596, w=LIST_W - 128, h=120),
    font("SDesign_Part_Details_Text_Font", "SDesign_Part_Details_Text", face=BODY_FACE, size=-10, color=TEXT,
         align=0),
    # The design view.
    obj("SDesign_View_Frame", BACK, "Frame", x=340, y=44, w=460, h=400,
        states={"Mouse away": panel_look(460, 400, inner=True)}),
    obj("SDesign_Window", BACK, "ShipDesignWindow", x=344, y=48, w=452, h=392),
    obj("Camera_Control_Back", BACK, "CameraControl", x=340, y=452, w=208, h=74),
    *button("SDesign_Button_Place", 556, 452, 78, "Puts the chosen part on the ship."),
    *button("SDesign_Button_Remove", 638, 452, 78, "Takes the chosen part off."),
    *button("SDesign_Button_Move", 720, 452, 80, "Picks the chosen part up to place it again."),
    *button("SDesign_Button_Rotation", 556, 486, 78, "Shows the spin options."),
    *button("SDesign_Button_Favorite", 638, 486, 162, "Marks the part as a favourite."),
    *label("SDesign_Size_Title", BACK, 340, 534, 60, 18, colour=TEXT_SECONDARY),
    *slider("SDesign_Size_Slider_Back", 400, 538, 150, 100),
    obj("SDesign_Dial_Yaw", BACK, "Dial", x=560, y=530, w=40, h=40),
    obj("SDesign_Dial_Pitch", BACK, "Dial", x=606, y=530, w=40, h=40),
    obj("SDesign_Dial_Roll", BACK, "Dial", x=652, y=530, w=40, h=40),
    *button("SDesign_Button_Refresh", 700, 536, 100, "ResetComponent"),
    # The spin options.
    obj("SDesign_Rotation_Options", BACK, "Frame", x=340, y=578, w=460, h=60,
        states={"Mouse away": panel_look(460, 60, inner=True)}),
    *label("SDesign_Rotation_Title", "SDesign_Rotation_Options", 8, 4, 100, 18, colour=ACCENT),
    *label("SDesign_Rotate_X_Title", "SDesign_Rotation_Options", 132, 4, 40, 18, colour=TEXT_SECONDARY),
    checkbox("SDesign_Rotate_X_Checkbox", "SDesign_Rotation_Options", 112, 4),
    *label("SDesign_Rotate_Y_Title", "SDesign_Rotation_Options", 196, 4, 40, 18, colour=TEXT_SECONDARY),
    checkbox("SDesign_Rotate_Y_Checkbox", "SDesign_Rotation_Options", 176, 4),
    *label("SDesign_Rotate_Z_Title", "SDesign_Rotation_Options", 260, 4, 40, 18, colour=TEXT_SECONDARY),
    checkbox("SDesign_Rotate_Z_Checkbox", "SDesign_Rotation_Options", 240, 4),
    *label("SDesign_Rotation_Speed_Title", "SDesign_Rotation_Options", 8, 32, 100, 18, colour=TEXT_SECONDARY),
    obj("SDesign_Rotation_Slider_Back", "SDesign_Rotation_Options", "Slider", x=112, y=36, w=200, h=12, maximum=50,
        states={"Mouse away": panel_look(200, 12, inner=True)}),
    obj("SDesign_Rotation_Play_Button", "SDesign_Rotation_Options", "Button", x=330, y=28, w=56, h=24,
        states=button_states(24), tooltip="Play"),
    obj("SDesign_Rotation_Pause_Button", "SDesign_Rotation_Options", "Button", x=392, y=28, w=56, h=24,
        states=button_states(24), tooltip="Pause"),
    # The slots grid.
    *button("SDesign_Slots_Button_Left", 340, 652, 24, "Scrolls the placed parts.", h=24),
    obj("SDesign_Slots_ListGrid", BACK, "CustomListBox", x=368, y=646, w=404, h=60,
        states={"Mouse away": panel_look(404, 60, inner=True)}),
    *button("SDesign_Slots_Button_Right", 776, 652, 24, "Scrolls the placed parts.", h=24),
    obj("SDesign_ListGrid_Scroll", BACK, "Slider", x=368, y=708, w=404, h=6),
    *button("SDesign_Button_All", 340, 716, 96, "ShowAll", h=24),
    *button("SDesign_Button_Componets", 440, 716, 96, "ShowComponents", h=24),
    *button("SDesign_Button_Extras", 540, 716, 96, "ShowExtras", h=24),
    # The design.
    *label("SDesign_Class_Title", BACK, 816, 44, 192, 18, colour=TEXT_SECONDARY),
    obj("SDesign_Class_Value", BACK, "String", x=816, y=64, w=192, h=26, maximum=40,
        states={"Mouse away": panel_look(192, 26, inner=True)}),
    font("SDesign_Class_Value_Font", "SDesign_Class_Value", face=BODY_FACE, size=-12, color=TEXT, align=0, x=4),
    *label("SDesign_Attack_Title", BACK, 816, 100, 192, 18, colour=ACCENT),
    *value_pair("SDesign_Beam_Title", "SDesign_Beam_Value", 816, 120),
    *value_pair("SDesign_Missile_Title", "SDesign_Missile_Value", 816, 140),
    *value_pair("SDesign_Mass_Title", "SDesign_Mass_Value", 816, 160),
    *label("SDesign_Defense_Title", BACK, 816, 186, 192, 18, colour=ACCENT),
    *value_pair("SDesign_Shield_Title", "SDesign_Shield_Value", 816, 206),
    *value_pair("SDesign_Armor_Title", "SDesign_Armor_Value", 816, 226),
    *value_pair("SDesign_Point_Title", "SDesign_Point_Value", 816, 246),
    obj("SDesign_Stats_List_Back", BACK, "ListBox", x=816, y=274, w=192, h=130,
        states={"Mouse away": panel_look(192, 130, inner=True)}),
    font("SDesign_Stats_List_Back_Font", "SDesign_Stats_List_Back", face=BODY_FACE, size=-11, color=TEXT, align=0),
    *label("SDesign_Special_Title", BACK, 816, 410, 192, 18, colour=ACCENT),
    obj("SDesign_Special_Text_Top", BACK, "FormattedText", x=816, y=430, w=192, h=110),
    font("SDesign_Special_Text_Top_Font", "SDesign_Special_Text_Top", face=BODY_FACE, size=-10, color=TEXT, align=0),
    *slider("SDesign_SlotBar_Value", 816, 552, 192, 100, thumb=False),
    *slider("SDesign_SlotBar_Needed_Value", 816, 570, 192, 100, thumb=False),
    *label("SDesign_SlotBar_Percent", BACK, 816, 586, 192, 18, colour=TEXT, align=2),
    *button("SDesign_Button_Save", 816, 652, 192, "Saves the design."),
    *button("SDesign_Button_Clear", 816, 686, 94, "Starts again."),
    *button("SDesign_Button_Close", 914, 686, 94, "Leaves the design screen."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS
            if o["TAG"] not in ("Font", "Tab") and o["OBJID"] not in ("SDesign_View_Frame", "SDesign_Size_Title")]
