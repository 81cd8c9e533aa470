"""One information icon on the main screen's right edge (CInfoIcon): the tinted picture and the
message text shown to its left while the mouse rests on the icon."""
from layoutwriter import obj

from .common import TEXT, label

PACKAGE = "InfoIcon"
SCREEN = "CInfoIcon"
CUSTOM = []
REQUIRED = ["Info_Icon", "Info_Text"]

SIZE = 32

OBJECTS = [
    obj("Info_Icon", tag="PictureFrame", x=0, y=0, w=SIZE, h=SIZE),
    *label("Info_Text", "Info_Icon", -330, 6, 320, 20, colour=TEXT, align=2),
]
