"""One table per layout package; ALL lists them in the order they are written."""
from . import (SCENARIOWND, CameraControlWnd, GalaxyWnd, LoadingWnd, MessageBoxWnd, OpponentEntryWnd, OpponentWnd,
               PlaceAgentWnd, PlanetDetailsStatsEntryWnd, PlanetDetailsWnd, PlanetEntryWnd, PlanetImprovmentEntryWnd, PlanetProjectEntrylWnd, PlanetQueueEntrylWnd, PlanetWnd,
               PurchaseWnd, QJ_TitleWnd_Foreign, QuickProjectWnd, RaceWnd, SaveGameEntryWnd, SaveGameWnd, SaveItemWnd, TitleWnd)

ALL = (MessageBoxWnd, TitleWnd, QJ_TitleWnd_Foreign, LoadingWnd, GalaxyWnd, RaceWnd, OpponentWnd, OpponentEntryWnd,
       SaveGameWnd, SaveGameEntryWnd, SaveItemWnd, SCENARIOWND, CameraControlWnd,
       PlanetWnd, PlanetEntryWnd, PlanetImprovmentEntryWnd, PlanetQueueEntrylWnd, PlanetProjectEntrylWnd, PurchaseWnd,
       QuickProjectWnd, PlaceAgentWnd, PlanetDetailsWnd, PlanetDetailsStatsEntryWnd)
