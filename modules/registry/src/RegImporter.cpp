/*
 * Drives .reg import. run reads input through a Reader, picks the encoding from the first two
 * bytes and checks the header line. It then repeatedly fills a window of decoded text, lets
 * RegTextParser parse it inside one store batch, and drops the part that was consumed. StoreSink
 * receives each key line and value line, creates the key or sets the value in the open key, and
 * counts successful writes into m_valuesWritten. importFile and importBytes differ only in the
 * Reader they hand to run.
 */
#include "registry/RegImporter.h"

#include <cstdio>
#include <memory>
#include <string>

#include "RegTextParser.h"
#include "platform/registry/Key.h"
#include "platform/text/CodePage.h"

namespace zavro::registryfolders {

namespace {

constexpr WStringView kVersion4Header = u"REGEDIT4";
constexpr WStringView kVersion5Header = u"Windows Registry Editor Version 5.00";

// fclose only ever gets a non-null handle, because unique_ptr does not call its deleter on null.
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

// Writes what the parser finds into the store.
class RegImporter::StoreSink : public RegLineSink {
public:
    StoreSink(registry::Store& store, std::uint64_t& written)
        : m_store(store), m_written(written) {}

    RegFileStatus openKey(std::optional<KeyLine> line) override {
        // The previous key is closed first, so value lines after a key line that did not parse are
        // passed over instead of landing in the previous key.
        m_key.close();
        if (!line)
            return {};
        // Names are joined with backslashes; a line with no names gives an empty path.
        WString path;
        for (const WString& name : line->names) {
            if (!path.empty())
                path.push_back(u'\\');
            path += name;
        }
        auto created = m_store.root(line->root).create(path);
        if (!created.ok()) {
            // The detail names the root followed by the path, e.g. the root's name plus
            // \Software\Zavro for the names Software and Zavro.
            WString shown(registry::rootKeyName(line->root));
            if (!path.empty())
                shown += u"\\" + path;
            return RegFileStatus::failure(ids::CannotCreateKey, created.error(), std::move(shown));
        }
        m_key = std::move(created->key);
        return {};
    }

    bool hasOpenKey() const override { return m_key.isOpen(); }

