/*
 * Runs zavro's zip command on a temporary source tree and checks what scripts depend on: the final
 * "result N" line on stderr, tab-separated listings, relative paths, extraction that does not
 * overwrite, and failure messages in words. Archives it writes are also tested with the system
 * unzip. The last test runs zavro under a shell with a file-size limit to check that a failed
 * rewrite keeps the old archive.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::cli {
namespace {

using testing::builtProgram;
using testing::runProgram;

// Returns the last non-empty line without its newline. For "a\nresult 0\n\n", the trailing
// newlines are cut, rfind finds the newline before "result 0", and that line is returned. With no
// newline left, rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back.
std::string lastLine(const std::string& text) {
    const std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.rfind('\n') + 1);
}

class ZipCommand : public ::testing::Test {
protected:
    testing::TempDir m_temp;

    void SetUp() override {
        std::filesystem::create_directories(m_temp / "src" / "sub");
        std::ofstream(m_temp / "src" / "a.txt") << "alpha";
        std::ofstream(m_temp / "src" / "sub" / "b.txt") << "beta";
    }

    // Runs `zavro zip ...` on a device of its own, in English; host paths lie outside its mounts.
    testing::ProgramOutput zip(std::vector<std::string> args) {
        args.insert(args.begin(), "zip");
        return runProgram(builtProgram("zavro"), args,
                          {{"ZAVRO_DEVICE", (m_temp / "device").string()}, {"ZAVRO_LANG", "en"}});
    }
};

// Relative archive, base folder and destination all start at the working folder.
TEST_F(ZipCommand, TakesRelativePaths) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_temp.path());
    // The arguments are the archive, the base folder, then entries relative to that base: the file
    // a.txt and the folder sub.
    const auto added = zip({"add", "t.zip", "src", "a.txt", "sub"});
    const auto extracted = zip({"extract", "t.zip", "out"});
    // The working folder is restored right after the two runs, so the checks and later tests do
    // not run inside the temp folder.
    std::filesystem::current_path(before);
    EXPECT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(runProgram("/usr/bin/unzip", {"-tq", (m_temp / "t.zip").string()}).exitCode, 0);
    EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
    EXPECT_TRUE(std::filesystem::exists(m_temp / "out" / "sub" / "b.txt"));
}

// A failure says in words what failed and on which archive before the machine-readable line.
TEST_F(ZipCommand, FailuresAreSaidInWordsBeforeTheResult) {
    const auto missing = zip({"test", (m_temp / "missing.zip").string()});
    EXPECT_EQ(missing.exitCode, 1);
    const std::string firstLine = missing.err.substr(0, missing.err.find('\n'));
    EXPECT_NE(firstLine.find("test '"), std::string::npos) << missing.err;
    EXPECT_NE(firstLine.find("missing.zip' failed: "), std::string::npos) << missing.err;
    // Requires at least one character after "failed: ", which is 8 characters long, so that a
    // reason follows.
    EXPECT_GT(firstLine.size(), firstLine.find("failed: ") + 8) << "no reason given";
    EXPECT_EQ(lastLine(missing.err).rfind("result ", 0), 0u);
}

TEST_F(ZipCommand, KeepsItsContractWithScripts) {
    const std::string archive = (m_temp / "t.zip").string();
    auto added = zip({"add", archive, (m_temp / "src").string(), "a.txt", "sub", "--level", "9"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(lastLine(added.err), "result 0");
    EXPECT_EQ(runProgram("/usr/bin/unzip", {"-tq", archive}).exitCode, 0);

    const auto listed = zip({"list", archive});
    EXPECT_EQ(listed.exitCode, 0);
    // NAME, SIZE, PACKED, time, ENCRYPTED; folders end in "\".
    EXPECT_NE(listed.out.find("a.txt\t5\t"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("sub\\\t0\t0\t"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("sub\\b.txt\t4\t"), std::string::npos) << listed.out;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 3);

    // Extraction never overwrites unless told to.
    std::filesystem::create_directories(m_temp / "out");
    std::ofstream(m_temp / "out" / "a.txt") << "kept";
    const auto extracted = zip({"extract", archive, (m_temp / "out").string()});
    EXPECT_EQ(lastLine(extracted.err), "result 0");
    std::ifstream kept(m_temp / "out" / "a.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_TRUE(std::filesystem::exists(m_temp / "out" / "sub" / "b.txt"));

    EXPECT_EQ(lastLine(zip({"comment", archive, "--set", "note"}).err), "result 0");
    EXPECT_EQ(zip({"comment", archive}).out, "note\n");
    EXPECT_EQ(lastLine(zip({"rename", archive, "a.txt", "c.txt"}).err), "result 0");
    // sub\* removes what lay under sub, so the listing now starts with c.txt, the renamed a.txt.
    EXPECT_EQ(lastLine(zip({"delete", archive, "sub\\*"}).err), "result 0");
    EXPECT_EQ(zip({"list", archive}).out.substr(0, 6), "c.txt\t");

    const auto missing = zip({"test", (m_temp / "none.zip").string()});
    EXPECT_EQ(missing.exitCode, 1);
    // A missing archive gives exit 1 and result 9. add with neither a base folder nor entries
    // gives result 1016 and any non-zero exit.
    EXPECT_EQ(lastLine(missing.err), "result 9");
    const auto bad = zip({"add", archive});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_EQ(lastLine(bad.err), "result 1016");
}

// A rewrite that cannot write its new archive (the file-size limit stands in for a full disk)
// leaves the old archive byte for byte, and no temporary file.
TEST_F(ZipCommand, AFullDiskLeavesTheArchiveAsItWas) {
    const std::string archive = (m_temp / "t.zip").string();
    ASSERT_EQ(zip({"add", archive, (m_temp / "src").string(), "a.txt"}).exitCode, 0);
    const auto bytesOf = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytesOf(archive);
    {
        std::ofstream big(m_temp / "src" / "big.bin", std::ios::binary);
        for (int i = 0; i < 4096; ++i)  // 4 MB that deflate cannot shrink much
            big << std::string(1024, static_cast<char>(i * 7919 % 251));
    }
    // The shell ignores SIGXFSZ so that writes past the limit fail instead of killing the process.
    // It caps file size with ulimit -f 1024, then execs zavro with the rest of the arguments as $0
    // and $@. --level 0 stores the 4 MB big.bin as is, so the new archive cannot fit under the
    // cap.
    const std::vector<std::string> shell{"-c",
                                         "trap '' XFSZ; ulimit -f 1024; exec \"$0\" \"$@\"",
                                         builtProgram("zavro").string(),
                                         "zip",
                                         "add",
                                         archive,
                                         (m_temp / "src").string(),
                                         "big.bin",
                                         "--level",
                                         "0"};
    const auto added =
        runProgram("/bin/sh", shell, {{"ZAVRO_DEVICE", (m_temp / "device").string()}});
    EXPECT_EQ(added.exitCode, 1) << added.err;
    EXPECT_NE(lastLine(added.err), "result 0");
    EXPECT_EQ(bytesOf(archive), before);
    // No entry in the temp folder may start with "zi", so nothing from the failed rewrite is left
    // behind.
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("zi")) << entry.path();
}

}  // namespace
}  // namespace zavro::cli
