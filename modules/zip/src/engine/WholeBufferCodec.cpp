/*
 * Compresses and inflates whole entries with one libdeflate call each. Compressor and decompressor
 * objects are kept per thread, so a run of small entries pays their allocation once. Unique
 * pointers with matching deleters free them when the thread ends.
 */
#include "WholeBufferCodec.h"

#include <array>
#include <libdeflate.h>
#include <memory>

namespace zavro::zip {

namespace {

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const noexcept {
        libdeflate_free_compressor(compressor);
    }
};
struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const noexcept {
        libdeflate_free_decompressor(decompressor);
    }
};

// Making a compressor costs more than compressing a small file, so one per level is kept.
libdeflate_compressor* compressorFor(int level) {
    // There are ten slots, indexed directly by level. deflateWhole clamps the level to 1 through
    // 9, so from that path slot 0 stays unused and at() never throws. A failed allocation leaves
    // its slot empty, and it is tried again on the next call.
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorFree>, 10> compressors;
    auto& slot = compressors.at(static_cast<std::size_t>(level));
    if (!slot)
        slot.reset(libdeflate_alloc_compressor(level));
    return slot.get();
}

}  // namespace

std::optional<std::vector<unsigned char>> deflateWhole(std::span<const unsigned char> data,
                                                       int level) {
    libdeflate_compressor* compressor = compressorFor(level < 1 ? 1 : level > 9 ? 9 : level);
    // Empty input is refused before the output buffer size is computed from it.
    if (!compressor || data.empty())
        return std::nullopt;
    // Room for one byte less than the input: anything longer is stored instead.
    std::vector<unsigned char> out(data.size() - 1);
    const std::size_t size =
        libdeflate_deflate_compress(compressor, data.data(), data.size(), out.data(), out.size());
    if (size == 0)
        return std::nullopt;
    out.resize(size);
    return out;
}

bool inflateWhole(std::span<const unsigned char> packed, std::span<unsigned char> out) {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    std::size_t made = 0;
    // Success alone is not enough: made must equal out.size(), so data that ends before filling
    // out is rejected.
    return libdeflate_deflate_decompress(decompressor.get(), packed.data(), packed.size(),
                                         out.data(), out.size(), &made) == LIBDEFLATE_SUCCESS &&
           made == out.size();
}

}  // namespace zavro::zip
