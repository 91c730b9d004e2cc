#pragma once
// The player's log-on and colour options, loaded with the settings at start-up and saved on exit,
// in sections [OptionsSkin] and [OptionsLogon] of the user options INI.

#include "platform/base/Types.h"

class CLobbyOptions {
public:
    CLobbyOptions();

    // Reads the stored keys (each with its own default, which is not always the value at
    // construction), then marks the record loaded.
    void Load();
    // Writes the stored keys; nothing until the record was loaded. RemPassWord is written only once
    // it was read or set (to TRUE, or by SetRememberPassword).
    void Save() const;
    // The remember-password choice the user made (the log-on window's box, the options page).
    void SetRememberPassword(BOOL remember);

    int m_bLoaded;
    COLORREF m_crChatText;
    COLORREF m_crChatBack;
    COLORREF m_crUserListText;
    COLORREF m_crUserListBack;
    COLORREF m_crServerListText;
    COLORREF m_crServerListBack;
    COLORREF m_crChatUserName; // the colours below are not stored
    COLORREF m_crChatPlainText;
    COLORREF m_crReserved;
    COLORREF m_crChatLink;
    BOOL m_bRememberPassword;
    BOOL m_bExpandedList;
    int m_nReserved;
    BOOL m_bStartREVazoV1;
    int m_nAutoGameKind; // 0xFFFF: none
    // Not stored: FALSE while RemPassWord could not be read (missing, or no number in a damaged
    // file). A setting that cannot be read must not change what can: a password remembered in the
    // accounts file stays remembered, and the unread choice is not written back as "0".
    BOOL m_bRememberPasswordRead;
};

extern CLobbyOptions g_LobbyOptions;
