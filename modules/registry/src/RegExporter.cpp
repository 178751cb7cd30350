/*
 * Writes registry keys as .reg text. exportKeys frames the file with the byte-order mark and
 * header and hands each key to exportKey. exportKey walks the key tree depth-first with a stack of
 * its own and appends each key line and each valueText line to an Output. Output gathers UTF-16
 * text, writes it as little-endian bytes to a temporary file beside the target whenever 64K
 * characters are waiting, and finish syncs, closes and renames that file over the target. Any
 * failing step returns a status at once; Output's destructor then deletes the temporary file.
 */
#include "registry/RegExporter.h"

#include <atomic>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/registry/Key.h"
#include "platform/text/Format.h"
#include "platform/text/Utf.h"
#include "registry/ValueText.h"

namespace zavro::registryfolders {

namespace {

namespace type = registry::type;

// The header line followed by an empty line; exportKeys writes it right after the byte-order mark.
constexpr WStringView kHeader = u"Windows Registry Editor Version 5.00\r\n\r\n";
// A value named "Default" is the key's "(Default)" item, and is written as the unnamed value.
constexpr WStringView kDefaultName = u"Default";
// The text is written to the file whenever this many characters are waiting.
constexpr std::size_t kFlushChars = 64 * 1024;

// Puts a backslash before each quote and each backslash: C:\x"y becomes C:\\x\"y, which the
// parser's name and string readers turn back into the same text.
void appendEscaped(WString& out, WStringView text) {
    for (const char16_t c : text) {
        if (c == u'"' || c == u'\\')
            out.push_back(u'\\');
        out.push_back(c);
    }
}

// Hex bytes: 23 on the line of the name, then 25 on each continued line.
void appendHex(WString& out, WStringView prefix, std::span<const std::byte> data) {
    out += prefix;
    for (std::size_t i = 0; i < data.size(); ++i) {
        // A break goes before byte 23 and then every 25 bytes. With 60 bytes, breaks come before
        // bytes 23 and 48, giving lines of 23, 25 and 12 bytes. Each break is a backslash, CR LF
        // and two spaces.
        if (i == 23 || (i > 23 && (i - 23) % 25 == 0))
            out += u"\\\r\n  ";
        out += text::format(u"%02X,", std::to_integer<unsigned>(data[i]));
    }
    // Drops the comma after the last byte. With no data the line is just the prefix.
    if (!data.empty())
        out.pop_back();
    out += u"\r\n";
}

}  // namespace

// The file being written: a temporary file beside the target, renamed over it at the end.
class RegExporter::Output {
public:
    explicit Output(const std::filesystem::path& file) : m_target(file) {
        // The pid and the counter give each export, in this process or another, its own temporary
        // name. O_EXCL makes open fail rather than reuse an existing file, and that failure is
        // kept in m_error for exportKeys to report.
        static std::atomic<unsigned> counter = 0;
        m_temporary = file;
        m_temporary +=
            text::toUtf8(text::format(u".~%d-%u", static_cast<int>(getpid()), counter++));
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0)
            m_error = errorFromErrno(errno);
    }
    ~Output() {
        if (m_fd >= 0)
            close(m_fd);
        // m_done is set only after a successful rename; in every other case the temporary file is
        // deleted and the target stays as it was.
        if (!m_done)
            unlink(m_temporary.c_str());
    }

    [[nodiscard]] ErrorCode error() const noexcept { return m_error; }
    [[nodiscard]] WString& text() noexcept { return m_text; }

    // Returns true without writing while fewer than kFlushChars characters are waiting; otherwise
    // it returns the result of flush.
    [[nodiscard]] bool flushIfFull() { return m_text.size() < kFlushChars || flush(); }

