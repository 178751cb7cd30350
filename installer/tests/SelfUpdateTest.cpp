/*
 * Tests the self-update helpers. The first test checks how the name of the downloaded copy is made
 * from the program's name, and how the program's name is found again from the copy. The second
 * checks that a downloaded program's header must match the running program's header. The last two
 * check the replacement inside a temporary folder. replaceProgram swaps the new contents in and
 * leaves the copy in place. deleteNewCopy, called with the program path, removes the copy, after
 * which the program is the only file left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "installer/SelfUpdate.h"
#include "testing/TempDir.h"

namespace zavro::installer {
namespace {

namespace fsys = std::filesystem;

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string contents(const fsys::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Keeps at most the first 64 bytes, which is the part builtForThisMachine compares. A shorter file
// yields fewer bytes.
std::vector<std::byte> head(const fsys::path& file) {
    const std::string bytes = contents(file).substr(0, 64);
    const auto* data = reinterpret_cast<const std::byte*>(bytes.data());
    return {data, data + bytes.size()};
}

TEST(SelfUpdate, NewCopyNamesGoBothWays) {
    EXPECT_EQ(newCopyPath("/a/WebInstaller.exe"), fsys::path("/a/WebInstaller_new.exe"));
    EXPECT_EQ(replacedProgram("/a/WebInstaller_new.exe"), fsys::path("/a/WebInstaller.exe"));
    // A name without the "_new" suffix gives no program. Neither does a name that is only the
    // suffix, so an empty program name never comes back.
    EXPECT_EQ(replacedProgram("/a/WebInstaller.exe"), std::nullopt);
    EXPECT_EQ(replacedProgram("/a/_new.exe"), std::nullopt);
}

TEST(SelfUpdate, OnlyProgramsForThisMachineAreTaken) {
    // The running test binary's own header is both the candidate and the reference, so this first
    // check must pass on any build machine.
    const std::vector<std::byte> own = head("/proc/self/exe");
    EXPECT_TRUE(builtForThisMachine(own, own));

    std::vector<std::byte> other = own;
    // Bytes 18 and 19 hold the ELF machine field in little-endian order. Changing only that field
    // must be enough to refuse the program.
    other[18] = std::byte{0x28};  // EM_ARM
    other[19] = std::byte{0};
    EXPECT_FALSE(builtForThisMachine(other, own));
    std::vector<std::byte> otherClass = own;
    // Byte 4 is the ELF class, 1 for 32-bit and 2 for 64-bit. Flipping it shows that word size is
    // compared as well as machine.
    otherClass[4] = otherClass[4] == std::byte{1} ? std::byte{2} : std::byte{1};
    EXPECT_FALSE(builtForThisMachine(otherClass, own));
    // An error page or a program of another system.
    const std::string page = "<html><body>not found</body></html>";
    const auto* bytes = reinterpret_cast<const std::byte*>(page.data());
    EXPECT_FALSE(builtForThisMachine({bytes, page.size()}, own));
    // An empty buffer is refused outright.
    EXPECT_FALSE(builtForThisMachine({}, own));
}

TEST(SelfUpdate, ReplacingKeepsTheProgramWholeUntilTheSwap) {
    zavro::testing::TempDir dir;
    const fsys::path program = dir / "WebInstaller.exe";
    const fsys::path copy = dir / "WebInstaller_new.exe";
    std::ofstream(program) << "old program";
    std::ofstream(copy) << "new program";

    ASSERT_TRUE(replaceProgram(copy, program).ok());
    EXPECT_EQ(contents(program), "new program");
    // replaceProgram must leave the owner's execute bit set on the swapped-in program.
    EXPECT_NE(fsys::status(program).permissions() & fsys::perms::owner_exec, fsys::perms::none);
    // The copy stays until the replaced program removes it.
    EXPECT_TRUE(fsys::exists(copy));
    ASSERT_TRUE(deleteNewCopy(program).ok());
    EXPECT_FALSE(fsys::exists(copy));
    // Exactly one entry means no backup or temporary file is left in the folder.
    EXPECT_EQ(std::distance(fsys::directory_iterator(dir.path()), fsys::directory_iterator()), 1);
}

TEST(SelfUpdate, AFailedReplacementLeavesTheOldProgram) {
    zavro::testing::TempDir dir;
    const fsys::path program = dir / "WebInstaller.exe";
    std::ofstream(program) << "old program";
    // The missing source must fail before the old program is touched. The count below shows that
    // no partial file appears either.
    EXPECT_FALSE(replaceProgram(dir / "missing_new.exe", program).ok());
    EXPECT_EQ(contents(program), "old program");
    EXPECT_EQ(std::distance(fsys::directory_iterator(dir.path()), fsys::directory_iterator()), 1);
}

}  // namespace
}  // namespace zavro::installer
