#include "platform/web/host/WebHost.h"

#include <gdk/gdkx.h>
#include <jsc/jsc.h>

#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform::web::host {

namespace {

// The control's failure codes, as the control reports them to its pages' users.
constexpr long long kCannotConnect = 0x800C0004LL;
constexpr long long kNotFound = 0x800C0005LL;
constexpr long long kDownloadRefused = 0x800C0008LL;

long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

HostMessage Message(std::string verb, std::vector<std::string> fields = {}) {
    return HostMessage{std::move(verb), std::move(fields)};
}

std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

// A script argument: "n" and a decimal number, or "s" and a text (a JSON string, so any text is safe).
std::string ScriptArgument(const std::string& kind, const std::string& value) {
    if (kind == "n") {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (end != value.c_str() && *end == '\0') {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.17g", number);
            return buffer;
        }
        return "undefined";
    }
    std::string quoted = "\"";
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            quoted += buffer;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += "\"";
    // U+2028 and U+2029 end a line in older script engines: leave them escaped.
    for (const char* separator : {"\xE2\x80\xA8", "\xE2\x80\xA9"}) {
        for (std::size_t at; (at = quoted.find(separator)) != std::string::npos;) {
            quoted.replace(at, 3, separator[2] == '\xA8' ? "\\u2028" : "\\u2029");
        }
    }
    return quoted;
}

struct ScriptCall {
    WebHost* host;
    std::string id;
};

} // namespace

namespace {

WebKitWebContext* NewContext() {
    // Cookies and caches live as long as the host: nothing of a page stays on the disk.
    return webkit_web_context_new_ephemeral();
}

} // namespace

WebKitWebView* WebHost::WarmUp(int limitMs, bool* interrupted) {
    WebKitWebContext* context = NewContext();
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    g_object_unref(context); // the view holds it
    g_object_ref_sink(view);
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    struct Wait {
        GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
        guint timer = 0;
        bool interrupted = false;
    } wait;
    const gulong loaded = g_signal_connect(
        view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
            if (event == WEBKIT_LOAD_FINISHED) {
                g_main_loop_quit(static_cast<Wait*>(data)->loop);
            }
        }),
        &wait);
    wait.timer = g_timeout_add(
        static_cast<guint>(limitMs),
        +[](gpointer data) {
            auto* w = static_cast<Wait*>(data);
            w->timer = 0;
            g_main_loop_quit(w->loop);
            return G_SOURCE_REMOVE;
        },
        &wait);
    // A control that takes this host, or the program's end, stops the wait at once.
    GIOChannel* input = g_io_channel_unix_new(0);
    const guint watch = g_io_add_watch(
        input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
        +[](GIOChannel*, GIOCondition, gpointer data) -> gboolean {
            auto* w = static_cast<Wait*>(data);
            w->interrupted = true;
            g_main_loop_quit(w->loop);
            return G_SOURCE_CONTINUE;
        },
        &wait);
    g_io_channel_unref(input);
    webkit_web_view_load_html(view, "<html></html>", "about:blank");
    g_main_loop_run(wait.loop);
    g_source_remove(watch);
    *interrupted = wait.interrupted;
    g_signal_handler_disconnect(view, loaded);
    if (wait.timer != 0) {
        g_source_remove(wait.timer);
    }
    g_main_loop_unref(wait.loop);
    return view;
}

