"""Two people in the demo room under Xvfb, as after ./run.sh and ./run.sh --second, use the room's
right pane as a person would. The user panel's buttons show their tips when the pointer rests on
them (whole on the screen, though the buttons stand at its right edge); the chat bar's 表情 opens
the emotion grid above the button and a picked emotion, 短语 the phrase list and a picked phrase,
and a line typed in Chinese go out with Enter and show in the other lobby's chat; 喇叭 says the
service has no speaker; the table menu's 查找玩家 finds nobody among the friends, its "是" opens
the service-wide search, whose answer from the room server lists demo2; the talk bar's 好友 shows
the friend window with the demo account's friends, and a conversation goes both ways through the
IM server (the answer typed after a single click into the box the other's line opened). And a
whole call: the first sorts the user panel by name, right-clicks demo2's row and chooses 邀请语聊
(his voice window says the invitation went out, the room server brokers it); demo2's window
asks, and his 接听 answers; both agents log on to the demo's SIP proxy, the call is placed and
carries voice both ways (a 1 kHz tone fed to each microphone by SDL's disk driver
arrives in the other's loudspeaker file at its frequency and level); the first's 挂机 ends it, his
window goes, and demo2's says the other hung up until his 关闭. The windows are pictured into the
test's folder (ZB_KEEP=1 keeps it, with what each demo said).

    people_road_test.py BIN_FOLDER
"""

import array
import math
import os
import shutil
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

import road as r  # noqa: E402
from xsession import XSession  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 800
# The emotion grid's first cell, from the grid's top left; the phrase list's first row.
FIRST_EMOTION = (16, 15)
FIRST_PHRASE = (60, 9)
# The find window: its name box, the friends-only box and 查找; the service search's name box
# and 查找; the result's 关闭.
FIND_NAME, FIND_FRIENDS_ONLY, FIND_BUTTON = (130, 41), (18, 67), (323, 66)
SEARCH_NAME, SEARCH_BUTTON = (197, 77), (107, 205)
RESULT_CLOSE = (243, 387)
# The table menu: its title, a separator, 自动寻位, 自定义条件寻位..., a separator, then 查找玩家...
FIND_PLAYER_ROWS = 'esees'
# The friend window: the first friend's row, the conversation's input, the close box.
FIRST_FRIEND, FRIEND_INPUT, FRIEND_CLOSE = (55, 55), (60, 456), (190, 8)
FRIEND_HISTORY = (8, 250, 184, 200)


def gbk_hex(text):
    return text.encode('gbk').hex()


def first_phrase():
    """The first phrase of the program folder's phrase settings, which the picker lists first."""
    with open(os.path.join(BIN, 'ChatPhrase.ini'), encoding='gbk') as settings:
        return next(line.split('=', 1)[1].strip() for line in settings if line.startswith('1='))


RATE = 8000
TONE_RMS = 8000 / math.sqrt(2)
VOICE_TITLE = '语音聊天'
# The user menu of another player: four entries, a separator, 查看他的位置, a separator, the five
# lines of his figures, a separator, then 邀请语聊.
INVITE_ROWS = 'eeeeseseeeees'
# The user panel's rows below the header.
LIST_BOX = (862, r.CAPTION + 134, 400, 250)
# The voice window's buttons: 接听 left, 挂机 and 关闭 in the middle.
ANSWER, MIDDLE = (100, 131), (153, 131)


def write_tone(path, seconds=300):
    """A microphone's file: a second of silence, then a 1 kHz tone at 8000 (16-bit, 8 kHz)."""
    samples = array.array('h', [0] * RATE)
    samples.extend(int(8000 * math.sin(2 * math.pi * 1000 * i / RATE)) for i in range(RATE * seconds))
    with open(path, 'wb') as out:
        out.write(samples.tobytes())


