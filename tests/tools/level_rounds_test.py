"""The rounds a level hands the hunter (tools/level_rounds.py), on small armories and herds."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import level_rounds  # noqa: E402

# A three-step armory: kits 1 and 2 cost 1000 + 500 and 3000 + 1500 cash.
ARMS = {"power": [25, 50, 100] + [100] * 8, "range": [30, 50, 95] + [95] * 8,
        "damage": [20, 50, 100] + [100] * 8, "rifle_cash": [0, 1000, 3000] + [10 ** 9] * 8,
        "bullet_cash": [0, 500, 1500] + [10 ** 9] * 8}


class ExpectedKitTest(unittest.TestCase):
    def test_the_kit_is_bought_once_the_earned_cash_pays_every_pair_up_to_it(self):
        # Cash before level L: 200 + 1000 (L - 1); kit 1 needs 1500, kit 2 another 4500 (6000).
        for level, kit in ((1, 0), (2, 0), (3, 1), (6, 1), (7, 2), (40, 2)):
            with self.subTest(level=level):
                self.assertEqual(level_rounds.expected_kit(level, ARMS), kit)

    def test_the_shipped_armory_upgrades_five_times_over_the_campaign(self):
        arms = level_rounds.armory()
        for level, kit in ((1, 0), (3, 0), (4, 1), (7, 2), (13, 3), (22, 4), (33, 5), (40, 5)):
            with self.subTest(level=level):
                self.assertEqual(level_rounds.expected_kit(level, arms), kit)


class BodyDamageTest(unittest.TestCase):
    def test_full_up_to_twice_the_range_then_falling_to_half(self):
        for metres, damage in ((0, 45), (60, 45), (90, 34), (120, 23), (500, 23)):
            with self.subTest(metres=metres):
                self.assertEqual(level_rounds.body_damage(25, 30, 20, metres), damage)

    def test_body_shots_round_up(self):
        for hp, damage, shots in ((100, 45, 3), (90, 45, 2), (100, 100, 1), (400, 122, 4), (60, 0, 60)):
            with self.subTest(hp=hp, damage=damage):
                self.assertEqual(level_rounds.body_shots(hp, damage), shots)


class RoundsTest(unittest.TestCase):
    def test_spare_rounds_narrow_from_as_many_again_to_four_tenths(self):
        # Two stags at 30 m, kit 0 (45 a shot): 6 body shots.
        stags = [(100, 30), (100, 30)]
        self.assertEqual(level_rounds.rounds(1, stags, ARMS), 12)
        # Level 20, kit 2 (200 a shot): 2 shots, spare ceil(2 * 0.708) = 2.
        self.assertEqual(level_rounds.rounds(20, stags, ARMS), 4)
        # Level 40, kit 2: a 400 hp animal at 80 m takes 2 shots, spare ceil(0.8) = 1.
        self.assertEqual(level_rounds.rounds(40, [(400, 80)], ARMS), 3)

    def test_a_far_target_needs_more_shots(self):
        # Kit 0 at 120 m deals 23: a stag takes 5 body shots, spare 5 on level 1.
        self.assertEqual(level_rounds.rounds(1, [(100, 120)], ARMS), 10)


if __name__ == "__main__":
    unittest.main()
