// The lobby view's tree side: the tree's notifications, its two right-click menus, the buttons
// beside the selected item and the commands they and the menus give.

#include "lobby/core/crypto/UrlEncode.h"
#include "lobby/core/options/ClickStats.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/logon/MissionGetOnline.h"
#include "lobby/logon/MissionGetServer.h"
#include "lobby/logon/MissionGetSubStationOnline.h"
#include "lobby/logon/MissionGetSubStationServer.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/ServerNameRules.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/MenuApi.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Process.h"
#include "platform/sys/Time.h"
#include "platform/user/Input.h"

#include <cstdio>
#include <cstring>

namespace {

// Builds a plain entry with no children; a popup needs its child list, so RegisterTreeMenu spells
// those out itself.
platform::MenuItemTemplate Item(UINT id, const char* text, UINT flags = MF_STRING) {
    return platform::MenuItemTemplate{id, text, flags, {}};
}

platform::MenuItemTemplate Separator() {
    return Item(0, "", MF_SEPARATOR);
}

// Menu 194: the popup of a kind and the popup of a server.
void RegisterTreeMenu() {
    // The static's initialiser runs on the first call alone, so OnTreeRClick can call this before
    // every menu without registering the template twice.
    static const bool registered = [] {
        // Entries that merely show a value start out grayed, and SetItemText keeps them so when
        // OnTreeRClick puts in the real text.
        const UINT grayed = MF_STRING | MF_GRAYED;
        platform::RegisterMenuTemplate(
            IDR_TREE_MENU,
            {platform::MenuItemTemplate{
                 0,
                 "【 游戏类型菜单 】",
                 MF_POPUP,
                 {Item(IDM_AUTO_ENTER, "自动进入游戏房间"), Item(IDM_EXPAND_NODE, "展开房间列表"),
                  Item(IDM_COLLECT_KIND, "收藏游戏类型", grayed), Item(IDM_DOWNLOAD_GAME, "下载最新版本"),
                  Item(IDM_NODE_VERSION, "当前版本", grayed)}},
             platform::MenuItemTemplate{
                 0,
                 "【 服务器房间菜单 】",
                 MF_POPUP,
                 {Item(IDM_ENTER_SERVER, "进入房间"), Item(IDM_COLLECT_SERVER, "收藏房间"), Separator(),
                  Item(IDM_SERVER_ONLINE, "在线人数", grayed), Item(IDM_SERVER_CAPACITY, "最大容量", grayed),
                  Item(IDM_NODE_VERSION, "当前版本", grayed)}}});
        return true;
    }();
    (void)registered;
}

// The version is packed one byte per part with the first part in the highest byte: 0x06000103
// reads as 6.0.1.3.
std::string VersionText(DWORD version) {
    return platform::FormatString("当前版本：%d.%d.%d.%d", static_cast<int>((version >> 24) & 0xFF),
                                  static_cast<int>((version >> 16) & 0xFF),
                                  static_cast<int>((version >> 8) & 0xFF), static_cast<int>(version & 0xFF));
}

// ModifyMenu replaces an item's flags together with its text. The grayed and checked bits are
// therefore read first and passed back; without them an information line would become clickable
// and a check mark would be lost.
void SetItemText(CMenu& menu, UINT id, const std::string& text) {
    const UINT state = menu.GetMenuState(id, MF_BYCOMMAND);
    menu.ModifyMenu(id, MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)), id, text.c_str());
}

// The version item reads the node's version, or goes when it has none.
void SetVersionItem(CMenu& menu, DWORD version) {
    if (version == 0) {
        menu.DeleteMenu(IDM_NODE_VERSION, MF_BYCOMMAND);
    } else {
        SetItemText(menu, IDM_NODE_VERSION, VersionText(version));
    }
}

// Copies a fixed-size character field up to its terminator or, if there is none, up to the end of
// the array. Wire and tree fields go through here before they are used as strings, so a completely
// filled field can't make a read run past its end.
template <std::size_t N> std::string Field(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

} // namespace

// ---- Notifications ----

