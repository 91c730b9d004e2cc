#pragma once
// The frame core: the object the game module talks to (its IQuillet), owner of the game's timers
// on the frame's main window, and the keeper of the core's life from initialisation to closing.

#include "frame/core/GameModuleInterface.h"

#include <set>
#include <string>

class CQuillet : public IQuillet {
public:
    // Ids 0-64 are the module's game timers; the frame's own start at 65.
    static constexpr UINT kLastGameTimer = 64;
    static constexpr UINT kKeepAliveTimer = 65;

    CQuillet();
    ~CQuillet();
    CQuillet(const CQuillet&) = delete;
    CQuillet& operator=(const CQuillet&) = delete;

    BOOL Init(IModuleGameView* view, const tagGameInfo* info, HWND frameWindow, const char* moduleName);
    // Opens the channel to the room; false when there is none.
    BOOL Connect(const char* channelName, HWND window);
    void OnTimer(UINT id);
    BOOL CanClose();
    void KillAllGameTimers();
    void CloseLink();
    void SetGameWindow(HWND window) { m_GameWindow = window; }
    // Asks the main window to close; its close rules decide.
    void CloseFrameWindow();

    BOOL SetGameTimer(UINT id, UINT ms);
    BOOL KillGameTimer(UINT id);
    BOOL IsConnected() const { return FALSE; }
    IModuleGameView* View() const { return m_View; }
    const tagGameInfo& GameInfo() const { return m_GameInfo; }
    int ChairCount() const { return m_ChairCount; }

private:
    IModuleGameView* m_View = nullptr;
    tagGameInfo m_GameInfo{};
    HWND m_FrameWindow = nullptr;
    HWND m_GameWindow = nullptr;
    INT_PTR m_FrameStartMode = 0;
    int m_ChairCount = 1;
    std::string m_ModuleName;
    std::set<UINT> m_GameTimers;
    BOOL m_SoundOn = TRUE;
};
