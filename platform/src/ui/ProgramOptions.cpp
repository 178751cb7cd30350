/*
 * Reads leading command-line options, applies them and starts the display. parseProgramOptions
 * consumes recognised options from the front of the list and hands back the remaining arguments
 * unchanged. initProgram then sets the device folder and starts the SDL or headless display at the
 * size asked for. It can also schedule a screenshot that quits the program once it is idle.
 */
#include "platform/ui/ProgramOptions.h"

#include <charconv>

#include "platform/device/DeviceFolders.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"

namespace zavro::ui {

namespace {

// Accepts "<width>x<height>" with both sides from 64 to 8192 and nothing else in the text.
// "480x640" gives {480, 640}, while "480x640p", "32x640" and "480" fail.
std::optional<Size> parseSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    int width = 0;
    int height = 0;
    const auto [endW, errorW] = std::from_chars(text.data(), text.data() + x, width);
    const auto [endH, errorH] =
        std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
    if (errorW != std::errc() || errorH != std::errc() || endW != text.data() + x ||
        endH != text.data() + text.size() || width < 64 || height < 64 || width > 8192 ||
        height > 8192)
        return std::nullopt;
    return Size{width, height};
}

}  // namespace

// Stops at the first argument it does not recognise, so program arguments after the options pass
// through. A known option with a missing or bad value fails the whole parse.
Result<std::pair<ProgramOptions, std::vector<std::string>>> parseProgramOptions(
    const std::vector<std::string>& args) {
    ProgramOptions options;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // "--name=value" is split only for arguments that start with "--". Otherwise takeValue
        // consumes the next argument and advances i past it.
        if (const auto equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        auto takeValue = [&]() -> std::optional<std::string> {
            if (value)
                return value;
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        // "--headless=..." carries a value, so it falls through to the unknown case and ends the
        // parsing.
        if (name == "--headless" && !value) {
            options.headless = true;
        } else if (name == "--device") {
            const auto folder = takeValue();
            if (!folder || folder->empty())
                return Failure{err::InvalidParameter};
            options.device = *folder;
        } else if (name == "--screen") {
            const auto text = takeValue();
            const auto size = text ? parseSize(*text) : std::nullopt;
            if (!size)
                return Failure{err::InvalidParameter};
            options.screen = *size;
        } else if (name == "--screenshot") {
            const auto file = takeValue();
            if (!file || file->empty())
                return Failure{err::InvalidParameter};
            options.screenshot = *file;
        } else {
            break;
        }
    }
    return std::pair{options, std::vector<std::string>(
                                  args.begin() + static_cast<std::ptrdiff_t>(i), args.end())};
}

Result<std::vector<std::string>> initProgram(int argc, char** argv) {
    // Skips argv[0]. The min keeps the start in range when argc is 0.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    auto [options, rest] = ZTRY(parseProgramOptions(args));
    if (options.device)
        device::setDeviceFolder(*options.device);
    // Made in the orientation asked for: the desktop window is never turned before it is shown.
    ZTRY(startDisplay(
        {options.headless ? BackendKind::Headless : BackendKind::Sdl, options.screen}));
    if (options.screenshot) {
        // Once the program is idle, the screen is saved and the program quits with exit code 0 if
        // the file was saved, or 1 if not.
        whenIdle([file = *options.screenshot] {
            const bool saved = saveScreenshot(file).ok();
            postQuitMessage(saved ? 0 : 1);
        });
    }
    return rest;
}

}  // namespace zavro::ui
