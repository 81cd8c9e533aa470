"""One table per layout package; ALL lists them in the order they are written."""
from . import (SCENARIOWND, CameraControlWnd, GalaxyWnd, LoadingWnd, MessageBoxWnd, OpponentEntryWnd, OpponentWnd,
               QJ_TitleWnd_Foreign, RaceWnd, ResearchBonusEntry, ResearchTechItemEntry, ResearchWnd, SaveGameEntryWnd,
               SaveGameWnd, SaveItemWnd, SummaryEntryWnd, SummaryTotalsEntryWnd, TechDetailsWnd, TitleWnd)

ALL = (MessageBoxWnd, TitleWnd, QJ_TitleWnd_Foreign, LoadingWnd, GalaxyWnd, RaceWnd, OpponentWnd, OpponentEntryWnd,
       SaveGameWnd, SaveGameEntryWnd, SaveItemWnd, SCENARIOWND, CameraControlWnd, ResearchWnd,
       ResearchTechItemEntry, ResearchBonusEntry, TechDetailsWnd, SummaryEntryWnd, SummaryTotalsEntryWnd)
