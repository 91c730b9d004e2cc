"""The demo's own web pages, served by page_server.py on loopback: the lobby's home page, the
control bar's web buttons, the room's and the card's pages, the mission page, the exit page, the
navigation bar's web menu and the web navigation bar's pages. Drawn in the lobby skin's colours;
every link goes to another page of this table.

PAGES maps a path to (title, body). A link is written {path} and becomes a link to that page
with its title as text; {path|text} gives another text. ROUTES says where the demo's settings
point at each page (tools/demo/demo.py writes them).
"""

import html
import re

# The skin's colours: the tree's blue, the options pages' pale blue, their heading.
BLUE = '#106da9'
PALE = '#cfe1e9'
HEADING = '#06416d'

STYLE = '''
body { margin: 0; background: %(pale)s; color: #222; font: 12px "WenQuanYi Zen Hei", "Noto Sans CJK SC",
       "SimSun", sans-serif; }
.strip { background: %(blue)s; color: white; padding: 6px 10px; font-weight: bold; font-size: 14px; }
.strip a { color: white; margin-right: 10px; font-weight: normal; font-size: 12px; text-decoration: none; }
.page { padding: 8px 12px; }
h3 { color: %(heading)s; font-size: 14px; margin: 6px 0; }
p, li { line-height: 1.6; }
a { color: %(blue)s; }
.box { background: white; border: 1px solid #8fb3c9; padding: 6px 10px; margin: 8px 0; }
.note { color: #667; font-size: 11px; }
''' % dict(blue=BLUE, pale=PALE, heading=HEADING)

HOME = '/CorvaneJump/Corvaneopen/'
EXIT = '/CorvaneJump/open/'  # the lobby opens it in the desktop's browser as it ends

