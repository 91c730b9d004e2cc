/*
 * Supplies the log-on window's message texts to the string table, where they are found by their
 * IDS_ numbers.
 */
#include "lobby/logon/LogonTypes.h"

#include "platform/user/StringTable.h"

#include <mutex>

void RegisterLogonStrings() {
    static std::once_flag once;
    // Repeated calls register nothing more, and a thread that arrives during the first call waits
    // until the texts are in place.
    std::call_once(once, [] {
        platform::user::RegisterStrings({
            {IDS_LOGON_NO_ACCOUNT, "用户名不能为空，请重新输入"},
            {IDS_LOGON_NO_PASSWORD, "密码不能为空，请重新输入"},
            {IDS_LOGON_NO_SERVER, "服务器地址不能为空，请重新输入"},
            {IDS_LOGON_NO_PROXY_HOST, "请输入代理服务器名"},
            {IDS_LOGON_NO_PROXY_USER, "请输入用于代理服务器验证的用户名"},
            {IDS_LOGON_NO_PROXY_PASSWORD, "请输入用于代理服务器验证的密码"},
            {IDS_LOGON_NO_PROXY_PORT, "请输入代理服务器端口号"},
            {IDS_LOGON_BAD_GAMEID, "用户 ID 号码格式错误，请正确填写用户 ID 号码！"},
            {IDS_NO_FAST_ENTER_SERVER,
             "自动搜索系统未能找到适合的游戏房间，请手动选择游戏房间或再次尝试自动搜索！"},
            {IDS_AUTO_KIND_MISSING, "由于设定的自动进入游戏类型不存在，无法自动进入游戏房间！"},
        });
    });
}
