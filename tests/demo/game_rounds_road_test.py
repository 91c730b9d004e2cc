"""The sample game as a person plays it round after round, under Xvfb after ./run.sh, with plain
clicks: seated, he sees both players' names under their seats, opens the game's settings with the
frame's 设置 and closes them, makes a move and leaves with the frame's 退出; the game asks first, he
answers 是, the room ends the game as his loss and moves both scores, and the frame closes. Seated
again, he plays a whole game against the bot; then the 开始 button and the frame's countdown
("请在 N 秒内按“开始”…") show in the status strip under the board, the count goes down, and a
click on 开始 starts the second round, which he plays to its end. Left alone the countdown runs out
and the frame closes with it. Snapshots are kept in the temporary folder (zb-game-rounds-*.png) for
a look.

    game_rounds_road_test.py BIN_FOLDER
"""

import os
import re
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

import road as r  # noqa: E402
from road import RoadCase  # noqa: E402
from xsession import XSession  # noqa: E402

import program_folder_copy  # noqa: E402

BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
# The game's question before a close during a game, and its 是 (the first of its two buttons).
QUESTION_TITLE = '井字棋'
YES_BUTTON = (130, 91)
# Under the seat pictures at the board's left, the boxes of the players' names: the bot's (top
# seat), the person's (bottom seat).
NAME_BOXES = ((10, 154, 100, 18), (10, 744, 100, 18))
# The frame's 设置 and the game's dialog it opens.
SETTINGS_BUTTON = (1062, 332)
SETTINGS_TITLE = '游戏设置'
# The maximised frame's status strip under the board: its 开始 button at the right, the countdown
# line beside it (left, top, width, height).
READY_BUTTON = (950, 784)
COUNTDOWN_BOX = (600, 775, 330, 18)


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class GameRoundsRoad(RoadCase):
    prefix = 'zb-game-rounds-'
    bin = BIN

    def keep(self, window, name):
        return self.x.snapshot(window, os.path.join(tempfile.gettempdir(), 'zb-game-rounds-%s.png' % name), settle=1.0)

    def count(self, word):
        """How many lines of that kind the room server logged for the demo table's games."""
        return sum(1 for line in self.road.server_log('room') if line.startswith('game %d %s' % (r.TABLE, word)))

    def wait_count(self, word, count, failure, limit=30.0):
        if not self.road.server_logged('room', lambda _: self.count(word) >= count, limit):
            self.fail(failure)

    def scores(self):
        """The newest score the room gave each user after a game."""
        scores = {}
        for line in self.road.server_log('room'):
            found = re.match(r'game %d score (\d+) (-?\d+)$' % r.TABLE, line)
            if found:
                scores[int(found.group(1))] = int(found.group(2))
        return scores

    def countdown(self, frame):
        """The countdown line's share of dark text pixels (its count is drawn there)."""
        return self.text_share(frame, COUNTDOWN_BOX)

    def text_share(self, frame, box):
        pixels = self.x.grab(self.x.box_of(frame, box)).convert('RGB')
        dark = sum(1 for pixel in pixels.getdata() if sum(pixel) < 240)
        return dark / (pixels.size[0] * pixels.size[1])

    def test_leave_mid_game_then_two_rounds_and_a_countdown_that_runs_out(self):
        road = self.road
        road.into_room()
        frame = road.sit_down()
        # Each seat's name under its picture: the person's below, the bot's above.
        for box in NAME_BOXES:
            self.wait_shows(frame, lambda: self.text_share(frame, box) > 0.005, 'no name under the seat at %s' % (box,))
        # 设置 opens the game's own settings dialog; Escape leaves it as it was.
        road.click('frame', SETTINGS_BUTTON)
        settings = road.own_window(SETTINGS_TITLE, 'settings')
        self.keep(settings, 'settings')
        self.x.xdotool('key', 'Escape')
        self.assertTrue(self.x.wait_gone(SETTINGS_TITLE, 10, settings), 'Escape left the settings open')
        road.move()
        road.server_logged('room', lambda _: len(road.game()[0]) >= 2, 20)
        self.keep(frame, 'first-moves')

        # 退出 during the game: the game asks; 是 leaves, and the game is the bot's.
        road.click('frame', r.FRAME_QUIT_BUTTON)
        question = road.own_window(QUESTION_TITLE, 'question')
        self.keep(question, 'question')
        self.x.click(question, *YES_BUTTON)
        self.assertTrue(self.x.wait_gone(r.FRAME_TITLE, 20, frame), 'the frame stayed after 是')
        self.wait_count('end', 1, 'the room heard no result of the game left')
        self.assertEqual(road.game()[1], 1, 'leaving did not give the game to the bot')
        person = road.account['user_id']
        self.wait_count('score', 2, 'the room sent no scores')
        lost = self.scores()[person]
        if not road.server_saw('room', 'conn %s short/4 1 03' % road.conn, 20):
            self.fail('the room did not stand the person up')

        # Seated again: a whole game against the bot.
        road.click('lobby', r.CHAIRS[road.chair])
        frame = road.shown('frame', r.FRAME_TITLE, 60)
        self.wait_count('start', 2, 'the second game did not start', 60)
        road.play()
        self.wait_count('score', 4, 'the room sent no scores after the second game')
        self.assertEqual(self.scores()[person], lost - 10, 'the lost game did not move the score')

        # The 开始 button and the frame's count show under the board, and the count goes down.
        self.wait_shows(frame, lambda: self.countdown(frame) > 0.02, 'no countdown showed')
        first = self.keep(frame, 'countdown')
        before = self.x.grab(self.x.box_of(frame, COUNTDOWN_BOX))
        self.assertTrue(self.x.wait_change(self.x.box_of(frame, COUNTDOWN_BOX), before, 5, share=0.002),
                        'the count stood still')
        self.assertTrue(os.path.exists(first))
        road.click('frame', READY_BUTTON)
        self.wait_count('start', 3, 'the 开始 button started no second round', 30)
        road.play()
        self.keep(frame, 'second-round')

        # Left alone, the count runs out and the frame closes with it.
        self.wait_shows(frame, lambda: self.countdown(frame) > 0.02, 'no countdown after the second round')
        self.assertTrue(self.x.wait_gone(r.FRAME_TITLE, 45, frame), 'the frame outlived its countdown')
        self.assertEqual(self.count('start'), 3)

    def wait_shows(self, frame, shows, failure, limit=20.0):
        deadline = time.monotonic() + limit
        while not shows():
            if time.monotonic() > deadline:
                self.fail(failure)
            time.sleep(0.2)


if __name__ == '__main__':
    unittest.main()
