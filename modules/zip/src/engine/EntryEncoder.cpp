/*
 * Writes one archive entry from a device file or folder. writeNewEntry builds the ZipEntry record
 * and writes a local header whose CRC and sizes are zero. writeData then sends the file's bytes
 * through deflate, either as one buffer or chunk by chunk, and through the optional cipher.
 * Afterwards the method (when it changed), the CRC, the sizes and any Zip64 field are patched into
 * the header at fixed offsets, and the record is handed to the writer. With a password the file is
 * read once for its CRC before any data is written. When deflate does not shrink the data, the
 * written bytes are cut off and the file is written again stored.
 */
#include "EntryEncoder.h"

#include <array>
#include <memory>
#include <random>
#include <vector>
#include <zlib.h>

#include "EntryName.h"
#include "EntryTimes.h"
#include "TraditionalCipher.h"
#include "WholeBufferCodec.h"
#include "ZipRecords.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/File.h"
#include "platform/text/Case.h"

namespace zavro::zip {

namespace {

using namespace records;

// The size of each read buffer and of the deflate output buffer (256 KB) in the streaming path and
// in readWhole.
constexpr std::size_t kChunk = 256 * 1024;
constexpr std::uint64_t kZip64Threshold = 0xFFFF0000ULL;  // leaves room for deflate's growth
constexpr std::uint16_t kMadeByFat = 20;                  // FAT attributes, format 2.0
constexpr std::uint16_t kVersionDeflate = 20;
constexpr std::uint16_t kVersionZip64 = 45;
// isStoredByName compares these without case, so a name ending in any of them is written stored at
// every level.
constexpr WStringView kStoredSuffixes[] = {u".Z",    u".zip", u".zoo", u".arc", u".lzh",
                                           u".arj",  u".rar", u".zxf", u".gif", u".jpg",
                                           u".jpeg", u".png", u".mp3", u".mpg", u".mpeg"};

// The deleter for writeData's unique_ptr: it only releases zlib's internal state and never frees
// the z_stream, which lives on writeData's stack.
struct DeflateEnd {
    void operator()(z_stream* stream) const noexcept { deflateEnd(stream); }
};

// writeNewEntry later patches the method at offset 8 and the CRC and sizes at offset 14 of this
// record, so the order of the fixed fields must stay as written here.
std::string localHeader(const ZipEntry& entry, std::string_view extra) {
    std::string out;
    put32(out, kLocalHeader);
    put16(out, entry.versionNeeded);
    put16(out, entry.flags);
    put16(out, entry.method);
    put16(out, entry.dosTime);
    put16(out, entry.dosDate);
    put32(out, 0);  // CRC and sizes follow once the data is written
    put32(out, 0);
    put32(out, 0);
    put16(out, static_cast<std::uint16_t>(entry.rawName.size()));
    put16(out, static_cast<std::uint16_t>(extra.size()));
    out += entry.rawName;
    out += extra;
    return out;
}

// The CRC of a whole file, needed before the data when it is encrypted.
Result<std::uint32_t> fileCrc(const WString& path) {
    auto file =
        fs::File::open(path, fs::access::Read, fs::share::Read, fs::Disposition::OpenExisting);
    if (!file)
        return Failure{err::OpenFailed};
    std::vector<std::byte> buffer(kChunk);
    // crc32(0, nullptr, 0) gives zlib's initial CRC, the start value for the running crc32_z
    // updates; an empty file returns it unchanged.
    std::uint32_t crc = crc32(0, nullptr, 0);
    for (;;) {
        auto n = file->read(buffer);
        if (!n)
            return Failure{err::ReadFault};
        if (*n == 0)
            return crc;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(buffer.data()), *n);
    }
}

// Encrypts each buffer in place before writing it, so a caller must not reuse a buffer's content
// after passing it. It also counts the bytes it passes on, from which the packed size is derived.
class DataWriter {
public:
    DataWriter(ArchiveWriter& writer, std::optional<TraditionalCipher> cipher)
        : m_writer(writer), m_cipher(std::move(cipher)) {}

