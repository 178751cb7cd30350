/*
 * Declares the window procedures that class registration passes to registerClass.
 */
#pragma once

#include "platform/ui/Types.h"

namespace zavro::support::detail {

ui::WindowProc progressWindowProc();
ui::WindowProc webLinkWindowProc();

}  // namespace zavro::support::detail
