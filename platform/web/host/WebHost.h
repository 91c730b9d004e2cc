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
    // `embedInto`: the native window to show in (0: off-screen); the first size of the view. With a
    // `warm` view (WarmUp), the view shares its context and its engine process.
    WebHost(unsigned long embedInto, int width, int height, WebKitWebView* warm = nullptr);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Runs until the control says quit or its end of the conversation closes.
    void Run();

    // A host started ahead of its control: a view on its own context that has loaded an empty page,
    // so that the engine's process is running before any control needs it. Runs the loop until
    // then, until `limitMs` has passed, or until the conversation has something to read or has
    // ended (`*interrupted`); the caller keeps the view until the host ends.
    static WebKitWebView* WarmUp(int limitMs, bool* interrupted);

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
    static void OnCloseAsked(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
    static void OnViewClose(WebKitWebView*, gpointer self);
    // Lets the host tell the top frame's navigations from those of the frames inside the page.
    void WatchTopFrame(WebKitUserContentManager* content);
    static void OnTopNavigates(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
    // Whether the navigation the engine asks about loads into the top frame (the page itself).
    bool IsTopFrameNavigation(WebKitNavigationAction* action, const std::string& uri);

    unsigned long m_embedInto;
    GtkWidget* m_window = nullptr;
    WebKitWebView* m_view = nullptr;
    WebKitWebContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    HostLineReader m_reader;
    std::vector<HostMessage> m_waiting;      // orders read while waiting for an answer
    int m_cookiesAdding = 0;                 // cookies handed to the engine and not yet held
    std::vector<HostMessage> m_afterCookies; // orders that wait for them
    std::map<long long, WebKitPolicyDecision*> m_pending;
    long long m_nextDecision = 1;
    bool m_silent = false;
    bool m_failed = false;           // the current navigation has been reported as failed
    bool m_contextMenu = false;      // the control let the last right click through
    std::string m_closeWord;         // what the top frame's window.close() says
    bool m_topFrameKnown = false;    // the engine tells the top frame's own navigations
    std::string m_topNavigates;      // where the top frame's last navigate event said it goes
    bool m_programNavigates = false; // the control asked for a load since the last question
};

} // namespace platform::web::host
