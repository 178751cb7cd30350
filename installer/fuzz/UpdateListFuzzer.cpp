// Feeds arbitrary bytes to the update-list reader and reads every record it may hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "installer/UpdateEntries.h"

using namespace zavro;
using namespace zavro::installer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Input that does not parse as a list ends the run with nothing to check.
    auto list = UpdateList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!list)
        return 0;
    const GeneralEntry general = readGeneral(*list);
    // A fixed device kind gives readPackage and readSkin something to match package entries
    // against.
    const DeviceKind device{.xscale = true, .platformMajor = 5, .highResolution = true};
    for (const WString& section : general.applications) {
        auto app = readApplication(*list, section);
        if (!app)
            continue;
        // The trap marks the input as a crash when an application's install name fails
        // isSafeInstallName or its name reaches kNameCapacity characters.
        if (!isSafeInstallName(app->installName) || app->name.size() >= kNameCapacity)
            __builtin_trap();
        (void)parseDetectRule(app->detectVersion);
        for (const WString& package : app->packages) {
            // The language and base address are fixed, so only the list's own bytes vary between
            // runs.
            auto entry = readPackage(*list, package, u"English", device, u"http://127.0.0.1/");
            if (entry && !isSafeInstallName(entry->installName))
                __builtin_trap();
            (void)readSkin(*list, package, device, u"http://127.0.0.1/");
        }
    }
    return 0;
}
