/*
 * Tests how items are opened on the device: commandArguments builds the argument list from an
 * association's command, isInstalledProgram limits programs to \\Windows and \\Program Files, and
 * parseShortcut reads "count#target" shortcut text. OpenItemDevice makes a TestDevice whose
 * programs, desktop opener and mail starter are scripts that record their arguments. recorded then
 * compares what each one received, one argument per line.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/registry/Settings.h"
#include "platform/sys/OpenItem.h"
#include "platform/sys/Programs.h"
#include "platform/sys/Shortcut.h"
#include "testing/TestDevice.h"

namespace zavro::sys {
namespace {

using testing::TestDevice;

TEST(OpenItem, CommandArgumentsKeepTheFileOneArgument) {
    struct Case {
        const char16_t* command;
        const char16_t* file;
        std::vector<WString> expected;
    };
    // The file fills %1 as a single argument; a command without %1 gets the file appended, and an
    // empty command gives no arguments at all.
    const Case cases[] = {
        {u"\"\\Windows\\v.exe\" \"%1\"", u"\\a b.txt", {u"\\Windows\\v.exe", u"\\a b.txt"}},
        // An unquoted %1 still takes the whole name, blanks and quotes included.
        {u"v.exe %1", u"\\x \"q\".txt", {u"v.exe", u"\\x \"q\".txt"}},
        {u"v.exe -file=%1 -ro", u"\\a b", {u"v.exe", u"-file=\\a b", u"-ro"}},
        // A name holding "%1" itself is not substituted again.
        {u"v.exe %1", u"\\%1.txt", {u"v.exe", u"\\%1.txt"}},
        {u"v.exe", u"\\a b", {u"v.exe", u"\\a b"}},
        {u"", u"\\a", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandArguments(c.command, c.file), c.expected) << testing::utf8(c.command);
}

TEST(OpenItem, OnlyTheInstallFoldersHoldProgramsThatStart) {
    struct Case {
        const char16_t* program;
        bool installed;
    };
    // Matching ignores case, a bare program name counts, and only a whole first folder component
    // qualifies; a ".." step out of \\Windows is refused.
    const Case cases[] = {
        {u"\\Windows\\QuickView.exe", true},
        {u"pword.exe", true},
        {u"\\Program Files\\Tool\\t.exe", true},
        {u"\\windows\\x.exe", true},
        {u"\\Home\\x.exe", false},
        {u"\\Storage Card\\x.exe", false},
        {u"\\Windows", false},
        {u"\\WindowsX\\a.exe", false},
        {u"\\Windows\\..\\Home\\x.exe", false},
        {u"\\Program Files Old\\x.exe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isInstalledProgram(c.program), c.installed) << testing::utf8(c.program);
}

TEST(OpenItem, ShortcutsParseOrFail) {
    const auto plain = parseShortcut("13#\"\\Temp\\a b\"");
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->target, u"\\Temp\\a b");
    EXPECT_TRUE(plain->arguments.empty());
    // The count cuts what follows; a program shortcut keeps its argument.
    const auto program = parseShortcut("26#\"\\Windows\\v.exe\" \"\\Temp\\x\"\r\ntrailing");
    ASSERT_TRUE(program.ok());
    EXPECT_EQ(program->target, u"\\Windows\\v.exe");
    EXPECT_EQ(program->arguments, std::vector<WString>{u"\\Temp\\x"});
    // A count larger than the text takes whatever is there; an unquoted target is also accepted.
    EXPECT_EQ(parseShortcut("99#calc.exe")->target, u"calc.exe");
    // Refused forms: empty text, no count, no '#', a count that is not a number, nothing after
    // '#', and an empty quoted target.
    for (const char* bad : {"", "#x", "12", "x#\\a", "5#", "3#\"\""})
        EXPECT_FALSE(parseShortcut(bad).ok()) << bad;
}

// A device whose programs and desktop opener are scripts that write down their arguments.
class OpenItemDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so that TearDown can restore PATH after the fake opener folder has been put in
        // front of it.
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // xdg-open and xdg-email in this folder are found first on PATH, so the desktop and mail
        // paths start recorders.
        const auto bin = device.hostFolder("bin");
        writeRecorder(bin / "xdg-open", "desktop");
        writeRecorder(bin / "xdg-email", "mail");
        setenv("PATH", (bin.string() + ":" + m_savedPath).c_str(), 1);
        // The viewer is in the install folder and tool.exe is under Program Files, so both may
        // start; download.exe in Temp may not.
        writeRecorder(device.install() / "viewer.exe", "viewer");
        writeRecorder(device.store() / "Temp" / "download.exe", "download");
        writeRecorder(device.store() / "Program Files" / "Tool" / "tool.exe", "tool");
        TestDevice::writeHostFile(device.store() / "Temp" / "a b.txt", "text");
        TestDevice::writeHostFile(device.store() / "Temp" / "page.html", "<p>");
        // Maps .txt to txtfile with an open command of viewer.exe "%1"; the empty value name
        // writes the key's default value.
        ASSERT_TRUE(
            registry::writeString(registry::RootKey::ClassesRoot, u".txt", {}, u"txtfile").ok());
        ASSERT_TRUE(registry::writeString(registry::RootKey::ClassesRoot,
                                          u"txtfile\\Shell\\Open\\Command", {},
                                          u"viewer.exe \"%1\"")
                        .ok());
    }
    void TearDown() override { setenv("PATH", m_savedPath.c_str(), 1); }

    void writeRecorder(const std::filesystem::path& path, const std::string& name) {
        // Each recorder writes its arguments to temp/<name>.out, which recorded reads back.
        TestDevice::writeArgumentRecorder(path, device.temp() / (name + ".out"));
    }

    // What a recorder was started with, once it ended.
    std::string recorded(Result<Process> started, const std::string& name) {
        // A failed start turns into text that holds the error number, so the comparison shows why
        // it failed.
        if (!started)
            return "failed " + std::to_string(started.error());
        EXPECT_TRUE(started->wait(10000));
        const auto out = device.temp() / (name + ".out");
        const std::string text = TestDevice::readHostFile(out);
        // Removing the output lets a later call with the same recorder be read fresh.
        std::filesystem::remove(out);
        return text;
    }

    TestDevice device;
    std::string m_savedPath;
};

TEST_F(OpenItemDevice, AnAssociationStartsItsProgramWithTheFileAsOneArgument) {
    EXPECT_EQ(recorded(openItem(u"\\Temp\\a b.txt"), "viewer"), "\\Temp\\a b.txt\n");
    // A verb the association lacks falls back to "Open".
    EXPECT_EQ(recorded(openItem(u"\\Temp\\a b.txt", kVerbOpenDoc), "viewer"), "\\Temp\\a b.txt\n");
}

TEST_F(OpenItemDevice, ADocumentWithoutAssociationGoesToTheDesktop) {
    // Without an association the file goes to the desktop opener by its host path, not the device
    // path.
    EXPECT_EQ(recorded(openItem(u"\\Temp\\page.html"), "desktop"),
              (device.store() / "Temp" / "page.html").string() + "\n");
}

TEST_F(OpenItemDevice, ProgramsStartOnlyFromTheInstallFolders) {
    // A program opened directly receives no arguments, which is recorded as a single empty line.
    EXPECT_EQ(recorded(openItem(u"\\Program Files\\Tool\\tool.exe"), "tool"), "\n");
    const auto refused = openItem(u"\\Temp\\download.exe");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), err::AccessDenied);
    // The refused program was never started, so it wrote no output.
    EXPECT_FALSE(std::filesystem::exists(device.temp() / "download.out"));
    // An association naming a program outside them is refused as well.
    ASSERT_TRUE(registry::writeString(registry::RootKey::ClassesRoot,
                                      u"txtfile\\Shell\\Open\\Command", {},
                                      u"\\Temp\\download.exe %1")
                    .ok());
    EXPECT_EQ(openItem(u"\\Temp\\a b.txt").error(), err::AccessDenied);
}

TEST_F(OpenItemDevice, ShortcutsAreFollowed) {
    TestDevice::writeHostFile(device.store() / "Temp" / "doc.lnk", "15#\"\\Temp\\a b.txt\"");
    EXPECT_EQ(recorded(openItem(u"\\Temp\\doc.lnk"), "viewer"), "\\Temp\\a b.txt\n");
    TestDevice::writeHostFile(device.store() / "Temp" / "prog.lnk",
                              "30#\"\\Windows\\viewer.exe\" \"x y\" z");
    // The quoted "x y" stays one argument and z is a second one.
    EXPECT_EQ(recorded(openItem(u"\\Temp\\prog.lnk"), "viewer"), "x y\nz\n");
    TestDevice::writeHostFile(device.store() / "Temp" / "bad.lnk", "20#\\Temp\\download.exe");
    // A shortcut to a program outside the install folders is refused like a direct open.
    EXPECT_EQ(openItem(u"\\Temp\\bad.lnk").error(), err::AccessDenied);
    TestDevice::writeHostFile(device.store() / "Temp" / "loop.lnk", "14#\\Temp\\loop.lnk");
    // A shortcut that points at itself must end in failure.
    EXPECT_FALSE(openItem(u"\\Temp\\loop.lnk").ok());
    EXPECT_EQ(openItem(u"\\Temp\\missing.txt").error(), err::FileNotFound);
}

TEST_F(OpenItemDevice, MailAttachesEachFileByItsHostPath) {
    const WString both[] = {u"\\Temp\\a b.txt", u"\\Temp\\page.html"};
    // Each attachment is passed as --attach followed by its host path, in the order given.
    EXPECT_EQ(recorded(startMailWithAttachments(both), "mail"),
              "--attach\n" + (device.store() / "Temp" / "a b.txt").string() + "\n--attach\n" +
                  (device.store() / "Temp" / "page.html").string() + "\n");
    const WString missing[] = {u"\\Temp\\missing.txt"};
    EXPECT_EQ(startMailWithAttachments(missing).error(), err::FileNotFound);
    // One missing file fails the whole call before the mail program is started.
    EXPECT_FALSE(std::filesystem::exists(device.temp() / "mail.out"));
}

}  // namespace
}  // namespace zavro::sys
