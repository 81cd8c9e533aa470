"""The map editor's race list (Data/English/MapRaceInfo.xml): the 14 race slots of a custom map,
each with its display name and the colours the editor draws its ships and owned objects in. The
colours of a slot whose race the rules data holds are that race's own (Data/English/RaceConfig.xml,
found by its display name there), so the editor and the game show one race in one colour."""
import os
import xml.etree.ElementTree as ElementTree

COLOR_KEYS = ("BaseColor", "TrimColor", "EngineColor", "RaceColor")

# (short name, the editor's display name, the display name in RaceConfig.xml or None, colours of a
# race the rules data does not hold: base, trim, engine, race)
MAP_RACES = [
    ("Veduza", "Zoduru Zazazidu", "Zoduru Zazazidu", None),
    ("Dividez", "Dividez Empire", "Dividez Empire", None),
    ("Vodadoda", "Vodadoda Republic", "Vodadoda Resistance", None),
    ("Zeriru", "Zeriru Empire", "Zeriru Empire", None),
    ("Zuzeza", "Zuzeza Confederation", "Zuzeza Confederation", None),
    ("Ruv", "Vuz Adadevovur", "Vuz Adadevovur", None),
    ("Vodo", "Dominion of Vodo", "Dominion of Vodo", None),
    ("Vorev", "Vorev Legion", "Vorev Legion", None),
    ("Redivo", "Redivo Empire", "Redivo Empire", None),
    ("Ravavuz", "Ravavuz Refuge", "Ravavuz Refuge", None),
    ("Zirude", "Zirude Clan", "Zirude Clan", None),
    ("Zerar", "Zerar consulate", "Zerar Consulate", None),
    ("Custom", "Custom Race", "Custom Race", None),
    ("KeshVarins", "Kesh Varins", None, ("40,40,48", "150,0,220", "200,80,255", "120,0,200")),
]


def rule_colors(data):
    """{display name: {colour key: "r,g,b"}} of the races in RaceConfig.xml."""
    tree = ElementTree.parse(os.path.join(data, "RaceConfig.xml"))
    out = {}
    for race in tree.getroot().iter("Race"):
        name = race.findtext("DisplayName")
        if not name:
            continue
        colors = {}
        for key in COLOR_KEYS:
            text = race.findtext(key)
            if text:
                colors[key] = ",".join(text.strip().split(",")[:3])
        out[name] = colors
    return out


def race_info_file(data):
    """The bytes of MapRaceInfo.xml, made from the table and the rules' race colours in data."""
    colors = rule_colors(data)
    lines = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>', "<MapRaceInfo>", "\t<Races>"]
    for name, display, rule_name, own in MAP_RACES:
        if rule_name is not None:
            race = colors[rule_name]
            values = [race[key] for key in COLOR_KEYS]
        else:
            values = list(own)
        lines.append("\t\t<Race>")
        lines.append(f"\t\t\t<Name>{name}</Name>")
        lines.append(f"\t\t\t<DisplayName>{display}</DisplayName>")
        for key, value in zip(COLOR_KEYS, values):
            lines.append(f"\t\t\t<{key}>{value}</{key}>")
        lines.append("\t\t</Race>")
    lines += ["\t</Races>", "</MapRaceInfo>", ""]
    return "\r\n".join(lines).encode("utf-8")
