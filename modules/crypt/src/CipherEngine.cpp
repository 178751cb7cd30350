/*
 * Encrypts a file into a .zxf file and back, streaming it in 32 KB chunks through a key derived
 * from an MD5 hash of the password. Each direction opens the source with openSource and builds the
 * key. It writes into a TemporaryFile in the source's folder and only at the end moves that over
 * the target name with moveIntoPlace. A failure or cancellation before that point leaves nothing
 * behind, because the temporary file's destructor deletes it. FileProgress reports each chunk to
 * the caller's sink and treats a nonzero reply as a cancel.
 */
#include "crypt/CipherEngine.h"

#include <array>
#include <limits>
#include <vector>

#include "crypt/CipherNames.h"
#include "crypt/ZxfHeader.h"
#include "platform/crypto/CryptoHash.h"
#include "platform/crypto/CryptoKey.h"
#include "platform/crypto/CryptoProvider.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/File.h"
#include "platform/fs/FileOperations.h"
#include "support/TempNames.h"
#include "support/Texts.h"

namespace zavro::crypt {

namespace {

// The amount of plaintext or cipher text handled per step; progress also advances by this unit.
constexpr std::size_t kChunk = 32768;
// 4096 bytes larger than a chunk, so the in-place encrypt and decrypt calls, which are given the
// whole buffer, have room for the final chunk to grow by its padding.
constexpr std::size_t kBufferSize = 36864;
constexpr std::uint32_t kWrongPasswordText = 3874;
constexpr std::uint32_t kUnsupportedText = 3875;
constexpr std::uint32_t kCannotOpenText = 3876;

using support::msg::ProgressMainPos;
using support::msg::ProgressOverallPos;
using support::msg::ProgressOverallRange;

// The progress messages of one file: the overall range first, then each chunk on the main bar
// and, for files of more than one chunk, on the overall bar.
class FileProgress {
public:
    // A file counts as large when it needs more than one chunk; for example, 100,000 bytes is
    // large and 1,000 bytes is not.
    FileProgress(const CipherRequest& request, std::uint64_t size)
        : m_sink(request.progress), m_large(size > kChunk) {
        // When the caller set the range itself, nothing is sent here. Otherwise a large file gets
        // a range of 0 to its size in bytes, so the per-chunk overall advances add up to it; a
        // small file gets 100, 100 and no overall advances.
        if (m_sink && !request.rangeSetByCaller) {
            m_sink->send(ProgressOverallRange, m_large ? 0 : 100,
                         m_large ? static_cast<std::intptr_t>(size) : 100);
        }
    }

    // True when the user cancelled.
    bool advance(std::size_t bytes) const noexcept {
        if (!m_sink)
            return false;
        // Any nonzero reply means cancel. When the main bar already cancels, the overall message
        // is not sent.
        if (m_sink->send(ProgressMainPos, bytes, 1) != 0)
            return true;
        return m_large && m_sink->send(ProgressOverallPos, bytes, 1) != 0;
    }