    RegFileStatus setValue(WStringView name, registry::ValueType type,
                           std::vector<std::byte> data) override {
        if (const auto result = m_key.setValue(name, type, data); !result.ok()) {
            return RegFileStatus::failure(ids::CannotSetValue, result.error());
        }
        // Counts into the importer's m_valuesWritten through the reference, and only for writes
        // that succeeded.
        ++m_written;
        return {};
    }

private:
    registry::Store& m_store;
    std::uint64_t& m_written;
    registry::Key m_key;
};

RegFileStatus RegImporter::importFile(const std::filesystem::path& file) {
    FilePtr handle(std::fopen(file.c_str(), "rb"));
    if (!handle)
        return RegFileStatus::failure(ids::OpenRegFileError, errorFromErrno(errno));
    // fread returns fewer bytes than asked only at end of file or on a read error; either way run
    // treats the input as ending there.
    return run([&](std::size_t count) {
        std::string bytes(count, '\0');
        bytes.resize(std::fread(bytes.data(), 1, count, handle.get()));
        return bytes;
    });
}

RegFileStatus RegImporter::importBytes(std::span<const std::byte> bytes) {
    std::size_t offset = 0;
    // offset is captured by reference and advances with each call, so successive reads walk
    // through bytes. Once it reaches the end, reads return nothing.
    return run([&](std::size_t count) {
        const std::size_t n = std::min(count, bytes.size() - offset);
        std::string chunk(reinterpret_cast<const char*>(bytes.data()) + offset, n);
        offset += n;
        return chunk;
    });
}

RegFileStatus RegImporter::run(const Reader& read) {
    m_valuesWritten = 0;
    // The byte-order mark tells UTF-16 files; anything else is single-byte text, whose first
    // two bytes are already text.
    std::string pending = read(2);
    // Only FF FE selects UTF-16LE, and those two bytes are dropped. Otherwise they are decoded as
    // ANSI with the rest, so the "RE" of REGEDIT4 is kept.
    const bool utf16 = pending == "\xFF\xFE";
    if (utf16)
        pending.clear();
    const auto decode = [utf16](std::string_view bytes) {
        if (!utf16)
            return text::decode(text::CodePage::Ansi, bytes);
        // An odd trailing byte is dropped. The amounts asked for stay even in UTF-16, since
        // kWindowBytes and held are even, so only the input's end can be odd.
        WString text(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                            static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        }
        return text;
    };

    StoreSink sink(m_store, m_valuesWritten);
    WString window = decode(pending);
    const std::size_t unit = utf16 ? 2 : 1;
    std::size_t windowBytes = kWindowBytes;
    bool first = true;
    for (;;) {
        // held is counted in input bytes, so the window never asks for more than windowBytes in
        // all: with 10000 UTF-16 characters kept, 32768 - 20000 = 12768 more bytes are read.
        const std::size_t held = window.size() * unit;
        const std::size_t wanted = windowBytes > held ? windowBytes - held : 0;
        const std::string bytes = read(wanted);
        // A short read marks the last window. A request for zero bytes, when the window is already
        // full, never counts as last.
        const bool last = bytes.size() < wanted;
        window += decode(bytes);

        std::size_t start = 0;
        if (first) {
            // The header has to be on the first line. While no line feed has arrived, the window
            // is doubled up to kMaxWindowBytes before the input is rejected.
            const std::size_t lineEnd = window.find(u'\n');
            if (lineEnd == WString::npos && !last) {
                if (windowBytes >= kMaxWindowBytes)
                    return RegFileStatus::failure(ids::NotARegFile);
                windowBytes *= 2;
                continue;
            }
            // Either header text anywhere in the first line is accepted. In the last window with
            // no line feed, the whole text counts as the header line.
            const WStringView header = WStringView(window).substr(0, lineEnd);
            if (header.find(kVersion4Header) == WStringView::npos &&
                header.find(kVersion5Header) == WStringView::npos) {
                return RegFileStatus::failure(ids::NotARegFile);
            }
            start = lineEnd == WString::npos ? window.size() : lineEnd + 1;
            first = false;
        }

        // Each window gets its own batch, committed even when parsing stopped on an error, so the
        // lines parsed before a failing line stay written.
        auto batch = m_store.beginBatch();
        if (!batch.ok())
            return RegFileStatus::failure(ids::CannotSetValue, batch.error());
        const auto outcome = RegTextParser::parse(WStringView(window).substr(start), last, sink);
        if (const auto committed = batch->commit(); !committed.ok()) {
            return RegFileStatus::failure(ids::CannotSetValue, committed.error());
        }
        // End in a window that is not the last only means this window is used up, and reading goes
        // on.
        switch (outcome.stop) {
            case RegTextParser::Stop::End:
                if (last)
                    return {};
                break;
            case RegTextParser::Stop::Failed:
                return outcome.status;
            case RegTextParser::Stop::Unparsable:
                return RegFileStatus::failure(ids::NotARegFile);
            case RegTextParser::Stop::NeedMore:
                break;
        }
        // consumed includes the header line, so the window keeps only an unfinished line for the
        // next pass. Once the header is gone, a 40000-byte value line in a 32768-byte window gives
        // consumed 0; windowBytes becomes 65536 and the next read tops the window up to that.
        const std::size_t consumed = start + outcome.position;
        if (consumed == 0 && !window.empty()) {
            // Not one whole line in the window: widen it rather than give up on a long value.
            if (windowBytes >= kMaxWindowBytes)
                return RegFileStatus::failure(ids::NotARegFile);
            windowBytes *= 2;
        }
        window.erase(0, consumed);
    }
}

}  // namespace zavro::registryfolders
