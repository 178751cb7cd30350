/*
 * Checks the buffer-style calls queryValueInto, enumKeyInto and enumValueInto against keys made by
 * the fixture. A table of cases varies whether a data pointer and a size pointer are passed and
 * how large the buffer claims to be, then checks the returned code, the size written back and the
 * reported type. The enumeration test shows the name-length rule: the buffer must leave room for
 * the terminating zero, but a successful call reports the length without it.
 */
#include <array>

#include <gtest/gtest.h>

#include "RegistryFixture.h"
#include "platform/registry/BufferCalls.h"

namespace zavro::registry {
namespace {

TEST_F(RegistryTest, QueryValueFollowsTheBufferRules) {
    Key key = makeKey(u"Buffers");
    ASSERT_TRUE(key.setValue(u"v", type::Binary, bytes("12345678")).ok());
    struct Case {
        const char* what;
        bool giveData;
        bool giveSize;
        std::uint32_t size;
        ErrorCode expected;
        std::uint32_t sizeAfter;
    };
    const Case cases[] = {
        {"size only", false, true, 0, err::Success, 8},
        {"exact buffer", true, true, 8, err::Success, 8},
        {"larger buffer", true, true, 100, err::Success, 8},
        {"short buffer", true, true, 7, err::MoreData, 8},
        {"zero buffer", true, true, 0, err::MoreData, 8},
        {"buffer without size", true, false, 0, err::InvalidParameter, 0},
        {"type only", false, false, 0, err::Success, 0},
    };
    for (const Case& c : cases) {
        std::array<std::byte, 100> buffer{};
        std::uint32_t size = c.size;
        // Starts as a value no call should return, so the type check below proves that the call
        // actually wrote the type.
        ValueType t = 99;
        // The name is asked as "V" although it was written as "v", so each case also relies on
        // value names matching without regard to case.
        const ErrorCode code = queryValueInto(key, u"V", &t, c.giveData ? buffer.data() : nullptr,
                                              c.giveSize ? &size : nullptr);
        EXPECT_EQ(code, c.expected) << c.what;
        if (c.giveSize) {
            // Even on MoreData the required size, 8, is written back; when no buffer is given, the
            // size alone is the result.
            EXPECT_EQ(size, c.sizeAfter) << c.what;
        }
        if (code == err::Success) {
            EXPECT_EQ(t, type::Binary) << c.what;
        }
        if (code == err::Success && c.giveData) {
            EXPECT_EQ(std::vector<std::byte>(buffer.begin(), buffer.begin() + 8), bytes("12345678"))
                << c.what;
        }
    }
    std::uint32_t size = 0;
    EXPECT_EQ(queryValueInto(key, u"missing", nullptr, nullptr, &size), err::FileNotFound);
}

TEST_F(RegistryTest, EnumerationFollowsTheBufferRules) {
    Key key = makeKey(u"Buffers");
    ASSERT_TRUE(key.create(u"Name5").ok());
    ASSERT_TRUE(key.setValue(u"Value", type::Sz, bytes("abcdef")).ok());

    std::array<char16_t, 16> name{};
    std::uint32_t chars = 5;  // no room for the terminating zero
    EXPECT_EQ(enumKeyInto(key, 0, name.data(), &chars), err::MoreData);
    // The five-character name needs six places with its zero, so a buffer of five fails.
    EXPECT_EQ(chars, 5u);
    chars = 6;
    EXPECT_EQ(enumKeyInto(key, 0, name.data(), &chars), err::Success);
    // Six places in, five characters out: the returned count leaves out the terminating zero.
    EXPECT_EQ(chars, 5u);
    EXPECT_EQ(WStringView(name.data()), u"Name5");
    chars = 16;
    EXPECT_EQ(enumKeyInto(key, 1, name.data(), &chars), err::NoMoreItems);
    // A missing name buffer is refused; it does not turn the call into a length query.
    EXPECT_EQ(enumKeyInto(key, 0, nullptr, &chars), err::InvalidParameter);

    std::array<std::byte, 16> data{};
    ValueType t = 0;
    std::uint32_t size = 3;
    chars = 16;
    // The stored data "abcdef" is 6 bytes without a terminator; 3 bytes of room gives MoreData and
    // reports 6.
    EXPECT_EQ(enumValueInto(key, 0, name.data(), &chars, &t, data.data(), &size), err::MoreData);
    EXPECT_EQ(size, 6u);
    chars = 5;
    size = 16;
    // The data now fits, but a name buffer of 5 is one place short for "Value", so the call still
    // fails.
    EXPECT_EQ(enumValueInto(key, 0, name.data(), &chars, &t, data.data(), &size), err::MoreData);
    chars = 6;
    EXPECT_EQ(enumValueInto(key, 0, name.data(), &chars, &t, data.data(), &size), err::Success);
    EXPECT_EQ(WStringView(name.data()), u"Value");
    EXPECT_EQ(chars, 5u);
    EXPECT_EQ(t, type::Sz);
    EXPECT_EQ(size, 6u);
    chars = 16;
    size = 0;
    // With no type or data buffer but a size pointer, the call only measures the data.
    EXPECT_EQ(enumValueInto(key, 0, name.data(), &chars, nullptr, nullptr, &size), err::Success);
    EXPECT_EQ(size, 6u);
    // Every optional output is null, yet the index is still checked against the value count.
    EXPECT_EQ(enumValueInto(key, 1, name.data(), &chars, nullptr, nullptr, nullptr),
              err::NoMoreItems);
}

}  // namespace
}  // namespace zavro::registry
