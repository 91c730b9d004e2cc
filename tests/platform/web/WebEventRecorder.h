#pragma once
// Records a web browser control's events as lines ("before URL", "complete URL", "document URL",
// "error URL STATUS", "title TEXT", "newwindow URL", "closing") and cancels what a test asks it to.
// Given the control, it also notes whether each navigation was the page's own (its top frame).

#include "platform/base/Gbk.h"
#include "platform/web/WebBrowserCtrl.h"
#include "platform/web/WebBrowserEvents.h"

#include <map>

#include <string>
#include <vector>

namespace test::web {

class WebEventRecorder : public CWebBrowserEvents {
public:
    std::vector<std::string> events;
    std::string cancelBefore;    // navigations whose address contains this are cancelled (empty: none)
    bool cancelNewWindow = true; // a test never opens the desktop's browser
    bool cancelClosing = false;  // a page's window.close() keeps the page
    const CWebBrowserCtrl* control = nullptr; // whose navigations are noted in topFrame
    std::map<std::string, bool> topFrame;     // address -> the page's own navigation

    // The events of one kind ("document "), without the kind.
    std::vector<std::string> Of(const std::string& kind) const {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            if (e.rfind(kind, 0) == 0) {
                out.push_back(e.substr(kind.size()));
            }
        }
        return out;
    }
    bool Has(const std::string& event) const {
        for (const std::string& e : events) {
            if (e == event) {
                return true;
            }
        }
        return false;
    }
    // The events but the titles, whose moment the page decides.
    std::vector<std::string> Navigation() const {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            if (e.rfind("title ", 0) != 0) {
                out.push_back(e);
            }
        }
        return out;
    }

    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR, BOOL* pbCancel) override {
        events.push_back("before " + Utf8(lpszURL));
        if (control != nullptr) {
            topFrame[Utf8(lpszURL)] = control->IsTopFrameNavigation() != FALSE;
        }
        if (!cancelBefore.empty() && Utf8(lpszURL).find(cancelBefore) != std::string::npos) {
            *pbCancel = TRUE;
        }
    }
    void OnNavigateComplete2(LPCSTR lpszURL) override { events.push_back("complete " + Utf8(lpszURL)); }
    void OnDocumentComplete(LPCSTR lpszURL) override { events.push_back("document " + Utf8(lpszURL)); }
    void OnNavigateError(LPCSTR lpszURL, LPCSTR, DWORD dwStatusCode, BOOL*) override {
        events.push_back("error " + Utf8(lpszURL) + " " + std::to_string(dwStatusCode));
    }
    void OnTitleChange(LPCSTR lpszText) override { events.push_back("title " + Utf8(lpszText)); }
    void OnNewWindow(LPCSTR lpszURL, BOOL* pbCancel) override {
        events.push_back("newwindow " + Utf8(lpszURL));
        *pbCancel = cancelNewWindow ? TRUE : FALSE;
    }

    void OnWindowClosing(BOOL, BOOL* pbCancel) override {
        events.push_back("closing");
        *pbCancel = cancelClosing ? TRUE : FALSE;
    }

private:
    static std::string Utf8(LPCSTR text) { return platform::GbkToUtf8(text != nullptr ? text : ""); }
};

} // namespace test::web