PAGES = {
    HOME: ('游戏大厅演示', '''
<h3>欢迎来到游戏大厅演示</h3>
<p><a href="chatsink://enterroom/11/2000" style="display: inline-block; background: #f08c00; color: white;
 font-weight: bold; padding: 4px 12px; border: 1px solid #b86a00; text-decoration: none;">进入井字棋“新手房间”</a>
&nbsp;点这里直接进入演示房间，不用在左边的列表里找。</p>
<p>这是整套游戏服务在一台机器上的演示：登录服务器、游戏房间服务器（带一个陪玩的机器人）和这个网页服务器都在本机运行。
您看到的网页都是演示自带的，不连接任何外部网站。</p>
<div class="box"><b>怎样玩</b>
<ol>
<li>在左边的游戏列表里展开“棋类游戏”，再展开“井字棋”。</li>
<li>双击“新手房间”进入房间。</li>
<li>点一张桌子旁的空椅子坐下，再点“开始”：机器人会坐到对面和您下棋。</li>
<li>三个棋子连成一线就赢了。下完可以站起、换桌，或用“退出房间”回到大厅。</li>
</ol>
游戏规则见 {/MyGames/Tictac}。</div>
<div class="box"><b>大厅里的其他服务</b>（演示里说明真实服务在那里提供什么）<br>
{/demo/pay} · {/demo/shop} · {/demo/forum} · {/demo/service} · {/CorvaneJump/HuiYuan/} ·
{/demo/mission} · {/demo/grow}</div>
<p class="note">演示帐号的密码已经填好，不是秘密。</p>
'''),
    '/MyGames/Tictac': ('井字棋', '''
<h3>井字棋</h3>
<p>两人轮流在 3×3 的棋盘上落子，一方画圈、一方画叉。谁先把三个棋子连成一横、一竖或一斜，谁就赢；棋盘下满还没有人连成一线就是和棋。</p>
<p>进入房间：在左边的列表里双击“井字棋”下的“新手房间”、“欢乐房间”或“高手房间”。三个房间都在本机的演示房间服务器上。</p>
<p>{/|回到首页}</p>
'''),
    '/demo/pay': ('充值', '''
<h3>充值</h3>
<p>真实的服务在这里给帐号充值游戏币：选择充值卡或网上银行，付款后游戏币到帐。</p>
<p>演示里不收钱：每个演示帐号进入房间时带着一百万金币，可以在房间里用“保险柜”存取，或用“金币转帐”送给别的玩家。</p>
<p>{/|回到首页} · {/demo/shop}</p>
'''),
    '/demo/shop': ('商城', '''
<h3>商城</h3>
<p>真实的服务在这里出售道具：喇叭、鲜花、鸡蛋、护身符等，买到的道具出现在房间的道具栏里。</p>
<p>演示房间服务器给每位玩家送了几件道具，可以在房间里对别的玩家使用，也可以作为邮件附件送人。</p>
<p>{/|回到首页} · {/demo/props}</p>
'''),
    '/demo/props': ('道具商城', '''
<h3>道具商城</h3>
<p>这里是真实服务里房间的道具商店：每件道具的价格、用途和数量。演示里道具由房间服务器送出，不能购买。</p>
<p>{/|回到首页} · {/demo/shop}</p>
'''),
    '/demo/forum': ('论坛', '''
<h3>论坛</h3>
<p>真实的服务在这里有玩家论坛：各个游戏的讨论区、比赛公告和心得。</p>
<p>演示没有论坛；想和别人聊天，可以在房间里打字，或者用 <code>./run.sh --second</code> 再开一个大厅，两个人一起下棋。</p>
<p>{/|回到首页} · {/demo/club}</p>
'''),
    '/demo/club': ('俱乐部', '''
<h3>俱乐部</h3>
<p>真实的服务在这里列出玩家俱乐部：加入后可以和俱乐部的朋友聊天、组队比赛。</p>
<p>{/|回到首页} · {/demo/forum}</p>
'''),
    '/demo/service': ('客服', '''
<h3>客服中心</h3>
<p>真实的服务在这里回答帐号、充值和游戏中的问题，也可以投诉不文明的玩家。</p>
<p>演示的问题请看源代码里的 README：每个服务器都写明了它做什么。</p>
<p>{/|回到首页} · {/service/complain/}</p>
'''),
    '/service/complain/': ('投诉与帮助', '''
<h3>投诉与帮助</h3>
<p>真实的服务在这里受理投诉：说明对方的帐号、时间和经过，客服会处理。演示不受理投诉。</p>
<p>{/|回到首页} · {/demo/service}</p>
'''),
    '/CorvaneJump/HuiYuan/': ('会员', '''
<h3>会员服务</h3>
<p>真实的服务在这里介绍会员：会员有醒目的名字颜色、专用头像和更多的好友位置。</p>
<p>演示帐号不是会员；会员的样子可以在房间的用户列表里看别的演示玩家。</p>
<p>{/|回到首页} · {/demo/grow}</p>
'''),
    '/demo/grow': ('成长', '''
<h3>成长值</h3>
<p>真实的服务用成长值记录玩家玩了多久、赢了多少：成长值越高，等级越高。</p>
<p>{/|回到首页} · {/CorvaneJump/HuiYuan/}</p>
'''),
    '/demo/show': ('个人展示', '''
<h3>个人展示页</h3>
<p>真实的服务在这里展示玩家的资料、相册和荣誉。演示玩家的资料就是名片上的那些。</p>
<p>{/|回到首页} · {/demo/modify}</p>
'''),
    '/demo/modify': ('修改资料', '''
<h3>修改更多的资料</h3>
<p>真实的服务在这里修改帐号的详细资料：地区、生日、联系方式。头像和签名可以在自己的名片（系统设置里的“个人设置”打开它）的“安全设置”页里改。</p>
<p>{/|回到首页} · {/demo/show}</p>
'''),
    '/demo/mission': ('任务', '''
<h3>每日任务</h3>
<p>真实的服务每天给玩家一些任务：比如赢三盘井字棋，完成后可以领取奖励。</p>
<p>演示里的任务：进入“新手房间”，和机器人下一盘。</p>
<p>{/|回到首页} · {/MyGames/Tictac}</p>
'''),
    '/demo/help': ('大厅帮助', '''
<h3>大厅帮助</h3>
<p>登录以后，左边是游戏列表，右边是网页。双击房间进入，房间里点空椅子坐下。导航条的“系统设置”可以改房间、消息和大厅的选项。</p>
<p>{/|回到首页} · {/MyGames/FailHelp.htm}</p>
'''),
    '/MyGames/FailHelp.htm': ('连接帮助', '''
<h3>连接不上怎么办</h3>
<p>演示的服务器都在本机：如果连接失败，请关掉大厅，重新运行 <code>./run.sh</code>，它会重新启动所有服务器。</p>
<p>{/|回到首页} · {/demo/help}</p>
'''),
    '/CorvaneJump/open/': ('再见', '''
<h3>谢谢光临</h3>
<p>您已经退出游戏大厅演示。再次运行 <code>./run.sh</code> 就能回来。</p>
<p>{/|演示首页}</p>
'''),
    '/demo/safebox': ('保险柜', '''
<h3>保险柜</h3>
<p>在大厅里打开的保险柜没有房间：真实的服务在这里用网页存取游戏币。演示的保险柜请在房间里打开，那里可以真的存取。</p>
<p><a href="http://close/">关闭</a> · {/|回到首页}</p>
'''),
    '/demo/transfer': ('金币转帐', '''
<h3>金币转帐</h3>
<p>在大厅里打开的转帐窗口没有房间：真实的服务在这里用网页转帐。演示的转帐请在房间里打开，或在用户列表的右键菜单里选“金币转帐...”。</p>
<p><a href="http://close/">关闭</a> · {/|回到首页}</p>
'''),
    '/demo/coinlog': ('存取日志', '''
<h3>存取与转帐日志</h3>
<p>真实的服务在这里列出保险柜的存取和转帐记录。演示不保存记录。</p>
<p><a href="http://close/">关闭</a> · {/|回到首页}</p>
'''),
}
PAGES['/'] = PAGES[HOME]

