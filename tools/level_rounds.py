"""Rounds a campaign level hands the hunter, from its targets, their species and the kit a
player has by then. tools/hunt_scenes.py writes the figure into each level content's
LevelRule; tests/tools/level_rounds_test.py checks the arithmetic.

The model: a player aims at the body. Each target needs the body shots of the kit expected
at that level (its hit points over the rifle's POWER plus the bullet's DAMAGE, with the range
falloff of src/state/damage_rules.h), and the level adds a share of that as spare rounds for
misses, leg hits and moving targets: as much again on level 1, falling evenly to four tenths
on level 40, so the margin narrows as the campaign goes on.
"""
import math
import os
import re
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)

# Cash a new player holds at the first hunt, and what each completed level pays
# (carry::currentCash; the hits' small bonuses are left out, so the kit is not overrated).
START_CASH = 200
LEVEL_CASH = 1000
# Spare rounds as a share of the body shots needed: level 1, level 40.
SPARE_FIRST, SPARE_LAST = 1.0, 0.4


def _table(path, name, count=11):
    text = open(path).read()
    m = re.search(name + r"\s*(?:=\s*\[|\{)([0-9, ]+)[\]\}]", text)
    if not m:
        sys.exit("level_rounds.py: %s: no table %s" % (path, name))
    values = [int(v) for v in m.group(1).split(",")]
    if len(values) != count:
        sys.exit("level_rounds.py: %s: %s has %d figures, not %d" % (path, name, len(values), count))
    return values


def armory():
    """The armory's figures and prices by index 0-10: power, range, damage (the hunt's own,
    src/state/damage_rules.h) and the rifle's and bullet's cash prices (tools/menu_scene.py)."""
    rules = os.path.join(ROOT, "src", "state", "damage_rules.h")
    menu = os.path.join(TOOLS, "menu_scene.py")
    return {"power": _table(rules, "kRiflePower"), "range": _table(rules, "kRifleRange"),
            "damage": _table(rules, "kBulletDamage"), "rifle_cash": _table(menu, "RIFLE_CASH"),
            "bullet_cash": _table(menu, "BULLET_CASH")}


def expected_kit(level, arms):
    """The rifle and bullet index (one number: rifle k with bullet k) a player has on `level`:
    one who buys the next pair once the cash earned before the level pays for every pair up
    to it."""
    cash = START_CASH + LEVEL_CASH * (level - 1)
    kit, spent = 0, 0
    for k in range(1, 11):
        spent += arms["rifle_cash"][k] + arms["bullet_cash"][k]
        if spent > cash:
            break
        kit = k
    return kit


def body_damage(power, rng, bullet, metres):
    """Damage of a torso hit, as rules::bodyDamage deals it."""
    full = max(0, power) + max(0, bullet)
    reach = 2.0 * max(1, rng)
    share = 1.0 if metres <= reach else max(0.5, 1.0 - 0.5 * (metres - reach) / reach)
    return int(math.floor(full * share + 0.5))


def body_shots(hp, damage):
    """Body shots that drop an animal of `hp`."""
    return max(1, -(-hp // max(1, damage)))


def spare_share(level):
    """Spare rounds as a share of the body shots, falling evenly from level 1 to level 40."""
    return SPARE_FIRST + (SPARE_LAST - SPARE_FIRST) * (level - 1) / 39.0


def rounds(level, targets, arms):
    """Rounds for `level` whose targets are (hit points, metres from the hunter) pairs."""
    kit = expected_kit(level, arms)
    need = sum(body_shots(hp, body_damage(arms["power"][kit], arms["range"][kit], arms["damage"][kit], m))
               for hp, m in targets)
    return need + int(math.ceil(need * spare_share(level) - 1e-9))