def heard(path, seconds=1.0):
    """The last `seconds` of a loudspeaker's file: its level (RMS) and its frequency (from the sign
    changes); None while the file holds less."""
    try:
        with open(path, 'rb') as sound:
            data = sound.read()
    except OSError:
        return None
    count = int(RATE * seconds)
    if len(data) // 2 < count:
        return None
    samples = array.array('h')
    samples.frombytes(data[len(data) - 2 * count:])
    rms = math.sqrt(sum(v * v for v in samples) / count)
    crossings = sum(1 for a, b in zip(samples, samples[1:]) if (a < 0) != (b < 0))
    return rms, crossings / 2 / seconds


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class TwoPeopleRoad(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='zb-people-road-')
        self.x = XSession().__enter__()
        self.roads = []

    def tearDown(self):
        for road in reversed(self.roads):
            if road.demo is not None and road.demo.poll() is None:
                road.interrupt()
            with open(os.path.join(self.folder, road.account['account'] + '-output.txt'), 'w') as said:
                said.write(''.join(road.output))
        self.x.__exit__(None, None, None)
        if not os.environ.get('ZB_KEEP'):
            shutil.rmtree(self.folder, ignore_errors=True)

    def under_pointer(self):
        """The window under the pointer, its title and where the pointer is."""
        shown = dict(line.split('=', 1) for line in self.x.xdotool('getmouselocation', '--shell').split())
        window = int(shown.get('WINDOW', '0'))
        name = self.x.xdotool('getwindowname', window, check=False).strip() if window else ''
        return '%d %r at %s,%s' % (window, name, shown.get('X'), shown.get('Y'))

    def picture(self, window, name):
        return self.x.snapshot(window, os.path.join(self.folder, name + '.png'))

    def sent_chat(self, road, text, before, limit=20.0):
        """Whether the room server gets a chat line of `road`'s holding the text, past `before` lines
        of its log."""
        wanted = 'conn %s short/30 ' % road.conn
        return road.server_logged('room', lambda lines: any(
            line.startswith(wanted) and gbk_hex(text) in line for line in lines[before:]), limit)

    def say(self, sender, hearer, act, text, picture):
        """`act` puts a line into the sender's input; Enter sends it; the room server carries it
        and it shows in the hearer's chat view."""
        self.x.xdotool('windowraise', hearer.windows['lobby'])
        box = self.x.box_of(hearer.windows['lobby'], r.CHAT_BOX)
        time.sleep(0.5)
        heard_before = self.x.grab(box)
        # Characters outside the keyboard's map are typed through a key the typing tool maps for
        # a moment; on a loaded machine the program can read the key after the map went back, as
        # a person sees a wrong character: he sends the line again.
        for _ in range(3):
            before = len(sender.server_log('room'))
            act()
            self.x.xdotool('key', 'Return')
            if self.sent_chat(sender, text, before):
                break
        else:
            self.fail('the room server got no line %r' % text)
        self.x.xdotool('windowraise', hearer.windows['lobby'])
        self.assertTrue(self.x.wait_change(box, heard_before, 20, 0.002), '%r did not reach the other chat' % text)
        self.picture(hearer.windows['lobby'], picture)

    def converse(self, road, other, text):
        """`road` types a line into his friend window's open conversation; the IM server carries it
        to `other`."""
        line = '%d CHAT %d %s' % (road.account['user_id'], other.account['user_id'], text)
        for _ in range(3):  # a wrong character (see `say`) and the line is sent again
            road.click('friends', FRIEND_INPUT)
            self.x.xdotool('type', '--delay', '80', text)
            self.x.xdotool('key', 'Return')
            if road.server_saw('im', line):
                return
        self.fail('the IM server got no %r' % text)

    def test_two_people_use_the_chat_bar_the_panel_find_player_and_friends(self):
        first, second = r.two_in_room(self.x, BIN, self.folder)
        self.roads = [first, second]

        # The user panel's tips show where the pointer rests, whole on the screen.
        for number, (point, tip) in enumerate(r.PANEL_TIPS):
            first.hover('lobby', point)
            window = self.x.wait_window(tip, 10)
            self.assertIsNotNone(window, 'no tip %r' % tip)
            x, y, w, h = self.x.geometry(window)
            self.assertTrue(0 <= x and x + w <= SCREEN_WIDTH and 0 <= y and y + h <= SCREEN_HEIGHT,
                            'the tip %r is cut at the screen: %s' % (tip, (x, y, w, h)))
            self.picture(first.windows['lobby'], 'tip-%d' % (number + 1))
            self.x.xdotool('mousemove', 640, 790)
            self.assertTrue(self.x.wait_gone(tip, 10), 'the tip %r stayed' % tip)

        # 表情: the grid above the button; its first emotion into the input, and out with Enter.
        def pick_emotion():
            before = set(self.x.windows(''))
            first.click('lobby', r.EMOTIONS_BUTTON)
            grid = first.menus(before)
            gx, gy, gw, gh = self.x.geometry(grid)
            _, button_y, _, _ = self.x.box_of(first.windows['lobby'], r.EMOTIONS_BUTTON + (0, 0))
            self.assertLessEqual(gy + gh, button_y, 'the grid stands above the button')
            self.picture(first.windows['lobby'], 'emotions')
            self.x.click(grid, *FIRST_EMOTION)
            self.assertTrue(self.x.wait_gone('', 10, grid), 'a pick closes the grid')
        self.say(first, second, pick_emotion, '[微笑]', 'heard-emotion')

        # 短语: the phrase list; its first phrase replaces the input.
        def pick_phrase():
            before = set(self.x.windows(''))
            first.click('lobby', r.PHRASES_BUTTON)
            phrases = first.menus(before)
            self.picture(first.windows['lobby'], 'phrases')
            self.x.click(phrases, *FIRST_PHRASE)
            self.assertTrue(self.x.wait_gone('', 10, phrases), 'a pick closes the list')
        self.say(first, second, pick_phrase, first_phrase(), 'heard-phrase')

        # A line typed in Chinese.
        def type_line():
            first.click('lobby', r.CHAT_INPUT)
            self.x.xdotool('type', '--delay', '80', '大家好')
        self.say(first, second, type_line, '大家好', 'heard-typed')

        # 喇叭: the service has no speaker, and says so.
        first.click('lobby', r.SPEAKER_BUTTON)
        notice = first.own_window('使用大喇叭', 'speaker', second)
        self.picture(notice, 'speaker')
        self.x.xdotool('key', 'Return')
        self.assertTrue(self.x.wait_gone('使用大喇叭', 10, notice), 'the notice stayed')

        # 查找玩家 from the table menu: demo2 is no friend, so the room finds nobody and offers the
        # service-wide search; "是" opens it, and its answer lists demo2.
        before = set(self.x.windows(''))
        self.x.xdotool('windowraise', first.windows['lobby'])
        self.x.click(first.windows['lobby'], *r.A_TABLE, button=3)
        first.menu_entry(first.menus(before), FIND_PLAYER_ROWS)
        find = first.own_window('查找玩家：', 'find', second)
        self.x.click(find, *FIND_NAME)
        self.x.xdotool('type', '--delay', '60', 'demo2')
        self.x.click(find, *FIND_FRIENDS_ONLY)
        self.x.click(find, *FIND_BUTTON)
        question = first.own_window('系统消息：', 'question', second)
        self.picture(question, 'find-question')
        self.x.xdotool('key', 'Return')
        self.assertTrue(self.x.wait_gone('查找玩家：', 10, find), '"是" closes the find window')
        search = first.own_window('Pelloran：', 'search', second)
        self.x.click(search, *SEARCH_NAME)
        self.x.xdotool('type', '--delay', '60', 'demo2')
        log = len(first.server_log('room'))
        self.x.click(search, *SEARCH_BUTTON)
        self.assertTrue(first.server_logged('room', lambda lines: any(
            line.startswith('conn %s 152/22 ' % first.conn) and gbk_hex('demo2') in line for line in lines[log:])),
            'the room server got no search')
        result = first.own_window('Pelloran结果：', 'result', second)
        self.picture(result, 'find-result')
        self.x.click(result, *RESULT_CLOSE)
        self.assertTrue(self.x.wait_gone('Pelloran结果：', 10, result), 'the result stayed')

        # 好友: the friend window with the demo account's friends (both friend systems logged on
        # with their lobbies); a double click on demo2 opens the conversation, a line goes to him
        # through the IM server, and his answer comes back.
        self.assertTrue(first.server_saw('im', 'LOGON %d' % first.account['user_id'], 30))
        self.assertTrue(first.server_saw('im', 'LOGON %d' % second.account['user_id'], 30))
        # The first shows his window, double-clicks demo2 and says a line; demo2's conversation is
        # opened by that line, so he only clicks into its box to answer. Each hides his window by its
        # close box, so the other's window (at the same place) is seen.
        for road, other, line, opens in ((first, second, '晚上好', True), (second, first, '你好', False)):
            road.click('lobby', r.FRIENDS_BUTTON)
            window = road.own_window('好友聊天', 'friends', other)
            self.x.wait_still(self.x.box_of(window, FRIEND_HISTORY))
            self.picture(window, 'friends-' + road.account['account'])
            if opens:
                road.click('friends', FIRST_FRIEND, double=True)
            self.converse(road, other, line)
            # As a person would, he reaches for the close box once his line shows: clicked while the
            # window's thread still draws it, the press came late.
            self.x.wait_still(self.x.box_of(window, FRIEND_HISTORY))
            self.x.click(window, *FRIEND_CLOSE)
            if not self.x.wait_gone('好友聊天', 10, window):
                self.picture(window, 'friends-not-closed-' + road.account['account'])
                self.fail("the close box hides %s's window %d; under the pointer: %s" % (
                    road.account['account'], window, self.under_pointer()))
        # The answer shows in the first's conversation when he looks again.
        friends = first.windows['friends']
        first.click('lobby', r.FRIENDS_BUTTON)
        self.assertEqual(self.x.wait_window('好友聊天', 10, first.ignore + [second.windows['friends']]), friends)
        self.x.wait_still(self.x.box_of(friends, FRIEND_HISTORY))
        self.picture(friends, 'friends-answered')

    def sound(self, name):
        return dict(SDL_AUDIODRIVER='disk', SDL_DISKAUDIOFILEIN=self.microphone,
                    SDL_DISKAUDIOFILE=os.path.join(self.folder, name + '.raw'))

    def press(self, road, key, point):
        road.click(key, point)

    def wait_voice(self, name, limit=30.0):
        """Waits until the loudspeaker `name` plays the other's tone; what it heard last."""
        deadline = time.monotonic() + limit
        last = None
        while time.monotonic() < deadline:
            last = heard(os.path.join(self.folder, name + '.raw'))
            if last is not None and last[0] > TONE_RMS / 2 and abs(last[1] - 1000) < 20:
                return last
            time.sleep(0.5)
        self.fail('%s heard no voice: %s' % (name, last))

    def test_a_whole_call_through_the_voice_windows(self):
        self.microphone = os.path.join(self.folder, 'tone.raw')
        write_tone(self.microphone)
        first, second = r.two_in_room(self.x, BIN, self.folder, (self.sound('first'), self.sound('second')))
        self.roads = [first, second]
        me, him = first.account['user_id'], second.account['user_id']

        # The names sorted (a click for one way, a second for the other): demo2 comes right after
        # the person's own row; his menu's 邀请语聊.
        rows = self.x.box_of(first.windows['lobby'], LIST_BOX)
        for _ in range(2):
            shown = self.x.grab(rows)
            first.click('lobby', r.NAME_HEADER)
            self.assertTrue(self.x.wait_change(rows, shown), 'the header sorts nothing')
            self.x.wait_still(rows)
            time.sleep(1)  # two clicks, not a double click
        before = set(self.x.windows(''))
        self.x.xdotool('windowraise', first.windows['lobby'])
        self.x.click(first.windows['lobby'], *r.USER_ROWS[1], button=3)
        first.menu_entry(first.menus(before), INVITE_ROWS)
        self.assertTrue(first.server_saw('room', 'voip invite %d %d' % (me, him)), 'no invitation')
        mine = first.own_window(VOICE_TITLE, 'voice', second)
        self.x.xdotool('windowraise', mine)  # demo2's may come up over it, at the same place
        self.picture(mine, 'voice-invitation')

        # demo2 is asked, and answers.
        theirs = second.own_window(VOICE_TITLE, 'voice', first)
        self.picture(theirs, 'voice-asked')
        self.press(second, 'voice', ANSWER)
        self.assertTrue(first.server_saw('room', 'voip answer %d %d 1' % (him, me)), 'no answer')
        for side in (me, him):
            self.assertTrue(first.server_saw('room', 'voip ready %d 0' % side, 30), '%d not ready' % side)

        # The call carries voice both ways; both windows say so with their 挂机.
        for name in ('second', 'first'):
            self.wait_voice(name)
        for window, name in ((mine, 'voice-talking-first'), (theirs, 'voice-talking-second')):
            self.x.xdotool('windowraise', window)
            self.picture(window, name)

        # 挂机 ends it: the first's window goes, demo2's says the other hung up until 关闭.
        self.press(first, 'voice', MIDDLE)
        self.assertTrue(first.server_saw('room', 'voip hangup %d %d' % (me, him)), 'no hang-up')
        self.assertTrue(self.x.wait_gone(VOICE_TITLE, 15, mine), 'the first voice window stayed')
        self.x.xdotool('windowraise', theirs)
        self.x.wait_still(self.x.box_of(theirs, (0, 0) + tuple(self.x.geometry(theirs)[2:])), 10, 1.0)
        self.picture(theirs, 'voice-ended')
        self.press(second, 'voice', MIDDLE)
        self.assertTrue(self.x.wait_gone(VOICE_TITLE, 15, theirs), 'the second voice window stayed')
        # Nothing is heard any more: each loudspeaker's file stops growing with the tone.
        for name in ('first', 'second'):
            path = os.path.join(self.folder, name + '.raw')
            size = os.path.getsize(path)
            time.sleep(1)
            self.assertEqual(os.path.getsize(path), size, '%s still plays' % name)


if __name__ == '__main__':
    unittest.main()
