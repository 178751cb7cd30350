/*
 * Loads a whole file into one reusable byte buffer. When opening fails, it turns the error and the
 * file's attributes into an OpenFailure the viewer can report. The buffer is replaced only when a
 * file exceeds its capacity, so smaller later files reuse the memory.
 */
#include "FileBuffer.h"

#include <algorithm>
#include <new>

#include "platform/fs/Attributes.h"
#include "platform/fs/File.h"

namespace zavro::viewer {

OpenFailure classifyOpenFailure(ErrorCode error, std::optional<std::uint32_t> attributes) noexcept {
    // Files of the device's ROM mount are the host's counterpart of ROM modules.
    if (attributes && (*attributes & (kRomModuleAttribute | fs::attr::InRom)) != 0)
        return OpenFailure::RomModule;
    if (error == err::FileNotFound)
        return OpenFailure::NotFound;
    return OpenFailure::CannotOpen;
}

OpenFailure FileBuffer::load(WStringView path) noexcept {
    auto file =
        fs::File::open(path, fs::access::Read, fs::share::None, fs::Disposition::OpenExisting);
    if (!file.ok()) {
        const auto attributes = fs::getAttributes(path);
        return classifyOpenFailure(file.error(), attributes.ok()
                                                     ? std::optional<std::uint32_t>(*attributes)
                                                     : std::nullopt);
    }
    const auto size = file->size();
    if (!size.ok())
        return OpenFailure::CannotOpen;
    // The old data and sizes are cleared before allocating, so a failed allocation leaves an empty
    // buffer rather than stale lengths.
    if (*size > m_capacity || !m_data) {
        m_data.reset();
        m_capacity = 0;
        m_size = 0;
        // At least one byte, so an empty file still leaves a non-null buffer that the next empty
        // file can reuse.
        const auto capacity = static_cast<std::size_t>(std::max<std::uint64_t>(*size, 1));
        try {
            m_data = std::make_unique_for_overwrite<std::byte[]>(capacity);
        } catch (const std::bad_alloc&) {
            return OpenFailure::NotEnoughMemory;
        }
        m_capacity = capacity;
    }
    std::size_t filled = 0;
    while (filled < *size) {
        const auto read =
            file->read(std::span(m_data.get() + filled, static_cast<std::size_t>(*size) - filled));
        if (!read.ok())
            return OpenFailure::CannotOpen;
        // A zero-length read ends the loop early, and m_size then holds only the bytes actually
        // read.
        if (*read == 0)
            break;
        filled += *read;
    }
    m_size = filled;
    return OpenFailure::None;
}

}  // namespace zavro::viewer