    // A skipped file still moves the main bar by its whole size, so a batch's progress stays in
    // step.
    static void skip(const CipherRequest& request, std::uint64_t size) noexcept {
        if (request.progress)
            request.progress->send(ProgressMainPos, size, 1);
    }

private:
    support::ProgressSink* m_sink;
    bool m_large;
};

// A temporary file that is deleted unless it was kept.
class TemporaryFile {
public:
    explicit TemporaryFile(WString path) : m_path(std::move(path)) {}
    // moveIntoPlace calls keep only after a successful move, so every early return in encryptFile
    // and decryptFile deletes the partial output.
    ~TemporaryFile() {
        if (!m_kept)
            (void)fs::deleteFile(m_path);
    }
    // Not copyable, so no two objects ever delete the same path.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] const WString& path() const noexcept { return m_path; }
    void keep() noexcept { m_kept = true; }

private:
    WString m_path;
    bool m_kept = false;
};

// Each UTF-16 code unit becomes two bytes, low byte first; for example, "ab" gives 61 00 62 00.
std::vector<std::byte> passwordBytes(WStringView password) {
    std::vector<std::byte> bytes;
    for (char16_t c : password) {
        bytes.push_back(static_cast<std::byte>(c & 0xFF));
        bytes.push_back(static_cast<std::byte>(c >> 8));
    }
    return bytes;
}

// The key depends only on the password bytes, the provider and the algorithm, which is why
// decryptFile can rebuild it from the header's fields and the password.
Result<crypto::Key> keyFromPassword(const crypto::Provider& provider, std::uint32_t algorithm,
                                    std::span<const std::byte> password) {
    crypto::Hash hash = ZTRY(provider.createHash(crypto::alg::Md5));
    hash.update(password);
    return provider.deriveKey(algorithm, hash);
}

// Replaces whatever has the target's name with the finished temporary file.
Result<void> moveIntoPlace(TemporaryFile& temporary, WStringView target, std::uint32_t attributes) {
    // An existing target has its attributes cleared first, since a read-only file could not be
    // deleted; if either step fails, the temporary file is still removed by its destructor.
    if (fs::getAttributes(target).ok()) {
        ZTRY(fs::setAttributes(target, 0));
        ZTRY(fs::deleteFile(target));
    }
    ZTRY(fs::moveFile(temporary.path(), target));
    temporary.keep();
    (void)fs::setAttributes(target, attributes);
    return {};
}

// read may return fewer bytes than asked, so it loops until the buffer is full or a read returns
// 0. A smaller total therefore means the end of the file, and read errors are passed on.
Result<std::size_t> readFully(fs::File& file, std::span<std::byte> buffer) {
    std::size_t total = 0;
    while (total < buffer.size()) {
        const std::size_t n = ZTRY(file.read(buffer.subspan(total)));
        if (n == 0)
            break;
        total += n;
    }
    return total;
}

// A short write counts as a failure.
bool writeAll(fs::File& file, std::span<const std::byte> data) {
    const auto written = file.write(data);
    return written && *written == data.size();
}

// A source file opened for reading, with what the engine needs to know of it.
struct Source {
    std::uint32_t attributes;
    fs::File file;
    std::uint64_t size;
};

// The attributes must be readable before the file is opened; others may still read it meanwhile. A
// size that cannot be read is taken as 0.
std::optional<Source> openSource(WStringView path) {
    const auto attributes = fs::getAttributes(path);
    if (!attributes)
        return std::nullopt;
    auto file =
        fs::File::open(path, fs::access::Read, fs::share::Read, fs::Disposition::OpenExisting);
    if (!file)
        return std::nullopt;
    const std::uint64_t size = file->size().valueOr(0);
    return Source{*attributes, std::move(file).value(), size};
}

}  // namespace

int CipherEngine::encryptFile(WStringView source, const CipherRequest& request) const {
    auto opened = openSource(source);
    if (!opened)
        return result::CannotOpen;
    const std::uint32_t attributes = opened->attributes;
    std::optional<fs::File> input = std::move(opened->file);
    const std::uint64_t size = opened->size;

    // Five bytes are enough for the "Zavro" mark; a shorter file passes only the bytes it has.
    std::array<std::byte, 5> start{};
    const std::size_t startLength = readFully(*input, start).valueOr(0);
    if (looksEncrypted(std::span(start).first(startLength))) {
        FileProgress::skip(request, size);
        return result::AlreadyEncrypted;
    }
    // The stored size has 32 bits; a larger file could never be decrypted again.
    if (size > std::numeric_limits<std::uint32_t>::max())
        return result::EncryptFailed;
    // The mark check consumed up to five bytes, so the file is rewound before encrypting.
    if (!input->seek(0, fs::SeekFrom::Begin))
        return result::EncryptFailed;

    // A random key would have to be stored under the provider's key-exchange key, which a
    // verify-only context lacks, so encryption needs a password.
    const auto provider = crypto::Provider::acquire(m_settings.provider);
    // Without a password no key can be made, so an empty password fails here before any file is
    // written.
    if (!provider || request.password.empty())
        return result::EncryptFailed;
    auto key = keyFromPassword(*provider, m_settings.algorithmId, passwordBytes(request.password));
    if (!key)
        return result::EncryptFailed;

    ZxfHeader header;
    // Only the last extension is kept, up to 12 characters; for example, "report.doc" stores
    // "doc".
    header.extension = fileExtension(source).substr(0, kExtensionChars);
    header.algorithm = m_settings.algorithmId;
    header.provider = WString(provider->name());
    // Effective key bits are recorded only for RC2, so decryptFile can set the same length on its
    // key.
    header.effectiveBits = key->algorithm() == crypto::alg::Rc2 ? key->effectiveBits() : 0;
    // Fits after the 32-bit size check above.
    header.originalSize = static_cast<std::uint32_t>(size);

    // The temporary name is taken in the source's own folder, so the final move stays within that
    // folder.
    TemporaryFile temporary(support::freeTemporaryName(fs::parentPath(*fs::normalizePath(source))));
    std::vector<std::byte> buffer(kBufferSize);
    {
        // Opened without sharing, so nothing else can open the file while it is written.
        auto output = fs::File::open(temporary.path(), fs::access::Write, fs::share::None,
                                     fs::Disposition::CreateAlways);
        if (!output || !writeAll(*output, writeHeader(header)))
            return result::EncryptFailed;
        FileProgress progress(request, size);
        std::uint64_t done = 0;
        for (;;) {
            // The last chunk takes the remainder. A 100,000-byte file reads 32768, 32768, 32768
            // and then 1696 bytes, the last with final set. An empty file makes one pass of 0
            // bytes with final set, so its padding is still written.
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - done));
            const auto read = readFully(*input, std::span(buffer).first(want));
            // A short read means the file shrank while it was open; the encryption fails rather
            // than store a wrong size.
            if (!read || *read != want)
                return result::EncryptFailed;
            done += want;
            const bool final = done == size;
            const auto encrypted = key->encrypt(buffer, want, final);
            if (!encrypted || !writeAll(*output, std::span(buffer).first(*encrypted))) {
                return result::EncryptFailed;
            }
            // A cancel returns after the chunk is written; the temporary file is then deleted.
            if (progress.advance(want))
                return result::Cancelled;
            if (final)
                break;
        }
        // The output is flushed and, at the end of this block, closed before it is moved.
        if (!output->flush())
            return result::EncryptFailed;
    }
    input.reset();  // closed before the source is touched

    // For example, report.doc becomes report_doc.zxf beside it; a file already there is replaced.
    if (!moveIntoPlace(temporary, encryptedName(source), attributes))
        return result::CannotWrite;

    if (request.deleteSource) {
        // The original's bytes are overwritten before it goes.
        (void)fs::setAttributes(source, 0);
        // CreateAlways empties the file, and then up to one chunk of the buffer, which still holds
        // the last cipher text, is written over it.
        auto wipe = fs::File::open(source, fs::access::Write, fs::share::None,
                                   fs::Disposition::CreateAlways);
        if (wipe) {
            (void)writeAll(*wipe, std::span(buffer).first(std::min<std::uint64_t>(kChunk, size)));
            // Assigning a failure closes the handle, which has to happen before the file can be
            // deleted.
            wipe = Failure{err::InvalidHandle};
        }
        // The .zxf file is already in place by now, so CannotDeleteSource still leaves a finished
        // encrypted file.
        if (!fs::deleteFile(source))
            return result::CannotDeleteSource;
    }
    return result::Success;
}