    Result<void> write(std::span<unsigned char> data) {
        if (m_cipher)
            m_cipher->encrypt(data);
        m_written += data.size();
        return m_writer.write({reinterpret_cast<const char*>(data.data()), data.size()});
    }
    [[nodiscard]] std::uint64_t written() const noexcept { return m_written; }

private:
    ArchiveWriter& m_writer;
    std::optional<TraditionalCipher> m_cipher;
    std::uint64_t m_written = 0;
};

// packed includes the encryption header when there is one, and method can differ from the one
// requested.
struct WrittenData {
    std::uint32_t crc;
    std::uint64_t size;
    std::uint64_t packed;
    std::uint16_t method;  // stored when deflate would not have made the data smaller
};

// Reads a file that is expected to fit in memory, reporting progress as it goes; nothing when
// it grew past the limit meanwhile.
Result<std::optional<std::vector<unsigned char>>> readWhole(fs::File& file, bool report) {
    std::vector<unsigned char> data;
    std::vector<unsigned char> chunk(kChunk);
    for (;;) {
        auto n = file.read(std::as_writable_bytes(std::span(chunk)));
        if (!n)
            return Failure{err::ReadFault};
        if (*n == 0)
            return std::optional(std::move(data));
        // Once the data would pass twice kWholeBufferLimit, an empty optional is returned and
        // writeData seeks back and streams instead.
        if (data.size() + *n > 2 * kWholeBufferLimit)
            return std::optional<std::vector<unsigned char>>();
        data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(*n));
        // A null name makes the report carry only a byte count.
        if (report && !reportZipProgress(nullptr, *n))
            return Failure{err::Cancelled};
    }
}