WebHost::WebHost(unsigned long embedInto, int width, int height, WebKitWebView* warm)
    : m_embedInto(embedInto) {
    if (warm != nullptr) {
        // The warm view's context and engine process; the view itself has a history of its own.
        m_context = webkit_web_view_get_context(warm);
        g_object_ref(m_context);
        m_view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(warm));
    } else {
        m_context = NewContext();
        m_view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(m_context));
    }
    g_signal_connect(m_context, "download-started", G_CALLBACK(OnDownload), this);
    WebKitSettings* settings = webkit_web_view_get_settings(m_view);
    // No GPU behind an X server without one; pages draw in software either way.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    // The service's pages are written in GBK and many do not say so: a page that names no charset
    // is read as GBK, as the players' own systems read it, not as Latin-1.
    webkit_settings_set_default_charset(settings, "GBK");
    // A page's window.open reaches the control's NewWindow like a link to a new window; the engine
    // itself never opens one.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(m_view, "notify::title", G_CALLBACK(OnTitle), this);
    g_signal_connect(m_view, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(m_view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
    g_signal_connect(m_view, "context-menu", G_CALLBACK(OnContextMenu), this);
    // A body with scroll="no" shows no scroll bars, as the pages of the service expect.
    WebKitUserStyleSheet* noScroll = webkit_user_style_sheet_new(
        "body[scroll=\"no\" i]{overflow:hidden !important}", WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(webkit_web_view_get_user_content_manager(m_view), noScroll);
    webkit_user_style_sheet_unref(noScroll);
    // window.close() of the top frame reaches the control as its window-closing event: the engine
    // closes a window only when a script opened it or its history holds one page, and the control's
    // owner, not the engine, decides what closes. The message channel is open to every frame's
    // scripts, so the top frame's close says a word only it holds (kept where no script can read
    // it); a frame inside the page posting on its own closes nothing.
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(m_view);
    if (webkit_user_content_manager_register_script_message_handler(content, "zbClose")) {
        g_signal_connect(content, "script-message-received::zbClose", G_CALLBACK(OnCloseAsked), this);
        char word[33];
        std::snprintf(word, sizeof word, "%08x%08x%08x%08x", g_random_int(), g_random_int(), g_random_int(),
                      g_random_int());
        m_closeWord = word;
        const std::string script = "(function(){var h=window.webkit.messageHandlers.zbClose,w=\"" +
                                   m_closeWord + "\";window.close=function(){h.postMessage(w);};})();";
        WebKitUserScript* close =
            webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, close);
        webkit_user_script_unref(close);
    }
    g_signal_connect(m_view, "close", G_CALLBACK(OnViewClose), this);
    WatchTopFrame(content);
    if (m_embedInto != 0) {
        // An unmanaged window of our own, put inside the control's window: the window manager never
        // sees it, and it moves, shows and hides with the control's window.
        m_window = gtk_window_new(GTK_WINDOW_POPUP);
    } else {
        m_window = gtk_offscreen_window_new();
    }
    gtk_window_set_default_size(GTK_WINDOW(m_window), width, height);
    gtk_widget_set_size_request(m_window, 1, 1);
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
    gtk_widget_realize(m_window);
    unsigned long own = 0;
    if (m_embedInto != 0) {
        GdkWindow* gdkWindow = gtk_widget_get_window(m_window);
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdkWindow));
        own = GDK_WINDOW_XID(gdkWindow);
        XReparentWindow(display, own, m_embedInto, 0, 0);
        XSync(display, False);
    }
    gtk_widget_show_all(m_window);
    gtk_window_resize(GTK_WINDOW(m_window), width, height);
    m_loop = g_main_loop_new(nullptr, FALSE);
    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInputReady, this);
    g_io_channel_unref(input);
    Send(Message("ready", {std::to_string(own)}));
}

// The engine asks about every frame's navigation alike and names no frame when one navigates itself.
// The top frame's own navigations are told apart by the page's navigate event, heard by a script of
// our own in the top frame only and in a script world of its own, so that no script of the page (or
// of a frame in it) can speak for the top frame. The event comes just before the question about its
// navigation. Without that event in the engine, every navigation that names no frame counts as the
// top frame's, as the engine's frame names alone would have it.
void WebHost::WatchTopFrame(WebKitUserContentManager* content) {
    static constexpr const char* kWorld = "zebulo-host";
    WebKitSettings* settings = webkit_web_view_get_settings(m_view);
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (std::strcmp(webkit_feature_get_identifier(feature), "NavigationAPI") == 0) {
            webkit_settings_set_feature_enabled(settings, feature, TRUE);
            m_topFrameKnown = true;
        }
    }
    webkit_feature_list_unref(features);
    if (!m_topFrameKnown || !webkit_user_content_manager_register_script_message_handler_in_world(
                                content, "zbTopNavigates", kWorld)) {
        m_topFrameKnown = false;
        return;
    }
    g_signal_connect(content, "script-message-received::zbTopNavigates", G_CALLBACK(OnTopNavigates), this);
    WebKitUserScript* watch = webkit_user_script_new_for_world(
        "if(window.navigation){navigation.addEventListener('navigate',function(e){"
        "window.webkit.messageHandlers.zbTopNavigates.postMessage(String(e.destination.url));});}",
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr,
        nullptr);
    webkit_user_content_manager_add_script(content, watch);
    webkit_user_script_unref(watch);
}

void WebHost::OnTopNavigates(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto* host = static_cast<WebHost*>(self);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    host->m_topNavigates.clear();
    if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        host->m_topNavigates = Text(text);
        g_free(text);
    }
}

