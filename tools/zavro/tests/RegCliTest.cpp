/*
 * Drives zavro's reg command against registry database files in a temp folder. It writes values of
 * each type, checks the query listing, and round-trips through an exported .reg file into a second
 * database. It also deletes keys and checks exit codes, messages and the language they are in. The
 * reg helper puts the command name in front and passes an optional environment, so tests pick the
 * database with --registry or fall back to the device folder named by ZAVRO_DEVICE.
 */
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::cli {
namespace {

using testing::builtProgram;
using testing::runProgram;

// Takes args by value so it can insert "reg" in front without touching the caller's vector. The
// environment defaults to empty, which leaves the run's language and device to the inherited
// environment.
testing::ProgramOutput reg(std::vector<std::string> args,
                           const std::map<std::string, std::string>& environment = {}) {
    args.insert(args.begin(), "reg");
    return runProgram(builtProgram("zavro"), args, environment);
}

TEST(ZavroReg, SetQueryExportImportAndDelete) {
    testing::TempDir dir;
    const std::string db = (dir / "first.db").string();
    const std::string key =
        "HKEY_LOCAL_MACHINE\\Software\\\xd0\xa2\xd0\xb5\xd1\x81\xd1\x82";  // Тест
    // The writes mix spellings that the query below expects to land on one key: an empty value
    // name for (Default), the abbreviated hklm root with a lower-case path, a lower-case type
    // name, and --registry placed before the subcommand as well as after it.
    const std::vector<std::vector<std::string>> writes = {
        {"set", key, "", "--type", "REG_SZ", "--data", "\xd0\xbf\xd1\x80\xd0\xb8 \"q\""},
        {"set", key, "Count", "--type", "REG_DWORD", "--data", "0xff", "--registry", db},
        {"--registry", db, "set", "hklm\\software\\\xd0\xa2\xd0\xb5\xd1\x81\xd1\x82", "Multi",
         "--type", "reg_multi_sz", "--data", "a", "--data", "b"},
        {"set", key, "Bin", "--type", "REG_BINARY", "--data", "01 02,ff"},
        {"set", key, "Big", "--type", "REG_DWORD_BIG_ENDIAN", "--data", "258"},
    };
    // Each write is copied so that --registry db can be appended to the cases that do not already
    // name the database.
    for (std::vector<std::string> args : writes) {
        if (std::find(args.begin(), args.end(), "--registry") == args.end()) {
            args.insert(args.end(), {"--registry", db});
        }
        const auto result = reg(args);
        EXPECT_EQ(result.exitCode, 0) << args[2] << result.err;
    }
    // Values are listed in the order they were written. DWORDs show in hex with the decimal in
    // brackets: 0xff gives 0xFF (255), and 258 written big-endian gives 0x102 (258). REG_BINARY
    // accepts spaces and commas between bytes.
    const std::string listing =
        "(Default)\tREG_SZ\t\xd0\xbf\xd1\x80\xd0\xb8 \"q\"\n"
        "Count\tREG_DWORD\t0xFF (255)\n"
        "Multi\tREG_MULTI_SZ\ta b\n"
        "Bin\tREG_BINARY\t01 02 FF\n"
        "Big\tREG_DWORD_BIG_ENDIAN\t0x102 (258)\n";
    const auto queried = reg({"query", key, "--registry", db});
    EXPECT_EQ(queried.exitCode, 0) << queried.err;
    EXPECT_EQ(queried.out, listing);

    // The whole registry through a file into a second store; a big-endian DWORD comes back as
    // an ordinary DWORD of the same number.
    const std::string file = (dir / "all.reg").string();
    ASSERT_EQ(reg({"--registry", db, "export", "\\", file}).exitCode, 0);
    const std::string second = (dir / "second.db").string();
    ASSERT_EQ(reg({"--registry", second, "import", file}).exitCode, 0);
    EXPECT_EQ(reg({"--registry", second, "query", key}).out,
              "(Default)\tREG_SZ\t\xd0\xbf\xd1\x80\xd0\xb8 \"q\"\n"
              "Count\tREG_DWORD\t0xFF (255)\n"
              "Multi\tREG_MULTI_SZ\ta b\n"
              "Bin\tREG_BINARY\t01 02 FF\n"
              "Big\tREG_DWORD\t0x102 (258)\n");

    // Value names match regardless of case, so "count" deletes Count. Deleting HKLM\Software then
    // removes the key below it, so the last query fails with exit 1 and "not found".
    EXPECT_EQ(reg({"--registry", db, "delete", key, "count"}).exitCode, 0);
    EXPECT_EQ(reg({"--registry", db, "delete", "HKLM\\Software"}).exitCode, 0);
    const auto gone = reg({"--registry", db, "query", key}, {{"ZAVRO_LANG", "en"}});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_NE(gone.err.find("not found"), std::string::npos);
}

TEST(ZavroReg, UsesTheDeviceRegistryByDefault) {
    testing::TempDir dir;
    // Without --registry, the database is registry.db in the device folder, and the first write
    // creates it.
    const std::map<std::string, std::string> device = {{"ZAVRO_DEVICE", (dir / "device").string()}};
    ASSERT_EQ(reg({"set", "HKCU\\X", "v", "--type", "REG_QWORD", "--data", "0x100000000"}, device)
                  .exitCode,
              0);
    EXPECT_TRUE(std::filesystem::exists(dir / "device" / "registry.db"));
    // A REG_QWORD of 0x100000000 is read back as REG_NONE with its eight bytes least significant
    // first: 00 00 00 00 01 00 00 00.
    EXPECT_EQ(reg({"query", "HKEY_CURRENT_USER\\X"}, device).out,
              "v\tREG_NONE\t00 00 00 00 01 00 00 00\n");
}

TEST(ZavroReg, FailuresAndUsageErrors) {
    testing::TempDir dir;
    const std::string db = (dir / "r.db").string();
    const std::string notReg = (dir / "plain.txt").string();
    std::ofstream(notReg) << "just text\n";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit 1 is for operations that fail on real input and exit 2 for usage errors; message is a
    // substring looked for in stderr. 4294967296 is 2^32, one more than a 32-bit DWORD holds, so
    // the set fails as bad data.
    const Case cases[] = {
        {{"import", notReg}, 1, "zavro reg: The file is not a registry file"},
        {{"import", (dir / "missing.reg").string()}, 1, "(not found)"},
        {{"export", "HKLM\\Missing", (dir / "x.reg").string()}, 1, "(not found)"},
        {{"query", "HKEY_NOWHERE\\X"}, 2, "root key"},
        {{"set", "HKLM\\X", "v", "--type", "REG_DWORD", "--data", "4294967296"}, 2, "data"},
        {{"set", "HKLM\\X", "v", "--type", "REG_BINARY", "--data", "abc"}, 2, "data"},
        {{"set", "HKLM\\X", "v", "--type", "REG_WHATEVER"}, 2, "unknown type"},
        {{"set", "HKLM\\X", "v"}, 2, "Usage"},
        {{"delete", "HKLM\\Missing"}, 1, "not found"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"query", "HKLM", "--bogus"}, 2, "unknown option"},
    };
    for (Case c : cases) {
        c.args.insert(c.args.end(), {"--registry", db});
        const auto result = reg(c.args, {{"ZAVRO_LANG", "en"}});  // the English messages
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << " " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args[0] << " " << result.err;
    }
}

// The .reg reports speak the desktop's language when neither the run nor the device says.
TEST(ZavroReg, ReportsInTheLanguageOfTheDesktop) {
    testing::TempDir dir;
    const std::string bad = (dir / "bad.reg").string();
    // A key line with nothing before it is enough for import to refuse the file as not a registry
    // file.
    std::ofstream(bad) << "[HKEY_LOCAL_MACHINE\\Software]\n";
    const std::pair<std::string, std::string> cases[] = {
        {"en_US.UTF-8", "zavro reg: The file is not a registry file\n"},
        // "Указанный файл не является файлом разделов Реестра"
        {"ru_RU.UTF-8",
         "zavro reg: \xd0\xa3\xd0\xba\xd0\xb0\xd0\xb7\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb9 "
         "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb \xd0\xbd\xd0\xb5 "
         "\xd1\x8f\xd0\xb2\xd0\xbb\xd1\x8f\xd0\xb5"
         "\xd1\x82\xd1\x81\xd1\x8f \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb\xd0\xbe\xd0\xbc "
         "\xd1\x80\xd0\xb0\xd0\xb7\xd0\xb4\xd0\xb5\xd0\xbb\xd0\xbe\xd0\xb2 "
         "\xd0\xa0\xd0\xb5\xd0\xb5\xd1\x81\xd1\x82\xd1\x80\xd0\xb0\n"},
    };
    for (const auto& [locale, message] : cases) {
        // LC_ALL, LC_MESSAGES and ZAVRO_LANG are set empty so that LANG alone picks the language,
        // and the fresh device folder says nothing of its own.
        const auto result = reg({"import", bad}, {{"LANG", locale},
                                                  {"LC_ALL", ""},
                                                  {"LC_MESSAGES", ""},
                                                  {"ZAVRO_LANG", ""},
                                                  {"ZAVRO_DEVICE", (dir / "device").string()}});
        EXPECT_EQ(result.exitCode, 1) << locale;
        EXPECT_EQ(result.err, message) << locale;
    }
}

}  // namespace
}  // namespace zavro::cli
