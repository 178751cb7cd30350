/*
 * Tests parseProgramOptions, which takes device options off the front of the argument list and
 * returns them together with the remaining arguments unchanged. A missing, empty or malformed
 * value makes the whole parse fail.
 */
#include <gtest/gtest.h>

#include "platform/ui/ProgramOptions.h"

namespace zavro::ui {
namespace {

TEST(ProgramOptionsTest, DeviceOptionsComeOffTheFrontOfTheCommandLine) {
    const auto parsed =
        parseProgramOptions({"--device", "/tmp/dev", "--headless", "--screen=640x480",
                             "--screenshot", "a.png", "-registry", "--headless"});
    ASSERT_TRUE(parsed.ok());
    const auto& [options, rest] = *parsed;
    EXPECT_EQ(options.device, std::filesystem::path("/tmp/dev"));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.screen, (Size{640, 480}));
    EXPECT_EQ(options.screenshot, std::filesystem::path("a.png"));
    // The program's own arguments are left as they are, device-like ones after them included.
    EXPECT_EQ(rest, (std::vector<std::string>{"-registry", "--headless"}));
}

TEST(ProgramOptionsTest, MalformedOptionsAreRefused) {
    // Each case lacks a value, or has a zero, missing or extra dimension, or a width that is too
    // large.
    const std::vector<std::vector<std::string>> cases = {
        {"--device"},           {"--device="},    {"--screen", "640"},  {"--screen", "0x480"},
        {"--screen=640x480x2"}, {"--screenshot"}, {"--screen", "x480"}, {"--screen", "99999x480"},
    };
    for (const auto& args : cases)
        EXPECT_FALSE(parseProgramOptions(args).ok()) << args.front();
    // With no arguments the defaults apply: not headless, and a 480 by 640 screen.
    const auto none = parseProgramOptions({});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->first.headless);
    EXPECT_EQ(none->first.screen, (Size{480, 640}));
}

}  // namespace
}  // namespace zavro::ui