// Writes the data of a file (stored or deflated, encrypted with a password) and returns its CRC
// and sizes. Progress is reported only when report is set.
Result<WrittenData> writeData(ArchiveWriter& writer, const NewEntry& source, std::uint16_t method,
                              int level, const std::optional<std::string>& password, bool report) {
    std::uint32_t crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    std::uint64_t packed = 0;
    const bool encrypted = password.has_value();
    std::optional<TraditionalCipher> cipher;
    if (encrypted) {
        // The header's last byte lets a reader check the password: the CRC's high byte.
        const std::uint32_t expectedCrc = ZTRY(fileCrc(source.sourcePath));
        cipher.emplace(*password);
        std::array<unsigned char, TraditionalCipher::kHeaderSize> header;
        // The other header bytes are random; only the last one is fixed.
        std::random_device random;
        for (unsigned char& byte : header)
            byte = static_cast<unsigned char>(random());
        header.back() = static_cast<unsigned char>(expectedCrc >> 24);
        cipher->encrypt(header);
        // The header goes out directly rather than through DataWriter, so data.written() excludes
        // it and its size is added to packed separately.
        ZTRY(writer.write({reinterpret_cast<const char*>(header.data()), header.size()}));
        packed += header.size();
    }
    auto file = fs::File::open(source.sourcePath, fs::access::Read, fs::share::Read,
                               fs::Disposition::OpenExisting);
    if (!file)
        return Failure{err::OpenFailed};
    // The cipher moves in with the key state left after encrypting the header, so the data's
    // keystream continues from the header bytes.
    DataWriter data(writer, std::move(cipher));
    z_stream stream{};
    std::unique_ptr<z_stream, DeflateEnd> deflater;
    if (method == kMethodDeflated) {
        // A negative window size asks zlib for raw deflate data with no zlib header or trailer, as
        // method 8 stores it; memory level 8 is zlib's default.
        if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            return Failure{err::NotEnoughMemory};
        }
        // deflateEnd is owed only from here on. On the stored path deflater stays empty and the
        // loop writes the input unchanged.
        deflater.reset(&stream);
    }
    // A zero-terminated copy of the name for reportZipProgress. The first report carries the
    // file's size and the closing one carries zero.
    std::vector<char16_t> name(source.storedName.begin(), source.storedName.end());
    name.push_back(0);
    if (report && !reportZipProgress(name.data(), source.info.size))
        return Failure{err::Cancelled};
    if (method == kMethodDeflated && source.info.size <= kWholeBufferLimit) {
        auto whole = ZTRY(readWhole(*file, report));
        if (whole) {
            const std::uint32_t wholeCrc = crc32_z(crc, whole->data(), whole->size());
            auto deflated = deflateWhole(*whole, level);
            // When deflateWhole yields nothing, the raw bytes are written and the stored method is
            // returned, which writeNewEntry then patches into the header.
            std::vector<unsigned char>& out = deflated ? *deflated : *whole;
            ZTRY(data.write(out));
            if (report && !reportZipProgress(name.data(), 0))
                return Failure{err::Cancelled};
            return WrittenData{wholeCrc, whole->size(), packed + data.written(),
                               deflated ? kMethodDeflated : kMethodStored};
        }
        // The file grew past what memory should hold: it streams from its start.
        ZTRY(file->seek(0, fs::SeekFrom::Begin));
    }
    // crc and size still hold their start values here, because the whole-buffer path kept its
    // results local, so streaming from offset 0 counts each byte once.
    std::vector<unsigned char> input(kChunk);
    std::vector<unsigned char> output(kChunk);
    // The loop makes one more pass after the data ends: the zero-byte read sets last, and that
    // pass calls deflate with Z_FINISH to flush what it still holds.
    for (bool last = false; !last;) {
        auto n = file->read(std::as_writable_bytes(std::span(input)));
        if (!n)
            return Failure{err::ReadFault};
        last = *n == 0;
        crc = crc32_z(crc, input.data(), *n);
        size += *n;
        if (!deflater) {
            ZTRY(data.write({input.data(), *n}));
        } else {
            stream.next_in = input.data();
            stream.avail_in = static_cast<uInt>(*n);
            int status;
            // Output is drained while deflate fills the whole buffer, since more may be pending.
            // On the final pass it goes on until Z_STREAM_END, so the end of the stream is
            // written.
            do {
                stream.next_out = output.data();
                stream.avail_out = static_cast<uInt>(output.size());
                status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                ZTRY(data.write({output.data(), output.size() - stream.avail_out}));
            } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
        }
        // The empty closing read reports nothing.
        if (report && *n > 0 && !reportZipProgress(nullptr, *n))
            return Failure{err::Cancelled};
    }
    if (report && !reportZipProgress(name.data(), 0))
        return Failure{err::Cancelled};
    packed += data.written();
    return WrittenData{crc, size, packed, method};
}

}  // namespace

bool isStoredByName(WStringView name) noexcept {
    for (const WStringView suffix : kStoredSuffixes) {
        if (text::endsWithNoCase(name, suffix))
            return true;
    }
    return false;
}

