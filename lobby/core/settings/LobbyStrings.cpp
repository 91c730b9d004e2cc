/*
 * Fills the platform's string table with the lobby's texts in one batch, each text under its
 * number from the header.
 */
#include "lobby/core/settings/LobbyStrings.h"

#include "platform/user/StringTable.h"

#include <mutex>

void RegisterLobbyStrings() {
    static std::once_flag once;
    // The flag is static, so it lasts from call to call. When several threads arrive together, one
    // runs the lambda and the others wait for it, so a caller that returns normally finds the
    // table filled. If the registration throws, the flag stays unset and the next call tries
    // again.
    std::call_once(once, [] {
        platform::user::RegisterStrings({
            {IDS_APPLICATION_TITLE, "Vantorio (2012.1.2)"},
            {IDS_APP_TITLE, "Tessivo"},
            {IDS_RESOURCE_FAILED, "资源加载失败，请重新安装大厅！"},
            {IDS_LOGON_NO_ACCOUNT, "用户名不能为空，请重新输入"},
            {IDS_LOGON_NO_PASSWORD, "密码不能为空，请重新输入"},
            {IDS_LOGON_NO_SERVER, "服务器地址不能为空，请重新输入"},
            {IDS_LOGON_NO_PROXY_HOST, "请输入代理服务器名"},
            {IDS_LOGON_NO_PROXY_USER, "请输入用于代理服务器验证的用户名"},
            {IDS_LOGON_NO_PROXY_PASSWORD, "请输入用于代理服务器验证的密码"},
            {IDS_LOGON_NO_PROXY_PORT, "请输入代理服务器端口号"},
            {IDS_WEAK_PASSWORD, "您的密码太简单,建议使用5位以上的英文,数字和符号组合。"
                                "点“是”重新输入,点“否”使用当前输入的密码！"},
            {IDS_LOGON_BAD_GAMEID, "用户 ID 号码格式错误，请正确填写用户 ID 号码！"},
            {IDS_GETTING_GAME_LIST, "正在获取游戏列表信息..."},
            {IDS_SOCKET_FAILED, "网络通讯模块初始化失败，请检查是否正确安装了 TCP/IP 网络协议！"},
            {IDS_TOO_MANY_ROOMS, "你进入的游戏房间太多了，请退出部分房间后再进入！"},
            {IDS_FRAME_NO_ANSWER, "与游戏客户端通讯失败，可能客户端程序有错！"},
            {IDS_NO_FAST_ENTER_SERVER,
             "自动搜索系统未能找到适合的游戏房间，请手动选择游戏房间或再次尝试自动搜索！"},
            {IDS_AUTO_KIND_MISSING, "由于设定的自动进入游戏类型不存在，无法自动进入游戏房间！"},
        });
    });
}
