#include "Explode.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zavro::zip {

namespace {

constexpr int kMaxBits = 16;

// Reads bits least significant first, refilling from the input.
class BitReader {
public:
    explicit BitReader(const std::function<std::size_t(std::span<unsigned char>)>& input)
        : m_input(input) {}

    // Past the end of the data the reader yields zero bits; a stream that needs more than a
    // few of them is damaged.
    std::optional<unsigned> bits(int count) {
        while (m_count < count) {
            if (m_at == m_size) {
                m_size = m_input(m_buffer);
                m_at = 0;
                if (m_size == 0) {
                    if (++m_overrun > 8)
                        return std::nullopt;
                    m_buffer[0] = 0;
                    m_size = 1;
                }
            }
            m_value |= static_cast<std::uint32_t>(m_buffer[m_at++]) << m_count;
            m_count += 8;
        }
        const unsigned result = m_value & ((1u << count) - 1);
        m_value >>= count;
        m_count -= count;
        return result;
    }

private:
    const std::function<std::size_t(std::span<unsigned char>)>& m_input;
    std::array<unsigned char, 64 * 1024> m_buffer;
    std::size_t m_size = 0;
    std::size_t m_at = 0;
    std::uint32_t m_value = 0;
    int m_count = 0;
    int m_overrun = 0;
};

// A Shannon-Fano tree: for each code length, the codes (as read, first bit highest) and their
// values.
class ShannonFanoTree {
public:
    // Reads a tree of `values` entries as APPNOTE.TXT 5.3.3-5.3.6 describe.
    bool read(BitReader& reader, int values) {
        const auto countByte = reader.bits(8);
        if (!countByte)
            return false;
        std::vector<int> lengths;
        for (unsigned i = 0; i <= *countByte; ++i) {
            const auto byte = reader.bits(8);
            if (!byte)
                return false;
            const int length = static_cast<int>(*byte & 0x0F) + 1;
            const int repeat = static_cast<int>(*byte >> 4) + 1;
            lengths.insert(lengths.end(), repeat, length);
        }
        if (static_cast<int>(lengths.size()) != values)
            return false;

        // Codes are given from the longest length down, in the file's order within a length.
        std::vector<int> order(values);
        for (int i = 0; i < values; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return lengths[a] < lengths[b]; });
        std::uint32_t code = 0;
        std::uint32_t increment = 0;
        int lastLength = 0;
        for (int i = values - 1; i >= 0; --i) {
            const int value = order[i];
            code += increment;
            if (lengths[value] != lastLength) {
                lastLength = lengths[value];
                increment = 1u << (kMaxBits - lastLength);
            }
            if (code > 0xFFFF)
                return false;
            // A code is the top bits of the 16-bit value; the stream holds it reversed, which
            // reading bit by bit (first bit highest) undoes.
            m_codes[lastLength].push_back({code >> (kMaxBits - lastLength), value});
        }
        return true;
    }

    std::optional<int> decode(BitReader& reader) const {
        std::uint32_t code = 0;
        for (int length = 1; length <= kMaxBits; ++length) {
            const auto bit = reader.bits(1);
            if (!bit)
                return std::nullopt;
            code = (code << 1) | *bit;
            for (const Code& candidate : m_codes[length]) {
                if (candidate.code == code)
                    return candidate.value;
            }
        }
        return std::nullopt;
    }

private:
    struct Code {
        std::uint32_t code;
        int value;
    };
    std::array<std::vector<Code>, kMaxBits + 1> m_codes;
};

}  // namespace

ExplodeStatus explode(const ExplodeStreams& streams, std::uint64_t size, bool bigWindow,
                      bool literalTree) {
    BitReader reader(streams.input);
    ShannonFanoTree literals, lengths, distances;
    if (literalTree && !literals.read(reader, 256))
        return ExplodeStatus::BadData;
    if (!lengths.read(reader, 64) || !distances.read(reader, 64))
        return ExplodeStatus::BadData;
    const int lowDistanceBits = bigWindow ? 7 : 6;
    const unsigned minimumMatch = literalTree ? 3 : 2;

    // The window doubles as the output buffer: it is handed on whenever it fills.
    constexpr std::size_t kWindow = 64 * 1024;
    std::vector<unsigned char> window(kWindow, 0);
    std::size_t position = 0;  // in the window
    std::uint64_t produced = 0;
    std::size_t flushed = 0;
    const auto put = [&](unsigned char byte) -> bool {
        window[position++] = byte;
        ++produced;
        if (position == kWindow) {
            if (!streams.output({window.data() + flushed, kWindow - flushed}))
                return false;
            position = 0;
            flushed = 0;
        }
        return true;
    };
    while (produced < size) {
        const auto flag = reader.bits(1);
        if (!flag)
            return ExplodeStatus::BadData;
        if (*flag) {
            std::optional<int> literal;
            if (literalTree) {
                literal = literals.decode(reader);
            } else if (const auto raw = reader.bits(8)) {
                literal = static_cast<int>(*raw);
            }
            if (!literal)
                return ExplodeStatus::BadData;
            if (!put(static_cast<unsigned char>(*literal)))
                return ExplodeStatus::Stopped;
            continue;
        }
        const auto low = reader.bits(lowDistanceBits);
        const auto high = distances.decode(reader);
        auto length = lengths.decode(reader);
        if (!low || !high || !length)
            return ExplodeStatus::BadData;
        if (*length == 63) {
            const auto extra = reader.bits(8);
            if (!extra)
                return ExplodeStatus::BadData;
            *length += static_cast<int>(*extra);
        }
        const std::uint64_t distance =
            ((static_cast<std::uint64_t>(*high) << lowDistanceBits) | *low) + 1;
        std::uint64_t count = static_cast<std::uint64_t>(*length) + minimumMatch;
        for (; count > 0 && produced < size; --count) {
            // Before the start of the data the window holds zeros.
            const unsigned char byte =
                distance > produced ? 0 : window[(position + kWindow - distance) % kWindow];
            if (!put(byte))
                return ExplodeStatus::Stopped;
        }
    }
    if (position > flushed && !streams.output({window.data() + flushed, position - flushed})) {
        return ExplodeStatus::Stopped;
    }
    return ExplodeStatus::Ok;
}

}  // namespace zavro::zip
