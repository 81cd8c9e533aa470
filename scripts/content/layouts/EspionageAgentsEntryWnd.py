"""One agent of the espionage page's lists (CEspionageAgentListEntry): the planet it is on and the
improvement it watches."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "EspionageAgentsEntryWnd"
SCREEN = "CEspionageAgentListEntry"
CUSTOM = []
W, H = 358, 26
BACK = "Espionage_Foreign_Agents_Entry_Wnd"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Espionage_Agents_Planit_Title", BACK, 8, 4, 160, h=18, colour=TEXT),
    *label("Espionage_Agents_Improvment_Title", BACK, 172, 4, W - 180, h=18, colour=TEXT_SECONDARY, align=2),
]
REQUIRED = [BACK, "Espionage_Agents_Planit_Title", "Espionage_Agents_Improvment_Title"]
