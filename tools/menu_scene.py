#!/usr/bin/env python3
# Writes assets/scenes/menu.json and the armory model templates (assets/templates/menu/).
# The JSON files are what the game loads; edit this and run it again
# (python3 tools/menu_scene.py) rather than editing them by hand.
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rifles  # noqa: E402  (the rifles' designs, shared with the hunter's view)

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# ---- palette ------------------------------------------------------------------------------
CARD = [0.06, 0.10, 0.09, 0.88]
CARD2 = [0.11, 0.17, 0.15, 0.95]
ORANGE = [0.98, 0.58, 0.12, 1]
GREEN = [0.30, 0.72, 0.33, 1]
BLUE = [0.20, 0.55, 0.85, 1]
RED = [0.86, 0.22, 0.18, 1]
PURPLE = [0.55, 0.35, 0.85, 1]
GOLD = [1.0, 0.80, 0.25, 1]
CREAM = [0.98, 0.95, 0.86, 1]
MUTED = [0.70, 0.78, 0.72, 1]
DIAMOND = [0.40, 0.85, 1.0, 1]
DIM = [0, 0, 0, 0.62]

# The banner advertisement's strip at the foot of the screen, centred (DESIGN.md,
# "Advertisements"): the canvas scales to fit, so the strip is at most 76 units high (on a
# 4:3 screen) and 492 wide. Controls and texts of the middle stay at or above this height.
BANNER_CLEAR = 80

RIFLES = [
    ("HUNTER 22", "Light and steady. Every hunt starts here."),
    ("RANGER .243", "Flat shots across open fields."),
    ("TRAIL .270", "A trusted mountain rifle."),
    ("STALKER 30-06", "Heavy punch, long reach."),
    ("TIMBER .308", "Made for the deep forest."),
    ("SAVANNA .375", "Stops a charging lion."),
    ("NORDIC 6.5", "Cold-weather precision."),
    ("GHOST .338", "Silent long-range hunter."),
    ("TITAN .416", "Brings down the biggest game."),
    ("MAMMOTH .458", "For bears and beyond."),
    ("ROYAL .50", "The legend of the hunting lodge."),
]
RIFLE_CASH = [0, 1500, 2500, 4000, 6000, 8000, 10000, 13000, 16000, 20000, 25000]
RIFLE_DIAMONDS = [0, 0, 10, 20, 30, 45, 60, 80, 100, 125, 150]
BULLETS = ["FULL METAL", "SOFT POINT", "HOLLOW POINT", "BALLISTIC TIP", "BONDED CORE", "MONOLITHIC",
           "TUNGSTEN", "EXPLOSIVE", "INCENDIARY", "PLATINUM", "DIAMOND TIP"]
BULLET_CASH = [0, 800, 1200, 1800, 2500, 3500, 4500, 6000, 7500, 9000, 12000]
BULLET_DIAMONDS = [0, 0, 5, 10, 15, 20, 30, 40, 50, 60, 80]


def arms_figures():
    # The armory's POWER, RANGE and DAMAGE are the hunt's own figures: read them from the
    # header the hunt deals damage with, so the two cannot drift apart.
    import re
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "state", "damage_rules.h")
    text = open(path).read()
    out = {}
    for name in ("kRiflePower", "kRifleRange", "kBulletDamage"):
        m = re.search(name + r"\{([0-9, ]+)\}", text)
        if not m:
            sys.exit("menu_scene.py: %s: no table %s" % (path, name))
        out[name] = [int(v) for v in m.group(1).split(",")]
        if len(out[name]) != 11:
            sys.exit("menu_scene.py: %s: %s has %d figures, not 11" % (path, name, len(out[name])))
    return out


ARMS = arms_figures()
ANIMAL_CASH = [500, 750, 1000, 1250, 1500, 1750, 2000, 2500, 3000, 3500, 4000, 5000]
ANIMAL_DIAMONDS = [5, 5, 10, 10, 15, 15, 20, 25, 30, 35, 40, 50]


# ---- UI helpers -----------------------------------------------------------------------------
def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "UiRect", "anchorMin": [amin[0], amin[1], 0], "anchorMax": [amax[0], amax[1], 0],
            "pivot": [pivot[0], pivot[1], 0], "anchoredPosition": [pos[0], pos[1], 0], "sizeDelta": [size[0], size[1], 0]}


