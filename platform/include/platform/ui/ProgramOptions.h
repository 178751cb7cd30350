#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/ui/Types.h"

// The device layer's options, which every program takes before its own:
//
//   --device DIR         the device folder (else $ZAVRO_DEVICE or the user's default device)
//   --headless           draw into memory only, no desktop window
//   --screen WxH         the screen's size (default 480x640; wider than high starts landscape)
//   --screenshot FILE    save the screen as PNG once the program first waits for input after
//                        start-up, then end the program
//
// Each also takes the "--name=value" form.
namespace zavro::ui {

struct ProgramOptions {
    std::optional<std::filesystem::path> device;
    bool headless = false;
    Size screen{480, 640};
    std::optional<std::filesystem::path> screenshot;
};

// Splits the device layer's options off the front of the arguments (argv[0] excluded); the rest
// is the program's own command line. err::InvalidParameter for a malformed option.
Result<std::pair<ProgramOptions, std::vector<std::string>>> parseProgramOptions(
    const std::vector<std::string>& args);

// Parses and applies the options (device, display, screenshot) and returns the program's own
// arguments. Every program's main calls this first.
Result<std::vector<std::string>> initProgram(int argc, char** argv);

}  // namespace zavro::ui
