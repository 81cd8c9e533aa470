"""One entry of a trade offer list (CTradeItemWnd): the kind's picture and the item's text."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, panel_look

PACKAGE = "TradeItemWnd"
SCREEN = "CTradeItemWnd"
CUSTOM = []
REQUIRED = ["Trade_Entry_Back", "Trade_Entry_Title", "Trade_Entry_Image"]
W, H = 306, 30

OBJECTS = [
    obj("Trade_Entry_Back", tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Trade_Entry_Image", "Trade_Entry_Back", "PictureFrame", x=4, y=3, w=24, h=24),
    obj("Trade_Entry_Title", "Trade_Entry_Back", "StaticString", x=34, y=5, w=W - 40, h=20),
    font("Trade_Entry_Title_Font", "Trade_Entry_Title", face=BODY_FACE, size=-12, color=TEXT, align=0),
]