Result<void> writeNewEntry(ArchiveWriter& writer, const NewEntry& source,
                           const EncodeOptions& options) {
    const bool folder = source.info.attributes & fs::attr::Directory;
    ZipEntry entry;
    bool utf8 = false;
    entry.rawName = encodeEntryName(source.storedName, options.codePage, utf8);
    entry.name = source.storedName;
    // Folders carry no data, so they are never marked encrypted, even when a password is set.
    const bool encrypted = options.password && !folder;
    entry.flags =
        static_cast<std::uint16_t>((utf8 ? kFlagUtf8 : 0) | (encrypted ? kFlagEncrypted : 0));
    entry.method = folder || options.level == 0 || isStoredByName(source.storedName)
                       ? kMethodStored
                       : kMethodDeflated;
    entry.versionMadeBy = kMadeByFat;
    // The decision uses the size seen when the file was listed and is made before any data is
    // written, because the local header's version and extra field depend on it.
    const bool zip64 = source.info.size >= kZip64Threshold;
    entry.versionNeeded = zip64 ? kVersionZip64 : kVersionDeflate;
    const DosDateTime dos = dosFromFileTime(source.info.lastWriteTime);
    entry.dosTime = dos.time;
    entry.dosDate = dos.date;
    entry.externalAttributes =
        source.info.attributes & (fs::attr::ReadOnly | fs::attr::Hidden | fs::attr::System |
                                  fs::attr::Directory | fs::attr::Archive);
    const std::int64_t modified = sys::unixFromFileTime(source.info.lastWriteTime).tv_sec;
    const std::int64_t accessed = sys::unixFromFileTime(source.info.lastAccessTime).tv_sec;
    std::string localExtra = extendedTimestampField(modified, accessed, false);
    entry.extra = extendedTimestampField(modified, accessed, true);
    // zip64At is the offset of the Zip64 field within the local extra. Its 16 data bytes, four
    // past the field's id and length, are patched at the end: with the 13-byte local timestamp
    // field, the sizes land at localOffset + kLocalHeaderSize + name length + 13 + 4.
    std::size_t zip64At = 0;
    if (zip64) {
        zip64At = localExtra.size();
        put16(localExtra, kExtraZip64);
        put16(localExtra, 16);
        put64(localExtra, 0);
        put64(localExtra, 0);
    }
    // The offset is taken before the header is written, because every later patch is relative to
    // it.
    entry.localOffset = writer.offset();
    ZTRY(writer.write(localHeader(entry, localExtra)));

    // Folders keep these values: the empty CRC and zero sizes.
    WrittenData written{static_cast<std::uint32_t>(crc32(0, nullptr, 0)), 0, 0, entry.method};
    if (!folder) {
        // Where the data begins, kept so that a deflated attempt that did not pay off can be cut
        // back to this point.
        const std::uint64_t dataStart = writer.offset();
        const std::optional<std::string> password =
            encrypted ? options.password : std::optional<std::string>();
        written = ZTRY(writeData(writer, source, entry.method, options.level, password, true));
        // The encryption header is subtracted so that only the data's own size is compared with
        // the file's size.
        const std::uint64_t header = encrypted ? TraditionalCipher::kHeaderSize : 0;
        if (written.method != entry.method) {
            entry.method = written.method;
            std::string method;
            put16(method, entry.method);
            // Offset 8 is the method field, after the signature, the version needed and the flags.
            ZTRY(writer.patch(entry.localOffset + 8, method));
        } else if (entry.method == kMethodDeflated && written.packed - header >= written.size) {
            // Deflate only made it larger (data compressed already): store it instead.
            ZTRY(writer.truncate(dataStart));
            entry.method = kMethodStored;
            std::string method;
            put16(method, kMethodStored);
            ZTRY(writer.patch(entry.localOffset + 8, method));
            // The file is rewritten without progress reports, since its bytes were already counted
            // once. With a password it is read again for its CRC and gets a fresh header.
            written = ZTRY(writeData(writer, source, kMethodStored, 0, password, false));
        }
    }
    const std::uint32_t crc = written.crc;
    const std::uint64_t size = written.size;
    const std::uint64_t packed = written.packed;

    entry.crc = crc;
    entry.size = size;
    entry.packedSize = packed;
    std::string sizes;
    put32(sizes, crc);
    // With Zip64, both 32-bit sizes hold 0xFFFFFFFF and the real values go into the Zip64 extra
    // field.
    put32(sizes, zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(packed));
    put32(sizes, zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(size));
    // Offset 14 is the CRC, after the DOS time and date. The packed and unpacked sizes follow it.
    ZTRY(writer.patch(entry.localOffset + 14, sizes));
    if (zip64) {
        std::string wide;
        put64(wide, size);
        put64(wide, packed);
        ZTRY(writer.patch(entry.localOffset + kLocalHeaderSize + entry.rawName.size() + zip64At + 4,
                          wide));
    } else if (size >= 0xFFFFFFFF || packed >= 0xFFFFFFFF) {
        // The file grew past 4 GB while it was read; its header has no room for that.
        return Failure{err::FileTooLarge};
    }
    // The record keeps the final method, CRC and sizes, together with the central timestamp extra.
    writer.addEntry(std::move(entry));
    return {};
}

}  // namespace zavro::zip
