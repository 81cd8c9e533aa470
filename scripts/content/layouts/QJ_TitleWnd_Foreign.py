"""The title screen's package for every language but English: the same menu, so that the longer
texts of other languages fit the same buttons (CTitleWnd)."""
from .TitleWnd import CUSTOM, OBJECTS, REQUIRED, SCREEN

PACKAGE = "QJ_TitleWnd_Foreign"
__all__ = ["CUSTOM", "OBJECTS", "PACKAGE", "REQUIRED", "SCREEN"]
