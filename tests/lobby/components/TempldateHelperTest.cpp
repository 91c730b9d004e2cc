/*
 * Checks how the loader helper takes a component through its life: load the library, find the
 * factory, create the object, release it and unload. The failure cases run one shared test body
 * over a table, each stopping at a different step with its own text. The other tests follow a
 * working component through repeated creation and release, and ask for an interface the factory
 * does not serve. After a failure or a release the tests look the module up by name, to see that
 * the library has gone too.
 */
#include "lobby/core/loaders/TempldateHelper.h"
#include "platform/sys/Path.h"
#include "tests/lobby/components/LoaderProbe.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

std::string ProbePath() {
    return platform::ToWindowsPath(ZB_BIN_DIR "/LoaderTests") + "\\LoaderProbe.dll";
}

// Passed to the helper and read back from the created object, which shows that the number reaches
// the factory unchanged.
constexpr DWORD kProbeVersion = 0x02010100;

// One row of the failure table. A null file stands for the probe library, whose path is worked out
// only when the test runs.
struct LoaderFailure {
    const char* name;
    const char* file;
    const char* factory;
    const char* text;
};

// GoogleTest finds this function by its name and argument types and uses it to show the row's name
// in messages instead of raw bytes.
void PrintTo(const LoaderFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class TempldateHelperFailure : public ::testing::TestWithParam<LoaderFailure> {};

TEST_P(TempldateHelperFailure, KeepsTheTextAndLeavesNothingLoaded) {
    const LoaderFailure& failure = GetParam();
    const std::string file = failure.file != nullptr ? failure.file : ProbePath();
    CTempldateHelper<ILoaderProbe> helper(IID_ILoaderProbe, kProbeVersion, file.c_str(), failure.factory);
    EXPECT_FALSE(helper.Create());
    EXPECT_STREQ(helper.GetErrorText(), failure.text);
    EXPECT_EQ(helper.GetComponent(), nullptr);
    // With nothing held, the ready test tries to create again, so this is a second failing
    // attempt. The module check below therefore covers both attempts, and the text is compared
    // before it.
    EXPECT_FALSE(helper.IsComponentReady());
    EXPECT_EQ(GetModuleHandleA(file.c_str()), nullptr);
}

// The rows follow the order of the steps: the load, the export lookup, a factory that returns
// null, and one that throws. The row names become part of the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TempldateHelperFailure,
    ::testing::Values(LoaderFailure{"MissingFile", "NoSuchComponent.dll", "CreateProbe", "组件加载失败"},
                      LoaderFailure{"MissingEntry", nullptr, "CreateMissing", "无法找到组件创建导出函数"},
                      LoaderFailure{"NullInterface", nullptr, "CreateNothing", "组件创建失败"},
                      LoaderFailure{"ThrowingFactory", nullptr, "CreateThrowing", "发生未知异常错误"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TempldateHelper, CreatesWithTheIdentifierAndVersionAndReleasesOnce) {
    const std::string file = ProbePath();
    // Declared outside the block because the helper's destructor still adds to it through the
    // object.
    int releases = 0;
    {
        CTempldateHelper<ILoaderProbe> helper(IID_ILoaderProbe, kProbeVersion, file.c_str(), "CreateProbe");
        // The ready test creates the component when none is held.
        EXPECT_TRUE(helper.IsComponentReady());
        EXPECT_NE(helper.GetComponent(), nullptr);
        // Replaces the object that the ready test made. That release is not counted, since no
        // counter was attached to it yet.
        ASSERT_TRUE(helper.Create());
        EXPECT_STREQ(helper.GetErrorText(), "");
        EXPECT_EQ(helper->GetVersion(), kProbeVersion);
        EXPECT_TRUE(helper.IsComponentReady());
        // The object is still held but says it is not ready, and the helper passes that answer on.
        helper->SetReady(FALSE);
        EXPECT_FALSE(helper.IsComponentReady());
        helper->CountReleasesIn(&releases);

        // A second create releases the first object before it loads again.
        ASSERT_TRUE(helper.Create());
        EXPECT_EQ(releases, 1);
        // The counter belongs to one object, so each newly created object has to be given it
        // again.
        helper->CountReleasesIn(&releases);
        EXPECT_NE(GetModuleHandleA(file.c_str()), nullptr);
        helper.Release();
        EXPECT_EQ(releases, 2);
        EXPECT_EQ(helper.GetComponent(), nullptr);
        EXPECT_EQ(GetModuleHandleA(file.c_str()), nullptr);

        ASSERT_TRUE(helper.Create());
        helper->CountReleasesIn(&releases);
    }
    // The destructor releases what is still held.
    EXPECT_EQ(releases, 3);
    EXPECT_EQ(GetModuleHandleA(file.c_str()), nullptr);
}

// The version and the factory name are right here and only the identifier differs; the helper
// reports it with the same text as a factory that returns null.
TEST(TempldateHelper, AnotherInterfaceIdentifierGivesNoObject) {
    constexpr GUID other = {0x8EE3A2ED, 0x03EA, 0x404F, {0x81, 0xCD, 0xBE, 0x4A, 0xC0, 0xEA, 0xC1, 0x90}};
    const std::string file = ProbePath();
    CTempldateHelper<ILoaderProbe> helper(other, kProbeVersion, file.c_str(), "CreateProbe");
    EXPECT_FALSE(helper.Create());
    EXPECT_STREQ(helper.GetErrorText(), "组件创建失败");
}

} // namespace
