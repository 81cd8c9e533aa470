"""One table per layout package; ALL lists them in the order they are written."""
from . import (SCENARIOWND, CameraControlWnd, ColorPaletteWnd, ColorPickerWnd, CustomAbilitieEntryWnd,
               CustomAbilitieWnd, CustomApperanceWnd, CustomOverViewWnd, CustomPersonalityWnd, CustomPoliticalWnd,
               CustomRaceWnd, CustomShipStyleWnd, CustomTechWnd, GalaxyWnd, LoadingWnd, MessageBoxWnd,
               OpponentEntryWnd, OpponentWnd, QJ_TitleWnd_Foreign, RaceWnd, SaveGameEntryWnd, SaveGameWnd,
               SaveItemWnd, TitleWnd)

ALL = (MessageBoxWnd, TitleWnd, QJ_TitleWnd_Foreign, LoadingWnd, GalaxyWnd, RaceWnd, OpponentWnd, OpponentEntryWnd,
       SaveGameWnd, SaveGameEntryWnd, SaveItemWnd, SCENARIOWND, CameraControlWnd, CustomRaceWnd, CustomOverViewWnd,
       CustomAbilitieWnd, CustomAbilitieEntryWnd, CustomTechWnd, CustomPoliticalWnd, CustomApperanceWnd,
       CustomPersonalityWnd, ColorPaletteWnd, ColorPickerWnd, CustomShipStyleWnd)
