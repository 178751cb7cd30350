/*
 * Returns a path in the given folder for a name that no file currently has, by trying random
 * ZTMP<n>.$$$ names until the attribute lookup for one fails.
 */
#include "support/TempNames.h"

#include <random>

#include "platform/fs/Attributes.h"
#include "platform/sys/Time.h"
#include "platform/text/Format.h"

namespace zavro::support {

WString freeTemporaryName(WStringView folder) {
    // The generator is seeded from the tick count, so separate calls try different sequences.
    std::minstd_rand random(sys::tickCount());
    WString prefix(folder);
    if (prefix.empty() || prefix.back() != u'\\')
        prefix.push_back(u'\\');
    for (;;) {
        // random() % 32768 gives n in 0..32767.
        const WString name = prefix + text::format(u"ZTMP%d.$$$", random() % 32768);
        if (!fs::getAttributes(name).ok())
            return name;
    }
}

}  // namespace zavro::support