BOOL CPlaceFormView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Notifications from other controls go to the base class. The check comes before the cast to
    // NMTREEVIEW, because just the tree's own notifications are read in that form here.
    if (header == nullptr || header->idFrom != static_cast<UINT_PTR>(IDC_PLACE_TREE)) {
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    const auto* tree = reinterpret_cast<const NMTREEVIEW*>(lParam);
    switch (header->code) {
    case TVN_SELCHANGED:
        OnTreeSelChanged(reinterpret_cast<CTreeBase*>(tree->itemNew.lParam));
        return TRUE;
    case NM_DBLCLK:
        if (CTreeBase* node = m_Tree.GetSelectedNode(TRUE)) {
            OnTreeDblClick(node);
        }
        return TRUE;
    // The cursor is taken in screen coordinates, which is what TrackPopupMenu expects later. The
    // result of 1 tells the tree control to skip its default right-click handling.
    case NM_RCLICK: {
        POINT cursor{};
        GetCursorPos(&cursor);
        if (CTreeBase* node = m_Tree.GetSelectedNode(TRUE)) {
            OnTreeRClick(node, CPoint(cursor.x, cursor.y));
        }
        *pResult = 1;
        return TRUE;
    }
    // Collapsing asks the server for nothing. The result of 0 lets the tree carry on with the
    // expansion, whatever OnTreeExpanding has queued.
    case TVN_ITEMEXPANDING:
        if (tree->action == TVE_EXPAND) {
            OnTreeExpanding(reinterpret_cast<CTreeBase*>(tree->itemNew.lParam));
        }
        *pResult = 0;
        return TRUE;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
}

// Both buttons are hidden first, and the branch for the new node brings back the one that fits. A
// node kind without a button, or a null node, thus leaves none standing beside an item that is no
// longer selected.
void CPlaceFormView::OnTreeSelChanged(CTreeBase* node) {
    m_btFastEnter.ShowWindow(SW_HIDE);
    m_btEnter.ShowWindow(SW_HIDE);
    if (node == nullptr) {
        return;
    }
    switch (node->m_cbNodeKind) {
    case TREE_NODE_KIND: {
        auto* kind = static_cast<CTreeKind*>(node);
        // The module name comes from the server: it goes into the address percent-encoded.
        std::string module;
        UrlEncode(Field(kind->m_KindItem.szModuleName).c_str(), module);
        const std::string page = g_GlobalSettings.GetServicePage(("/MyGames/" + module).c_str());
        // With no service page to go to, the browser keeps what it shows, but the button for the
        // kind still appears.
        if (!page.empty()) {
            NavigateWeb(page.c_str(), 0, 0, FALSE);
        }
        ShowKindButton(kind);
        break;
    }
    case TREE_NODE_SERVER:
        // A server that has a hot entry linked to it shows that entry's page; without one the
        // current page stays. The enter button is placed in both cases.
        if (const CTreeInside* entry = static_cast<CTreeServer*>(node)->m_pHotEntry) {
            ShowInsidePage(entry->m_InsideItem, FALSE);
        }
        PlaceButtonAtSelection(m_btEnter);
        break;
    case TREE_NODE_INSIDE:
        // Just the first inside entry respects a kept page: if m_bKeepPage is set, NavigateWeb
        // returns without loading. Selecting another entry replaces the page and ends the keeping.
        ShowInsidePage(static_cast<CTreeInside*>(node)->m_InsideItem, node == m_Tree.GetInside(0));
        break;
    case TREE_NODE_SUBSTATION:
        ShowPage(static_cast<CTreeSubStation*>(node)->m_SubStation.szStationPage, FALSE);
        break;
    case TREE_NODE_WEB:
        ShowPage(static_cast<CTreeWeb*>(node)->m_WebItem.szUrl, FALSE);
        break;
    default:
        break;
    }
}

// The address comes from the tree's data, so it reaches the browser only if it is non-empty and
// IsWebAddress accepts it; otherwise the current page stays. The pointer itself must not be null,
// since its first character is read straight away.
void CPlaceFormView::ShowPage(LPCSTR address, BOOL respectKeepPage) {
    if (address[0] != 0 && IsWebAddress(address)) {
        NavigateWeb(address, 0, 0, respectKeepPage);
    }
}

// Selecting an entry of another open mode does nothing here; programs and offline games wait for
// the double click in OnTreeDblClick.
void CPlaceFormView::ShowInsidePage(const tagInsideItem& item, BOOL respectKeepPage) {
    if (item.cbOpenMode == INSIDE_OPEN_PAGE) {
        ShowPage(item.szText, respectKeepPage);
    }
}

// Picks the picture of the button beside a kind: enter if the game module is found with a non-zero
// version, download if not. The kind is remembered in m_pButtonKind before the type is looked at,
// so it is set even where the button then stays hidden.
void CPlaceFormView::ShowKindButton(CTreeKind* kind) {
    m_pButtonKind = kind;
    DWORD version = 0;
    DWORD fileVersion = 0;
    const bool installed =
        g_GlobalSettings.GetGameModuleVersion(kind->m_KindItem.szModuleName, version, fileVersion) &&
        version != 0;
    m_btFastEnter.LoadRgnImage(g_GlobalSettings.GetSkinPath(installed ? "\\Orbel\\BTN_FAST_ENTER.BMP"
                                                                      : "\\Orbel\\BTN_DOWNLOAD_GAME.BMP"),
                               RGB(255, 0, 255));
    CTreeType* type = m_Tree.FindType(kind->m_KindItem.dwTypeID);
    // Kinds under a web type get no button. Returning is enough, because OnTreeSelChanged has
    // already hidden it.
    if (type != nullptr && IsWebTypeName(type->m_TypeItem.szTypeName)) {
        return;
    }
    m_btFastEnter.ShowWindow(SW_SHOW);
    PlaceButtonAtSelection(m_btFastEnter);
}

// Puts the button 5 pixels to the right of the selected item's text: a text rectangle ending at x
// 120 with its top at 48 gives position 125, 48. These are the tree's client coordinates, which
// fit because both buttons are created as children of the tree. If the item has no visible
// rectangle, as under a collapsed parent, the button isn't moved.
void CPlaceFormView::PlaceButtonAtSelection(CButtonFastEnter& button) {
    const HTREEITEM item = m_Tree.GetSelectedItem();
    RECT text{};
    if (item == nullptr || !m_Tree.GetItemRect(item, &text, TRUE)) {
        return;
    }
    button.SetWindowPos(nullptr, text.right + 5, text.top, PLACE_ENTER_BUTTON_CX, PLACE_ENTER_BUTTON_CY,
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    button.Invalidate(FALSE);
}

// Lets a button follow its item when the tree scrolls or its contents shift. The visible style
// must be tested first, because PlaceButtonAtSelection also shows the window and would bring back
// a button that OnTreeSelChanged had hidden.
void CPlaceFormView::OnTreePaint() {
    for (CButtonFastEnter* button : {&m_btFastEnter, &m_btEnter}) {
        if (button->GetSafeHwnd() != nullptr && (button->GetStyle() & WS_VISIBLE) != 0) {
            PlaceButtonAtSelection(*button);
        }
    }
}

void CPlaceFormView::OnTreeDblClick(CTreeBase* node) {
    switch (node->m_cbNodeKind) {
    case TREE_NODE_SERVER:
        // Before log-on a double click on a server is ignored without a message.
        if (IsLoggedOn()) {
            EnterServer(static_cast<CTreeServer*>(node), PLACE_ANY_TABLE, PLACE_ANY_CHAIR);
        }
        break;
    case TREE_NODE_INSIDE: {
        const tagInsideItem& item = static_cast<CTreeInside*>(node)->m_InsideItem;
        if (item.cbOpenMode == INSIDE_OPEN_PAGE) {
            // The start calls sit inside the conditions, so the message appears just when a start
            // was tried and failed. The last branch excludes the page and program modes again;
            // otherwise a program that started well would fall through to it and could be tried as
            // an offline game too.
            ShowInsidePage(item, FALSE);
        } else if (item.cbOpenMode == INSIDE_OPEN_PROGRAM && !StartInsideProgram(item)) {
            ShowMessage(platform::FormatString("[ %s ] 启动失败，请重新安装！", item.szName).c_str(),
                        MB_ICONQUESTION);
        } else if (item.cbOpenMode != INSIDE_OPEN_PAGE && item.cbOpenMode != INSIDE_OPEN_PROGRAM &&
                   m_Tree.IsOfflineGame(node) && !StartOfflineGame(item)) {
            ShowMessage(platform::FormatString("[ %s ] 启动失败，请重新安装！", item.szName).c_str(),
                        MB_ICONQUESTION);
        }
        break;
    }
    case TREE_NODE_WEB:
        ShowPage(static_cast<CTreeWeb*>(node)->m_WebItem.szUrl, FALSE);
        break;
    default:
        break;
    }
}

BOOL CPlaceFormView::StartOfflineGame(const tagInsideItem& item) {
    // The entry's text is "Frame.EXE <module>": the frame of the program folder, given the module's
    // name alone (no channel), runs the game by itself. Its two words are taken apart here and
    // handed over as the program and its one argument; nothing else of the text is run.
    char program[16]{};
    // Each scan width is one less than its buffer, which leaves room for the terminator. The small
    // third buffer exists just to notice a further word.
    char module[64]{};
    char extra[2]{};
    // Exactly two words must be read. "Frame.EXE Chess" gives 2 and goes on, "Frame.EXE" alone
    // gives 1, and "Frame.EXE Chess x" gives 3, so both of those are refused. The first word is
    // compared without regard to case, and the module must also pass IsFolderLocalName.
    if (std::sscanf(item.szText, "%15s %63s %1s", program, module, extra) != 2 ||
        !platform::GbkEqualsNoCase(program, "Frame.EXE") || !IsFolderLocalName(module)) {
        return FALSE;
    }
    const std::string path = std::string(g_GlobalSettings.m_szProgramFolder) + "Frame.exe";
    // The path is quoted because the program folder may contain spaces. The module needs no
    // quotes, since the scan ended it at the first white space.
    std::string commandLine = "\"" + path + "\" " + module;
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcess(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                       nullptr, g_GlobalSettings.m_szProgramFolder, &startup, &process)) {
        return FALSE;
    }
    // Closing the handles doesn't end the game. They are merely released, since nothing here waits
    // for the process.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return TRUE;
}

BOOL CPlaceFormView::StartInsideProgram(const tagInsideItem& item) {
    // Only a program of the program folder, named bare, starts; its name is never parsed as a
    // command line.
    const std::string name = Field(item.szText);
    // The check comes before the name is joined to the program folder, so a name that isn't local
    // to that folder never becomes part of a path.
    if (!IsFolderLocalName(name)) {
        return FALSE;
    }
    const std::string path = std::string(g_GlobalSettings.m_szProgramFolder) + name;
    if (!PathFileExists(path.c_str())) {
        return FALSE;
    }
    // The full path is also given to CreateProcess as the application name, so the command line
    // just supplies the program's own first argument.
    std::string commandLine = "\"" + path + "\"";
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    // Without this flag Windows would ignore wShowWindow, and the program would not be asked to
    // start maximised.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION process{};
    if (!CreateProcess(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       g_GlobalSettings.m_szProgramFolder, &startup, &process)) {
        return FALSE;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return TRUE;
}

// Builds the menu for the clicked node from the registered template. It is loaded afresh for every
// click, so texts changed and items deleted for one node don't carry over to the next. The popup
// belongs to the local menu and is valid just until this method returns.
void CPlaceFormView::OnTreeRClick(CTreeBase* node, CPoint screen) {
    RegisterTreeMenu();
    CMenu menu;
    if (!menu.LoadMenu(IDR_TREE_MENU)) {
        return;
    }
    // Stays null for nodes other than kinds and servers, and then no menu opens.
    CMenu* popup = nullptr;
    if (node->m_cbNodeKind == TREE_NODE_KIND) {
        auto* kind = static_cast<CTreeKind*>(node);
        // The positions 0 and 1 follow the order in RegisterTreeMenu: kind first, server second.
        // Reordering the template means changing both calls.
        popup = menu.GetSubMenu(0);
        // OnExpandNode makes the same IsExpanded test, so the text matches what the command will
        // do.
        if (kind->IsExpanded()) {
            SetItemText(*popup, IDM_EXPAND_NODE, "收缩房间列表");
        }
        popup->CheckMenuItem(IDM_COLLECT_KIND,
                             MF_BYCOMMAND | (kind->m_bCollected ? MF_CHECKED : MF_UNCHECKED));
        SetVersionItem(*popup, kind->m_dwModuleVersion);
    } else if (node->m_cbNodeKind == TREE_NODE_SERVER) {
        auto* server = static_cast<CTreeServer*>(node);
        popup = menu.GetSubMenu(1);
        SetItemText(*popup, IDM_ENTER_SERVER,
                    platform::FormatString("进入房间 [ %s ]   ",
                                           Field(server->m_ServerItem.ServerItem.szServerName).c_str()));
        // A copy item means the server is in the collection. OnCollectServer decides by the same
        // field whether to add or remove, so the check mark and the command agree.
        const bool collected = server->m_hCopyItem != nullptr;
        popup->CheckMenuItem(IDM_COLLECT_SERVER, MF_BYCOMMAND | (collected ? MF_CHECKED : MF_UNCHECKED));
        SetItemText(*popup, IDM_SERVER_ONLINE, platform::FormatString("在线人数：%u", server->OnLine()));
        SetItemText(*popup, IDM_SERVER_CAPACITY,
                    platform::FormatString("最大容量：%u",
                                           static_cast<unsigned>(server->m_ServerItem.ServerItem.wMaxCount)));
        SetVersionItem(*popup, server->m_dwModuleVersion);
    }
    if (popup != nullptr) {
        // The view is the owner, so the choice arrives in OnCommand, which looks up the selected
        // node again instead of receiving this one.
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    }
}

// A node whose list is due asks for it; the items below stay (resetting them would leave the nodes
// of the servers already there without their items), and the user's next expand asks again.
void CPlaceFormView::OnTreeExpanding(CTreeBase* node) {
    if (node == nullptr) {
        return;
    }
    // While the link's server list flag is set, no list request is queued below. Requests for
    // online counts don't depend on it.
    const bool listFlag = GetLink().GetServerListFlag() != 0;
    if (node->m_cbNodeKind == TREE_NODE_SUBSTATION) {
        auto* sub = static_cast<CTreeSubStation*>(node);
        // An answer of 1 or 3 means the list itself is due. With another answer the servers stay
        // as they are and just their online counts are asked for, with m_dwOnlineTick noting when.
        const int need = sub->NeedServerList(TRUE);
        if (need == 1 || need == 3) {
            if (!listFlag) {
                GetLink().AddMission(
                    new CMissionGetSubStationServer(&GetSocketLine(), g_GlobalSettings.m_SubStation));
            }
        } else {
            m_dwOnlineTick = GetTickCount();
            GetLink().AddMission(
                new CMissionGetSubStationOnline(&GetSocketLine(), g_GlobalSettings.m_SubStation));
        }
    } else if (node->m_cbNodeKind == TREE_NODE_KIND) {
        auto* kind = static_cast<CTreeKind*>(node);
        // The expanded kind is stored for the user as a pair, type and kind, before any request is
        // made, so it is remembered even when nothing is queued.
        g_SettingsFiles.WriteIniString(
            INI_KIND_USER, "OptionsCorvane", "LastListType",
            platform::FormatString("%ld", static_cast<long>(kind->m_KindItem.dwTypeID)).c_str());
        g_SettingsFiles.WriteIniString(
            INI_KIND_USER, "OptionsCorvane", "LastListKind",
            platform::FormatString("%ld", static_cast<long>(kind->m_KindItem.dwKindID)).c_str());
        const int need = kind->NeedServerList(TRUE);
        if (need == 1 || need == 3) {
            if (!listFlag) {
                GetLink().AddMission(new CMissionGetServer(&GetSocketLine(), kind->m_KindItem.dwTypeID,
                                                           kind->m_KindItem.dwKindID));
            }
        } else {
            m_dwOnlineTick = GetTickCount();
            GetLink().AddMission(new CMissionGetOnline(&GetSocketLine(), kind->m_KindItem.dwTypeID,
                                                       kind->m_KindItem.dwKindID));
        }
    }
}

// ---- Commands ----

BOOL CPlaceFormView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The search box's notifications go to OnFindGameCommand first; those it doesn't take fall
    // through to the base class like any unknown id.
    if (LOWORD(wParam) == IDC_PLACE_SEARCH && OnFindGameCommand(HIWORD(wParam))) {
        return TRUE;
    }
    switch (LOWORD(wParam)) {
    case IDM_SHOW_LOGON:
        OnShowLogon();
        return TRUE;
    case IDM_CONNECT_LOGON:
        OnConnectLogon();
        return TRUE;
    // The menu entry and the button beside the item share this path. The selection is checked
    // again, because the command carries no node, and one that isn't a server is quietly ignored.
    case IDM_ENTER_SERVER:
    case IDC_PLACE_ENTER:
        if (CTreeBase* node = m_Tree.GetSelectedNode(FALSE);
            node != nullptr && node->m_cbNodeKind == TREE_NODE_SERVER) {
            EnterServer(static_cast<CTreeServer*>(node), PLACE_ANY_TABLE, PLACE_ANY_CHAIR);
        }
        return TRUE;
    case IDM_COLLECT_SERVER:
        OnCollectServer();
        return TRUE;
    case IDM_COLLECT_KIND:
        OnCollectKind();
        return TRUE;
    case IDM_EXPAND_NODE:
        OnExpandNode();
        return TRUE;
    case IDM_AUTO_ENTER:
    case IDC_PLACE_FAST_ENTER:
        OnAutoEnter();
        return TRUE;
    case IDM_DOWNLOAD_GAME:
        OnDownloadGame();
        return TRUE;
    case IDC_PLACE_LAST_SERVER:
        OnLastServer();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

// Works as a switch: a server that already has a copy item loses it, another one gets it.
void CPlaceFormView::OnCollectServer() {
    CTreeBase* node = m_Tree.GetSelectedNode(FALSE);
    if (node == nullptr || node->m_cbNodeKind != TREE_NODE_SERVER) {
        return;
    }
    auto* server = static_cast<CTreeServer*>(node);
    if (server->m_hCopyItem != nullptr) {
        m_Tree.RemoveCollection(server);
    } else {
        m_Tree.AddCollection(server, TRUE);
    }
}

void CPlaceFormView::OnCollectKind() {
    CTreeBase* node = m_Tree.GetSelectedNode(FALSE);
    if (node != nullptr && node->m_cbNodeKind == TREE_NODE_KIND &&
        static_cast<CTreeKind*>(node)->m_bCollected) {
        m_Tree.UncollectKind(static_cast<CTreeKind*>(node));
    }
}

// Only a kind can be collapsed by this command; other nodes are expanded whatever their state.
void CPlaceFormView::OnExpandNode() {
    CTreeBase* node = m_Tree.GetSelectedNode(FALSE);
    if (node == nullptr) {
        return;
    }
    if (node->m_cbNodeKind == TREE_NODE_KIND && node->IsExpanded()) {
        node->Collapse();
    } else {
        node->Expand(1);
    }
}

// Reached from the menu and from the button beside a kind. Changing that button's picture to the
// download one doesn't change its id, so a click on it comes here too and goes to AutoEnterKind,
// not to OnDownloadGame.
void CPlaceFormView::OnAutoEnter() {
    CTreeBase* node = m_Tree.GetSelectedNode(FALSE);
    if (node == nullptr) {
        return;
    }
    if (node->m_cbNodeKind == TREE_NODE_KIND) {
        AutoEnterKind(static_cast<CTreeKind*>(node), PLACE_ANY_TABLE, PLACE_ANY_CHAIR);
    } else {
        ShowMessage("请选择需要自动进入的游戏类型", MB_ICONQUESTION);
    }
}

void CPlaceFormView::OnDownloadGame() {
    CTreeBase* node = m_Tree.GetSelectedNode(FALSE);
    if (node != nullptr && node->m_cbNodeKind == TREE_NODE_KIND) {
        // Both names are wire fields, so they pass through Field to get a terminator before they
        // are handed on as C strings.
        const CMD_LS_KindItem& item = static_cast<CTreeKind*>(node)->m_KindItem;
        g_GlobalSettings.DownloadGameInstaller(Field(item.szKindName).c_str(),
                                               Field(item.szModuleName).c_str());
    }
}

void CPlaceFormView::OnLastServer() {
    const int server = g_SettingsFiles.ReadIniInt(INI_KIND_USER, "OptionsLogon", "LastGameServer", 0);
    const int kind = g_SettingsFiles.ReadIniInt(INI_KIND_USER, "OptionsLogon", "LastGameKind", 0);
    // A stored server of 0, which is also the default when nothing was saved, means there is none
    // to return to. The click is counted either way.
    if (server != 0) {
        EnterServerByID(static_cast<DWORD>(kind), static_cast<DWORD>(server), PLACE_ANY_TABLE,
                        PLACE_ANY_CHAIR);
    }
    CountClick("A10");
}
