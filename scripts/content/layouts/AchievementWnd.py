"""The achievement popup (CAchievementWnd): a breaking-news headline over a small scene of the planet's
star, the improvement's picture, its title and a formatted text, with Done. The window takes the
size and place of its back, centred at any screen size."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, BODY_SIZE, TEXT, TITLE_FACE, button_states, dialog_panel_look, label

PACKAGE = "AchievementWnd"
SCREEN = "CAchievementWnd"
CUSTOM = ["SceneViewWindow"]
REQUIRED = ["Achievement_Window_Back", "Achievement_Title", "Achievement_Model", "Achievement_Icon",
            "Achievement_FText", "Achievement_Headline_Title", "Achievement_Done_Button"]

W, H = 560, 420
SCENE_H = 200

OBJECTS = [
    obj("Achievement_Window_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"},
        states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Achievement_Headline_Title", "Achievement_Window_Back", 16, 10, W - 32, 26, size=-18, colour=ACCENT,
           face=TITLE_FACE, align=1),
    obj("Achievement_Model", "Achievement_Window_Back", "SceneViewWindow", x=16, y=42, w=W - 32, h=SCENE_H),
    obj("Achievement_Icon", "Achievement_Window_Back", "PictureFrame", x=16, y=42 + SCENE_H + 12, w=96, h=96),
    *label("Achievement_Title", "Achievement_Window_Back", 124, 42 + SCENE_H + 12, W - 140, 24, size=-14,
           colour=TEXT, face=TITLE_FACE),
    obj("Achievement_FText", "Achievement_Window_Back", "FormattedText", x=124, y=42 + SCENE_H + 40, w=W - 140,
        h=H - (42 + SCENE_H + 40) - 56),
    font("Achievement_FText_Font", "Achievement_FText", face=BODY_FACE, size=BODY_SIZE, color=TEXT, align=0),
    obj("Achievement_Done_Button", "Achievement_Window_Back", "Button", x=W - 16 - 120, y=H - 16 - 28, w=120, h=28,
        states=button_states(), tooltip="Closes the announcement."),
    font("Achievement_Done_Button_Font", "Achievement_Done_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
