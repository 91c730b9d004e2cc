#pragma once
// A prop's effect as the stand-in shows it: a top-most window over the given screen rectangle
// with the prop's name, which closes itself a moment after it was first painted and then tells its
// owner.

#include "platform/base/Types.h"

#include <functional>
#include <string>

class CPropEffect {
public:
    static constexpr UINT kShowMs = 1500;

    // An empty rectangle plays over the whole screen.
    CPropEffect(const std::string& text, const RECT& screenRect, std::function<void()> ended);
    ~CPropEffect();
    CPropEffect(const CPropEffect&) = delete;
    CPropEffect& operator=(const CPropEffect&) = delete;

    HWND GetWindow() const { return m_hWnd; }
    void Hide();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint();
    void StartTime();

    HWND m_hWnd = nullptr;
    std::string m_strText;
    std::function<void()> m_Ended;
    bool m_bTimeStarted = false;
};
