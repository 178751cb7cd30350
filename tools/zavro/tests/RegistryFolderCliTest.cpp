// zavro ls and the file commands on registry paths, through the registry module.

#include <gtest/gtest.h>

#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::cli {
namespace {

using zavro::testing::builtProgram;
using zavro::testing::runProgram;

// Every run shares one device folder in the temp dir and asks for English messages. set writes one
// value under HKLM\Software\Zavro\Test and asserts that the write succeeded.
class RegistryFolderCliTest : public ::testing::Test {
protected:
    zavro::testing::ProgramOutput run(const std::vector<std::string>& args) {
        return runProgram(builtProgram("zavro"), args,
                          {{"ZAVRO_DEVICE", (m_dir / "device").string()}, {"ZAVRO_LANG", "en"}});
    }
    void set(const std::string& name, const std::string& type, const std::string& data) {
        const auto result =
            run({"reg", "set", "HKLM\\Software\\Zavro\\Test", name, "--type", type, "--data", data});
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    zavro::testing::TempDir m_dir;
};

// The device is fresh: the module registered itself at zavro's first command.
TEST_F(RegistryFolderCliTest, LsListsKeysAndValuesAsTheListShowsThem) {
    set("Count", "REG_DWORD", "0xff");
    set("Name", "REG_SZ", "text");
    // A value under Test\Sub makes Sub a subkey of Test for the listings below.
    ASSERT_EQ(run({"reg", "set", "HKLM\\Software\\Zavro\\Test\\Sub", "v", "--type", "REG_SZ",
                   "--data", "1"})
                  .exitCode,
              0);
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Registry listings put subkeys first, then (Default), which reads "(value not set)" when it
    // was never written, then values in the order they were written. Column 32 holds the data
    // here. Zavro already holds Explorer besides Test. The lower-case path still matches, and
    // --desc reverses the values (Name before Count) while Sub and (Default) stay in front.
    // --paths prints each full path without the leading backslash.
    const Case cases[] = {
        {{"ls", "\\HKEY_LOCAL_MACHINE\\Software\\Zavro", "--columns", "name,type,32"},
         "Explorer\t\t\nTest\t\t\n(Default)\tREG_SZ\t(value not set)\n"},
        {{"ls", "\\HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test", "--columns", "name,type,32"},
         "Sub\t\t\n(Default)\tREG_SZ\t(value not set)\nCount\tREG_DWORD\t0xFF (255)\n"
         "Name\tREG_SZ\ttext\n"},
        {{"ls", "\\hkey_local_machine\\software\\zavro\\test", "--columns", "name", "--desc"},
         "Sub\n(Default)\nName\nCount\n"},
        {{"ls", "\\HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test", "--paths", "--columns", "path",
          "--sort", "32"},
         "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Sub\n"
         "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\(Default)\n"
         "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Count\n"
         "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Name\n"},
    };
    for (const Case& c : cases) {
        const auto result = run(c.args);
        EXPECT_EQ(result.exitCode, 0) << c.args[1] << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.args[1];
    }
    EXPECT_EQ(run({"ls", "\\HKEY_LOCAL_MACHINE\\Software\\Zavro\\Missing"}).exitCode, 1);
}

TEST_F(RegistryFolderCliTest, FileCommandsWorkOnKeysAndValues) {
    set("Name", "REG_SZ", "text");
    ASSERT_EQ(run({"reg", "set", "HKLM\\Software\\Zavro\\Test\\Dest\\Sub", "x", "--type",
                   "REG_SZ", "--data", "1"})
                  .exitCode,
              0);
    const std::string test = "\\HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test";
    struct Step {
        std::vector<std::string> args;
        int exitCode;
        std::string errorPart;  // of what the command said, or empty
        std::string listing;    // names in Test afterwards
    };
    // Each step runs one file command on Test and then lists Test by name, so a refused step must
    // leave the listing unchanged. Moving Other to a path below itself, spelled in other case, is
    // refused with the copy-into-itself message and leaves Other in place.
    const Step steps[] = {
        {{"cp", test + "\\Name", test + "\\Dest"}, 0, "", "Dest\n(Default)\nName\n"},
        // Renames ask first: refused without an answer.
        {{"rename", test + "\\Dest", "Other"}, 1, "", "Dest\n(Default)\nName\n"},
        {{"rename", "--yes", test + "\\Dest", "Other"}, 0, "", "Other\n(Default)\nName\n"},
        {{"mv", "--yes", test + "\\Other", test + "\\other\\SUB"}, 1,
         "Cannot copy \"Other\" into itself.", "Other\n(Default)\nName\n"},
        {{"rm", "--yes", test + "\\Name"}, 0, "", "Other\n(Default)\n"},
    };
    for (const Step& step : steps) {
        const auto result = run(step.args);
        EXPECT_EQ(result.exitCode, step.exitCode) << step.args[0] << ": " << result.err;
        if (!step.errorPart.empty()) {
            EXPECT_NE((result.out + result.err).find(step.errorPart), std::string::npos)
                << result.out << result.err;
        }
        EXPECT_EQ(run({"ls", test, "--columns", "name"}).out, step.listing) << step.args[0];
    }
    // Other holds what was copied into Dest and then renamed: its Sub key, the unset (Default) and
    // the copied Name with its data.
    EXPECT_EQ(run({"ls", test + "\\Other", "--columns", "name,32"}).out,
              "Sub\t\n(Default)\t(value not set)\nName\ttext\n");
}

}  // namespace
}  // namespace zavro::cli