bool WebHost::IsTopFrameNavigation(WebKitNavigationAction* action, const std::string& uri) {
    // Only the navigation that comes next can be the one the event told of.
    const std::string told = std::move(m_topNavigates);
    m_topNavigates.clear();
    const std::string frame = Text(webkit_navigation_action_get_frame_name(action));
    if (frame == "_top") {
        return true;
    }
    if (!m_topFrameKnown) {
        return frame.empty() || frame == "_self";
    }
    if (!told.empty() && told == uri) {
        return true;
    }
    // The program's own loads, and a redirection of the top frame's navigation: the view shows the
    // address already (a frame's redirection leaves the view's address as it was).
    if (Text(webkit_web_view_get_uri(m_view)) != uri) {
        return false;
    }
    if (m_programNavigates) {
        m_programNavigates = false;
        return true;
    }
    return webkit_navigation_action_is_redirect(action) != FALSE;
}

WebHost::~WebHost() {
    for (auto& [id, decision] : m_pending) {
        webkit_policy_decision_ignore(decision);
        g_object_unref(decision);
    }
    gtk_widget_destroy(m_window);
    g_object_unref(m_context);
    g_main_loop_unref(m_loop);
}

void WebHost::Run() {
    g_main_loop_run(m_loop);
}

void WebHost::Send(const HostMessage& message) {
    const std::string line = EncodeHostMessage(message);
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t put = write(1, line.data() + done, line.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            g_main_loop_quit(m_loop); // the control is gone
            return;
        }
        done += static_cast<std::size_t>(put);
    }
}

gboolean WebHost::OnInputReady(GIOChannel*, GIOCondition, gpointer self) {
    static_cast<WebHost*>(self)->OnInput();
    return TRUE;
}

void WebHost::OnInput() {
    char buffer[65536];
    const ssize_t got = read(0, buffer, sizeof buffer);
    if (got <= 0) {
        if (got < 0 && errno == EINTR) {
            return;
        }
        g_main_loop_quit(m_loop); // the control closed its end, or its program ended
        return;
    }
    m_reader.Append(buffer, static_cast<std::size_t>(got));
    while (auto line = m_reader.Next()) {
        if (auto message = DecodeHostMessage(*line)) {
            m_waiting.push_back(std::move(*message));
        }
    }
    std::vector<HostMessage> orders;
    orders.swap(m_waiting);
    for (const HostMessage& order : orders) {
        Handle(order);
    }
}

std::string WebHost::Ask(const HostMessage& question, const std::string& answerVerb) {
    Send(question);
    const long deadline = NowMs() + 1000;
    for (;;) {
        for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
            if (it->verb == answerVerb) {
                std::string answer = it->Field(0);
                m_waiting.erase(it);
                return answer;
            }
        }
        const long left = deadline - NowMs();
        pollfd pfd{0, POLLIN, 0};
        if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) {
            return {};
        }
        char buffer[4096];
        const ssize_t got = read(0, buffer, sizeof buffer);
        if (got <= 0) {
            return {};
        }
        m_reader.Append(buffer, static_cast<std::size_t>(got));
        while (auto line = m_reader.Next()) {
            if (auto message = DecodeHostMessage(*line)) {
                m_waiting.push_back(std::move(*message));
            }
        }
    }
}

void WebHost::AddCookie(const HostMessage& message) {
    const std::string& host = message.Field(0);
    const std::string& name = message.Field(2);
    if (host.empty() || name.empty()) {
        return;
    }
    SoupCookie* cookie = soup_cookie_new(name.c_str(), message.Field(3).c_str(), host.c_str(), "/", -1);
    soup_cookie_set_secure(cookie, message.Number(1) != 0);
    ++m_cookiesAdding;
    webkit_cookie_manager_add_cookie(webkit_web_context_get_cookie_manager(m_context), cookie, nullptr,
                                     OnCookieAdded, this);
    soup_cookie_free(cookie);
}

void WebHost::OnCookieAdded(GObject* manager, GAsyncResult* result, gpointer self) {
    webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(manager), result, nullptr);
    auto* host = static_cast<WebHost*>(self);
    if (--host->m_cookiesAdding > 0) {
        return;
    }
    std::vector<HostMessage> orders;
    orders.swap(host->m_afterCookies);
    for (const HostMessage& order : orders) {
        host->Handle(order);
    }
}

