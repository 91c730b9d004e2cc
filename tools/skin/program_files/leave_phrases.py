"""The phrases of the frame's message board, "留言板.ini" of the program folder: the list a player
chooses from when the user's own phrase file is missing, the phrases the test room server knows by
their index (tools/room_server/room_table_talk.py)."""

PHRASES = ['祝大家好运！', '快点吧，我等到花儿都谢了', '今天手气不错']


def leave_phrases_ini():
    return '[config]\r\n' + ''.join('%d=%s\r\n' % (i + 1, p) for i, p in enumerate(PHRASES))


FILES = [('留言板.ini', leave_phrases_ini)]
