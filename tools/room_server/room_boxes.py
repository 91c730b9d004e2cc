"""The server boxes of the test room server: the records a game server sends a room to ask its
player (the control's "box KIND"). Each kind is (main, sub, payload); the room's answers (200/14
{key1, key2, button index}, 200/12, 154/8 ...) are counted like every packet ("received MAIN/SUB").

  three        200/6 a box of three buttons (确定, 取消, 帮助 with a page) counting down 5 seconds,
               default button 2, keys 0x01020304 and 0xA0B0C0D0
  plain        200/13 a box of one button (关闭, action 11: the room closes after it)
  countdown    200/5 the system dialog of OK alone (the room counts it down)
  propquestion 154/26 "买一朵玫瑰？" for prop 293: yes buys it and opens the shop
  mailnotice   152/82 three new mails
"""

import struct

import room_messages as m

MAIN_PROP = 154
SUB_PROP_QUESTION = 26
KEY1 = 0x01020304
KEY2 = 0xA0B0C0D0
TEXT = '服务器询问：请选择一项。'


def prop_question(text, prop):
    return m.field(text, 1024) + struct.pack('<I', prop)


BOX_KINDS = {
    'three': lambda: (m.MAIN_SYSTEM, m.SUB_ROOM_MSGBOX_EX,
                      m.message_box(KEY1, KEY2, '服务器', TEXT,
                                    [('确定', 1, ''), ('取消', 1, ''), ('帮助', 2, 'http://127.0.0.1/help.htm')],
                                    default=2, countdown=5)),
    'plain': lambda: (m.MAIN_SYSTEM, m.SUB_MSGBOX, m.message_box(5, 6, '提示', TEXT, [('关闭', 11, '')])),
    'countdown': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_DIALOG, m.sys_dialog(TEXT, 0)),
    'propquestion': lambda: (MAIN_PROP, SUB_PROP_QUESTION, prop_question('买一朵玫瑰？', 293)),
    'mailnotice': lambda: (m.MAIN_USER, m.SUB_MAIL_NOTICE, struct.pack('<i', 3)),
}