    [[nodiscard]] bool flush() {
        // Each UTF-16 unit becomes two bytes, low byte first: U+042F is written as 2F 04. The
        // buffer is cleared before writing, so after a failed write its text is gone.
        std::string bytes(m_text.size() * 2, '\0');
        for (std::size_t i = 0; i < m_text.size(); ++i) {
            bytes[2 * i] = static_cast<char>(m_text[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(m_text[i] >> 8);
        }
        m_text.clear();
        // Loops over partial writes. EINTR retries; any other error fails with the code from
        // errno, and a zero-byte write fails with DiskFull.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = n < 0 ? errorFromErrno(errno) : err::DiskFull;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Writes what is left and puts the file in place.
    [[nodiscard]] bool finish() {
        if (!flush())
            return false;
        // The data is synced and the descriptor closed before the rename, so the target name only
        // ever gets a fully written file. m_fd is reset in either case so that the destructor does
        // not close it again.
        if (fsync(m_fd) != 0 || close(m_fd) != 0) {
            m_fd = -1;
            m_error = errorFromErrno(errno);
            return false;
        }
        m_fd = -1;
        // rename replaces an existing target in one step. On failure m_done stays false, so the
        // destructor deletes the temporary file.
        if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            m_error = errorFromErrno(errno);
            return false;
        }
        m_done = true;
        return true;
    }

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    ErrorCode m_error = err::Success;
    bool m_done = false;
    WString m_text;
};

WString RegExporter::valueText(WStringView name, bool asDefault, registry::ValueType valueType,
                               std::span<const std::byte> data) {
    WString out;
    // The unnamed value is written as @= with no quoted name.
    if (asDefault) {
        out += u"@=";
    } else {
        out.push_back(u'"');
        appendEscaped(out, name);
        out += u"\"=";
    }
    switch (valueType) {
        // Sz, ExpandSz and Link are all written as a quoted string, cut at the data's first zero.
        case type::Sz:
        case type::ExpandSz:
        case type::Link:
            out.push_back(u'"');
            appendEscaped(out, textOf(data));
            out += u"\"\r\n";
            break;
        case type::Dword:
            // dwordOf reads the first four bytes little-endian, so the data 0A 00 00 00 is written
            // as dword:0000000A.
            out += text::format(u"dword:%08X\r\n", dwordOf(data));
            break;
        case type::DwordBigEndian:
            // The stored bytes in stored order: read back, the number is the same.
            out += u"dword:";
            // Missing bytes are written as 00, so the field always has eight hex digits.
            for (std::size_t i = 0; i < 4; ++i) {
                out += text::format(u"%02X",
                                    i < data.size() ? std::to_integer<unsigned>(data[i]) : 0u);
            }
            out += u"\r\n";
            break;
        case type::MultiSz:
            appendHex(out, u"hex(7):", data);
            break;
        case type::ResourceList:
            appendHex(out, u"hex(8):", data);
            break;
        // Every type not named above, Binary included, uses hex: with no type number.
        default:
            appendHex(out, u"hex:", data);
            break;
    }
    return out;
}

RegFileStatus RegExporter::exportRegistry(const std::filesystem::path& file) {
    std::vector<ExportKey> keys;
    // The roots come in the order of registry::kRootKeys. Each has an empty path, which stands for
    // the root key itself.
    for (const registry::RootKey root : registry::kRootKeys)
        keys.push_back({root, {}});
    return exportKeys(keys, file);
}

RegFileStatus RegExporter::exportKeys(std::span<const ExportKey> keys,
                                      const std::filesystem::path& file) {
    // Output creates the temporary file at once, so a creation error stops the export before
    // anything is written.
    Output output(file);
    if (output.error() != err::Success)
        return RegFileStatus::failure(ids::WriteError, output.error());
    // This assigns rather than appends, so the buffer starts with the byte-order mark followed by
    // the header.
    output.text() = u"\uFEFF";
    output.text() += kHeader;
    // Keys are exported in the given order. The first key that fails or is cancelled returns its
    // status, and Output's destructor deletes the temporary file.
    for (const ExportKey& key : keys) {
        RegFileStatus status = exportKey(key, output);
        if (!status.ok())
            return status;
    }
    if (!output.finish())
        return RegFileStatus::failure(ids::WriteError, output.error());
    return {};
}

RegFileStatus RegExporter::exportKey(const ExportKey& top, Output& output) {
    // Builds the shown path from the root's name and the non-empty names of top.path:
    // "Software\\Zavro\" gives the root's name followed by \Software\Zavro. The store is still
    // opened with top.path exactly as given.
    WString topPath(registry::rootKeyName(top.root));
    std::size_t start = 0;
    while (start <= top.path.size()) {
        const std::size_t end = std::min(top.path.find(u'\\', start), top.path.size());
        if (end > start)
            topPath += u"\\" + top.path.substr(start, end - start);
        start = end + 1;
    }
    auto opened = m_store.root(top.root).open(top.path);
    if (!opened.ok()) {
        return RegFileStatus::failure(ids::CannotOpenSelectedKey, opened.error(), topPath);
    }

    // Depth-first with a stack of its own, so that no nesting of keys can exhaust the stack.
    struct Level {
        // Each level holds an open key, its shown path, and the index of the next sub-key to
        // enumerate.
        registry::Key key;
        WString path;
        std::uint32_t nextSubKey = 0;
    };
    std::vector<Level> stack;
    stack.push_back({std::move(*opened), std::move(topPath)});
    // entering is true when a level has just been pushed and its key line and values are still to
    // be written. It is false when a parent resumes after a child was finished or skipped.
    bool entering = true;
    while (!stack.empty()) {
        Level& level = stack.back();
        if (entering) {
            WString& text = output.text();
            text += u"[" + level.path + u"]\r\n";
            // "Default" stands for the unnamed value unless the key has both.
            const bool hasUnnamed = level.key.queryValue(u"").ok();
            // Values are enumerated by index until NoMoreItems. Any other error stops the export
            // with UnknownExportError.
            for (std::uint32_t i = 0;; ++i) {
                auto value = level.key.enumValue(i);
                if (!value.ok()) {
                    if (value.error() == err::NoMoreItems)
                        break;
                    return RegFileStatus::failure(ids::UnknownExportError, value.error());
                }
                const bool asDefault =
                    value->name.empty() || (value->name == kDefaultName && !hasUnnamed);
                text += valueText(value->name, asDefault, value->type, value->data);
                // The buffer is checked after every value, so a key with many values never holds
                // much more than kFlushChars characters in memory.
                if (!output.flushIfFull()) {
                    return RegFileStatus::failure(ids::WriteError, output.error());
                }
            }
            text += u"\r\n\r\n";
            if (!output.flushIfFull())
                return RegFileStatus::failure(ids::WriteError, output.error());
            // Cancellation is asked after a key's values are written and before its sub-keys. The
            // returned status carries no message, only cancelled.
            if (m_cancelled && m_cancelled())
                return {0, err::Success, true, {}};
        }
        // nextSubKey advances before the result is checked, so a child that was skipped is not
        // asked for again.
        auto name = level.key.enumKey(level.nextSubKey++);
        if (!name.ok()) {
            if (name.error() != err::NoMoreItems) {
                return RegFileStatus::failure(ids::UnknownExportError, name.error());
            }
            // This key is done. It is popped, and its parent resumes with entering false so that
            // the parent's values are not written twice.
            stack.pop_back();
            entering = false;
            continue;
        }
        auto child = level.key.open(*name);
        if (!child.ok()) {
            // Deleted by another program since it was listed: nothing left to export.
            if (child.error() == err::FileNotFound) {
                // The parent goes on to its next sub-key. entering stays false, so the parent's
                // values are not written again.
                entering = false;
                continue;
            }
            return RegFileStatus::failure(ids::UnknownExportError, child.error());
        }
        // level is used only before push_back, which may move the stack's elements. The new level
        // is entered on the next pass.
        WString path = level.path + u"\\" + *name;
        stack.push_back({std::move(*child), std::move(path)});
        entering = true;
    }
    return {};
}

}  // namespace zavro::registryfolders
