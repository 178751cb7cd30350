/*
 * Runs zavro's zxf command to encrypt and decrypt host files with a password, under a device
 * folder of its own. It checks the paths printed on stdout, the "result N" line that ends stderr,
 * and header bytes of the output. Encrypting a.txt writes a_txt.zxf next to it, and decrypting it
 * restores the original name.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::cli {
namespace {

using zavro::testing::builtProgram;
using zavro::testing::ProgramOutput;
using zavro::testing::runProgram;

// Trailing newlines are dropped and the text after the last remaining newline is returned, or all
// of it when none is left.
std::string lastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n')
        trimmed.pop_back();
    return trimmed.substr(trimmed.rfind('\n') == std::string::npos ? 0 : trimmed.rfind('\n') + 1);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ZxfCommandTest : public ::testing::Test {
protected:
    ProgramOutput zavro(std::vector<std::string> args) {
        return runProgram(builtProgram("zavro"), args,
                          {{"ZAVRO_DEVICE", (m_dir / "device").string()}});
    }
    zavro::testing::TempDir m_dir;
};

TEST_F(ZxfCommandTest, EncryptsAndDecryptsHostFilesWithEveryCipher) {
    // "3des" checks that algorithm names match regardless of case. Each round recreates notes.txt
    // and removes the .zxf, so rounds do not affect each other.
    for (const char* algorithm : {"RC2", "RC4", "DES", "3DES TWO KEY", "3des"}) {
        SCOPED_TRACE(algorithm);
        const auto file = m_dir / "notes.txt";
        std::ofstream(file) << "Заметки " << algorithm;
        // --delete-source removes the plain file, which the check below confirms. Password and
        // content are non-ASCII UTF-8.
        const auto encrypted = zavro({"zxf", "encrypt", file.string(), "--password", "Пароль",
                                      "--algorithm", algorithm, "--delete-source"});
        EXPECT_EQ(encrypted.exitCode, 0) << encrypted.err;
        EXPECT_EQ(lastLine(encrypted.err), "result 0");
        EXPECT_EQ(encrypted.out, (m_dir / "notes_txt.zxf").string() + "\n");
        EXPECT_FALSE(std::filesystem::exists(file));

        const auto decrypted =
            zavro({"zxf", "--password=Пароль", "decrypt", (m_dir / "notes_txt.zxf").string()});
        EXPECT_EQ(decrypted.exitCode, 0) << decrypted.err;
        EXPECT_EQ(decrypted.out, file.string() + "\n");
        EXPECT_EQ(readFile(file), std::string("Заметки ") + algorithm);
        std::filesystem::remove(m_dir / "notes_txt.zxf");
    }
}

TEST_F(ZxfCommandTest, FailuresReportTheEngineResult) {
    const std::string plain = (m_dir / "a.txt").string();
    const std::string encrypted = (m_dir / "a_txt.zxf").string();
    std::ofstream(plain) << "data";
    ASSERT_EQ(zavro({"zxf", "encrypt", plain, "--password", "right"}).exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string last;
    };
    // Exit 1 with the engine's result number is for failures on real files. Exit 2 with no checked
    // last line is for usage errors: a missing password, an unknown provider, and --algorithm
    // given to decrypt.
    const Case cases[] = {
        {{"zxf", "decrypt", encrypted, "--password", "wrong"}, 1, "result 1323"},
        {{"zxf", "encrypt", encrypted, "--password", "x"}, 1, "result 2"},
        {{"zxf", "decrypt", plain, "--password", "x"}, 1, "result 1"},
        {{"zxf", "decrypt", (m_dir / "none.zxf").string(), "--password", "x"}, 1, "result 6"},
        {{"zxf", "encrypt", plain}, 2, ""},
        {{"zxf", "encrypt", plain, "--password", "x", "--provider", "Nope"}, 2, ""},
        {{"zxf", "decrypt", encrypted, "--password", "x", "--algorithm", "RC4"}, 2, ""},
    };
    for (const Case& c : cases) {
        const auto result = zavro(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (!c.last.empty()) {
            EXPECT_EQ(lastLine(result.err), c.last) << result.err;
        }
    }
    // The failures left the files as they were, and no temporary files.
    EXPECT_EQ(readFile(plain), "data");
    // The count of 3 covers a.txt and a_txt.zxf plus one more entry, so any leftover temporary
    // file would raise it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 3);
}

TEST_F(ZxfCommandTest, ProviderAndAlgorithmAreChosenByName) {
    const std::string plain = (m_dir / "b.txt").string();
    std::ofstream(plain) << "data";
    const auto result = zavro({"zxf", "encrypt", plain, "--password", "x", "--provider",
                               "microsoft base cryptographic provider v1.0", "--algorithm", "rc4"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The header names the provider and RC4 (0x6801) at offset 48.
    const std::string bytes = readFile(m_dir / "b_txt.zxf");
    ASSERT_GT(bytes.size(), 64u);
    // Bytes 48 and 49 hold the algorithm id least significant byte first.
    EXPECT_EQ(static_cast<unsigned char>(bytes[48]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(bytes[49]), 0x68);
    // A 64-byte header, plus the provider's name at two bytes per character, plus 4 more bytes:
    // for the 42-character name that is 64 + 84 + 4 = 152. The name stored is the mixed-case one,
    // although it was given in lower case.
    EXPECT_EQ(bytes.size(),
              64 + 2 * std::string("Microsoft Base Cryptographic Provider v1.0").size() + 4);
}

}  // namespace
}  // namespace zavro::cli
