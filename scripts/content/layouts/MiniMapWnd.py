"""The large minimap dialog (CMiniMapWnd): a square 512 x 512 minimap with territory, resources
and asteroid fields, a title and Done, centred on the screen."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look, label

PACKAGE = "MiniMapWnd"
SCREEN = "CMiniMapWnd"
CUSTOM = ["MiniMap"]
REQUIRED = ["MiniMap_MiniMap_Window", "MiniMap_Diologue_Title", "Done_Button"]

W, H = 544, 600
MAP = 512

OBJECTS = [
    obj("MiniMap_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"},
        states={"Mouse away": dialog_panel_look(W, H)}),
    *label("MiniMap_Diologue_Title", "MiniMap_Back", 16, 8, W - 32, 24, size=-16, colour=ACCENT, face=TITLE_FACE,
           align=1),
    obj("MiniMap_MiniMap_Window", "MiniMap_Back", "MiniMap", x=(W - MAP) // 2, y=36, w=MAP, h=MAP),
    obj("Done_Button", "MiniMap_Back", "Button", x=W - 16 - 110, y=H - 40, w=110, h=28, states=button_states(),
        tooltip="Closes the large minimap."),
    font("Done_Button_Font", "Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True),
]
