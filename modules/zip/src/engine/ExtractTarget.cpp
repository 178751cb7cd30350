/*
 * Extraction writes to a temporary file named ZTMPn.$$$ in the target's folder. commit sets the
 * file's times, closes it, removes any existing target (clearing read-only first), moves the
 * temporary file into place and applies the attributes. A target never committed is deleted by the
 * destructor. Also creates the folders along a path and maps an entry's external attributes to
 * local ones by the host system given in "version made by".
 */
#include "ExtractTarget.h"

#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileOperations.h"
#include "platform/text/Format.h"

namespace zavro::zip {

namespace {

constexpr int kMaxTemporaryNames = 1000;

// Host systems in "version made by" (APPNOTE.TXT 4.4.2).
constexpr unsigned kHostFat = 0;
constexpr unsigned kHostUnix = 3;
constexpr unsigned kHostNtfs = 11;
constexpr unsigned kHostVfat = 14;

}  // namespace

Result<ExtractTarget> ExtractTarget::create(const WString& target) {
    const WString folder = fs::parentPath(target);
    // Names 0 to 999 are tried with CreateNew, and only FileExists moves on to the next; any other
    // error, or every name being taken, ends the attempt.
    for (int i = 0; i < kMaxTemporaryNames; ++i) {
        const std::string name = "ZTMP" + std::to_string(i) + ".$$$";
        WString temporary = fs::joinPath(folder, WString(name.begin(), name.end()));
        auto file = fs::File::open(temporary, fs::access::Write, fs::share::None,
                                   fs::Disposition::CreateNew);
        if (file)
            return ExtractTarget(std::move(*file), std::move(temporary), target);
        if (file.error() != err::FileExists)
            return Failure{file.error()};
    }
    return Failure{err::CannotMake};
}

ExtractTarget::~ExtractTarget() {
    if (m_temporary.empty())
        return;
    // The handle is closed before the file is deleted.
    m_file.reset();
    static_cast<void>(fs::deleteFile(m_temporary));
}

Result<void> ExtractTarget::write(std::span<const unsigned char> data) {
    ZTRY(m_file->write(std::as_bytes(data)));
    return {};
}

Result<void> ExtractTarget::commit(const fs::FileTimes& times,
                                   std::optional<std::uint32_t> attributes) {
    // The times are set while the handle is still open; after the reset below it is gone.
    ZTRY(m_file->setTimes(times.creation, times.lastAccess, times.lastWrite));
    m_file.reset();
    if (auto existing = fs::getAttributes(m_target)) {
        if (*existing & fs::attr::ReadOnly)
            ZTRY(fs::setAttributes(m_target, fs::attr::Normal));
        ZTRY(fs::deleteFile(m_target));
    }
    ZTRY(fs::moveFile(m_temporary, m_target));
    // Clearing the path marks the commit done, so the destructor no longer deletes the file that
    // now sits at the target.
    m_temporary.clear();
    if (attributes)
        ZTRY(fs::setAttributes(m_target, *attributes));
    return {};
}

bool createFolders(WStringView path) {
    auto normalized = fs::normalizePath(path);
    if (!normalized)
        return false;
    WString current;
    for (const WString& component : fs::pathComponents(*normalized)) {
        // The path is rebuilt from the root one component at a time, and only missing components
        // are created.
        current = fs::joinPath(current.empty() ? u"\\" : current, component);
        auto attributes = fs::getAttributes(current);
        if (attributes) {
            // A component that exists but is not a folder makes the whole call fail.
            if (!(*attributes & fs::attr::Directory))
                return false;
            continue;
        }
        if (!fs::createDirectory(current))
            return false;
    }
    return true;
}

std::optional<std::uint32_t> entryAttributes(const ZipEntry& entry) {
    // The host system is the high byte of "version made by".
    const unsigned host = entry.versionMadeBy >> 8;
    if (host == kHostFat || host == kHostNtfs || host == kHostVfat) {
        return entry.externalAttributes &
               (fs::attr::ReadOnly | fs::attr::Hidden | fs::attr::System | fs::attr::Archive);
    }
    if (host == kHostUnix) {
        const std::uint32_t mode = entry.externalAttributes >> 16;
        // The Unix mode sits in the high 16 bits; without the owner-write bit (0200) the file is
        // made read-only.
        return (mode & 0200) ? fs::attr::Normal : fs::attr::ReadOnly;
    }
    // For any other host no attributes are returned.
    return std::nullopt;
}

}  // namespace zavro::zip
