"""The two font files the game ships: free Debian fonts copied byte for byte under our own file
names into Content/fonts, each with the licence of its package. The faces keep their own family
names; the font layer's alias and slot tables (Platform/Gfx/FontAliases.cpp) map the names the
game asks for to these files."""
import os
import shutil

# (our file, the Debian file it copies, the licence file of its package)
FONTS = [
    ("fonts/HalvaneText.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/doc/fonts-dejavu-core/copyright"),
    ("fonts/HalvaneTitle.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
     "/usr/share/doc/fonts-dejavu-core/copyright"),
]


def licence_name(font_file):
    return os.path.splitext(font_file)[0] + ".LICENSE.txt"


def copy_fonts(content):
    """Copies each font and its licence when missing or different; the files written."""
    written = []
    for ours, source, licence in FONTS:
        for src, dst in ((source, ours), (licence, licence_name(ours))):
            target = os.path.join(content, dst)
            if not os.path.exists(src):
                raise FileNotFoundError(f"{src} is missing: run scripts/install-deps")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if not os.path.exists(target) or open(src, "rb").read() != open(target, "rb").read():
                shutil.copyfile(src, target)
                written.append(dst)
    return written
