#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The support library's window classes: the progress bar "ZProgressCtrl" and the hyperlink
// "ZWebLink".
namespace zavro::support {

inline constexpr WStringView kProgressClass = u"ZProgressCtrl";
inline constexpr WStringView kWebLinkClass = u"ZWebLink";

// Flags of registerSupportWindowClasses.
inline constexpr std::uint32_t kRegisterWebLink = 0x1;
inline constexpr std::uint32_t kRegisterProgress = 0x2;

namespace progress {
inline constexpr std::uint32_t SetPos = 1026;    // wParam position; lParam 1 adds it instead
inline constexpr std::uint32_t StepIt = 1029;    // one step up, up to the maximum
inline constexpr std::uint32_t SetRange = 1030;  // wParam minimum, lParam maximum
inline constexpr std::uint32_t GetRange = 1031;  // lParam ProgressRange*; wParam: which one
inline constexpr std::uint32_t GetPos = 1032;
inline constexpr ui::LParam kAdd = 1;
}  // namespace progress

struct ProgressRange {
    std::int32_t low = 0;
    std::int32_t high = 0;
};

namespace weblink {
inline constexpr std::uint32_t SetTarget = 0x7FF5;  // lParam the target
inline constexpr std::uint32_t GetTarget = 0x7FF6;  // wParam capacity, lParam buffer
inline constexpr std::size_t kMaxTarget = 259;
inline constexpr std::size_t kMaxCaption = 127;
}  // namespace weblink

// Registers the classes the flags name; true when each of them is registered afterwards (by this
// call or an earlier one of any deliverable of the process).
bool registerSupportWindowClasses(std::uint32_t flags) noexcept;

}  // namespace zavro::support