int CipherEngine::decryptFile(WStringView source, const CipherRequest& request) const {
    auto opened = openSource(source);
    if (!opened)
        return result::CannotOpen;
    const std::uint32_t attributes = opened->attributes;
    std::optional<fs::File> input = std::move(opened->file);
    const std::uint64_t size = opened->size;

    // Up to 64 bytes are read; a shorter file keeps only what it has, and headerSize decides
    // whether that is enough.
    std::vector<std::byte> fixed(kMaxFixedHeader);
    fixed.resize(readFully(*input, fixed).valueOr(0));
    // Both the .zxf extension and the mark are required; otherwise the file is skipped and its
    // size is reported as done.
    if (!hasEncryptedExtension(source) || !looksEncrypted(fixed)) {
        FileProgress::skip(request, size);
        return result::NotEncrypted;
    }
    // The header's length comes from its fixed part; the whole header is then read again from the
    // start of the file.
    const auto headerLength = headerSize(fixed);
    if (!headerLength)
        return result::BadFile;
    std::vector<std::byte> headerBytes(*headerLength);
    if (!input->seek(0, fs::SeekFrom::Begin) ||
        readFully(*input, headerBytes).valueOr(0) != *headerLength) {
        return result::BadFile;
    }
    const auto header = parseHeader(headerBytes);
    if (!header)
        return result::BadFile;

    // An empty provider name falls back to the Base provider.
    const auto provider =
        crypto::Provider::acquire(header->provider.empty() ? WStringView(crypto::kBaseProvider)
                                                           : WStringView(header->provider));
    // A stored key blob would be sealed with a key-exchange key this device does not have.
    if (!provider || !header->keyBlob.empty())
        return result::KeyFailed;
    std::vector<std::byte> password = passwordBytes(request.password);
    // Version 1 hashed only the first half of the password's bytes.
    if (header->version == ZxfVersion::V1)
        password.resize(password.size() / 2);
    auto key = keyFromPassword(*provider, header->algorithm, password);
    if (!key)
        return result::KeyFailed;
    // A stored key length that the provider refuses is reported as an unavailable algorithm, not
    // as a wrong password.
    if (header->effectiveBits != 0 && !key->setEffectiveBits(header->effectiveBits)) {
        return result::KeyFailed;
    }
    // Older Enhanced providers made RC2 keys of 40 effective bits without saying so.
    bool mayRetry = header->version != ZxfVersion::V3 && header->algorithm == crypto::alg::Rc2 &&
                    header->effectiveBits == 0 && provider->isEnhanced();

    // As in encryptFile, the output goes to a temporary file in the source's folder and only
    // replaces the target once it is complete.
    TemporaryFile temporary(support::freeTemporaryName(fs::parentPath(*fs::normalizePath(source))));
    {
        auto output = fs::File::open(temporary.path(), fs::access::Write, fs::share::None,
                                     fs::Disposition::CreateAlways);
        if (!output)
            return result::CannotWrite;
        FileProgress progress(request, size);
        std::vector<std::byte> buffer(kBufferSize);
        for (;;) {
            // Each attempt starts again from the first byte of cipher text with an emptied output,
            // so a retry overwrites the first attempt's output.
            if (!input->seek(static_cast<std::int64_t>(*headerLength), fs::SeekFrom::Begin) ||
                !output->seek(0, fs::SeekFrom::Begin) || !output->setEndOfFile()) {
                return result::BadFile;
            }
            // The whole cipher text is read and the final call made, so that the padding is
            // always checked, whatever size the header claims.
            std::uint64_t position = *headerLength;
            std::uint64_t decrypted = 0;
            bool badFinalBlock = false;
            for (;;) {
                const auto read = readFully(*input, std::span(buffer).first(kChunk));
                if (!read)
                    return result::BadFile;
                position += *read;
                // The chunk that reaches the file's size is the final one. For example, with a
                // 100-byte header and a 70,000-byte file, the reads end at 32868, 65636 and 70000,
                // and the last is final.
                const bool final = position >= size;
                const auto plain = key->decrypt(buffer, *read, final);
                // A decrypt failure is taken as a bad final block (wrong key or damage) rather
                // than an I/O error, so it can lead to the retry below.
                if (!plain) {
                    badFinalBlock = true;
                    break;
                }
                if (!writeAll(*output, std::span(buffer).first(*plain)))
                    return result::CannotWrite;
                decrypted += *plain;
                // Progress advances by the cipher bytes read, matching the file size used for the
                // range.
                if (progress.advance(*read))
                    return result::Cancelled;
                if (final)
                    break;
            }
            // Only one retry: the key's effective length switches between 128 and 40 bits and the
            // whole file is decrypted again.
            if (badFinalBlock && mayRetry) {
                mayRetry = false;
                (void)key->setEffectiveBits(key->effectiveBits() == 128 ? 40 : 128);
                continue;
            }
            // A wrong password shows up either as a bad final block or as a plaintext length that
            // differs from the stored original size; returning here deletes the output.
            if (badFinalBlock || decrypted != header->originalSize)
                return result::WrongPassword;
            break;
        }
        if (!output->flush())
            return result::CannotWrite;
    }
    // The source is closed before it may be deleted.
    input.reset();

    // The header's extension restores the name; for example, report_doc.zxf with "doc" becomes
    // report.doc.
    if (!moveIntoPlace(temporary, decryptedName(source, header->extension), attributes)) {
        return result::CannotWrite;
    }
    // The source is removed only after the decrypted file is in place.
    if (request.deleteSource) {
        (void)fs::setAttributes(source, 0);
        if (!fs::deleteFile(source))
            return result::CannotDeleteSource;
    }
    return result::Success;
}