void WebHost::Handle(const HostMessage& message) {
    const std::string& verb = message.verb;
    if (verb == "cookie") {
        AddCookie(message);
        return;
    }
    if (m_cookiesAdding > 0 || !m_afterCookies.empty()) {
        m_afterCookies.push_back(message);
        return;
    }
    if (verb == "navigate" || verb == "html" || verb == "back" || verb == "forward" || verb == "reload") {
        m_programNavigates = true;
    }
    if (verb == "navigate") {
        webkit_web_view_load_uri(m_view, message.Field(0).c_str());
    } else if (verb == "html") {
        const std::string& base = message.Field(1);
        webkit_web_view_load_html(m_view, message.Field(0).c_str(),
                                  base.empty() ? "about:blank" : base.c_str());
    } else if (verb == "decide") {
        auto it = m_pending.find(message.Number(0));
        if (it != m_pending.end()) {
            if (message.Field(1) == "use") {
                webkit_policy_decision_use(it->second);
            } else {
                webkit_policy_decision_ignore(it->second);
            }
            g_object_unref(it->second);
            m_pending.erase(it);
        }
    } else if (verb == "back") {
        webkit_web_view_go_back(m_view);
    } else if (verb == "forward") {
        webkit_web_view_go_forward(m_view);
    } else if (verb == "reload") {
        webkit_web_view_reload(m_view);
    } else if (verb == "stop") {
        webkit_web_view_stop_loading(m_view);
    } else if (verb == "silent") {
        m_silent = message.Number(0) != 0;
    } else if (verb == "size") {
        const int width = static_cast<int>(std::max<long long>(1, message.Number(0, 1)));
        const int height = static_cast<int>(std::max<long long>(1, message.Number(1, 1)));
        gtk_window_resize(GTK_WINDOW(m_window), width, height);
    } else if (verb == "focus") {
        gtk_widget_grab_focus(GTK_WIDGET(m_view));
        if (m_embedInto != 0) {
            GdkWindow* gdkWindow = gtk_widget_get_window(m_window);
            XSetInputFocus(GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdkWindow)), GDK_WINDOW_XID(gdkWindow),
                           RevertToParent, CurrentTime);
        }
    } else if (verb == "script") {
        RunScript(message);
    } else if (verb == "lookup") {
        Evaluate(message.Field(0), "typeof window[" + ScriptArgument("s", message.Field(1)) + "]");
    } else if (verb == "bodyattr") {
        Evaluate(message.Field(0),
                 "(function(){var b=document.body;if(!b)return {zbMissing:true};b.setAttribute(" +
                     ScriptArgument("s", message.Field(1)) + "," + ScriptArgument("s", message.Field(2)) +
                     ");return 1;})()");
    } else if (verb == "quit") {
        g_main_loop_quit(m_loop);
    }
}

// "script", id, function name, then kind and value of each argument. The answer is "result", id and
// "missing" (no such function), "number" with the value, "string" with the text, "other" or "error".
// "lookup", id, name answers the type of the page's global of that name as a string. "bodyattr",
// id, name, value sets an attribute of the page's body and answers 1, or "missing" without a body.
void WebHost::RunScript(const HostMessage& message) {
    const std::string name = ScriptArgument("s", message.Field(1));
    std::string arguments;
    for (std::size_t i = 2; i + 1 < message.fields.size(); i += 2) {
        if (!arguments.empty()) {
            arguments += ",";
        }
        arguments += ScriptArgument(message.fields[i], message.fields[i + 1]);
    }
    const std::string script = "(function(){var f=window[" + name +
                               "];if(typeof f!=='function')return {zbMissing:true};return f(" + arguments +
                               ");})()";
    Evaluate(message.Field(0), script);
}

void WebHost::Evaluate(const std::string& id, const std::string& script) {
    auto* call = new ScriptCall{this, id};
    webkit_web_view_evaluate_javascript(
        m_view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* call = static_cast<ScriptCall*>(data);
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            HostMessage answer = Message("result", {call->id});
            if (value == nullptr) {
                answer.fields.push_back("error");
                answer.fields.push_back(error != nullptr ? Text(error->message) : "");
            } else if (jsc_value_is_object(value) && jsc_value_object_has_property(value, "zbMissing")) {
                answer.fields.push_back("missing");
            } else if (jsc_value_is_number(value)) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%.17g", jsc_value_to_double(value));
                answer.fields.push_back("number");
                answer.fields.push_back(buffer);
            } else if (jsc_value_is_string(value)) {
                char* text = jsc_value_to_string(value);
                answer.fields.push_back("string");
                answer.fields.push_back(Text(text));
                g_free(text);
            } else {
                answer.fields.push_back("other");
            }
            if (error != nullptr) {
                g_error_free(error);
            }
            if (value != nullptr) {
                g_object_unref(value);
            }
            call->host->Send(answer);
            delete call;
        },
        call);
}

