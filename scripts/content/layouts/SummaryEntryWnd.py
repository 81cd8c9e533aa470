"""One summary row: a picture beside one of three groups, an improvement with up to six value and
icon slots, a ship with its combat values, or an item with its description (CSummaryEntryWnd). The
technology details popup and the planet improvement summary list them."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "SummaryEntryWnd"
SCREEN = "CSummaryEntryWnd"
CUSTOM = []
SLOTS = 5
SHIP_VALUES = ["Summary_ShipBeam_Value", "Summary_Ship_Missile_Value", "Summary_Ship_Mass_Value",
               "Summary_Ship_Shield_Value", "Summary_Ship_Point_Value", "Summary_Ship_Armor_Value"]
REQUIRED = (["Summary_Entry_Back", "Summary_Name_Title", "Summary_Icon_Slot_6", "Summary_Improvment_Image",
             "Summary_Ship_Entry_Title", "Summary_Ship_HP_Title", "Summary_Entry_Item_Title",
             "Summary_Name_Discription_Title", "Summary_Ship_Info_Back", "Summary_Entry_Improvment_Back",
             "Summary_Entry_Item_Discripton"]
            + [f"Summary_Value_Slot_{n}" for n in range(1, SLOTS + 1)]
            + [f"Summary_Icon_Slot_{n}" for n in range(1, SLOTS + 1)] + SHIP_VALUES)
W, H = 280, 62
GROUP_X, GROUP_W = 52, W - 56

OBJECTS = [
    obj("Summary_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Summary_Improvment_Image", "Summary_Entry_Back", "PictureFrame", x=6, y=6, w=40, h=40),
    # The improvement group.
    obj("Summary_Entry_Improvment_Back", "Summary_Entry_Back", "Frame", x=GROUP_X, y=0, w=GROUP_W, h=H,
        no_image=True),
    *label("Summary_Name_Title", "Summary_Entry_Improvment_Back", 0, 4, GROUP_W - 24, 20),
    obj("Summary_Icon_Slot_6", "Summary_Entry_Improvment_Back", "PictureFrame", x=GROUP_W - 20, y=6, w=16, h=16),
]
# The value slots in two rows of three and two, wide enough for a value with its unit.
SLOT_W = GROUP_W // 3
for n in range(1, SLOTS + 1):
    x = ((n - 1) % 3) * SLOT_W
    y = 24 + ((n - 1) // 3) * 18
    OBJECTS += [
        obj(f"Summary_Icon_Slot_{n}", "Summary_Entry_Improvment_Back", "PictureFrame", x=x, y=y + 1, w=14, h=14),
        *label(f"Summary_Value_Slot_{n}", "Summary_Entry_Improvment_Back", x + 16, y, SLOT_W - 18, 16, size=-10),
    ]
OBJECTS += [
    # The ship group.
    obj("Summary_Ship_Info_Back", "Summary_Entry_Back", "Frame", x=GROUP_X, y=0, w=GROUP_W, h=H, no_image=True),
    *label("Summary_Ship_Entry_Title", "Summary_Ship_Info_Back", 0, 2, GROUP_W - 80, 18),
    *label("Summary_Ship_HP_Title", "Summary_Ship_Info_Back", GROUP_W - 78, 2, 76, 18, colour=TEXT_SECONDARY,
           align=2),
]
for n, name in enumerate(SHIP_VALUES):
    OBJECTS += label(name, "Summary_Ship_Info_Back", (n % 3) * 72, 20 + (n // 3) * 16, 68, 16, size=-10,
                     colour=ACCENT if n < 3 else TEXT_SECONDARY)
OBJECTS += [
    # The item and description group.
    obj("Summary_Entry_Item_Discripton", "Summary_Entry_Back", "Frame", x=GROUP_X, y=0, w=GROUP_W, h=H,
        no_image=True),
    *label("Summary_Name_Discription_Title", "Summary_Entry_Item_Discripton", 0, 2, GROUP_W, 18),
    obj("Summary_Entry_Item_Title", "Summary_Entry_Item_Discripton", "StaticString", x=0, y=20, w=GROUP_W, h=34),
    font("Summary_Entry_Item_Title_Font", "Summary_Entry_Item_Title", face=BODY_FACE, size=-10,
         color=TEXT_SECONDARY, align=0),
]
