#include <string>

#include <gtest/gtest.h>

#include "ftp/PasswordCipher.h"

namespace zavro::ftp {
namespace {

std::string hex(std::span<const std::byte> data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::byte b : data) {
        out += kDigits[std::to_integer<unsigned>(b) >> 4];
        out += kDigits[std::to_integer<unsigned>(b) & 0xF];
    }
    return out;
}

TEST(PasswordCipher, MatchesTheStoredFormat) {
    // The keystream of the fixed key starts 473e73b2a1ca...: an empty password (its terminator
    // alone) is stored as 473e, and "AB" as its UTF-16 bytes XORed with the keystream.
    EXPECT_EQ(hex(*encipherPassword(u"")), "473e");
    EXPECT_EQ(hex(*encipherPassword(u"AB")), "063e31b2a1ca");
}

TEST(PasswordCipher, RoundTrips) {
    const WString cases[] = {
        u"",
        u"anonymous@",
        u"Пароль с пробелами",
        WString(62, u'x'),
        u"0123456789012345678901234567890123456789012345678901234567890Я",
    };
    for (const WString& password : cases) {
        const auto stored = encipherPassword(password);
        ASSERT_TRUE(stored.ok());
        EXPECT_EQ(stored->size(), (password.size() + 1) * 2);
        EXPECT_EQ(decipherPassword(*stored).valueOr(u"(failed)"), password);
    }
}

TEST(PasswordCipher, LongPasswordsAreCutToTheBuffer) {
    const WString longPassword(200, u'p');
    const auto stored = encipherPassword(longPassword);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->size(), 160u);
    EXPECT_EQ(*decipherPassword(*stored), WString(kMaxStoredPasswordLength, u'p'));
}

}  // namespace
}  // namespace zavro::ftp
