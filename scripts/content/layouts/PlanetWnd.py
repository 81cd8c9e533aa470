"""The colony management screen: the planet's model view and figures on the left, its surface
grid, tile query and project details in the middle, the projects, build queue and their buttons on
the right (CPlanetWnd). The surface window is the "MapWindow" control the screen registers; the
grid container is wider than 2:1, so the screen narrows the map to fit it."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox, dialog_panel_look,
                     label, panel_look)

PACKAGE = "PlanetWnd"
SCREEN = "CPlanetWnd"
CUSTOM = ["MapWindow", "ModelViewWind"]
W, H = 1024, 768
LEFT, MID, RIGHT = 12, 314, 726
LEFT_W, MID_W, RIGHT_W = 290, 400, 286
STAT_ROWS = [("Pop", "Pop"), ("Food", "Food"), ("Approval", "Approval"), ("Influence", "Influence"),
             ("Income", "Income"), ("Spend", "Spend"), ("Maint", "Maint")]
SPENDING = [("Military", "Military", "Mil", "Mil", "Military"), ("SociaStat", "Social", "Soc", "Soc", "Social"),
            ("Research", "Reserch", "Rec", "Res", "Reserch")]
BUTTONS = ["Planet_Done_Button", "Planet_Details_Button", "Planet_Governor_Button", "Planet_Previous_Button",
           "Planet_Next_Button", "Planet_Build_Button", "Planet_Ship_Details_Button", "Planet_Buy_Button",
           "Planet_Agent_Button", "Planet_Queue_Up_Button", "Planet_Queue_Down_Button", "Planet_Queue_Remove_Button",
           "Projects_Filter_Button_1", "Projects_Filter_Button_2", "Projects_Filter_Button_3"]
TITLES = ["Planet_Pop_Title", "Planet_Food_Title", "Planet_Approval_Title", "Planet_Influence_Title",
          "Planet_Income_Title", "Planet_Spend_Title", "Planet_Maint_Title", "Planet_Military_Title",
          "Planet_SociaStat_Title", "Planet_Research_Tile", "Planet_Shipyard_Title", "Planet_Queue_Title",
          "Planet_Manager_Title", "Planet_District_Manager_Title", "Planet_Queue_Title2"]
VALUES = ["Planet_Screen_Title", "Planet_Class_Title", "Planet_Pop_Value", "Planet_Food_Value", "Planet_Approval_Value",
          "Planet_Influence_Value", "Planet_Income_Value", "Planet_Spend_Value", "Planet_Maint_Value",
          "Planet_Military_Value", "Planet_Social_Value", "Planet_Reserch_Value"]
REQUIRED = (["Planet_Screen_Back", "Planet_Grid_Window_Container", "Planet_Map_Back", "Planet_Map_Window",
             "Planet_Modle_View", "Planet_Queue_ListBox", "Planet_Parts_ListBox", "Planet_Improvment_List",
             "Planet_Ship_Statusbar", "Planet_Military_Pictograph", "Planet_Social_Pictograph",
             "Planet_Reserch_Pictograph", "Planet_Icons_Soc_Shift Image", "Planet_Icons_Mil_Focus_Button",
             "Planet_Icons_Soc_Focus_Button", "Planet_Icons_Rec_Focus_Button", "Planet_Icons_Mil_Back",
             "Planet_Icons_Soc_Back", "Planet_Icons_Res_Back", "Planet_Shield_Icon", "Planet_Habitability_Icon",
             "Planet_District_Tilte", "Planet_Grid_Bonus_Title", "Planet_Grid_Bonus_Value", "Planet_Grid_FText",
             "Planet_District_Bonus_Image", "Planet_List_Select_Picture", "Planet_List_Overlay_Picture",
             "Planet_Select_Title", "Planet_Project_Ftext", "Planet_Ship_Picture", "Planet_Ship_Title",
             "Planet_Ship_Week_Title"] + BUTTONS + TITLES + VALUES)


def button(name, parent, x, y, w, tip=None, h=28):
    return [obj(name, parent, "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def panel(name, x, y, w, h):
    return obj(name, "Planet_Screen_Back", "Frame", x=x, y=y, w=w, h=h,
               states={"Mouse away": panel_look(w, h, inner=True)})


def listbox(name, parent, x, y, w, h):
    return obj(name, parent, "CustomListBox", x=x, y=y, w=w, h=h,
               states={"Mouse away": panel_look(w, h, inner=True)})


OBJECTS = [
    obj("Planet_Screen_Back", tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    # The planet: its name, class and model view.
    *label("Planet_Manager_Title", "Planet_Screen_Back", LEFT, 10, LEFT_W, 18, colour=TEXT_SECONDARY),
    obj("Planet_Screen_Title", "Planet_Screen_Back", "StaticString", x=LEFT, y=28, w=LEFT_W - 60, h=28),
    font("Planet_Screen_Title_Font", "Planet_Screen_Title", face=TITLE_FACE, size=-20, color=TEXT, align=0),
    *label("Planet_Class_Title", "Planet_Screen_Back", LEFT, 58, LEFT_W - 60, 18, colour=TEXT_SECONDARY),
    obj("Planet_Shield_Icon", "Planet_Screen_Back", "PictureFrame", x=LEFT + LEFT_W - 56, y=34, w=24, h=24,
        tooltip="The planet has defences."),
    obj("Planet_Habitability_Icon", "Planet_Screen_Back", "PictureFrame", x=LEFT + LEFT_W - 28, y=34, w=24, h=24),
    obj("Planet_Modle_Back", "Planet_Screen_Back", "Frame", x=LEFT, y=82, w=LEFT_W, h=170,
        states={"Mouse away": panel_look(LEFT_W, 170, inner=True)}),
    obj("Planet_Modle_View", "Planet_Modle_Back", "ModelViewWind", x=2, y=2, w=LEFT_W - 4, h=166),
]
for n, (title, value) in enumerate(STAT_ROWS):
    y = 260 + n * 22
    OBJECTS += label(f"Planet_{title}_Title", "Planet_Screen_Back", LEFT, y, 120, 20, colour=TEXT_SECONDARY)
    OBJECTS += label(f"Planet_{value}_Value", "Planet_Screen_Back", LEFT + 120, y, LEFT_W - 120, 20, align=2)
# Military, social and research: title, pictograph, value and the focus check mark under its button.
PICTO = {"Military": ("Military_Pictograph", "MilitaryIcon"), "Social": ("Social_Pictograph", "SocialIcon"),
         "Reserch": ("Research_Pictograph", "ResearchIcon")}
for n, (title, name, button_key, back_key, value) in enumerate(SPENDING):
    y = 424 + n * 38
    title_name = "Planet_Research_Tile" if title == "Research" else f"Planet_{title}_Title"
    OBJECTS += label(title_name, "Planet_Screen_Back", LEFT, y + 6, 96, 20, colour=TEXT_SECONDARY)
    OBJECTS.append(obj(f"Planet_{name}_Pictograph", "Planet_Screen_Back", "Pictograph", x=LEFT + 96, y=y + 2, w=100,
                       h=28, minimum=0, maximum=3))
    OBJECTS += label(f"Planet_{value}_Value", "Planet_Screen_Back", LEFT + 200, y + 6, 56, 20, align=2)
    OBJECTS.append(checkbox(f"Planet_Icons_{back_key}_Back", "Planet_Screen_Back", LEFT + 264, y + 6, size=18))
    OBJECTS.append(obj(f"Planet_Icons_{button_key}_Focus_Button", "Planet_Screen_Back", "Button", x=LEFT + 262,
                       y=y + 4, w=22, h=22, no_image=True,
                       tooltip=f"Puts this colony's weight on {title.lower().replace('sociastat', 'social')} "
                               "production; a second click takes it off."))
OBJECTS += [
    obj("Planet_Icons_Soc_Shift Image", "Planet_Screen_Back", "PictureFrame", x=LEFT + 240, y=468, w=18, h=18,
        tooltip="No social spending: the colony's social points go to its military."),
    # The shipyard.
    *label("Planet_Shipyard_Title", "Planet_Screen_Back", LEFT, 544, LEFT_W, 20, colour=TEXT_SECONDARY),
    obj("Planet_Ship_Back", "Planet_Screen_Back", "Frame", x=LEFT, y=566, w=96, h=72,
        states={"Mouse away": panel_look(96, 72, inner=True)}),
    obj("Planet_Ship_Picture", "Planet_Ship_Back", "PictureFrame", x=0, y=0, w=96, h=72),
    *label("Planet_Ship_Title", "Planet_Screen_Back", LEFT + 104, 566, LEFT_W - 104, 20),
    *label("Planet_Ship_Week_Title", "Planet_Screen_Back", LEFT + 104, 588, LEFT_W - 104, 20, colour=TEXT_SECONDARY),
    obj("Planet_Ship_Statusbar", "Planet_Screen_Back", "StatusBar", x=LEFT + 104, y=612, w=LEFT_W - 104, h=12,
        minimum=0, maximum=1, states={"Mouse away": look(Picture("Planet_Progress.png", (64, 12), "solid",
                                                                 colours=[ACCENT]))}),
    *button("Planet_Ship_Details_Button", "Planet_Screen_Back", LEFT + 104, 632, LEFT_W - 104,
            "Opens the starport of this planet."),
    # The surface grid.
    *label("Planet_District_Manager_Title", "Planet_Screen_Back", MID, 10, MID_W, 18, colour=TEXT_SECONDARY),
    obj("Planet_Grid_Window_Container", "Planet_Screen_Back", "Frame", x=MID, y=30, w=MID_W, h=224, no_image=True),
    obj("Planet_Map_Back", "Planet_Grid_Window_Container", "Frame", x=0, y=0, w=MID_W, h=224,
        states={"Mouse away": panel_look(MID_W, 224, inner=True)}),
    obj("Planet_Map_Window", "Planet_Map_Back", "MapWindow", x=4, y=4, w=MID_W - 8, h=216),
    # The tile query.
    obj("Planet_List_Select_Back", "Planet_Screen_Back", "Frame", x=MID, y=262, w=128, h=96,
        states={"Mouse away": panel_look(128, 96, inner=True)}),
    obj("Planet_List_Select_Picture", "Planet_List_Select_Back", "PictureFrame", x=0, y=0, w=128, h=96),
    obj("Planet_List_Overlay_Picture", "Planet_List_Select_Picture", "PictureFrame", x=0, y=0, w=128, h=96),
    obj("Planet_District_Tilte", "Planet_Screen_Back", "StaticString", x=MID + 136, y=262, w=MID_W - 136, h=20),
    font("Planet_District_Tilte_Font", "Planet_District_Tilte", face=BODY_FACE, size=-13, color=TEXT, align=0,
         bold=True),
    obj("Planet_Grid_FText", "Planet_Screen_Back", "FormattedText", x=MID + 136, y=284, w=MID_W - 136, h=44),
    font("Planet_Grid_FText_Font", "Planet_Grid_FText", face=BODY_FACE, size=-11, color=TEXT_SECONDARY, align=0),
    *label("Planet_Grid_Bonus_Title", "Planet_Screen_Back", MID + 136, 334, 150, 20, colour=TEXT_SECONDARY),
    *label("Planet_Grid_Bonus_Value", "Planet_Screen_Back", MID + 290, 334, 60, 20, colour=ACCENT),
    obj("Planet_District_Bonus_Image", "Planet_Screen_Back", "PictureFrame", x=MID + 360, y=330, w=24, h=24),
    # The chosen project.
    obj("Planet_Select_Title", "Planet_Screen_Back", "StaticString", x=MID, y=366, w=MID_W, h=22),
    font("Planet_Select_Title_Font", "Planet_Select_Title", face=TITLE_FACE, size=-15, color=TEXT, align=0),
    obj("Planet_Project_Ftext", "Planet_Screen_Back", "FormattedText", x=MID, y=390, w=MID_W, h=86),
    font("Planet_Project_Ftext_Font", "Planet_Project_Ftext", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=0),
    listbox("Planet_Improvment_List", "Planet_Screen_Back", MID, 480, MID_W, 240),
    # The projects.
    *label("Planet_Queue_Title2", "Planet_Screen_Back", RIGHT, 10, RIGHT_W, 18, colour=TEXT_SECONDARY),
    *button("Projects_Filter_Button_1", "Planet_Screen_Back", RIGHT, 30, 90, "Shows the projects you can build now.",
            h=24),
    *button("Projects_Filter_Button_2", "Planet_Screen_Back", RIGHT + 98, 30, 90,
            "Shows the projects this planet cannot take yet.", h=24),
    *button("Projects_Filter_Button_3", "Planet_Screen_Back", RIGHT + 196, 30, 90, "Shows every project.", h=24),
    listbox("Planet_Parts_ListBox", "Planet_Screen_Back", RIGHT, 60, RIGHT_W, 300),
    *button("Planet_Build_Button", "Planet_Screen_Back", RIGHT, 366, 139, "Queues the chosen project on the tile."),
    *button("Planet_Buy_Button", "Planet_Screen_Back", RIGHT + 147, 366, 139, "Pays for the project at once."),
    *button("Planet_Agent_Button", "Planet_Screen_Back", RIGHT, 366, RIGHT_W, "Takes the agent off this tile."),
    # The build queue.
    *label("Planet_Queue_Title", "Planet_Screen_Back", RIGHT, 402, RIGHT_W, 18, colour=TEXT_SECONDARY),
    listbox("Planet_Queue_ListBox", "Planet_Screen_Back", RIGHT, 422, RIGHT_W, 262),
    *button("Planet_Queue_Up_Button", "Planet_Screen_Back", RIGHT, 690, 90, "Moves the project up the queue.", h=24),
    *button("Planet_Queue_Down_Button", "Planet_Screen_Back", RIGHT + 98, 690, 90,
            "Moves the project down the queue.", h=24),
    *button("Planet_Queue_Remove_Button", "Planet_Screen_Back", RIGHT + 196, 690, 90,
            "Takes the project off the queue.", h=24),
    # The screen's own buttons.
    *button("Planet_Previous_Button", "Planet_Screen_Back", LEFT, 728, 120, "The previous planet of this empire."),
    *button("Planet_Next_Button", "Planet_Screen_Back", LEFT + 128, 728, 120, "The next planet of this empire."),
    *button("Planet_Details_Button", "Planet_Screen_Back", MID, 728, 140, "The planet's details."),
    *button("Planet_Governor_Button", "Planet_Screen_Back", MID + 148, 728, 140, "The improvements of this empire."),
    *button("Planet_Done_Button", "Planet_Screen_Back", W - 12 - 140, 728, 140, "Closes this screen."),
]
