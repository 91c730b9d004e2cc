// The web browser control's costs, headless (the hosts on the program's off-screen display),
// against the page server on loopback: making a control until it can show a page (the first one
// cold; a second one while the first shows, from the host started ahead; controls made one after
// another, before that host is up), a small page's Navigate to DocumentComplete on a fresh control
// (cold) and again on the same one (warm), and the same page given as a string.

#include "platform/web/WebBrowserCtrl.h"
#include "platform/web/WebHostLink.h"
#include "tests/platform/web/PageServer.h"
#include "tests/support/TestWindow.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

constexpr int kLimitMs = 60000;

class DoneSink : public CWebBrowserEvents {
public:
    int documents = 0;
    int errors = 0;
    void OnDocumentComplete(LPCSTR) override { ++documents; }
    void OnNavigateError(LPCSTR, LPCSTR, DWORD, BOOL*) override { ++errors; }
};

test::web::PageServer& Server() {
    static test::web::PageServer server;
    return server;
}

struct Control {
    CWnd owner;
    CWebBrowserCtrl browser;
    DoneSink sink;

    Control() {
        owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "bench", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
        browser.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, &owner, 1);
        browser.SetEventSink(&sink);
    }
    ~Control() { owner.DestroyWindow(); }

    // Waits for the next page's end; false on an error or when it does not come.
    bool Loaded() {
        const int before = sink.documents;
        const int errorsBefore = sink.errors;
        return test::PumpUntil([&] { return sink.documents > before || sink.errors > errorsBefore; },
                               kLimitMs) &&
               sink.errors == errorsBefore;
    }
    bool Navigate(const std::string& url) {
        browser.Navigate(url.c_str());
        return Loaded();
    }
    bool FromString(const std::string& html) {
        browser.LoadFromString(html.c_str());
        return Loaded();
    }
};

std::string SizePage() {
    std::ifstream in(std::string(ZB_SOURCE_DIR) + "/tests/platform/web/pages/size.html");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Creation(benchmark::State& state) {
    for (auto _ : state) {
        Control control;
        if (!control.FromString("<html><body></body></html>")) {
            state.SkipWithError("the control did not come up");
            return;
        }
    }
}

void NavigateCold(benchmark::State& state) {
    const std::string url = Server().Url("/size.html");
    for (auto _ : state) {
        state.PauseTiming();
        auto control = std::make_unique<Control>();
        if (!control->FromString("<html></html>")) {
            state.SkipWithError("the control did not come up");
            return;
        }
        state.ResumeTiming();
        if (!control->Navigate(url)) {
            state.SkipWithError("the page did not load");
            return;
        }
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
}

void NavigateWarm(benchmark::State& state) {
    Control control;
    const std::string url = Server().Url("/size.html");
    if (!control.Navigate(url)) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state) {
        if (!control.Navigate(url)) {
            state.SkipWithError("the page did not load");
            return;
        }
    }
}

void FromStringWarm(benchmark::State& state) {
    Control control;
    const std::string page = SizePage();
    if (!control.FromString(page)) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state) {
        if (!control.FromString(page)) {
            state.SkipWithError("the page did not load");
            return;
        }
    }
}

// The first control of the process: the engine comes up from nothing.
void CreationCold(benchmark::State& state) {
    Creation(state);
}

// Controls made one after another: each finds the host started ahead still coming up.
void CreationBackToBack(benchmark::State& state) {
    Creation(state);
}

// A second control while the first shows, the program idle long enough for the host started
// ahead to have its engine up: what a person meets opening a second page.
void CreationWarm(benchmark::State& state) {
    Control first;
    if (!first.FromString("<html><body></body></html>")) {
        state.SkipWithError("the control did not come up");
        return;
    }
    if (!platform::web::WebHostLink::WaitForSpare(kLimitMs)) {
        state.SkipWithError("no host came up ahead");
        return;
    }
    for (auto _ : state) {
        {
            Control second;
            if (!second.FromString("<html><body></body></html>")) {
                state.SkipWithError("the second control did not come up");
                return;
            }
            state.PauseTiming(); // its end, and the next host's coming up, are not timed
        }
        if (!platform::web::WebHostLink::WaitForSpare(kLimitMs)) {
            state.SkipWithError("no host came up ahead");
            return;
        }
        state.ResumeTiming();
    }
}

} // namespace

// The first creation pays for the engine's files coming from the disk; the later ones are warm.
BENCHMARK(CreationCold)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CreationWarm)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CreationBackToBack)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NavigateCold)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NavigateWarm)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FromStringWarm)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    setenv("PLATFORM_DISPLAY", "headless", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
