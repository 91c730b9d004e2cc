#pragma once
// The web host: one web engine view in a window of its own, driven by the control over standard
// input and output (WebHostProtocol.h). Embedded, its window is put inside the control's native
// window; off-screen, it never shows. Every navigation waits for the control's verdict; new windows,
// downloads and context menus go to the control first.

#include "platform/web/WebHostProtocol.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <string>
#include <vector>

namespace platform::web::host {

class WebHost {
public:
    // `embedInto`: the native window to show in (0: off-screen); the first size of the view.
    WebHost(unsigned long embedInto, int width, int height);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Runs until the control says quit or its end of the conversation closes.
    void Run();

private:
    void Send(const HostMessage& message);
    void OnInput();
    void Handle(const HostMessage& message);
    void RunScript(const HostMessage& message);
    // Gives the engine one of the program's cookies; the orders after it wait until it holds it,
    // so the next page's requests carry it.
    void AddCookie(const HostMessage& message);
    static void OnCookieAdded(GObject* manager, GAsyncResult* result, gpointer self);
    // Runs `script` in the page and answers "result", `id` and the value.
    void Evaluate(const std::string& id, const std::string& script);
    // Waits for the control's answer to a question the engine needs at once (at most a second);
    // other orders that arrive meanwhile wait their turn.
    std::string Ask(const HostMessage& question, const std::string& answerVerb);

    static gboolean OnInputReady(GIOChannel*, GIOCondition, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType type,
                                   gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent event, const char* uri, GError* error,
                                 gpointer self);
    static void OnTitle(GObject*, GParamSpec*, gpointer self);
    static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
    static void OnDownload(WebKitWebContext* context, WebKitDownload* download, gpointer self);
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                  gpointer self);
    // The page's script closed the window (window.close() of the top frame, or the engine's own
    // close of a window a script opened): the control decides.
    static void OnCloseAsked(WebKitUserContentManager*, gpointer result, gpointer self);
    static void OnViewClose(WebKitWebView*, gpointer self);

    unsigned long embedInto_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    WebKitWebContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    HostLineReader reader_;
    std::vector<HostMessage> waiting_; // orders read while waiting for an answer
    int cookiesAdding_ = 0;            // cookies handed to the engine and not yet held
    std::vector<HostMessage> afterCookies_; // orders that wait for them
    std::map<long long, WebKitPolicyDecision*> pending_;
    long long nextDecision_ = 1;
    bool silent_ = false;
    bool failed_ = false;      // the current navigation has been reported as failed
    bool contextMenu_ = false; // the control let the last right click through
};

} // namespace platform::web::host
