#pragma once

#include <cstdint>

// The progress window's messages, which every long operation of the system sends: to a window of
// the core's progress dialog, or to whatever else shows progress (the command line). A non-zero
// answer means the user cancelled.
namespace zavro::support {

namespace msg {
inline constexpr std::uint32_t ProgressOverallPos = 32690;    // value, mode (1 adds, 0 sets)
inline constexpr std::uint32_t ProgressOverallRange = 32691;  // position, maximum
inline constexpr std::uint32_t ProgressMainPos = 32692;       // value, mode
inline constexpr std::uint32_t ProgressMainRange = 32693;     // position, maximum
inline constexpr std::uint32_t ProgressSecondLine = 32694;    // 0, path
inline constexpr std::uint32_t ProgressFirstLine = 32695;     // 0, path
inline constexpr std::uint32_t ProgressSecondLabel = 32696;   // 0, text
inline constexpr std::uint32_t ProgressFirstLabel = 32697;    // 0, text
inline constexpr std::uint32_t ProgressStatus = 32698;        // 0, text
}  // namespace msg

// Where an operation sends its progress messages.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual std::intptr_t send(std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) noexcept = 0;
};

}  // namespace zavro::support
