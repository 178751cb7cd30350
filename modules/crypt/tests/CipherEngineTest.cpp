/*
 * Tests that CipherEngine encrypts and decrypts files on a TestDevice, whose store directory
 * stands for the device root "\\". Each test writes a host file, calls the engine with device
 * paths, and then checks the results, the file sizes and what is left in the store. The tests
 * cover round trips for every provider, algorithm and size boundary, wrong passwords, refusals,
 * progress messages and cancelling. The last two tests build files in the older 1.01 and 2.00
 * layouts by hand and check that the engine still reads them.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "crypt/CipherEngine.h"
#include "crypt/ZxfHeader.h"
#include "platform/crypto/CryptoHash.h"
#include "platform/crypto/CryptoKey.h"
#include "platform/crypto/CryptoProvider.h"
#include "platform/fs/Attributes.h"
#include "testing/TestDevice.h"

namespace zavro::crypt {
namespace {

using testing::TestDevice;

// Only the provider and algorithm are set; every other CipherSettings field keeps its default.
CipherSettings settingsFor(WStringView provider, std::uint32_t algorithm) {
    CipherSettings settings;
    settings.provider = provider;
    settings.algorithmId = algorithm;
    return settings;
}

// Returns deterministic, non-uniform content so that a wrong byte anywhere shows. Each value is
// (i*131+7)%251, which lies in 0..250: i=0 gives 7, i=1 gives 138, i=2 gives 269%251=18.
std::string patterned(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + 7) % 251);
    return data;
}

// Records the progress messages and cancels after a given number of chunks.
class RecordingSink : public support::ProgressSink {
public:
    // Logs every message. With the default chunksBeforeCancel of -1 the decrement moves away from
    // zero, so the sink never cancels. With 2, the second ProgressMainPos returns 1, which the
    // engine takes as a cancel.
    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) noexcept override {
        messages.push_back({message, wParam, lParam});
        if (message == support::msg::ProgressMainPos && --chunksBeforeCancel == 0)
            return 1;
        return 0;
    }
    struct Message {
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::vector<Message> messages;
    // Counts ProgressMainPos messages down to the one that cancels; a value of -1 or below means
    // never cancel.
    int chunksBeforeCancel = -1;
};

class CipherEngineTest : public ::testing::Test {
protected:
    // Maps a device-root name such as "\\data.bin" to its file in the store.
    std::filesystem::path host(const std::string& name) const { return m_device.store() / name; }
    // Returns the regular files in the store, sorted, so tests can check that nothing extra
    // (temporaries, partial output) was left behind.
    std::vector<std::string> storeNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_device.store())) {
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TestDevice m_device;
};

TEST_F(CipherEngineTest, RoundTripsEveryAlgorithmAndSize) {
    struct Algorithm {
        WStringView provider;
        std::uint32_t id;
    };
    const Algorithm algorithms[] = {
        {crypto::kBaseProvider, crypto::alg::Rc2},
        {crypto::kBaseProvider, crypto::alg::Rc4},
        {crypto::kBaseProvider, crypto::alg::Des},
        {crypto::kEnhancedProvider, crypto::alg::Rc2},
        {crypto::kEnhancedProvider, crypto::alg::Rc4},
        {crypto::kEnhancedProvider, crypto::alg::TripleDes112},
        {crypto::kEnhancedProvider, crypto::alg::TripleDes},
    };
    // These sizes sit on both sides of the 8-byte cipher block and the 32768-byte chunk, and
    // include the empty file.
    const std::size_t sizes[] = {0, 1, 7, 8, 9, 32767, 32768, 32769, 100000};
    for (const Algorithm& algorithm : algorithms) {
        const CipherEngine engine(settingsFor(algorithm.provider, algorithm.id));
        for (std::size_t size : sizes) {
            SCOPED_TRACE(::testing::Message()
                         << std::hex << algorithm.id << std::dec << " size " << size);
            const std::string content = patterned(size);
            TestDevice::writeHostFile(host("data.bin"), content);
            ASSERT_EQ(engine.encryptFile(u"\\data.bin", {u"Пароль"}), result::Success);
            // The options leave the delete flag unset, so the source survives encryption.
            EXPECT_TRUE(std::filesystem::exists(host("data.bin")));
            const std::uintmax_t encryptedSize = std::filesystem::file_size(host("data_bin.zxf"));
            // RC4 is a stream cipher and adds nothing. The block ciphers always pad to the next
            // multiple of 8, even when the size already is one: 0→8, 7→8, 8→16, 9→16.
            const std::size_t expectedCipher =
                algorithm.id == crypto::alg::Rc4 ? size : (size / 8 + 1) * 8;
            // A 64-byte fixed header, then the provider name in UTF-16 at 2 bytes per character,
            // then the cipher text.
            EXPECT_EQ(encryptedSize, 64 + 2 * algorithm.provider.size() + expectedCipher);

            std::filesystem::remove(host("data.bin"));
            // The stored extension "bin" turns "data_bin.zxf" back into "data.bin".
            ASSERT_EQ(engine.decryptFile(u"\\data_bin.zxf", {u"Пароль"}), result::Success);
            EXPECT_EQ(TestDevice::readHostFile(host("data.bin")), content);
            std::filesystem::remove(host("data_bin.zxf"));
            // Only the decrypted file remains, so neither direction left a temporary behind.
            EXPECT_EQ(storeNames(), std::vector<std::string>{"data.bin"});  // no temporary files
        }
    }
}

TEST_F(CipherEngineTest, WrongPasswordLeavesNoOutputAndKeepsTheSource) {
    const CipherEngine engine(settingsFor(crypto::kEnhancedProvider, crypto::alg::Rc2));
    // A multiple of the chunk size: the last block is checked even then.
    for (std::size_t size : {100u, 65536u}) {
        TestDevice::writeHostFile(host("secret.txt"), patterned(size));
        ASSERT_EQ(engine.encryptFile(u"\\secret.txt", {u"right", true}), result::Success);
        // The true in the options asks for the source to be deleted after encryption.
        EXPECT_FALSE(std::filesystem::exists(host("secret.txt")));  // deleted as asked
        EXPECT_EQ(engine.decryptFile(u"\\secret_txt.zxf", {u"wrong", true}), result::WrongPassword);
        // The wrong password produced no output file and did not delete the encrypted source, even
        // though deletion was requested.
        EXPECT_EQ(storeNames(), std::vector<std::string>{"secret_txt.zxf"});
        ASSERT_EQ(engine.decryptFile(u"\\secret_txt.zxf", {u"right", true}), result::Success);
        // With the right password, the delete flag removes the encrypted file.
        EXPECT_EQ(storeNames(), std::vector<std::string>{"secret.txt"});
        std::filesystem::remove(host("secret.txt"));
    }
}

TEST_F(CipherEngineTest, SkipsAndRefusals) {
    const CipherEngine engine(settingsFor(crypto::kBaseProvider, crypto::alg::Rc2));
    TestDevice::writeHostFile(host("a.txt"), "plain");
    RecordingSink sink;
    // Encrypting an encrypted file leaves it untouched.
    ASSERT_EQ(engine.encryptFile(u"\\a.txt", {u"pw"}), result::Success);
    const std::string encrypted = TestDevice::readHostFile(host("a_txt.zxf"));
    // The file already carries the .zxf name and header, so the engine returns without rewriting
    // it.
    EXPECT_EQ(engine.encryptFile(u"\\a_txt.zxf", {u"pw", false, &sink}), result::AlreadyEncrypted);
    EXPECT_EQ(TestDevice::readHostFile(host("a_txt.zxf")), encrypted);
    // A skipped file still reports a single progress message whose wParam is the skipped file's
    // size, so overall progress can move past it.
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].wParam, encrypted.size());

    EXPECT_EQ(engine.decryptFile(u"\\a.txt", {u"pw"}), result::NotEncrypted);
    EXPECT_EQ(engine.decryptFile(u"\\missing.zxf", {u"pw"}), result::CannotOpen);
    // An empty password makes encryption fail rather than produce a file.
    EXPECT_EQ(engine.encryptFile(u"\\a.txt", {u""}), result::EncryptFailed);
    // The tag begins like a real one but is not a known version, so the file reads as damaged
    // rather than as not encrypted.
    TestDevice::writeHostFile(host("fake.zxf"), "ZavroXYZ not a header");
    EXPECT_EQ(engine.decryptFile(u"\\fake.zxf", {u"pw"}), result::BadFile);
}

TEST_F(CipherEngineTest, ProgressMessagesAndCancel) {
    const CipherEngine engine(settingsFor(crypto::kBaseProvider, crypto::alg::Rc4));
    TestDevice::writeHostFile(host("big.bin"), patterned(70000));
    RecordingSink sink;
    ASSERT_EQ(engine.encryptFile(u"\\big.bin", {u"pw", false, &sink}), result::Success);
    // 70000 bytes come in chunks of 32768, 32768 and 4464. Each chunk sends ProgressMainPos and
    // then ProgressOverallPos, after one opening ProgressOverallRange: 1 + 3*2 = 7 messages.
    ASSERT_EQ(sink.messages.size(), 1u + 3 * 2);
    EXPECT_EQ(sink.messages[0].message, support::msg::ProgressOverallRange);
    EXPECT_EQ(sink.messages[0].lParam, 70000);
    EXPECT_EQ(sink.messages[1].message, support::msg::ProgressMainPos);
    EXPECT_EQ(sink.messages[1].wParam, 32768u);
    EXPECT_EQ(sink.messages[2].message, support::msg::ProgressOverallPos);
    // Index 5 is the third chunk's ProgressMainPos; it carries the short tail of 70000 - 65536 =
    // 4464 bytes.
    EXPECT_EQ(sink.messages[5].wParam, 70000u - 65536u);

    RecordingSink cancelling;
    // Cancels on the second ProgressMainPos, partway through the decryption.
    cancelling.chunksBeforeCancel = 2;
    std::filesystem::remove(host("big.bin"));
    EXPECT_EQ(engine.decryptFile(u"\\big_bin.zxf", {u"pw", false, &cancelling}), result::Cancelled);
    // The cancelled decryption leaves no partial big.bin, and the encrypted file is kept.
    EXPECT_EQ(storeNames(), std::vector<std::string>{"big_bin.zxf"});
}

TEST_F(CipherEngineTest, EmptyStoredExtensionGivesANameWithoutOne) {
    const CipherEngine engine(settingsFor(crypto::kBaseProvider, crypto::alg::Des));
    TestDevice::writeHostFile(host("README"), "text");
    ASSERT_EQ(engine.encryptFile(u"\\README", {u"pw"}), result::Success);
    // A file without an extension is encrypted as "README.zxf", and because the stored extension
    // is empty, decrypting gives back the bare name.
    EXPECT_EQ(CipherEngine::decryptionPath(u"\\README.zxf"), u"\\README");
    std::filesystem::remove(host("README"));
    ASSERT_EQ(engine.decryptFile(u"\\README.zxf", {u"pw"}), result::Success);
    EXPECT_EQ(TestDevice::readHostFile(host("README")), "text");
}

// Writes an encrypted file of an older version by hand: header bytes, then the cipher text of the
// content under the given key.
void writeOldFile(const std::filesystem::path& path, std::vector<std::byte> header,
                  crypto::Key& key, const std::string& content) {
    // Eight spare bytes hold the padding block that final encryption may add.
    std::vector<std::byte> data(content.size() + 8);
    std::memcpy(data.data(), content.data(), content.size());
    // The true marks the final block, so padding is applied; the returned length is the cipher
    // text size.
    const std::size_t length = *key.encrypt(data, content.size(), true);
    // The file is the header bytes followed directly by the cipher text.
    header.insert(header.end(), data.begin(), data.begin() + length);
    TestDevice::writeHostFile(
        path, std::string(reinterpret_cast<const char*>(header.data()), header.size()));
}

// Builds a 2.00 or 1.01 header. It has a 16-byte zero-padded tag, two 32-bit fields (1 and 0) and
// 12 UTF-16 extension characters, making 48 bytes. In 2.00 the algorithm and the provider-name
// length follow. Then come the original size and the provider name in little-endian UTF-16. Each
// field is written little-endian.
std::vector<std::byte> oldHeader(const char* tag, bool withProvider, WStringView provider,
                                 std::uint32_t size) {
    std::vector<std::byte> out(16);
    std::memcpy(out.data(), tag, std::strlen(tag));
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
    };
    put32(1);
    put32(0);
    // The extension is written with only its low byte plus a zero high byte, which holds for the
    // ASCII "txt".
    for (char16_t c : std::u16string_view(u"txt\0\0\0\0\0\0\0\0\0", 12)) {
        out.push_back(static_cast<std::byte>(c));
        out.push_back(std::byte{0});
    }
    if (withProvider) {
        put32(crypto::alg::Rc2);
        put32(static_cast<std::uint32_t>(provider.size()));
    }
    put32(size);
    for (char16_t c : provider) {
        out.push_back(static_cast<std::byte>(c & 0xFF));
        out.push_back(static_cast<std::byte>(c >> 8));
    }
    return out;
}

// Derives an RC2 key from the MD5 hash of the given password bytes. This reproduces how the older
// files were keyed, independently of the engine.
crypto::Key keyOf(WStringView providerName, std::span<const std::byte> password) {
    auto provider = crypto::Provider::acquire(providerName);
    auto hash = provider->createHash(crypto::alg::Md5);
    hash->update(password);
    return std::move(provider->deriveKey(crypto::alg::Rc2, *hash)).value();
}

TEST_F(CipherEngineTest, Version1FilesUseHalfThePasswordBytes) {
    // "pass" is 8 bytes in UTF-16; version 1 hashed the first 4: "pa".
    const char16_t half[] = u"pa";
    // Hashes only the first two UTF-16 units, "pa", as 4 bytes; the engine is given the full
    // "pass" and must apply the same halving for a 1.01 file.
    crypto::Key key = keyOf(crypto::kBaseProvider, std::as_bytes(std::span(half, 2)));
    writeOldFile(host("old_txt.zxf"), oldHeader("ZavroZ64 1.01", false, u"", 11), key,
                 "old content");
    const CipherEngine engine(settingsFor(crypto::kBaseProvider, crypto::alg::Rc2));
    ASSERT_EQ(engine.decryptFile(u"\\old_txt.zxf", {u"pass"}), result::Success);
    EXPECT_EQ(TestDevice::readHostFile(host("old.txt")), "old content");
}

TEST_F(CipherEngineTest, Version2Rc2FilesOf40BitsDecryptThroughTheRetry) {
    const char16_t password[] = u"pw";
    crypto::Key key = keyOf(crypto::kEnhancedProvider, std::as_bytes(std::span(password, 2)));
    // The 2.00 header has no field for the effective key length, so the engine has to decrypt this
    // 40-bit RC2 file without being told the length.
    ASSERT_TRUE(key.setEffectiveBits(40).ok());
    writeOldFile(host("v2_txt.zxf"),
                 oldHeader("ZavroZ64 2.00", true, crypto::kEnhancedProvider, 20), key,
                 "twenty bytes of text");
    const CipherEngine engine(settingsFor(crypto::kEnhancedProvider, crypto::alg::Rc2));
    ASSERT_EQ(engine.decryptFile(u"\\v2_txt.zxf", {u"pw"}), result::Success);
    EXPECT_EQ(TestDevice::readHostFile(host("v2.txt")), "twenty bytes of text");
}

}  // namespace
}  // namespace zavro::crypt
