// The gallery's controls window, headless: every control of the framework is created and reported,
// the ones that draw themselves painted more than the background, and the menu, message box, modal
// and modeless dialog each ran once through their responders.

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(GalleryControls, EveryControlIsCreatedAndTheDialogKindsRun) {
    const auto folder = std::filesystem::temp_directory_path() / ("zb-gallery-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string png = (folder / "controls.png").string();
    test::ChildProcess gallery({std::string(ZB_BIN_DIR) + "/gallery", "--controls", "--snapshot", png});
    const std::optional<std::string> report = gallery.ReadToEnd(120'000);
    ASSERT_TRUE(report.has_value()) << "the gallery did not end";
    ASSERT_EQ(gallery.Wait(std::chrono::seconds(30)), 0);
    EXPECT_GT(std::filesystem::file_size(png), 0u);

    std::map<std::string, int> painted;
    std::vector<std::string> others;
    std::istringstream in(*report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "painted") {
            std::string name;
            int colours = 0;
            words >> name >> colours;
            painted[name] = colours;
        } else {
            others.push_back(line);
        }
    }
    // The controls window draws its own frame and caption: no black strip where the caption lies.
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const auto pixel = [&](int x, int y) {
        const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    };
    const std::uint32_t caption = pixel(400, 10);
    EXPECT_TRUE(caption == 0x0A246A || caption == 0x808080) << std::hex << caption; // active, inactive
    EXPECT_EQ(pixel(1, 200), 0xFFFFFFu) << "the sizing frame's light edge";
    cairo_surface_destroy(image);
    std::filesystem::remove_all(folder);

    // Every kind of control is there and draws more than the flat background: the list and tree
    // with their scroll bars, the edits and combos their text, the tool tip shown by a relayed
    // move, the statics' text and icon, the buttons' faces and marks, the group's frame, the list
    // box's rows, and the message box's dialog with its icon, text and buttons.
    for (const char* name : {"static-left",
                             "static-centre",
                             "static-right",
                             "static-icon",
                             "static-disabled",
                             "push",
                             "default-push",
                             "check",
                             "check-three-state",
                             "radio-one",
                             "radio-two",
                             "owner-draw",
                             "group",
                             "edit-single",
                             "edit-password",
                             "edit-digits",
                             "edit-multi",
                             "combo-dropdown",
                             "combo-droplist",
                             "combo-editable",
                             "list",
                             "tree",
                             "tab",
                             "progress",
                             "scroll-bar",
                             "hot-key",
                             "image-list",
                             "tool-tip",
                             "list-box",
                             "message-box"}) {
        ASSERT_EQ(painted.count(name), 1u) << name << " was not created";
        EXPECT_GT(painted[name], 1) << name << " painted nothing";
    }
    // The menu (eight items with the sub-menu's two, the second chosen), the question box (answered
    // Yes), the modal dialog (ended with IDOK) and the modeless one.
    const std::vector<std::string> expected{"menu 8", "command 2102", "messagebox 36", "answer 6"};
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(others.begin(), others.end(), line), others.end()) << line;
    }
    const auto starts = [&](const std::string& prefix) {
        return std::any_of(others.begin(), others.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(starts("modal 1 "));
    EXPECT_TRUE(starts("modeless "));
    // Both dialogs show their background, text and buttons.
    for (const std::string& prefix : {std::string("modal 1 "), std::string("modeless ")}) {
        const auto line = std::find_if(others.begin(), others.end(),
                                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        if (line != others.end()) {
            EXPECT_GT(std::stoi(line->substr(prefix.size())), 3) << *line;
        }
    }
}

} // namespace
