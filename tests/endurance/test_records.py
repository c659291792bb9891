#!/usr/bin/env python3
"""The checks of the kill test and the bot find each kind of broken record, and pass sound ones."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import minedrive as md  # noqa: E402

SOUND = {
    "KEY_PLAY_COUNT_EASY": 5, "KEY_CLEAR_COUNT_EASY": 3, "KEY_VICTORY_COUNT_EASY": 2,
    "KEY_VICTIRY_SAVE_EASY": 2, "KEY_DEFEAT_SAVE_EASY": 1, "KEY_CLEAR_STAGE_EASY": 4,
    "KEY_BEST_TIME_EASY": 20, "KEY_TOTAL_POINT": 40, "KEY_TITLE_NO": 2,
    "performance_all_data_easy_key": "1100",
}


class TitleTable:
    def __init__(self, points):
        self.dir = tempfile.TemporaryDirectory()
        with open(os.path.join(self.dir.name, "title_en.json"), "w") as f:
            json.dump({"1": {"title": ["t"] * len(points), "title_sub": [""] * len(points), "point": points}}, f)
        self.rule = md.TitleRule(self.dir.name)


class RecordChecks(unittest.TestCase):
    def test_title_rule_counts_the_values_above_the_total(self):
        rule = TitleTable([0, 0, 100, 300]).rule
        for points, title in ((0, 1), (99, 1), (100, 2), (299, 2), (300, 3), (10**6, 3)):
            self.assertEqual(rule.title_for(points), title, points)

    def test_sound_records_pass(self):
        self.assertEqual(md.record_faults(SOUND, SOUND, TitleTable([0, 0, 30, 80]).rule), [])
        self.assertEqual(md.record_faults({}, {}, TitleTable([0, 0, 30]).rule), [])  # a fresh store

    def test_each_broken_record_is_named(self):
        rule = TitleTable([0, 0, 30, 80]).rule
        cases = [
            ({"KEY_CLEAR_COUNT_EASY": 6}, "clears 6 > plays 5"),
            ({"KEY_VICTORY_COUNT_EASY": 3}, "winning streak 3 > longest 2"),
            ({"KEY_DEFEAT_COUNT_EASY": 2}, "losing streak 2 > longest 1"),
            ({"KEY_DEFEAT_COUNT_EASY": 1}, "both streaks running"),
            ({"KEY_CLEAR_STAGE_EASY": 11}, "next stage 11"),
            ({"KEY_CLEAR_STAGE_EASY": 0}, "next stage 0"),
            ({"KEY_BEST_TIME_EASY": 25}, "best time went from 20 to 25"),
            ({"KEY_BEST_TIME_EASY": -1}, "best time went from 20 to -1"),
            ({"KEY_TOTAL_POINT": 39}, "points went back from 40 to 39"),
            ({"KEY_PLAY_COUNT_EASY": 4, "KEY_CLEAR_COUNT_EASY": 2, "KEY_VICTORY_COUNT_EASY": 0}, "play EASY went back"),
            ({"KEY_VICTIRY_SAVE_EASY": 1, "KEY_VICTORY_COUNT_EASY": 1}, "victory_longest EASY went back"),
            ({"performance_all_data_easy_key": "1000"}, "achievement flags cleared: [('EASY', 1)]"),
            ({"performance_all_data_easy_key": ""}, "achievement flags cleared"),
            ({"KEY_TITLE_NO": 3}, "title 3 for 40 points (the table gives 2)"),
            ({"KEY_TOTAL_POINT": 90}, "title 2 for 90 points (the table gives 3)"),
        ]
        for change, expected in cases:
            faults = md.record_faults(dict(SOUND, **change), SOUND, rule)
            self.assertTrue(any(expected in f for f in faults), "%s: %s" % (change, faults))

    def test_finished_games_count_clears_and_game_overs(self):
        after_clear = dict(SOUND, KEY_CLEAR_COUNT_EASY=4, KEY_PLAY_COUNT_EASY=6)
        self.assertEqual(md.finished_games(after_clear, SOUND), 1)
        after_loss = dict(SOUND, KEY_VICTORY_COUNT_EASY=0, KEY_DEFEAT_COUNT_EASY=1, KEY_PLAY_COUNT_EASY=6)
        self.assertEqual(md.finished_games(after_loss, SOUND), 1)
        self.assertEqual(md.finished_games(dict(SOUND, KEY_PLAY_COUNT_EASY=6), SOUND), 0)  # only started

    def test_a_game_end_is_judged_whole(self):
        paid = {"EASY": 10, "NORMAL": 10, "HARD": 10}
        clear = dict(SOUND, KEY_PLAY_COUNT_EASY=6, KEY_CLEAR_COUNT_EASY=4, KEY_CLEAR_STAGE_EASY=5,
                     KEY_VICTORY_COUNT_EASY=3, KEY_VICTIRY_SAVE_EASY=3, KEY_TOTAL_POINT=55)
        loss = dict(SOUND, KEY_PLAY_COUNT_EASY=6, KEY_VICTORY_COUNT_EASY=0, KEY_DEFEAT_COUNT_EASY=1,
                    KEY_CLEAR_STAGE_EASY=1, GameOverCnt=1)
        crazy = dict(SOUND, KEY_PLAY_COUNT_CRAZY=1, KEY_CLEAR_COUNT_CRAZY=1, KEY_CLEAR_STAGE_CRAZY=2,
                     KEY_VICTORY_COUNT_CRAZY=1, KEY_VICTIRY_SAVE_CRAZY=1, KEY_BEST_TIME_CRAZY=40)
        # A whole clear, a whole game over, a CRAZY clear (no points), a game only started, the
        # review prompt resetting its counter.
        for whole in (clear, loss, crazy, dict(SOUND, KEY_PLAY_COUNT_EASY=6), dict(SOUND, GameOverCnt=21)):
            self.assertEqual(md.game_end_faults(whole, SOUND, paid), [], whole)
        self.assertEqual(md.game_end_faults(dict(loss, GameOverCnt=20), dict(SOUND, GameOverCnt=20), paid), [])
        # Game overs of two modes saved together (a store that refused writes for a while) count two.
        two = dict(loss, KEY_PLAY_COUNT_CRAZY=1, KEY_DEFEAT_COUNT_CRAZY=1, KEY_DEFEAT_SAVE_CRAZY=1,
                   KEY_CLEAR_STAGE_CRAZY=1, GameOverCnt=2)
        self.assertEqual(md.game_end_faults(two, SOUND, paid), [])
        self.assertIn("2 game overs took the review counter from 0 to 1",
                      " ".join(md.game_end_faults(dict(two, GameOverCnt=1), SOUND, paid)))
        # (earlier, later, the fault named): a kill between two writes of one game's end.
        locked0 = dict(SOUND, performance_all_data_easy_key="0100")
        cases = [
            (SOUND, dict(clear, KEY_CLEAR_STAGE_EASY=4), "a clear left the next stage at 4 after 4"),
            (SOUND, dict(clear, KEY_CLEAR_COUNT_EASY=3), "stage changed from 4 to 5 with no game finished"),
            (SOUND, dict(clear, KEY_VICTORY_COUNT_EASY=2, KEY_VICTIRY_SAVE_EASY=2), "left the streaks at (2, 0)"),
            (SOUND, dict(clear, KEY_TOTAL_POINT=40), "a clear paid 0 points (at least 10 expected)"),
            (locked0, dict(clear, performance_all_data_easy_key="0100"), "a clear left achievement 0 locked"),
            (dict(SOUND, KEY_BEST_TIME_EASY=-1), dict(clear, KEY_BEST_TIME_EASY=-1), "a clear left no best time"),
            (SOUND, dict(loss, KEY_CLEAR_STAGE_EASY=4), "game over left the winning streak at 0 and the next stage at 4"),
            (SOUND, dict(loss, GameOverCnt=0), "took the review counter from 0 to 0"),
            (SOUND, dict(loss, KEY_DEFEAT_COUNT_EASY=0, KEY_VICTORY_COUNT_EASY=2),
             "stage changed from 4 to 1 with no game finished"),
            (SOUND, dict(SOUND, KEY_VICTORY_COUNT_EASY=0), "victory changed from 2 to 0 with no game finished"),
        ]
        for earlier, later, expected in cases:
            faults = md.record_faults(later, earlier, None, paid)
            self.assertTrue(any(expected in f for f in faults), "%s: %s" % (expected, faults))


if __name__ == "__main__":
    unittest.main()
