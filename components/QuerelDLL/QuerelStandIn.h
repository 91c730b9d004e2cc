#pragma once
// The complaint form stand-in: a window with the topics the lobby gave, the selected topic's
// description, where the player is, a box for what happened and the buttons "发送" and "关闭".
// "发送" sends the complaint as one line to the complaint server of the factory (a test server on
// this machine only, tools/complaint_server) from a worker and shows the server's answer. Each
// SetUser, the lobby's last call of every showing, brings the form up. It is given the account
// alone: the lobby keeps the password.

#include "components/QuerelDLL/CallMethod.h"
#include "components/QuerelDLL/Querel.h"

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

constexpr int IDC_QUEREL_TOPICS = 1001;
constexpr int IDC_QUEREL_DESCRIPTION = 1002;
constexpr int IDC_QUEREL_TEXT = 1003;
constexpr int IDC_QUEREL_STATUS = 1004;
constexpr int IDC_QUEREL_LOCATION = 1005;

class CQuerelStandIn final : public IQuerel {
public:
    CQuerelStandIn(LPCSTR serverAddress, WORD serverPort);
    virtual ~CQuerelStandIn(); // through Release only

    void Release() override;
    void SetHelpPage(LPCSTR url) override;
    void SetPosition(LPCVOID record) override;
    void AddTopic(LPCSTR title, LPCSTR description) override;
    void SetUser(LPCSTR account, LPCSTR logonKey) override;
    void SetCallMethod(ICallMethod* callMethod) override;
    void SetMemberLevel(int level) override;

    HWND Window() const { return m_hWnd; }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool CreateForm();
    void ShowTopic();
    void Send();
    // The complaint's line to the server; its answer ("" when it could not be reached).
    std::string Exchange(const std::string& line) const;

    std::string m_strServer;
    WORD m_wPort;
    std::string m_strHelpPage;
    tagComplaintPosition m_Position{};
    std::vector<std::pair<std::string, std::string>> m_Topics;
    std::string m_strAccount;
    int m_nMemberLevel = 0;
    HWND m_hWnd = nullptr;
    std::thread m_Sender;
};
