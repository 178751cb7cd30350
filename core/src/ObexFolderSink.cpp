/*
 * Stores one received object in a folder through the sequence begin, write, finish. begin creates
 * a fresh part file named after the object, and write appends all data to it. finish closes that
 * file and moves it to the object's own name, or to the first free numbered variant. The
 * destructor removes a part file whose finish never ran.
 */
#include "ObexFolderSink.h"

#include "platform/fs/DevicePath.h"
#include "platform/fs/FileOperations.h"
#include "platform/text/Format.h"

namespace zavro::core::obex {

namespace {

// Tries enough names for a folder that already holds many copies of one object.
constexpr int kMaxNames = 999;

// The n-th name an object may take: its own, then "stem (n).ext".
WString nthName(WStringView name, int n) {
    // For example, "photo.jpg" gives "photo.jpg", then "photo (2).jpg" and "photo (3).jpg"; a name
    // with no dot or only a leading dot, such as ".profile", gets the number at its end: ".profile
    // (2)".
    if (n == 1)
        return WString(name);
    const std::size_t dot = name.find_last_of(u'.');
    const WStringView stem = dot == WStringView::npos || dot == 0 ? name : name.substr(0, dot);
    const WStringView extension =
        dot == WStringView::npos || dot == 0 ? WStringView() : name.substr(dot);
    return WString(stem) + text::format(u" (%d)", n) + WString(extension);
}

}  // namespace

FolderSink::~FolderSink() {
    // A part still open means finish never ran, so the half-written file is closed and deleted.
    if (m_part) {
        m_part.reset();
        static_cast<void>(fs::deleteFile(m_partPath));
    }
}

Result<void> FolderSink::begin(WStringView name) {
    m_name = name;
    for (int n = 1; n <= kMaxNames; ++n) {
        // With CreateNew an existing part name reports FileExists and the next n is tried, for
        // example "~a.txt.1.part" and then "~a.txt.2.part".
        m_partPath = fs::joinPath(m_folder, text::format(u"~%s.%d.part", m_name.c_str(), n));
        auto file = fs::File::open(m_partPath, fs::access::Write, fs::share::None,
                                   fs::Disposition::CreateNew);
        if (file) {
            m_part.emplace(std::move(*file));
            return {};
        }
        // Any error other than an existing file stops at once.
        if (file.error() != err::FileExists)
            return Failure{file.error()};
    }
    return Failure{err::FileExists};
}

Result<void> FolderSink::write(std::span<const std::byte> data) {
    if (!m_part)
        return Failure{err::InvalidHandle};
    while (!data.empty()) {
        // ZTRY returns a write error directly; a zero-byte write counts as a failure so the loop
        // cannot spin.
        const std::size_t written = ZTRY(m_part->write(data));
        if (written == 0)
            return Failure{err::WriteFault};
        data = data.subspan(written);
    }
    return {};
}

Result<void> FolderSink::finish() {
    if (!m_part)
        return Failure{err::InvalidHandle};
    // The part file object is dropped before the move, and the destructor then has nothing to
    // delete.
    m_part.reset();
    for (int n = 1; n <= kMaxNames; ++n) {
        const WString target = fs::joinPath(m_folder, nthName(m_name, n));
        const auto moved = fs::moveFile(m_partPath, target);
        if (moved) {
            m_stored = target;
            return {};
        }
        // A taken name moves on to the next number; any other failure deletes the part and returns
        // that error.
        if (moved.error() != err::AlreadyExists && moved.error() != err::FileExists) {
            static_cast<void>(fs::deleteFile(m_partPath));
            return moved;
        }
    }
    // All 999 names are taken, so the part is deleted.
    static_cast<void>(fs::deleteFile(m_partPath));
    return Failure{err::FileExists};
}

}  // namespace zavro::core::obex
