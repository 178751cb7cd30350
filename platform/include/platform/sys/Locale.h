#pragma once

#include "platform/base/WString.h"
#include "platform/sys/Time.h"

// The user's locale, from the host's locale settings (LC_ALL, LC_TIME, LC_MESSAGES, LANG).
namespace zavro::sys {

// The English name of the system's default language ("German", "Russian", ...); "English" when
// the host names none the platform knows.
[[nodiscard]] WString systemLanguageName();

// The locale's short date ("12.12.2026", "12/12/26") and its time without seconds ("14:05",
// "02:05 PM"); empty when the locale cannot format the time.
[[nodiscard]] WString formatShortDate(const SystemTime& time);
[[nodiscard]] WString formatTimeWithoutSeconds(const SystemTime& time);

}  // namespace zavro::sys
