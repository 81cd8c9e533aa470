"""The research screen: the spending figures, the sortable list of technologies researchable now,
the technology chart with its filter buttons, the shown technology's movie, description, progress
and effect list, and the status line (CResearchWnd). The chart's frame has a normal and a large
rectangle; the screen moves the frame between them."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, WARNING, button_states, checkbox,
                     dialog_panel_look, label, panel_look, spinner)

PACKAGE = "ResearchWnd"
SCREEN = "CResearchWnd"
CUSTOM = ["Bink", "TechTreeViewWindow"]
REQUIRED = ["Research_Done_Button", "Research_Expand_Button", "Research_Details_Button", "Research_Resarched_Button",
            "Research_Resarched_Button_Image", "Research_Future_Button", "Research_Future_Button_Font",
            "Research_All_Button", "Research_Future_Button_Image", "Research_Spending_Title",
            "Research_Spending_Value", "Research_Treaties_Title", "Research_Treaties_Value", "Research_Total_Title",
            "Research_Total_Value", "Research_Weeks_Value", "Research_Context_Tech_Title",
            "Research_Bottom_Status_Value", "Research_Context_Text", "Research_Context_Bonus_List",
            "Research_Techs_List_Back", "Tech_Sort_Spinner", "Research_Color_Frame", "Research_Current_Progress",
            "Research_Bottom_Status", "Research_Screen_Title", "Research_Selected_Tile", "Research_Weeks_Title",
            "Research_Screen_Discription_Title", "Research_Bottom_Status_Title", "Research_List_Back",
            "Research_Selected_Bink", "Research_Screen_Back", "Research_Tree_Frame", "Research_Tree_Frame_Large",
            "Research_List_Frame", "Research_Selected_Outer_Back", "Research_Spending_Container",
            "Research_Currnet_Scroll_Hor_Back", "Research_No_Money_Text"]

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
LIST_W = 300
TREE_X, TREE_Y, TREE_W, TREE_H = 332, 76, 676, 420
LARGE_X, LARGE_Y, LARGE_W, LARGE_H = 16, 76, 992, 600
DETAIL_X, DETAIL_Y, DETAIL_W, DETAIL_H = 332, 504, 676, 172
FILTER_H = 28
SCROLL_W = 12
# The chart and the list grow with the screen; the panels below keep their place at its bottom.
TREE_H_SCRIPT = f"System.ScreenHeight-{768 - TREE_H}"
DETAIL_TOP_SCRIPT = f"System.ScreenHeight-{768 - DETAIL_Y}"


def progress_bar(name, parent, x, y, w, h=12):
    """A display-only bar whose fill the value sets."""
    return obj(name, parent, "StatusBar", x=x, y=y, w=w, h=h, maximum=100,
               states={"Mouse away": look(Picture(f"Research_Progress_{w}x{h}.png", (w, h), "entry"))})


def scroll_bar(name, parent, w, h, fixed=False):
    """A vertical scroll bar along a list's right edge (as tall as the list unless fixed), its thumb
    a small button look."""
    return [obj(name, parent, "Scrollbar", x=w - SCROLL_W, y=0, w=SCROLL_W, h=h, maximum=0,
                states={"Mouse away": look(Picture(f"Research_Scroll_{SCROLL_W}x{h}.png", (SCROLL_W, h), "entry"))},
                scripts={} if fixed else {"Object.Height": "Object.Parent.Object.Height"}),
            obj(f"{name}_Thumb", name, "Tab", x=0, y=0, w=SCROLL_W, h=32,
                states={"Mouse away": look(Picture(f"Research_Scroll_Thumb_{SCROLL_W}.png", (SCROLL_W, 32), "button",
                                                   state="normal"))})]


def filter_button(name, x, w, tip):
    return [obj(name, "Research_Tree_Frame", "Button", x=x, y=2, w=w, h=24, states=button_states(24), tooltip=tip),
            font(f"{name}_Text", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT)]


OBJECTS = [
    obj("Research_Screen_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": dialog_panel_look(1024, 768)}),
    *label("Research_Screen_Title", "Research_Screen_Back", 16, 10, 600, 30, size=-22, face=TITLE_FACE),
    *label("Research_Screen_Discription_Title", "Research_Screen_Back", 16, 44, 992, 22, colour=TEXT_SECONDARY),
    # The technology list with its sort choice.
    obj("Research_List_Frame", "Research_Screen_Back", "Frame", x=16, y=TREE_Y, w=LIST_W, h=TREE_H,
        states={"Mouse away": panel_look(LIST_W, TREE_H, inner=True)}, scripts={"Object.Height": TREE_H_SCRIPT}),
    *spinner("Tech_Sort_Spinner", "Research_List_Frame", 8, 8, LIST_W - 16, tip="How the list is sorted; click the "
             "text to reverse the order."),
    obj("Research_List_Back", "Research_List_Frame", "CustomListBox", x=8, y=40, w=LIST_W - 16, h=TREE_H - 48,
        scripts={"Object.Height": "Object.Parent.Object.Height-48"}),
    *scroll_bar("Research_List_Scroll", "Research_List_Back", LIST_W - 16, TREE_H - 48),
    # Spending.
    obj("Research_Spending_Container", "Research_Screen_Back", "Frame", x=16, y=DETAIL_Y, w=LIST_W, h=DETAIL_H,
        states={"Mouse away": panel_look(LIST_W, DETAIL_H, inner=True)}, scripts={"Object.Top": DETAIL_TOP_SCRIPT}),
    *label("Research_Spending_Title", "Research_Spending_Container", 12, 12, 150, 22, colour=TEXT_SECONDARY),
    *label("Research_Spending_Value", "Research_Spending_Container", 164, 12, 124, 22, align=2),
    *label("Research_Treaties_Title", "Research_Spending_Container", 12, 40, 150, 22, colour=TEXT_SECONDARY),
    *label("Research_Treaties_Value", "Research_Spending_Container", 164, 40, 124, 22, align=2),
    *label("Research_Total_Title", "Research_Spending_Container", 12, 76, 150, 22, colour=ACCENT),
    *label("Research_Total_Value", "Research_Spending_Container", 164, 76, 124, 22, align=2),
    # Shown while research gets no money: why every technology says it is never finished.
    obj("Research_No_Money_Text", "Research_Spending_Container", "FormattedText", x=12, y=104, w=276, h=60),
    font("Research_No_Money_Text_Font", "Research_No_Money_Text", face=BODY_FACE, size=-11, color=WARNING, align=0),
    # The chart's two rectangles: the frame sits in the normal one; the large one only marks a place.
    obj("Research_Tree_Frame_Large", "Research_Screen_Back", "Frame", x=LARGE_X, y=LARGE_Y, w=LARGE_W, h=LARGE_H,
        no_image=True, scripts={"Object.Width": f"System.ScreenWidth-{1024 - LARGE_W}",
                                "Object.Height": f"System.ScreenHeight-{768 - LARGE_H}"}),
    obj("Research_Tree_Frame", "Research_Screen_Back", "Frame", x=TREE_X, y=TREE_Y, w=TREE_W, h=TREE_H,
        states={"Mouse away": panel_look(TREE_W, TREE_H, inner=True)},
        scripts={"Object.Width": f"System.ScreenWidth-{1024 - TREE_W}", "Object.Height": TREE_H_SCRIPT}),
    obj("Research_Techs_List_Back", "Research_Tree_Frame", "TechTreeViewWindow", x=2, y=FILTER_H + 2, w=TREE_W - 4,
        h=TREE_H - FILTER_H - 4,
        scripts={"Object.Width": "Object.Parent.Object.Width-4",
                 "Object.Height": f"Object.Parent.Object.Height-{FILTER_H + 4}"},
        tooltip="Click a technology to research it; drag to move the chart, the wheel zooms."),
    *filter_button("Research_Resarched_Button", 8, 150, "Shows or hides the technologies already researched."),
    checkbox("Research_Resarched_Button_Image", "Research_Tree_Frame", 12, 5),
    *filter_button("Research_Future_Button", 166, 150, "Shows or hides the technologies not yet in reach."),
    checkbox("Research_Future_Button_Font", "Research_Tree_Frame", 170, 5),
    obj("Research_Future_Button_Image", "Research_Tree_Frame", "PictureFrame", x=296, y=6, w=16, h=16),
    *filter_button("Research_All_Button", 324, 120, "Shows every technology."),
    # The shown technology.
    obj("Research_Selected_Outer_Back", "Research_Screen_Back", "Frame", x=DETAIL_X, y=DETAIL_Y, w=DETAIL_W,
        h=DETAIL_H, states={"Mouse away": panel_look(DETAIL_W, DETAIL_H, inner=True)},
        scripts={"Object.Top": DETAIL_TOP_SCRIPT, "Object.Width": f"System.ScreenWidth-{1024 - DETAIL_W}"}),
    obj("Research_Color_Frame", "Research_Selected_Outer_Back", "Frame", x=8, y=8, w=136, h=104,
        states={"Mouse away": panel_look(136, 104)}),
    obj("Research_Selected_Bink", "Research_Color_Frame", "Bink", x=4, y=4, w=128, h=96),
    *label("Research_Selected_Tile", "Research_Selected_Outer_Back", 8, 116, 136, 18, colour=TEXT_SECONDARY),
    *label("Research_Context_Tech_Title", "Research_Selected_Outer_Back", 152, 6, 250, 22, size=-14, face=TITLE_FACE),
    obj("Research_Context_Text", "Research_Selected_Outer_Back", "FormattedText", x=152, y=30, w=250, h=134),
    font("Research_Context_Text_Font", "Research_Context_Text", face=BODY_FACE, size=-11, color=TEXT, align=0),
    obj("Research_Context_Bonus_List", "Research_Selected_Outer_Back", "CustomListBox", x=412, y=8, w=256, h=156,
        states={"Mouse away": panel_look(256, 156)}),
    *scroll_bar("Research_Context_Bonus_Scroll", "Research_Context_Bonus_List", 256, 156, fixed=True),
    *label("Research_Weeks_Title", "Research_Selected_Outer_Back", 8, 134, 70, 16, colour=TEXT_SECONDARY),
    *label("Research_Weeks_Value", "Research_Selected_Outer_Back", 78, 134, 66, 16, align=2),
    progress_bar("Research_Current_Progress", "Research_Selected_Outer_Back", 8, 154, 136, 10),
    # The status line.
    obj("Research_Currnet_Scroll_Hor_Back", "Research_Screen_Back", "Frame", x=16, y=684, w=640, h=70,
        states={"Mouse away": panel_look(640, 70, inner=True)}, scripts={"Object.Top": "System.ScreenHeight-84"}),
    *label("Research_Bottom_Status_Title", "Research_Currnet_Scroll_Hor_Back", 12, 8, 200, 20, colour=TEXT_SECONDARY),
    *label("Research_Bottom_Status_Value", "Research_Currnet_Scroll_Hor_Back", 212, 8, 416, 20),
    progress_bar("Research_Bottom_Status", "Research_Currnet_Scroll_Hor_Back", 12, 40, 616, 14),
    obj("Research_Details_Button", "Research_Screen_Back", "Button", x=672, y=720,
        scripts={"Object.Left": "System.ScreenWidth-352", "Object.Top": "System.ScreenHeight-48"}, w=106, h=28,
        states=button_states(), tooltip="Everything about the shown technology."),
    font("Research_Details_Button_Font", "Research_Details_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
    obj("Research_Expand_Button", "Research_Screen_Back", "Button", x=786, y=720,
        scripts={"Object.Left": "System.ScreenWidth-238", "Object.Top": "System.ScreenHeight-48"}, w=106, h=28,
        states=button_states(), tooltip="Enlarges the chart or returns it to its place."),
    font("Research_Expand_Button_Font", "Research_Expand_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
    obj("Research_Done_Button", "Research_Screen_Back", "Button", x=900, y=720,
        scripts={"Object.Left": "System.ScreenWidth-124", "Object.Top": "System.ScreenHeight-48"}, w=108, h=28,
        states=button_states(), tooltip="Closes this screen."),
    font("Research_Done_Button_Font", "Research_Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