# The demo's settings: [URL] keys of the service options file and their pages.
URL_KEYS = {
    'Grow_Url': '/demo/grow',
    'Mission_Url': '/demo/mission',
    'ControlBar_Prop': '/demo/props',
    'CB_Pay': '/demo/pay',
    'CB_Property': '/demo/props',
    'UserInfo_Show': '/demo/show',
    'UserInfo_Modify': '/demo/modify',
    'Corvane_Help': '/demo/help',
    'Fail_Help': '/MyGames/FailHelp.htm',
    'Account_Srv': '/demo/service',
    'UserInfo_AccountSrv': '/demo/service',
    'Bug_Report': '/service/complain/',
    'SafeGuard': '/demo/safebox',
    'SafeBoxSaveIn': '/demo/safebox',
    'SafeBoxTakeOut': '/demo/safebox',
    'SafeBoxLog': '/demo/coinlog',
    'ModifySafeGuard': '/demo/safebox',
    'ApplySafeGuard': '/demo/safebox',
    'Transfer': '/demo/transfer',
    'TransferLog': '/demo/coinlog',
}
# The control bar's five web buttons, in their order: 首页, 充值, 商城, 论坛, 客服.
WEB_BUTTONS = ['/', '/demo/pay', '/demo/shop', '/demo/forum', '/demo/service']
# The web navigation bar's forum and club buttons.
BROWSER_BUTTONS = {'BBS': '/demo/forum', 'Confra': '/demo/club'}
# The navigation bar's web menu: its entries and their pages.
WEB_MENU = [('演示首页', '/'), ('井字棋规则', '/MyGames/Tictac'), ('每日任务', '/demo/mission'), ('大厅帮助', '/demo/help')]

_LINK = re.compile(r'\{(/[^}|]*)(?:\|([^}]*))?\}')


def title_of(path):
    return PAGES[path][0] if path in PAGES else None


def render(path):
    """The page's HTML (UTF-8 bytes), or None for a path that is not the demo's."""
    if path not in PAGES:
        return None
    title, body = PAGES[path]

    def link(match):
        target, text = match.group(1), match.group(2)
        if target not in PAGES:
            raise KeyError('a demo page links to %s, which is none' % target)
        return '<a href="%s">%s</a>' % (html.escape(target), html.escape(text or PAGES[target][0]))

    strip = ' '.join('<a href="%s">%s</a>' % (target, name) for name, target in
                     [('首页', '/'), ('充值', '/demo/pay'), ('商城', '/demo/shop'), ('论坛', '/demo/forum'),
                      ('客服', '/demo/service')])
    return ('<html><head><meta charset="utf-8"><title>%s</title><style>%s</style></head><body>'
            '<div class="strip">%s &nbsp; %s</div><div class="page">%s</div></body></html>'
            % (html.escape(title), STYLE, html.escape(title), strip, _LINK.sub(link, body))).encode('utf-8')


def links():
    """Every link target of every page, for a check that none leads nowhere."""
    found = set()
    for _, body in PAGES.values():
        found.update(m.group(1) for m in _LINK.finditer(body))
    return found
