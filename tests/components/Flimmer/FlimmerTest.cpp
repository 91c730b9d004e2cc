// The page viewer as the lobby starts it: the click statistics' address is fetched unseen and the
// viewer ends after its seconds; arguments that are not the viewer's, or an address that is not a
// web page, end it at once with nothing fetched.

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread> // std::chrono without <chrono>, whose micro sign GBK cannot hold

namespace {

class FlimmerTest : public ::testing::Test {
protected:
    void SetUp() override {
        int port = 0;
        ASSERT_EQ(std::sscanf(m_Pages.NextLine().c_str(), "PORT %d", &port), 1);
        m_strBase = "http://127.0.0.1:" + std::to_string(port);
    }
    // Runs the viewer to its end; how long it ran, in seconds.
    double Run(const std::vector<std::string>& words) {
        std::vector<std::string> argv{std::string(ZB_BIN_DIR) + "/Flimmer"};
        argv.insert(argv.end(), words.begin(), words.end());
        const auto start = std::chrono::steady_clock::now();
        test::ChildProcess viewer(argv, test::ChildProcess::Output::Inherited);
        EXPECT_TRUE(viewer.Wait(std::chrono::milliseconds(40000)).has_value());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    test::ChildProcess m_Pages{{ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/page_server/page_server.py"}};
    std::string m_strBase;
};

TEST_F(FlimmerTest, TheStatisticsAddressIsFetchedAndTheViewerEndsAfterItsSeconds) {
    // The seconds count from the page: a web engine slow to start loses nothing.
    const double ran = Run({"web", m_strBase + "/done?A18:2,A19:1,", "-1", "-1", "1", "1", "2"});
    EXPECT_TRUE(m_Pages.WaitLine("GET /done?A18:2,A19:1,", nullptr, 1000));
    EXPECT_GE(ran, 2.0);
    EXPECT_LT(ran, 40.0);
}

TEST_F(FlimmerTest, OtherArgumentsOrAddressesEndItWithNothingFetched) {
    const std::vector<std::vector<std::string>> cases = {
        {"web", m_strBase + "/done?x", "-1", "-1", "1", "1"},          // six words
        {"page", m_strBase + "/done?x", "-1", "-1", "1", "1", "30"},   // not "web"
        {"web", "file:///etc/passwd", "-1", "-1", "300", "200", "30"}, // not a web page
    };
    // A viewer that showed anything would stay its 30 seconds; a refused one ends at once (the bound
    // leaves room for a loaded machine's slow start).
    for (const auto& words : cases) {
        EXPECT_LT(Run(words), 10.0) << words[0] << " " << words[1];
    }
    EXPECT_FALSE(m_Pages.WaitLine("GET ", nullptr, 500));
}

} // namespace
