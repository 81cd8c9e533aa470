"""One table per layout package; ALL lists them in the order they are written."""
from . import CameraControlWnd, LoadingWnd, MessageBoxWnd, TitleWnd

ALL = (MessageBoxWnd, TitleWnd, LoadingWnd, CameraControlWnd)
