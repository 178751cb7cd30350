/*
 * Holds one settings object per process, loaded on the first call.
 */
#include "ProcessSettings.h"

namespace zavro::crypt {

CipherSettings& processSettings() {
    static CipherSettings settings = CipherSettings::load();
    return settings;
}

}  // namespace zavro::crypt
