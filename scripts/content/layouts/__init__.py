"""One table per layout package; ALL lists them in the order they are written."""
from . import (SCENARIOWND, CameraControlWnd, FleetManagerEntryWnd, FleetManagerWnd, GalaxyWnd, LoadingWnd,
               MessageBoxWnd, MiningBaseEntryWnd, MiningBaseWnd, OpponentEntryWnd, OpponentWnd, QJ_TitleWnd_Foreign,
               RaceWnd, SaveGameEntryWnd, SaveGameWnd, SaveItemWnd, ShipDetailsEntryWnd, ShipDetailsWnd,
               ShipReportWnd, StarbaseAutoEntryWnd, StarbaseDetailsEntryWnd, StarbaseDetailsWnd, StarbaseEntryWnd,
               StarbaseWnd, TitleWnd)

ALL = (MessageBoxWnd, TitleWnd, QJ_TitleWnd_Foreign, LoadingWnd, GalaxyWnd, RaceWnd, OpponentWnd, OpponentEntryWnd,
       SaveGameWnd, SaveGameEntryWnd, SaveItemWnd, SCENARIOWND, CameraControlWnd,
       ShipDetailsWnd, ShipDetailsEntryWnd, FleetManagerWnd, FleetManagerEntryWnd, StarbaseWnd,
       StarbaseEntryWnd, MiningBaseWnd, MiningBaseEntryWnd, StarbaseDetailsWnd, StarbaseDetailsEntryWnd,
       StarbaseAutoEntryWnd, ShipReportWnd)