std::optional<WString> CipherEngine::decryptionPath(WStringView source) {
    if (!hasEncryptedExtension(source))
        return std::nullopt;
    // The file may be open elsewhere for reading or writing; only its header is read.
    auto input = fs::File::open(source, fs::access::Read, fs::share::Read | fs::share::Write,
                                fs::Disposition::OpenExisting);
    if (!input)
        return std::nullopt;
    std::vector<std::byte> fixed(kMaxFixedHeader);
    fixed.resize(readFully(*input, fixed).valueOr(0));
    if (!looksEncrypted(fixed))
        return std::nullopt;
    // A header too damaged to read still names the file; the extension is then unknown.
    const auto length = headerSize(fixed);
    WString extension;
    // 64 + 2 × 255 + 65536 = 66,110 bytes is the largest header that parseHeader can accept (a
    // 255-character UTF-16 provider name and a 64 KB key blob). A larger claim is not read, and
    // the extension stays empty.
    if (length && *length <= kMaxFixedHeader + 2 * 255 + 65536) {
        std::vector<std::byte> bytes(*length);
        if (input->seek(0, fs::SeekFrom::Begin) && readFully(*input, bytes).valueOr(0) == *length) {
            if (const auto header = parseHeader(bytes))
                extension = header->extension;
        }
    }
    // With an empty extension, decryptedName puts no extension back on.
    return decryptedName(source, extension);
}

WString resultText(int code) {
    // BadPassword and WrongPassword share one text; every code without a case here gets an empty
    // string.
    switch (code) {
        case result::KeyFailed:
            return support::loadText(kUnsupportedText);
        case result::CannotOpen:
            return support::loadText(kCannotOpenText);
        case result::BadPassword:
        case result::WrongPassword:
            return support::loadText(kWrongPasswordText);
        default:
            return {};
    }
}

}  // namespace zavro::crypt
