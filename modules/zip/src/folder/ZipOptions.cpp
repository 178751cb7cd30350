/*
 * Reads and writes the six archive settings as DWORD values under one local-machine key. eachValue
 * names them once, so load and save always agree on the value names. The settings are then turned
 * into the engine's add action and unzip bits. processOptions holds the process's copy, loaded on
 * its first call; the option pages replace it when accepted.
 */
#include "ZipOptions.h"

#include <utility>

#include "platform/registry/Settings.h"
#include "zip/ZipEngine.h"

namespace zavro::zip {

namespace {

constexpr WStringView kKey = u"Software\\Zavro\\Zip";

template <class Visit>
void eachValue(ZipOptions& options, Visit visit) {
    visit(u"UpdateMode", options.updateMode);
    visit(u"CompressLevel", options.compressLevel);
    visit(u"UseFolderNames", options.useFolderNames);
    visit(u"OverwriteMode", options.overwriteMode);
    visit(u"VerifyAfterCompress", options.verifyAfterCompress);
    visit(u"CodePage", options.codePage);
}

}  // namespace

ZipOptions ZipOptions::load() {
    ZipOptions options;
    eachValue(options, [](WStringView name, std::uint32_t& value) {
        // A value that cannot be read keeps the default the struct starts with.
        if (const auto stored = registry::readDword(registry::RootKey::LocalMachine, kKey, name))
            value = *stored;
    });
    return options;
}

void ZipOptions::save() const {
    // eachValue needs a non-const object, so save walks a copy. Write failures are ignored.
    ZipOptions copy = *this;
    eachValue(copy, [](WStringView name, std::uint32_t& value) {
        (void)registry::writeDword(registry::RootKey::LocalMachine, kKey, name, value);
    });
}

int ZipOptions::addAction() const noexcept {
    switch (updateMode) {
        case 1:
            return action::Freshen;
        case 2:
            return action::Move;
        case 3:
            return action::Update;
        // Any update mode other than 1 to 3 falls back to Add.
        default:
            return action::Add;
    }
}

std::uint32_t ZipOptions::unzipBits() const noexcept {
    // Overwrite mode 2 with folder names on gives the masked bits of 2 plus KeepFolders.
    return (overwriteMode & mode::OverwriteMask) | (useFolderNames ? mode::KeepFolders : 0);
}

ZipOptions& processOptions() {
    // Initialized on the first call only; later calls return the same object, which the option
    // pages overwrite.
    static ZipOptions options = ZipOptions::load();
    return options;
}

}  // namespace zavro::zip
