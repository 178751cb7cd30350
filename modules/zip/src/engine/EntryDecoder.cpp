/*
 * Decodes one entry's data from the archive file, decrypting it first when a cipher is given. The
 * output goes to a sink in pieces while a CRC-32 and a byte count are kept. Deflated entries
 * within kWholeBufferLimit are first tried in a single call, imploded ones go through explode()
 * with callbacks, and stored and other deflated ones are read in 256 KiB chunks. Too much output,
 * too little output or a CRC that differs each ends with an outcome rather than an error code.
 */
#include "EntryDecoder.h"

#include <memory>
#include <vector>
#include <zlib.h>

#include "Explode.h"
#include "WholeBufferCodec.h"
#include "ZipRecords.h"

namespace zavro::zip {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

struct InflateEnd {
    void operator()(z_stream* stream) const noexcept { inflateEnd(stream); }
};

}  // namespace

bool isSupportedMethod(std::uint16_t method) noexcept {
    return method == records::kMethodStored || method == records::kMethodDeflated ||
           method == records::kMethodImploded;
}

DecodeResult decodeEntry(const ArchiveFile& file, const EntryData& entry,
                         std::optional<TraditionalCipher> cipher, const DecodeSink& sink) {
    if (!isSupportedMethod(entry.method))
        return {DecodeOutcome::Unsupported};
    // The packed bytes must lie inside the file.
    if (entry.offset + entry.packedSize > file.size())
        return {DecodeOutcome::Truncated};
    const bool stored = entry.method == records::kMethodStored;
    // Stored data is passed on as it is, so its packed and real sizes must agree.
    if (stored && entry.packedSize != entry.size)
        return {DecodeOutcome::BadData};

    z_stream stream{};
    // Ends the inflater on every return. Declared after stream, it is destroyed first, while
    // stream still exists.
    std::unique_ptr<z_stream, InflateEnd> inflater;
    if (entry.method == records::kMethodDeflated) {
        // Negative window bits select raw deflate data, with no zlib header or trailer.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return {DecodeOutcome::SinkFailed, err::NotEnoughMemory};
        inflater.reset(&stream);
    }
    std::vector<unsigned char> input(kBufferSize);
    std::vector<unsigned char> output(entry.method == records::kMethodDeflated ? kBufferSize : 0);
    std::uint32_t crc = crc32(0, nullptr, 0);
    std::uint64_t produced = 0;
    std::uint64_t consumed = 0;
    // Stored data has no stream to end, which keeps the finishing loop below from running.
    bool streamEnded = stored;

    const auto emit = [&](std::span<const unsigned char> data) -> DecodeResult {
        crc = crc32_z(crc, data.data(), data.size());
        produced += data.size();
        // Checked on every piece, so a stream that yields more than the entry's size stops before
        // the excess reaches the sink.
        if (produced > entry.size)
            return {DecodeOutcome::BadData};
        if (auto written = sink.write(data); !written) {
            return {DecodeOutcome::SinkFailed, written.error()};
        }
        if (sink.stopped && sink.stopped())
            return {DecodeOutcome::Stopped};
        return {};
    };

    // Entries that fit in memory inflate in one call; a damaged one goes the streaming way below,
    // which says precisely what is wrong with it.
    if (entry.method == records::kMethodDeflated && entry.size > 0 &&
        entry.size <= kWholeBufferLimit && entry.packedSize <= kWholeBufferLimit) {
        std::vector<unsigned char> packed(static_cast<std::size_t>(entry.packedSize));
        if (!file.readAt(entry.offset, packed).ok())
            return {DecodeOutcome::Truncated};
        // Decrypting advances the cipher's state. This copy, taken beforehand, lets the streaming
        // path decrypt from the first byte if the single-call inflate fails.
        std::optional<TraditionalCipher> streamingCipher = cipher;
        if (cipher)
            cipher->decrypt(packed);
        std::vector<unsigned char> whole(static_cast<std::size_t>(entry.size));
        // Nothing has been emitted when this fails, so the CRC and the byte count start fresh on
        // the streaming path.
        if (inflateWhole(packed, whole)) {
            // Output is still handed over in pieces of at most 256 KiB, as on the streaming path.
            for (std::size_t at = 0; at < whole.size(); at += kBufferSize) {
                const std::size_t n = std::min(kBufferSize, whole.size() - at);
                if (auto r = emit({whole.data() + at, n}); r.outcome != DecodeOutcome::Ok)
                    return r;
            }
            return crc == entry.crc ? DecodeResult{} : DecodeResult{DecodeOutcome::CrcMismatch};
        }
        cipher = std::move(streamingCipher);
    }
    if (entry.method == records::kMethodImploded) {
        DecodeResult failure;
        ExplodeStreams streams;
        // Reads at most what is left of the packed data; 0 tells explode() that the input has
        // ended, and is also returned after a failed read.
        streams.input = [&](std::span<unsigned char> buffer) -> std::size_t {
            const std::size_t n = static_cast<std::size_t>(
                std::min<std::uint64_t>(buffer.size(), entry.packedSize - consumed));
            if (n == 0 || !file.readAt(entry.offset + consumed, buffer.first(n)).ok())
                return 0;
            consumed += n;
            if (cipher)
                cipher->decrypt(buffer.first(n));
            return n;
        };
        streams.output = [&](std::span<const unsigned char> data) {
            // The emit result is kept so that a stop from the sink returns the sink's own outcome.
            failure = emit(data);
            return failure.outcome == DecodeOutcome::Ok;
        };
        const ExplodeStatus status =
            explode(streams, entry.size, entry.flags & 0x2, entry.flags & 0x4);
        if (status == ExplodeStatus::Stopped)
            return failure;
        if (status == ExplodeStatus::BadData)
            return {DecodeOutcome::BadData};
        return crc == entry.crc ? DecodeResult{} : DecodeResult{DecodeOutcome::CrcMismatch};
    }
    // Stored and deflated data are read in chunks of at most 256 KiB until the packed size has
    // been consumed.
    while (consumed < entry.packedSize) {
        const std::size_t chunk = static_cast<std::size_t>(
            std::min<std::uint64_t>(kBufferSize, entry.packedSize - consumed));
        const std::span<unsigned char> in(input.data(), chunk);
        if (!file.readAt(entry.offset + consumed, in).ok())
            return {DecodeOutcome::Truncated};
        consumed += chunk;
        if (cipher)
            cipher->decrypt(in);
        if (stored) {
            if (auto r = emit(in); r.outcome != DecodeOutcome::Ok)
                return r;
            continue;
        }
        if (streamEnded)
            break;  // bytes after the end of the deflate stream are ignored
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(in.size());
        // Inflates until the chunk is used up or the stream ends; a Z_BUF_ERROR with no output
        // means more input is needed, so the loop breaks to read it.
        while (stream.avail_in > 0 && !streamEnded) {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            const int status = inflate(&stream, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                streamEnded = true;
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                return {DecodeOutcome::BadData};
            }
            const std::size_t made = output.size() - stream.avail_out;
            if (made > 0) {
                if (auto r = emit({output.data(), made}); r.outcome != DecodeOutcome::Ok)
                    return r;
            } else if (status == Z_BUF_ERROR) {
                break;
            }
        }
    }
    // Inflate may still hold output after the last input byte.
    while (!streamEnded) {
        stream.next_in = nullptr;
        stream.avail_in = 0;
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        // Runs with no input and Z_FINISH; a call that neither ends the stream nor yields output
        // means the data stopped short.
        const int status = inflate(&stream, Z_FINISH);
        const std::size_t made = output.size() - stream.avail_out;
        if (made > 0) {
            if (auto r = emit({output.data(), made}); r.outcome != DecodeOutcome::Ok)
                return r;
        }
        if (status == Z_STREAM_END) {
            streamEnded = true;
        } else if (made == 0) {
            return {DecodeOutcome::BadData};
        }
    }
    // A stream that ends before entry.size bytes is bad data, even if its CRC matches.
    if (produced != entry.size)
        return {DecodeOutcome::BadData};
    if (crc != entry.crc)
        return {DecodeOutcome::CrcMismatch};
    return {};
}

}  // namespace zavro::zip