gboolean WebHost::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self) {
    auto* host = static_cast<WebHost*>(self);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) {
            return FALSE;
        }
        WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
        const std::string uri = Text(webkit_uri_response_get_uri(answer));
        const guint status = webkit_uri_response_get_status_code(answer);
        if (status >= 400) {
            host->m_failed = true;
            host->Send(Message("failed", {uri, std::to_string(status)}));
            return FALSE; // the server's own page for the error shows
        }
        if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
            // Something the engine would save rather than show: no downloads unless asked for.
            host->m_failed = true;
            webkit_policy_decision_ignore(decision);
            host->Send(Message("failed", {uri, std::to_string(kDownloadRefused)}));
            return TRUE;
        }
        return FALSE;
    }
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const std::string uri = Text(webkit_uri_request_get_uri(request));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        // No window of the engine's own: the control decides where the page goes.
        webkit_policy_decision_ignore(decision);
        host->Send(Message("newwindow", {uri}));
        return TRUE;
    }
    const long long id = host->m_nextDecision++;
    g_object_ref(decision);
    host->m_pending[id] = decision;
    const char* frame = webkit_navigation_action_get_frame_name(action);
    const bool top = host->IsTopFrameNavigation(action, uri);
    host->Send(Message("before", {std::to_string(id), uri, Text(frame), top ? "1" : "0"}));
    return TRUE;
}

void WebHost::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* host = static_cast<WebHost*>(self);
    const std::string uri = Text(webkit_web_view_get_uri(view));
    if (event == WEBKIT_LOAD_STARTED) {
        host->m_failed = false;
    } else if (event == WEBKIT_LOAD_COMMITTED && !host->m_failed) {
        host->Send(Message("committed", {uri}));
    } else if (event == WEBKIT_LOAD_FINISHED && !host->m_failed) {
        host->Send(Message("finished", {uri}));
    }
}

gboolean WebHost::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                               gpointer self) {
    auto* host = static_cast<WebHost*>(self);
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        return FALSE; // stopped or refused on purpose: the control has said so already
    }
    if (!host->m_failed) {
        host->m_failed = true;
        const bool network = error->domain == G_IO_ERROR || error->domain == WEBKIT_NETWORK_ERROR;
        host->Send(Message("failed", {Text(uri), std::to_string(network ? kCannotConnect : kNotFound)}));
    }
    return TRUE; // no error page of the engine's own
}

void WebHost::OnTitle(GObject*, GParamSpec*, gpointer self) {
    auto* host = static_cast<WebHost*>(self);
    host->Send(Message("title", {Text(webkit_web_view_get_title(host->m_view))}));
}

gboolean WebHost::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* host = static_cast<WebHost*>(self);
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_2BUTTON_PRESS) {
        return FALSE;
    }
    const std::string x = std::to_string(static_cast<int>(event->x));
    const std::string y = std::to_string(static_cast<int>(event->y));
    if (event->button == 3) {
        // The control's window sees the click first, as its own would; unanswered counts as taken.
        const std::string verdict = host->Ask(
            Message("rbutton", {x, y, event->type == GDK_2BUTTON_PRESS ? "2" : "1"}), "rbutton-answer");
        host->m_contextMenu = verdict == "pass";
        return host->m_contextMenu ? FALSE : TRUE;
    }
    host->Send(Message("pressed", {x, y}));
    return FALSE;
}

void WebHost::OnCloseAsked(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto* host = static_cast<WebHost*>(self);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) {
        return;
    }
    char* word = jsc_value_to_string(value);
    const bool topFrame = host->m_closeWord == Text(word);
    g_free(word);
    if (topFrame) {
        host->Send(Message("closing"));
    }
}

void WebHost::OnViewClose(WebKitWebView*, gpointer self) {
    static_cast<WebHost*>(self)->Send(Message("closing"));
}

gboolean WebHost::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                gpointer self) {
    auto* host = static_cast<WebHost*>(self);
    const bool show = host->m_contextMenu;
    host->m_contextMenu = false;
    return show ? FALSE : TRUE; // the keyboard's menu key asks nobody: no menu
}

gboolean WebHost::OnScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer self) {
    return static_cast<WebHost*>(self)->m_silent ? TRUE : FALSE;
}

void WebHost::OnDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
    webkit_download_cancel(download);
}

} // namespace platform::web::host
