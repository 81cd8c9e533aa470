"""One message row of the events page (CCivManagerEventEntryWnd): its date, its type icon and
its text."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "CivEventEntryWnd"
SCREEN = "CCivManagerEventEntryWnd"
CUSTOM = []
W, H = 976, 28
BACK = "CivManager_Event_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("CivManager_Event_Date_Title", BACK, 8, 4, 150, h=20, colour=TEXT_SECONDARY),
    obj("CivManager_Event_Entry_Image", BACK, "PictureFrame", x=166, y=2, w=24, h=24),
    *label("CivManager_Event_Discription_Title", BACK, 206, 4, W - 214, h=20, colour=TEXT),
]
REQUIRED = [BACK, "CivManager_Event_Date_Title", "CivManager_Event_Entry_Image", "CivManager_Event_Discription_Title"]