def fill():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def node(name, comps=None, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def rr(color, radius=16, raycast=True):
    c = {"type": "RoundRectGraphic", "color": color, "radius": radius, "hasTop": True}
    if not raycast:
        c["raycastTarget"] = False
    return c


def img(color, raycast=True, **kw):
    c = {"type": "Image", "color": color}
    if not raycast:
        c["raycastTarget"] = False
    c.update(kw)
    return c


def txt(s, size=24, color=CREAM, align="MiddleCenter", bold=False):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def label(name, s, pos, size, fsize=24, color=CREAM, align="MiddleCenter", bold=False, amin=(0.5, 0.5), active=True):
    return node(name, [rect(amin, None, pos, size), txt(s, fsize, color, align, bold)], active=active)


def call(target, op, arg=None, number=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    if number is not None:
        c["number"] = number
    return c


MENU = "Menu"


def dispatch(arg):
    return call(MENU, "MainMenu.ButtonsArgument", arg)


def menu_op(op, number=None):
    return call(MENU, "MainMenu." + op, number=number)


def set_active(path, on):
    return call(path, "GameObject.SetActive", "true" if on else "false")


def button(name, caption, pos, size, color, calls, fsize=26, amin=(0.5, 0.5), radius=18, children=None, active=True,
           caption_color=CREAM):
    kids = [node("Label", [fill(), txt(caption, fsize, caption_color, "MiddleCenter", True)])]
    if children:
        kids += children
    return node(name, [rect(amin, None, pos, size), rr(color, radius), {"type": "Button", "onClick": calls}], kids,
                active=active)


def coin(name, pos, kind, r=30):
    if kind == "cash":
        return node(name, [rect((0.5, 0.5), None, pos, (r, r)), rr(GOLD, r // 2, False)],
                    [node("Mark", [fill(), txt("$", int(r * 0.62), [0.1, 0.1, 0.1, 1], "MiddleCenter", True)])])
    # A gem: the renderer's drawn "gem" icon.
    return node(name, [rect((0.5, 0.5), None, pos, (r, r)),
                       {"type": "Image", "sprite": "gem", "color": [1, 1, 1, 1], "raycastTarget": False}])


def card(name, pos, size, children, amin=(0.5, 0.5), color=CARD, radius=22, active=True):
    return node(name, [rect(amin, None, pos, size), rr(color, radius)], children, active=active)


def panel_title(s, y=-48):
    return node("Title", [rect((0.5, 1), None, (0, y), (900, 70)), txt(s, 44, CREAM, "MiddleCenter", True)])


def back_button(calls):
    return button("Back", "<  BACK", (120, -46), (170, 60), [0.2, 0.27, 0.24, 1], calls, 24, amin=(0, 1))


# ---- 3D models ------------------------------------------------------------------------------
def shape(name, kind, size, pos, color, rot=None):
    o = {"name": name, "position": list(pos), "components": [
        {"type": "ShapeRenderer", "shape": kind, "size": list(size), "color": color}]}
    if rot:
        o["rotation"] = list(rot)
    return o


def rifle_model(i):
    """The armory's rifle i, drawn from its design in tools/rifles.py (forward is +x)."""
    return {"name": "Rifle%d" % i, "components": [{"type": "GunsPurchasing"}], "children": [
        {"name": "Model", "rotation": [0, 0, 0], "children": rifles.armory_parts(i)}]}


BULLET_TIPS = [[0.72, 0.45, 0.25, 1], [0.80, 0.55, 0.35, 1], [0.55, 0.32, 0.20, 1], [0.85, 0.15, 0.12, 1],
               [0.62, 0.42, 0.28, 1], [0.75, 0.60, 0.45, 1], [0.35, 0.37, 0.40, 1], [0.95, 0.35, 0.08, 1],
               [0.95, 0.55, 0.10, 1], [0.86, 0.88, 0.92, 1], [0.70, 0.95, 1.0, 1]]


def bullet_model(i):
    brass = [0.85, 0.66, 0.28, 1]
    tips = BULLET_TIPS
    r = 0.16 + 0.006 * i
    case_len = 0.42 + 0.015 * i
    tip = tips[i]
    return {"name": "Bullet%d" % i, "components": [{"type": "GunsPurchasing", "speed": 40}], "children": [
        shape("Case", "Cylinder", (r, case_len, r), (0, case_len / 2, 0), brass),
        shape("Rim", "Cylinder", (r * 1.08, 0.04, r * 1.08), (0, 0.02, 0), [0.70, 0.52, 0.20, 1]),
        shape("Neck", "Cylinder", (r * 0.92, 0.06, r * 0.92), (0, case_len + 0.03, 0), brass),
        shape("Tip", "Cone", (r * 0.9, 0.26 + 0.01 * i, r * 0.9), (0, case_len + 0.06 + 0.13 + 0.005 * i, 0), tip),
    ]}


def projectile_model(i):
    """The bullet in flight, as the bullet camera follows it: the armory bullet's tip on a copper
    jacket with a boat tail, nose along +y from a base at y = 0 (0.5 long), and a faint trail
    of fading specks that stay where the bullet passed."""
    jacket = [0.72, 0.45, 0.25, 1]
    r = 0.14 + 0.004 * i
    return {"name": "Projectile%d" % i, "children": [
        shape("BoatTail", "Cone", (r, 0.08, r), (0, 0.04, 0), [c * 0.85 for c in jacket[:3]] + [1], (180, 0, 0)),
        shape("Jacket", "Cylinder", (r, 0.22, r), (0, 0.19, 0), jacket),
        shape("Tip", "Cone", (r * 0.98, 0.2, r * 0.98), (0, 0.4, 0), BULLET_TIPS[i]),
        {"name": "Trail", "position": [0, 0.02, 0], "components": [
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "rate": 1200, "maxParticles": 600,
             "lifetime": 0.25, "speedMin": 0, "speedMax": 0.05, "size": 0.025, "coneAngle": 0,
             "color": [0.62, 0.66, 0.76, 0.3]}]},
    ]}


def backdrop():
    kids = [shape("Ground", "Plane", (400, 1, 400), (0, -3.2, 60), [0.10, 0.20, 0.12, 1])]
    for k, (x, z, h, w) in enumerate([(-60, 140, 55, 70), (-10, 160, 70, 90), (45, 150, 60, 75), (95, 170, 50, 80),
                                      (-110, 170, 45, 80)]):
        kids.append(shape("Mountain%d" % k, "Cone", (w, h, w), (x, -3.2 + h / 2, z), [0.16, 0.25, 0.30, 1]))
        kids.append(shape("Snow%d" % k, "Cone", (w * 0.25, h * 0.25, w * 0.25), (x, -3.2 + h * 0.875, z - w * 0.06),
                          [0.85, 0.90, 0.92, 1]))
    import random
    rnd = random.Random(7)
    for k in range(34):
        x = rnd.uniform(-70, 70)
        z = rnd.uniform(30, 80)
        if abs(x) < 10 and z < 40:
            x += 22 if x >= 0 else -22
        h = rnd.uniform(6, 12)
        g = rnd.uniform(0.10, 0.18)
        kids.append(shape("Tree%d" % k, "Cone", (h * 0.42, h, h * 0.42), (x, -3.2 + h * 0.5 + 1.2, z), [0.05, g + 0.06, 0.09, 1]))
        kids.append(shape("Trunk%d" % k, "Cylinder", (0.5, 1.4, 0.5), (x, -3.2 + 0.7, z), [0.25, 0.16, 0.09, 1]))
    return {"name": "Backdrop", "children": kids}


# ---- the scene --------------------------------------------------------------------------------
def top_bar():
    def pill(name, kind, text_name, x):
        key = "reward" if kind == "cash" else "_Diamonds"
        return node(name, [rect((1, 1), None, (x, -42), (200, 52)), rr([0, 0, 0, 0.55], 26)], [
            coin("Icon", (-72, 0), kind, 42),
            node(text_name, [rect((0.5, 0.5), None, (16, 0), (140, 44)), txt("0", 28, CREAM, "MiddleCenter", True),
                             {"type": "BalanceText", "key": key}]),
        ])
    return node("TopBar", [fill()], [
        pill("CashPill", "cash", "CashText", -356),
        pill("DiamondPill", "diamond", "DiamondsText", -136),
    ])


def main_panel():
    return node("MainPanel", [fill()], [
        node("TitleShadow", [rect((0.5, 0.5), None, (4, 211), (900, 130)), txt("WILDSCOPE", 104, [0, 0, 0, 0.45], "MiddleCenter", True)]),
        node("Title", [rect((0.5, 0.5), None, (0, 215), (900, 130)), txt("WILDSCOPE", 104, CREAM, "MiddleCenter", True)]),
        node("Subtitle", [rect((0.5, 0.5), None, (0, 128), (700, 50)), txt("SNIPER  HUNT", 34, ORANGE, "MiddleCenter", True)]),
        button("Play", "PLAY", (0, -5), (360, 100), ORANGE,
               [set_active("Canvas/MainPanel", False), set_active("Canvas/ModesPanel", True)], 56, radius=30),
        button("Settings", "SETTINGS", (-125, -120), (230, 64), [0.22, 0.32, 0.28, 1],
               [dispatch("setting"), set_active("Canvas/SettingsPanel", True)], 24),
        button("Store", "STORE", (125, -120), (230, 64), BLUE, [dispatch("store")], 24),
        button("Rate", "RATE US", (-125, -194), (230, 64), PURPLE, [menu_op("ShowRateDialog")], 24),
        button("MoreGames", "MORE GAMES", (125, -194), (230, 64), [0.22, 0.32, 0.28, 1], [dispatch("MoreGames")], 24),
        button("Quit", "QUIT", (125, -262), (230, 56), RED, [dispatch("quit")], 24),
    ] + journal_entry())


ROW_H = 64  # the settings rows, canvas units high
ROW_W = 540  # and wide; two columns of them
COL_X = 285  # each column's centre, left of and right of the card's centre
SET = "Canvas/SettingsPanel/Card/"


def settings_row(name, pos, kids):
    return node(name, [rect((0.5, 0.5), None, pos, (ROW_W, ROW_H)), rr(CARD2, 18)], kids)


def row_caption(caption, width=260, fsize=24):
    return node("Caption", [rect((0, 0.5), None, (32, 0), (width, 56), (0, 0.5)), txt(caption, fsize, CREAM, "MiddleLeft", True)])


def percent_slider(lo, hi, value, calls, comps):
    """A slider across the middle of a row: filled track, round handle."""
    handle = node("Handle", [rect((0, 0), (0, 1), (0, 0), (26, 20)), rr(CREAM, 10)])
    return node("Slider", [rect((0, 0.5), None, (236, 0), (180, 22), (0, 0.5)),
                           {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value, "wholeNumbers": True,
                            "fillRect": "./FillArea/Fill", "handleRect": "./HandleArea/Handle",
                            "onValueChanged": calls}] + comps, [
        node("Background", [fill(), rr([0.30, 0.36, 0.33, 1], 11)]),
        node("FillArea", [fill()], [node("Fill", [fill(), rr(ORANGE, 11, False)])]),
        node("HandleArea", [fill()], [handle]),
    ])


def row_value(s):
    return node("Value", [rect((1, 0.5), None, (-20, 0), (96, 56), (1, 0.5)), txt(s, 24, ORANGE, "MiddleRight", True)])


def look_row(pos):
    """Look sensitivity: a slider of percentages and the value beside it; the row's
    LookSensitivitySetting keeps both on the stored value."""
    slider = percent_slider(25, 300, 100, [call(".", "LookSensitivitySetting.SetPercent")],
                            [{"type": "LookSensitivitySetting", "slider": ".", "valueText": SET + "Look/Value"}])
    return settings_row("Look", pos, [row_caption("LOOK SPEED", 190, 24), slider, row_value("100 %")])


def volume_row(name, caption, bus, pos):
    """A volume, 0-100 %: the row's VolumeSetting stores it; the audio follows each frame."""
    slider = percent_slider(0, 100, 100, [call(".", "VolumeSetting.SetPercent")],
                            [{"type": "VolumeSetting", "bus": bus, "slider": ".", "valueText": SET + name + "/Value"}])
    return settings_row(name, pos, [row_caption(caption, 190, 24), slider, row_value("100 %")])


def choice_row(name, caption, setting, first, pos, width=170):
    """A stored choice: one button stepping through it; its ChoiceSetting writes the caption."""
    choice = button("Choice", first, (-20 - width / 2, 0), (width, 50), [0.22, 0.32, 0.28, 1],
                    [call(".", "ChoiceSetting.Next")], 24, amin=(1, 0.5))
    choice["components"].append({"type": "ChoiceSetting", "setting": setting, "valueText": SET + name + "/Choice/Label"})
    return settings_row(name, pos, [row_caption(caption), choice])


def detail_row(pos):
    """The 3D scale: one button stepping Auto, 100 %, 75 %, 50 %; the row's RenderScaleSetting
    stores the choice and writes it on the button."""
    choice = button("Choice", "AUTO", (-105, 0), (170, 50), [0.22, 0.32, 0.28, 1],
                    [call(".", "RenderScaleSetting.Next")], 24, amin=(1, 0.5))
    choice["components"].append({"type": "RenderScaleSetting", "valueText": SET + "Detail/Choice/Label"})
    return settings_row("Detail", pos, [row_caption("3D DETAIL"), choice])


def reset_confirm_panel():
    """Asked before the progress goes; NO (and the back key) leaves everything as it was."""
    r = "Canvas/SettingsPanel/Card/Reset"
    return node("ResetConfirm", [fill(), img([0, 0, 0, 0.92]), {"type": "ModalPanel"}], [
        card("Card", (0, 0), (680, 340), [
            node("Title", [rect((0.5, 1), None, (0, -64), (600, 70)), txt("RESET PROGRESS", 42, CREAM, "MiddleCenter", True)]),
            node("Message", [rect((0.5, 0.5), None, (0, 16), (620, 60)),
                             txt("Erase all progress? This cannot be undone.", 26, MUTED, "MiddleCenter")]),
            button("Yes", "YES", (-130, -100), (220, 70), RED, [call(r, "ResetProgress.Confirm")], 30),
            button("No", "NO", (130, -100), (220, 70), GREEN, [call(r, "ResetProgress.Cancel")], 30),
        ]),
    ], active=False)


def settings_panel():
    def row(name, caption, pos, calls, on_child):
        # "OFF" and "ON" are marks the menu switches, never both shown.
        toggle = button("Toggle", "", (-105, 0), (170, 50), [0.35, 0.35, 0.35, 1], calls, 24, amin=(1, 0.5),
                        children=[node(name + "Off", [fill()], [node("Label", [fill(), txt("OFF", 24, CREAM, "MiddleCenter", True)])],
                                       active=False), on_child])
        toggle["children"] = [k for k in toggle["children"] if k["name"] != "Label"]
        return settings_row(name, pos, [row_caption(caption), toggle])
    sound_on = node("SoundOn", [fill(), rr(GREEN, 18, False), {"type": "AudioSource", "playOnAwake": False, "clip": "ui_click"}],
                    [node("Label", [fill(), txt("ON", 24, CREAM, "MiddleCenter", True)])])
    music_on = node("MusicOn", [fill(), rr(GREEN, 18, False)], [node("Label", [fill(), txt("ON", 24, CREAM, "MiddleCenter", True)])])
    L, R = -COL_X, COL_X
    reset = button("Reset", "RESET PROGRESS", (0, -160), (300, 60), [0.45, 0.20, 0.16, 1],
                   [call(SET + "Reset", "ResetProgress.Ask")], 22)
    reset["components"].append({"type": "ResetProgress", "confirmPanel": "Canvas/SettingsPanel/ResetConfirm"})
    # Nearly opaque: the settings are a screen of their own, over the menu's offers and balances.
    return node("SettingsPanel", [fill(), img([0.02, 0.04, 0.035, 0.93]), {"type": "ModalPanel"}], [
        card("Card", (0, 0), (1180, 640), [
            node("Title", [rect((0.5, 1), None, (0, -50), (600, 70)), txt("SETTINGS", 44, CREAM, "MiddleCenter", True)]),
            row("Sound", "SOUND", (L, 170), [dispatch("sound")], sound_on),
            row("Music", "MUSIC", (L, 95), [dispatch("music")], music_on),
            volume_row("MusicVolume", "MUSIC VOLUME", "Music", (L, 20)),
            volume_row("EffectsVolume", "EFFECTS", "Effects", (L, -55)),
            look_row((R, 170)),
            choice_row("Invert", "INVERT LOOK", "InvertLook", "OFF", (R, 95)),
            detail_row((R, 20)),
            choice_row("Numbers", "NUMBERS", "NumberStyle", "1,234.5", (R, -55)),
            button("Privacy", "PRIVACY", (-350, -160), (240, 60), [0.22, 0.32, 0.28, 1],
                   [call(MENU, "MainMenu.Privacy", "https://wildscope.example/privacy")], 22),
            reset,
            button("Exit", "EXIT GAME", (350, -160), (240, 60), RED, [menu_op("ShowQuitDialog")], 22),
            button("Close", "DONE", (0, -250), (260, 66), ORANGE,
                   [set_active("Canvas/SettingsPanel", False), set_active("Canvas/MainPanel", True)], 28),
        ]),
        reset_confirm_panel(),
    ], active=False)


MODES = [
    ("CAMPAIGN", "40 hunts across\nforest, highlands\nand savanna", GREEN,
     [menu_op("modeSelection", 0), dispatch("play")]),
    ("HARD HUNT", "The campaign with\nwilder rules:\nno margin for misses", ORANGE,
     [menu_op("modeSelection", 3), dispatch("play")]),
    ("ENDLESS", "Hold the line\nagainst waves\nof attackers", RED,
     [menu_op("modeSelection", 4), menu_op("levelSelection", 41), menu_op("isendlesstrue")]),
    ("WILD TRACK", "A second track:\nrun dry and\nthe hunt is lost", BLUE,
     [menu_op("modeSelection", 5), dispatch("play")]),
    ("VERSUS", "Bet on yourself\nagainst rival\nhunters", PURPLE,
     [menu_op("RANDOMLEVEL"), menu_op("levelSelection", 1), menu_op("isendlesstrue")]),
]


def modes_panel():
    cards = []
    for k, (name, blurb, color, calls) in enumerate(MODES):
        x = -209 + 182 * k
        cards.append(node(name.title().replace(" ", ""), [rect((0.5, 0.5), None, (x, -20), (172, 380)), rr(CARD, 24),
                                                           {"type": "Button", "onClick": calls}], [
            node("Band", [rect((0.5, 1), (0.5, 1), (0, -60), (172, 120)), rr(color, 24, False)]),
            node("Badge", [rect((0.5, 1), None, (0, -60), (90, 90)), rr([1, 1, 1, 0.18], 45, False)],
                 [node("Num", [fill(), txt(str(k + 1), 48, CREAM, "MiddleCenter", True)])]),
            node("Name", [rect((0.5, 0.5), None, (0, 40), (170, 50)), txt(name, 24, CREAM, "MiddleCenter", True)]),
            node("Blurb", [rect((0.5, 0.5), None, (0, -45), (168, 110)), txt(blurb, 16, MUTED, "MiddleCenter")]),
            node("Go", [rect((0.5, 0), None, (0, 40), (130, 50)), rr(color, 20, False)],
                 [node("Label", [fill(), txt("GO", 26, CREAM, "MiddleCenter", True)])]),
        ]))
    return node("ModesPanel", [fill()], [
        node("Title", [rect((0.5, 1), None, (135, -110), (900, 70)), txt("CHOOSE YOUR HUNT", 44, CREAM, "MiddleCenter", True)]),
        back_button([set_active("Canvas/ModesPanel", False), set_active("Canvas/MainPanel", True)]),
    ] + cards, active=False)


PAGES = [(1, 15), (16, 30), (31, 40)]


def lock_shape(calls=None):
    comps = [fill(), rr([0.03, 0.05, 0.04, 0.72], 22)]
    if calls:
        comps.append({"type": "Button", "onClick": calls})
    return node("Lock", comps, [
        node("Shackle", [rect((0.5, 0.5), None, (0, 14), (40, 44)), rr(GOLD, 20, False)]),
        node("Hole", [rect((0.5, 0.5), None, (0, 12), (22, 30)), rr([0.10, 0.12, 0.11, 1], 11, False)]),
        node("Body", [rect((0.5, 0.5), None, (0, -10), (56, 42)), rr(GOLD, 8, False)]),
        node("Key", [rect((0.5, 0.5), None, (0, -10), (10, 18)), rr([0.25, 0.18, 0.05, 1], 5, False)]),
    ])


def lock_node(n):
    # The lock takes the tap a locked level gets and says what opens it.
    return lock_shape([menu_op("lockedLevel", n)])


# ---- the hunting journal and stars ---------------------------------------------------------
def journal_entry():
    # The main panel's way into the journal, and the stars of every level added up.
    return [
        button("Journal", "JOURNAL", (-125, -262), (230, 56), [0.22, 0.32, 0.28, 1],
               [set_active("Canvas/MainPanel", False), set_active("Canvas/JournalPanel", True)], 24),
        node("StarsTotal", [rect((0.5, 0.5), None, (0, 76), (500, 40)), txt("", 28, GOLD, "MiddleCenter", True),
                            {"type": "StarsTotal"}]),
    ]


def level_star_marks(n):
    # Three marks along the top of a level button; the earned ones light up.
    kids, marks = [], []
    for k in range(3):
        kids.append(node("Star%d" % (k + 1), [rect((0.5, 1), None, (-30 + 30 * k, -16), (20, 20)),
                                               rr([0, 0, 0, 0.40], 10, False)],
                         [node("On", [fill(), rr(GOLD, 10, False)], active=False)]))
    comps = [fill(), {"type": "LevelStarMarks", "level": n,
                      "marks": ["./Star%d/On" % (k + 1) for k in range(3)]}]
    return node("Stars", comps, kids)


def journal_panel():
    def column(name, heading, x, width, text_name, fsize=22, extra=None):
        kids = [node("Heading", [rect((0.5, 1), None, (0, -34), (width - 40, 40)), txt(heading, 28, GOLD, "MiddleCenter", True)]),
                node(text_name, [rect((0.5, 1), None, (0, -60), (width - 40, 420), (0.5, 1)),
                                 txt("", fsize, CREAM, "UpperLeft")])]
        return card(name, (x, -20), (width, 500), kids + (extra or []))
    levels_extra = [node("Levels2", [rect((0.5, 1), None, (145, -60), (280, 420), (0.5, 1)), txt("", 18, CREAM, "UpperLeft")])]
    # The lines are "LEVEL 3  2/3  0:15  280": the heading says what the figures are.
    levels = column("Levels", "LEVELS: STARS, TIME, SCORE", 330, 600, "Levels1", 18, levels_extra)
    # Two columns of levels inside the card.
    levels["children"][1]["components"][0] = rect((0.5, 1), None, (-145, -60), (280, 420), (0.5, 1))
    J = "Canvas/JournalPanel/"
    return node("JournalPanel", [fill(), img([0.13, 0.20, 0.18, 0.97]), {"type": "ModalPanel"},
                                 {"type": "JournalPanel", "speciesText": J + "Kills/Species",
                                  "recordsText": J + "Records/Lines", "levelsText": J + "Levels/Levels1",
                                  "levelsText2": J + "Levels/Levels2", "levelsPerColumn": 20}], [
        node("Title", [rect((0.5, 1), None, (0, -48), (600, 70)), txt("JOURNAL", 44, CREAM, "MiddleCenter", True)]),
        back_button([set_active("Canvas/JournalPanel", False), set_active("Canvas/MainPanel", True)]),
        column("Kills", "KILLS", -475, 260, "Species"),
        column("Records", "RECORDS", -160, 350, "Lines", 20),
        levels,
    ], active=False)


def level_panel():
    pages = []
    for p, (first, last) in enumerate(PAGES):
        slots = []
        for n in range(first, last + 1):
            k = n - first
            col, rowi = k % 5, k // 5
            x = 135 - 320 + 160 * col
            y = 140 - 150 * rowi
            scene_color = {3: [0.24, 0.55, 0.30, 1], 4: [0.28, 0.47, 0.62, 1], 5: [0.78, 0.55, 0.22, 1]}
            sc = 3 if n in (1, 6, 7, 8, 12, 13, 15, 23, 27, 31, 32, 36, 40) else 4 if n in (
                2, 4, 9, 10, 11, 14, 17, 19, 21, 24, 28, 29, 33, 34, 37, 39) else 5
            wave = n in (6, 21, 35)
            kids = [
                node("Number", [rect((0.5, 0.5), None, (0, 8), (120, 70)), txt(str(n), 46, CREAM, "MiddleCenter", True)]),
                node("Caption", [rect((0.5, 0), None, (0, 18), (120, 30)),
                                 txt("WAVES" if wave else "LEVEL", 16, [1, 1, 1, 0.75], "MiddleCenter", True)]),
            ]
            slots.append(node("Level%d" % n, [rect((0.5, 0.5), None, (x, y), (128, 128))], [
                node("Button", [fill(), rr(scene_color[sc], 22),
                                {"type": "Button", "onClick": [menu_op("NewLevelSystem", n), menu_op("levelSelection", n)]}],
                     kids),
                node("Overlay", [fill(), rr([0.02, 0.04, 0.03, 0.35], 22, False)]),
                level_star_marks(n),
                lock_node(n),
            ]))
        dots = []
        for d in range(3):
            dots.append(node("Dot%d" % d, [rect((0.5, 0), None, (105 + 30 * d, BANNER_CLEAR + 29), (16 if d != p else 34, 16)),
                                           rr(ORANGE if d == p else [1, 1, 1, 0.35], 8, False)]))
        pages.append(node("Page%d" % (p + 1), [fill()], slots + dots, active=(p == 0)))
    return node("LevelPanel", [fill()], [
        card("Board", (135, -10), (900, 560), [], color=[0.04, 0.07, 0.06, 0.72], radius=28),
        node("Title", [rect((0.5, 1), None, (135, -112), (900, 70)), txt("SELECT LEVEL", 44, CREAM, "MiddleCenter", True)]),
        back_button([dispatch("back")]),
    ] + pages + [
        # A tap on a locked level says what opens it: a toast over the board for a few seconds.
        node("Message", [rect((0.5, 0.5), None, (135, -10), (760, 84)), rr([0.04, 0.07, 0.06, 0.96], 22),
                         txt("", 28, GOLD, "MiddleCenter", True)], active=False),
        button("PrevPage", "<", (135 - 110, BANNER_CLEAR + 29), (70, 50), [0.2, 0.27, 0.24, 1], [menu_op("PrevsFromLevelSeelection")], 40,
               amin=(0.5, 0)),
        button("NextPage", ">", (135 + 110, BANNER_CLEAR + 29), (70, 50), [0.2, 0.27, 0.24, 1], [menu_op("NextFromLevelSeelection")], 40,
               amin=(0.5, 0)),
    ], active=False)


def armory_panel():
    def stat(label_name, caption, y, figure, color, bar_name="Bar"):
        # A caption, a bar and its number ("POWER", the bar, "35"); figures run 0-100.
        frac = figure / 100
        return [
            node(label_name, [rect((0, 1), None, (30, y), (100, 30), (0, 0.5)), txt(caption, 18, MUTED, "MiddleLeft", True)]),
            node(bar_name, [rect((0, 1), None, (130, y), (200, 18), (0, 0.5)), rr([1, 1, 1, 0.12], 9, False)], [
                node("Fill", [rect((0, 0), (0, 1), (0, 0), (round(200 * frac), 0), (0, 0.5)), rr(color, 9, False)])]),
            node(label_name.replace("Label", "Value"), [rect((0, 1), None, (342, y), (50, 30), (0, 0.5)),
                                                       txt(str(figure), 20, CREAM, "MiddleLeft", True)]),
        ]

    power = []
    for i, (name, blurb) in enumerate(RIFLES):
        power.append(node("Power%d" % i, [fill()], [
            node("Name", [rect((0.5, 1), None, (0, -40), (360, 50)), txt(name, 34, CREAM, "MiddleCenter", True)]),
            node("Blurb", [rect((0.5, 1), None, (0, -82), (360, 36)), txt(blurb, 18, MUTED, "MiddleCenter")]),
        ] + stat("PowerLabel", "POWER", -124, ARMS["kRiflePower"][i], ORANGE)
          + stat("RangeLabel", "RANGE", -156, ARMS["kRifleRange"][i], GREEN, "Bar2"), active=(i == 0)))
    bpower = []
    for i, name in enumerate(BULLETS):
        bpower.append(node("BulletPower%d" % i, [fill()], [
            node("Name", [rect((0, 1), None, (30, -36), (250, 44), (0, 0.5)), txt(name, 26, CREAM, "MiddleLeft", True)]),
        ] + stat("PowerLabel", "DAMAGE", -76, ARMS["kBulletDamage"][i], RED), active=(i == 0)))

    def price_row(cash_name):
        # One price for both currencies: "2500 $ + 10 DIAMONDS".
        return [node(cash_name, [rect((0.5, 0.5), None, (0, 0), (360, 40)), txt("0", 26, GOLD, "MiddleCenter", True)])]

    rifle_card = card("RifleCard", (-225, -60), (400, 400), [
        node("Powers", [fill()], power),
        node("Buy", [rect((0.5, 0), None, (0, 10), (400, 180), (0.5, 0))], [
            node("Prices", [rect((0.5, 0), None, (0, 120), (360, 44))], price_row("PriceText")),
            button("BuyButton", "BUY", (-90, 45), (170, 60), GREEN, [dispatch("purchase")], 28, amin=(0.5, 0)),
            button("VideoButton", "FREE VIDEO", (90, 45), (170, 60), PURPLE, [menu_op("watchVideog")], 22, amin=(0.5, 0)),
        ]),
        button("Equip", "EQUIP & HUNT", (0, 70), (340, 74), ORANGE, [dispatch("equip")], 30, amin=(0.5, 0)),
        node("Status", [rect((0.5, 0), None, (0, 150), (340, 36)), txt("", 24, GREEN, "MiddleCenter", True)]),
        node("Markers", [fill()], [node("Marker%d" % i, [rect((1, 1), None, (-26, -26), (22, 22)), rr(RED, 11, False)],
                                        [node("Label", [fill(), txt("!", 16, CREAM, "MiddleCenter", True)])])
                                   for i in range(11)]),
    ], amin=(1, 1), radius=24)
    rifle_card["components"][0] = rect((1, 1), None, (-30, -95), (400, 330), (1, 1))

    bullet_buttons = []
    for i in range(11):
        col, rowi = i % 6, i // 6
        bullet_buttons.append(node("Pick%d" % i, [rect((0, 1), None, (172 + 58 * col, -80 - 66 * rowi), (52, 58)),
                                                  rr(CARD2, 14),
                                                  {"type": "Button", "onClick": [menu_op("CheckBUlletSelected", i), dispatch("SSSb")]}], [
            node("Case", [rect((0.5, 0.5), None, (0, -6), (16, 26)), rr([0.85, 0.66, 0.28, 1], 4, False)]),
            node("Tip", [rect((0.5, 0.5), None, (0, 13), (12, 14)), rr([0.72, 0.45, 0.25, 1], 6, False)]),
            node("Num", [rect((1, 1), None, (-12, -12), (20, 20)), txt(str(i + 1), 14, MUTED, "MiddleCenter", True)]),
        ]))
    # Element N marks bullet N (1-4); element 0 is never used.
    bullet_markers = [node("BulletMarker0", [rect((0, 1), None, (0, 0), (1, 1))], active=False)] + [
        node("BulletMarker%d" % i, [rect((0, 1), None, (172 + 58 * i + 22, -80 - 26), (18, 18)), rr(RED, 9, False)],
             [node("Label", [fill(), txt("!", 13, CREAM, "MiddleCenter", True)])]) for i in range(1, 5)]
    bullet_strip = card("BulletStrip", (340, BANNER_CLEAR), (510, 210), [
        node("Title", [rect((0, 1), None, (152, -32), (300, 34), (0, 0.5)), txt("BULLETS", 24, CREAM, "MiddleLeft", True)]),
        node("BulletButtons", [fill()], bullet_buttons),
        node("BulletMarkers", [fill()], bullet_markers),
        button("PrevB", "<", (4, 105), (36, 70), [0.2, 0.27, 0.24, 1], [dispatch("prevbulleta")], 32, amin=(0, 0)),
        button("NextB", ">", (104, 105), (36, 70), [0.2, 0.27, 0.24, 1], [dispatch("nextbulleta")], 32, amin=(0, 0)),
    ], amin=(0, 0), color=[0, 0, 0, 0], radius=24)
    # The strip's own card starts right of the bullet model so the model is not covered.
    bullet_strip["components"][0] = rect((0.5, 0), None, (340 - 640, BANNER_CLEAR), (510, 210), (0, 0))
    bullet_strip["children"].insert(0, node("Back", [rect((0, 0), (1, 1), (70, 0), (-140, 0), (0.5, 0.5)), rr(CARD, 24)]))
    bullet_card = card("BulletCard", (-225, 30), (400, 250), [
        node("Powers", [fill()], bpower),
        node("BuyB", [fill()], [
            node("Prices", [rect((0.5, 0), None, (0, 82), (360, 40))], price_row("PriceTextb")),
            button("BuyButton", "BUY", (-90, 34), (170, 52), GREEN, [dispatch("purchasebb")], 26, amin=(0.5, 0)),
            button("VideoButton", "FREE VIDEO", (90, 34), (170, 52), PURPLE, [menu_op("watchVideob")], 22, amin=(0.5, 0)),
        ]),
        button("EquipB", "LOAD & HUNT", (0, 45), (340, 64), ORANGE, [dispatch("equipb")], 28, amin=(0.5, 0)),
        node("Status", [rect((1, 1), None, (-24, -36), (110, 30), (1, 0.5)), txt("", 18, GREEN, "MiddleRight", True)]),
    ], amin=(1, 0), radius=24)
    bullet_card["components"][0] = rect((1, 0), None, (-30, BANNER_CLEAR), (400, 200), (1, 0))
    return node("ArmoryPanel", [fill()], [
        node("Title", [rect((0.5, 1), None, (0, -46), (600, 70)), txt("ARMORY", 44, CREAM, "MiddleCenter", True)]),
        back_button([dispatch("back")]),
        # The rifle and bullet models stand where the camera puts them, about the screen's
        # middle, so what frames them is anchored there too (on a wide screen a left anchor
        # put the ">" over the rifle and the strip over the bullet).
        button("PrevGun", "<", (365 - 640, 110), (56, 100), [0.2, 0.27, 0.24, 0.9], [dispatch("prevGun")], 50,
               amin=(0.5, 0.5)),
        button("NextGun", ">", (820 - 640, 110), (56, 100), [0.2, 0.27, 0.24, 0.9], [dispatch("nextGun")], 50,
               amin=(0.5, 0.5)),
        rifle_card, bullet_strip, bullet_card,
    ], active=False)


def store_panel():
    return node("StorePanel", [fill(), img(DIM)], [
        card("Card", (0, 0), (700, 470), [
            node("Title", [rect((0.5, 1), None, (0, -56), (600, 70)), txt("STORE", 46, CREAM, "MiddleCenter", True)]),
            node("Note", [rect((0.5, 0.5), None, (0, 102), (620, 90)),
                          txt("Nothing here costs real money:\nthis version sells nothing.", 26, MUTED, "MiddleCenter")]),
            node("Short", [rect((0.5, 0.5), None, (0, 46), (620, 30)), txt("", 22, GOLD, "MiddleCenter", True)]),
            node("Offer", [rect((0.5, 0.5), None, (0, -35), (560, 120)), rr(CARD2, 20)], [
                coin("Coin", (-210, 0), "cash", 70),
                node("Amount", [rect((0.5, 0.5), None, (-40, 18), (260, 44)), txt("+1000 CASH", 32, GOLD, "MiddleLeft", True)]),
                node("How", [rect((0.5, 0.5), None, (-40, -20), (260, 34)), txt("for watching a short video", 18, MUTED, "MiddleLeft")]),
                button("Watch", "WATCH", (180, 0), (170, 64), PURPLE, [menu_op("watchVideo")], 26),
            ]),
            button("Close", "CLOSE", (0, -175), (240, 66), ORANGE, [dispatch("back")], 28),
        ]),
    ], active=False)


def quit_panel():
    return node("QuitPanel", [fill(), img(DIM)], [
        card("Card", (0, 0), (620, 340), [
            node("Title", [rect((0.5, 1), None, (0, -60), (560, 70)), txt("QUIT GAME?", 44, CREAM, "MiddleCenter", True)]),
            node("Message", [rect((0.5, 0.5), None, (0, 20), (560, 60)), txt("The animals will still be out there.", 24, MUTED, "MiddleCenter")]),
            button("Yes", "YES", (-130, -100), (220, 70), RED, [dispatch("Yes")], 30),
            button("No", "NO", (130, -100), (220, 70), GREEN, [dispatch("back")], 30),
        ]),
    ], active=False)


def no_video_panel():
    # The ad manager opens it when a video is asked for and none is loaded.
    return node("NoVideoPanel", [fill(), img(DIM)], [
        card("Card", (0, 0), (620, 340), [
            node("Title", [rect((0.5, 1), None, (0, -60), (560, 70)), txt("NO VIDEO AVAILABLE", 40, CREAM, "MiddleCenter", True)]),
            node("Message", [rect((0.5, 0.5), None, (0, 20), (560, 60)),
                             txt("Please check your connection and try again.", 24, MUTED, "MiddleCenter")]),
            button("Ok", "OK", (0, -100), (220, 70), ORANGE, [set_active("Canvas/NoVideoPanel", False)], 30),
        ], color=CARD[:3] + [1]),  # opaque: it comes up over another panel's card
    ], active=False)


def loading_panel():
    return node("LoadingPanel", [fill(), img([0.03, 0.06, 0.05, 1])], [
        node("Title", [rect((0.5, 0.5), None, (0, 60), (800, 90)), txt("WILDSCOPE", 72, CREAM, "MiddleCenter", True)]),
        node("Hint", [rect((0.5, 0.5), None, (0, -10), (900, 40)),
                      txt("Tip: hold your breath, aim for the head, and shoot between heartbeats.", 22, MUTED, "MiddleCenter")]),
        node("Bar", [rect((0.5, 0.5), None, (0, -80), (520, 22)), rr([1, 1, 1, 0.12], 11, False)], [
            node("Fill", [rect((0, 0), (0.7, 1), (0, 0), (0, 0), (0, 0.5)), rr(ORANGE, 11, False)])]),
        node("Label", [rect((0.5, 0.5), None, (0, -125), (400, 40)), txt("LOADING...", 26, CREAM, "MiddleCenter", True)]),
    ], active=False)


def armory_stage():
    # Rifles at 5 m in front of the camera, upper left of the screen; bullets lower left.
    rifles = [{"name": "Rifle%d" % i, "template": "menu/rifle%d" % i,
               "rotation": [0, -14, 4], "active": i == 0} for i in range(11)]
    bullets = [{"name": "Bullet%d" % i, "template": "menu/bullet%d" % i, "position": [-1.92, -1.9, 5.0],
                "scale": [1.3, 1.3, 1.3], "active": i == 0} for i in range(11)]
    return node("Armory", None, [
        # The rifle spins by drag about its own centre and eases back when let go.
        node("Viewer", [{"type": "MouseDragRotate", "rotationSpeed": 6, "ReverseSpeed": 3}], [
            node("Guns", None, rifles),
            node("DragArea", [{"type": "BoxCollider", "size": [3.6, 1.0, 0.8]}]),
        ], position=[-0.40, 0.80, 5.0]),
        node("Bullets", None, bullets),
    ], active=False)


def scene():
    canvas_children = [
        top_bar(), main_panel(), modes_panel(), level_panel(), armory_panel(),
        {"template": "menu/rewards", "name": "Rewards"},
        # Over the offers' side strip: the settings are a screen of their own.
        settings_panel(),
        store_panel(), quit_panel(), no_video_panel(), loading_panel(), journal_panel(),
    ]
    level_paths = []
    lock_paths = []
    for p, (first, last) in enumerate(PAGES):
        for n in range(first, last + 1):
            level_paths.append("Canvas/LevelPanel/Page%d/Level%d/Overlay" % (p + 1, n))
            lock_paths.append("Canvas/LevelPanel/Page%d/Level%d/Lock" % (p + 1, n))
    A = "Canvas/ArmoryPanel/"
    menu = {
        "type": "MainMenu",
        "levelsButton": level_paths,
        "lockButtonLevelSelection": lock_paths,
        "guns": "Armory/Viewer/Guns",
        "phase1LevelSelection": "Canvas/LevelPanel/Page1",
        "phase2LevelSelection": "Canvas/LevelPanel/Page2",
        "phase3LevelSelection": "Canvas/LevelPanel/Page3",
        "dailyRewardsss": "Canvas/Rewards/DailyRewardsPanel",
        "journalPanel": "Canvas/JournalPanel",
        "Mainpanel": ["Canvas/MainPanel", "Canvas/SettingsPanel", "Canvas/ModesPanel"],
        "GunSelection": ["Armory", "Canvas/ArmoryPanel"],
        "ModesSelection": "Canvas/ModesPanel",
        "LevelSelection": "Canvas/LevelPanel",
        "InAppPanel": "Canvas/StorePanel",
        "quitPanel": "Canvas/QuitPanel",
        "resetConfirm": "Canvas/SettingsPanel/ResetConfirm",
        "loadingPanel": "Canvas/LoadingPanel",
        "Music": "Music",
        "sound": "Canvas/SettingsPanel/Card/Sound/Toggle/SoundOn",
        "musicOnMark": "Canvas/SettingsPanel/Card/Music/Toggle/MusicOn",
        "soundOffMark": "Canvas/SettingsPanel/Card/Sound/Toggle/SoundOff",
        "musicOffMark": "Canvas/SettingsPanel/Card/Music/Toggle/MusicOff",
        "CashText": "Canvas/TopBar/CashPill/CashText",
        "DiamondsText": "Canvas/TopBar/DiamondPill/DiamondsText",
        "bullets": "Armory/Bullets",
        "bulletsa": A + "BulletStrip/BulletButtons",
        "nextButtonb": A + "BulletStrip/NextB",
        "PrevButtonb": A + "BulletStrip/PrevB",
        "WeaponPrices": RIFLE_CASH, "DiamondsPrices": RIFLE_DIAMONDS,
        "bulletPrices": BULLET_CASH, "BulletdiamondsPrices": BULLET_DIAMONDS,
        "animalsPrices": ANIMAL_CASH, "animalsdiamondsPrices": ANIMAL_DIAMONDS,
        "PriceText": A + "RifleCard/Buy/Prices/PriceText",
        "PriceTextb": A + "BulletCard/BuyB/Prices/PriceTextb",
        "gunStatus": A + "RifleCard/Status",
        "shortfallText": "Canvas/StorePanel/Card/Short",
        "bulletStatus": A + "BulletCard/Status",
        "levelTitle": "Canvas/LevelPanel/Title",
        "levelMessage": "Canvas/LevelPanel/Message",
        "gunsPower": A + "RifleCard/Powers",
        "bulletPower": A + "BulletCard/Powers",
        "purchaseScnerio": A + "RifleCard/Buy",
        "equipButton": A + "RifleCard/Equip",
        "purchaseScneriob": A + "BulletCard/BuyB",
        "equipButtonb": A + "BulletCard/EquipB",
        "gunindexxred": [A + "RifleCard/Markers/Marker%d" % i for i in range(11)],
        "bulletindexxred": [A + "BulletStrip/BulletMarkers/BulletMarker%d" % i for i in range(5)],
        "rewardedvideofile": "Canvas/Rewards/Offers/rewardedvideofile",
        "novideopanel": "Canvas/NoVideoPanel",
    }
    return {"name": "Start Menu", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, 0], "components": [
            # The armory's models keep their place beside the interface on a 4:3 screen too.
            {"type": "Camera", "fieldOfView": 60, "fitAspect": 1.7778, "depth": -1, "clearFlags": "SolidColor",
             "backgroundColor": [0.20, 0.34, 0.38, 1]}, {"type": "AudioListener"}]},
        backdrop(),
        armory_stage(),
        {"name": "Menu", "components": [menu]},
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_loop", "loop": True, "volume": 0.5,
                                           "music": True}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 0, "scaleMode": "ScaleToFit"}], "children": canvas_children},
    ]}


def dumps(v, ind=0):
    flat = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + ind <= 118 or not isinstance(v, (dict, list)) or not v:
        return flat
    pad = " " * (ind + 1)
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + dumps(x, ind + 1) for x in v) + "\n" + " " * ind + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + dumps(x, ind + 1) for k, x in v.items()) + "\n" + " " * ind + "}"


def write(rel, v):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(v) + "\n")


for i in range(11):
    write("assets/templates/menu/rifle%d.json" % i, rifle_model(i))
    write("assets/templates/menu/bullet%d.json" % i, bullet_model(i))
    write("assets/templates/weapon/projectile%d.json" % i, projectile_model(i))
write("assets/templates/menu/level_lock.json", lock_shape())
write("assets/scenes/menu.json", scene())
