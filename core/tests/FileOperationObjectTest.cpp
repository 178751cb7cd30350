/*
 * Runs file operation commands against a recording host and checks both the files left on the test
 * device and what the operation asked, reported and announced. The fixture moves a preconfigured
 * RecordingHost into each operation, copies it into m_last before releasing the operation, and
 * then resets the configuration. Because of this, answers set on m_nextHost apply to exactly one
 * run, and the results stay readable afterwards. The cases cover confirmation answers that apply
 * to all, moves within and across volumes, renames, free-name generation, shortcuts, unavailable
 * transports and the recycle bin.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/FileOperationObject.h"
#include "core/RecycleBin.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Utf.h"
#include "support/Texts.h"
#include "testing/BluezMock.h"

namespace zavro::core {
namespace {

using testing::TestDevice;

// One recorded confirmation: the question kind and the path it named.
struct Asked {
    std::uint32_t kind;
    WString path;
};

// Answers questions with a script and remembers everything it was told.
class RecordingHost final : public CommandHost, public CopyLoopControl {
public:
    std::function<Answer(std::uint32_t kind)> answer = [](std::uint32_t) { return Answer::Yes; };
    bool yesToQuestions = true;
    std::vector<Asked> asked;
    std::vector<std::uint32_t> errors;
    std::vector<WString> failures;
    std::vector<std::pair<std::uint32_t, WString>> changes;

    Answer confirm(std::uint32_t kind, WStringView path, WStringView) override {
        asked.push_back({kind, WString(path)});
        return answer(kind);
    }
    bool reportError(std::uint32_t message, WStringView, ErrorCode) override {
        errors.push_back(message);
        return true;
    }
    void notify(std::uint32_t change, WStringView path) override {
        changes.emplace_back(change, WString(path));
    }
    CopyLoopControl& copyLoop() override { return *this; }
    bool ask(WStringView, WStringView) override { return yesToQuestions; }
    void inform(WStringView text, WStringView) override { failures.emplace_back(text); }
    void reportFailure(WStringView text) override { failures.emplace_back(text); }
    void showProperties(std::span<const WString>) override {}
};

class FileOperationObjectTest : public ::testing::Test {
protected:
    // Runs a command on items given by path; the host stays readable after the object is gone.
    int run(std::uint32_t command, std::vector<WString> paths, const void* target = nullptr) {
        const FileItems files(paths);
        auto host = std::make_unique<RecordingHost>(std::move(m_nextHost));
        m_host = host.get();
        ZShellFileOperation* operation = makeFileOperation(std::move(host), files.items, 0);
        const int result = operation->InvokeCommand(command, target, 0);
        m_last = *m_host;
        operation->Release();
        m_nextHost = RecordingHost();
        return result;
    }
    // What QueryCommand answers for items given by path.
    int query(std::uint32_t command, std::vector<WString> paths) {
        const FileItems files(paths);
        ZShellFileOperation* operation =
            makeFileOperation(std::make_unique<RecordingHost>(), files.items, 0);
        const int result = operation->QueryCommand(command);
        operation->Release();
        return result;
    }
    // The target item is owned by this frame and outlives the run it is passed to.
    int runInto(std::uint32_t command, std::vector<WString> paths, const WString& folder) {
        Pidl* target = nullptr;
        EXPECT_EQ(ZShellCreateFilePidl(folder.c_str(), &target), 0);
        ItemPtr owned(target);
        return run(command, std::move(paths), target);
    }
    void write(const std::string& path, const std::string& text = "x") {
        TestDevice::writeHostFile(m_device.store() / path, text);
    }
    bool exists(const std::string& path) const {
        return std::filesystem::exists(m_device.store() / path);
    }
    // A stat failure leaves the zero-initialised struct untouched and yields inode 0.
    static ino_t inode(const std::filesystem::path& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_ino;
    }

    CoreTestDevice m_device;
    RecordingHost m_nextHost;
    RecordingHost* m_host = nullptr;
    RecordingHost m_last;
};

// a and b are plain overwrites, while c and d overwrite read-only files. A YesToAll answer covers
// only the kind of question it was given. So one question of each kind is asked, and all four
// files still get their new contents.
TEST_F(FileOperationObjectTest, YesToAllForOverwritesStillAsksForReadOnlyFiles) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        write(std::string("Temp/") + name, "new");
        write(std::string("My Documents/") + name, "old");
    }
    ASSERT_TRUE(fs::setAttributes(u"\\My Documents\\c.txt", fs::attr::ReadOnly).ok());
    ASSERT_TRUE(fs::setAttributes(u"\\My Documents\\d.txt", fs::attr::ReadOnly).ok());
    m_nextHost.answer = [](std::uint32_t) { return Answer::YesToAll; };
    EXPECT_EQ(runInto(command::Copy,
                      {u"\\Temp\\a.txt", u"\\Temp\\b.txt", u"\\Temp\\c.txt", u"\\Temp\\d.txt"},
                      u"\\My Documents"),
              0);
    // One question per kind: the plain overwrite once, the read-only overwrite once.
    ASSERT_EQ(m_last.asked.size(), 2u);
    std::vector<std::uint32_t> kinds{m_last.asked[0].kind, m_last.asked[1].kind};
    std::sort(kinds.begin(), kinds.end());
    // The two kinds are sorted first, so the check does not depend on which question came first.
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{0x2, 0x20000002}));
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        std::ifstream in(m_device.store() / "My Documents" / name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new") << name;
    }
}

// The items alternate between read-only and plain, starting with r1. The first question therefore
// has the read-only kind, and its YesToAll also covers the plain files, so p2 and r2 go without
// another question.
TEST_F(FileOperationObjectTest, DeletionAnswersForAllFollowTheKindRule) {
    // Yes to all on a read-only file covers plain files; the read-only kind is asked once.
    write("Temp/r1.txt");
    write("Temp/r2.txt");
    write("Temp/p1.txt");
    write("Temp/p2.txt");
    for (const auto* path : {u"\\Temp\\r1.txt", u"\\Temp\\r2.txt"})
        ASSERT_TRUE(fs::setAttributes(path, fs::attr::ReadOnly).ok());
    m_nextHost.answer = [](std::uint32_t) { return Answer::YesToAll; };
    EXPECT_EQ(run(command::Delete,
                  {u"\\Temp\\r1.txt", u"\\Temp\\p1.txt", u"\\Temp\\r2.txt", u"\\Temp\\p2.txt"}),
              0);
    ASSERT_EQ(m_last.asked.size(), 1u);
    EXPECT_EQ(m_last.asked[0].kind, 0x20000001u);
    EXPECT_FALSE(exists("Temp/p2.txt"));
    EXPECT_FALSE(exists("Temp/r2.txt"));

    // No to all on a plain deletion also refuses full folders.
    write("Temp/q.txt");
    write("Temp/Full/inside.txt");
    m_nextHost.answer = [](std::uint32_t) { return Answer::NoToAll; };
    // The run still returns 0 even though the folder was refused.
    EXPECT_EQ(run(command::Delete, {u"\\Temp\\q.txt", u"\\Temp\\Full"}), 0);
    EXPECT_EQ(m_last.asked.size(), 1u);
    EXPECT_TRUE(exists("Temp/Full/inside.txt"));
}

// A move inside the store keeps the inode, which shows it was a rename. A move onto the separate
// card mount ends with the file only on the card.
TEST_F(FileOperationObjectTest, MovesRenameWithinAVolumeAndCopyOntoCards) {
    const auto card = m_device.hostFolder("card");
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Card", card, false, true, false}).ok());
    write("Temp/inside.txt", "in");
    write("Temp/out.txt", "out");
    const ino_t before = inode(m_device.store() / "Temp" / "inside.txt");
    EXPECT_EQ(runInto(command::Move, {u"\\Temp\\inside.txt"}, u"\\My Documents"), 0);
    EXPECT_EQ(inode(m_device.store() / "My Documents" / "inside.txt"), before);

    EXPECT_EQ(runInto(command::Move, {u"\\Temp\\out.txt"}, u"\\Card"), 0);
    EXPECT_FALSE(exists("Temp/out.txt"));
    EXPECT_TRUE(std::filesystem::exists(card / "out.txt"));
}

TEST_F(FileOperationObjectTest, CopyingAFolderIntoItselfStopsBeforeAnythingIsCopied) {
    write("Temp/Tree/a.txt");
    write("Temp/Tree/Sub/b.txt");
    // The check fails before any copying starts. The run returns non-zero, reports error 4372 and
    // leaves no Tree copy inside Sub.
    EXPECT_NE(runInto(command::Copy, {u"\\Temp\\Tree"}, u"\\Temp\\Tree\\Sub"), 0);
    EXPECT_EQ(m_last.errors, std::vector<std::uint32_t>{4372});
    EXPECT_FALSE(exists("Temp/Tree/Sub/Tree"));
}

// A file in ROM cannot be replaced: the question says so and a yes goes on with the rest.
TEST_F(FileOperationObjectTest, OverwritingARomFileAsksItsOwnQuestion) {
    const auto rom = m_device.hostFolder("rom");
    TestDevice::writeHostFile(rom / "a.txt", "system");
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Rom", rom, true, false, false}).ok());
    write("Temp/a.txt");
    // The return value is not checked. The reported error and the unchanged ROM file are what
    // matter here.
    runInto(command::Copy, {u"\\Temp\\a.txt"}, u"\\Rom");
    EXPECT_EQ(m_last.errors, std::vector<std::uint32_t>{failure::CannotOverwriteRom});
    std::ifstream kept(rom / "a.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "system");
}

TEST_F(FileOperationObjectTest, RenameChecksTheNewName) {
    write("Temp/report.txt");
    struct Case {
        WStringView name;
        bool accepted;
        const char* result;
    };
    // An empty name or one with : or ? is refused with exactly one failure and the file kept. A
    // case-only change is accepted as a real rename.
    const Case cases[] = {
        {u"", false, "Temp/report.txt"},
        {u"a:b.txt", false, "Temp/report.txt"},
        {u"what?.txt", false, "Temp/report.txt"},
        {u"Report.txt", true, "Temp/Report.txt"},  // a change of case only
        {u"final.txt", true, "Temp/final.txt"},
    };
    WString current = u"\\Temp\\report.txt";
    for (const Case& c : cases) {
        const WString name(c.name);
        EXPECT_EQ(run(command::Rename, {current}, name.c_str()) == 0, c.accepted)
            << text::toUtf8(c.name);
        EXPECT_EQ(m_last.failures.size(), c.accepted ? 0u : 1u);
        EXPECT_TRUE(exists(c.result)) << c.result;
        // The current path moves on only after an accepted rename, so the refused cases keep
        // retrying the original report.txt.
        if (c.accepted)
            current = u"\\Temp\\" + name;
    }
    // The last run renamed Report.txt to final.txt, and the change it announced carries the old
    // path, \Temp\Report.txt.
    EXPECT_EQ(m_last.changes.back(),
              std::make_pair(change::ItemChanged, WString(u"\\Temp\\Report.txt")));
}

TEST_F(FileOperationObjectTest, NewFoldersAndDuplicatesTakeFreeNames) {
    // Each run picks the first free name: the plain name first, then suffixes 1 and 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(runInto(command::NewFolder, {}, u"\\Temp"), 0);
    EXPECT_TRUE(exists("Temp/Новая Папка"));
    EXPECT_TRUE(exists("Temp/Новая Папка 1"));
    EXPECT_TRUE(exists("Temp/Новая Папка 2"));
    EXPECT_EQ(m_last.changes.back(),
              std::make_pair(change::FolderCreated, WString(u"\\Temp\\Новая Папка 2")));

    write("Temp/report.txt");
    // The first duplicate has no number, and the second gets (2). Duplicating that first copy
    // gives (3) instead of prefixing it again, so numbering continues from the base name.
    EXPECT_EQ(run(command::Duplicate, {u"\\Temp\\report.txt"}), 0);
    EXPECT_EQ(run(command::Duplicate, {u"\\Temp\\report.txt"}), 0);
    EXPECT_EQ(run(command::Duplicate, {u"\\Temp\\Копия report.txt"}), 0);
    EXPECT_TRUE(exists("Temp/Копия report.txt"));
    EXPECT_TRUE(exists("Temp/Копия (2) report.txt"));
    EXPECT_TRUE(exists("Temp/Копия (3) report.txt"));
}

TEST_F(FileOperationObjectTest, ShortcutsHoldTheQuotedTargetWithItsLength) {
    // The number before # is one more than the length of the quoted text after it. The quoted
    // \Temp\a.txt is 13 characters, which gives 14. With a program, the program comes first and
    // the target follows as a quoted argument: 24 characters, giving 25.
    EXPECT_EQ(shortcutContent(u"\\Temp\\a.txt"), "14#\"\\Temp\\a.txt\"");
    EXPECT_EQ(shortcutContent(u"\\Temp", u"\\Windows\\x.exe"),
              "25#\"\\Windows\\x.exe\" \"\\Temp\"");
    write("Temp/notes.txt");
    EXPECT_EQ(runInto(command::Shortcut, {u"\\Temp\\notes.txt"}, u"\\My Documents"), 0);
    std::ifstream in(m_device.store() / "My Documents" / "notes.lnk");
    // The shortcut replaces the .txt extension with .lnk.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "18#\"\\Temp\\notes.txt\"");
}

TEST_F(FileOperationObjectTest, CardsAreNeverFormattedHere) {
    const auto card = m_device.hostFolder("card");
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Card", card, false, true, false}).ok());
    TestDevice::writeHostFile(card / "photo.jpg", "keep");
    // yesToQuestions defaults to true, so the warning is answered yes. The format is still refused
    // with a single failure naming the card, and its file survives.
    EXPECT_NE(run(command::Format, {u"\\Card"}), 0);  // the warning answered yes
    ASSERT_EQ(m_last.failures.size(), 1u);
    EXPECT_NE(m_last.failures[0].find(u"\\Card"), WString::npos);
    EXPECT_TRUE(std::filesystem::exists(card / "photo.jpg"));
}

TEST_F(FileOperationObjectTest, MailAttachesTheFileAndTheMissingTransportsAreGreyed) {
    write("Temp/a b.txt");
    write("Temp/c.txt");
    const auto bin = m_device.hostFolder("bin");
    const auto out = m_device.temp() / "mail.out";
    // A recorder placed first on PATH stands in for xdg-email, and PATH is restored after the run.
    TestDevice::writeArgumentRecorder(bin / "xdg-email", out);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    EXPECT_EQ(query(command::Mail, {u"\\Temp\\a b.txt"}), 0);
    // Mail is offered for a single file only; with two files the query answers -1.
    EXPECT_EQ(query(command::Mail, {u"\\Temp\\a b.txt", u"\\Temp\\c.txt"}), -1);
    EXPECT_EQ(run(command::Mail, {u"\\Temp\\a b.txt"}), 0);
    // The recorder writes a line per argument.
    for (int i = 0; i < 500 && std::ranges::count(TestDevice::readHostFile(out), '\n') < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(TestDevice::readHostFile(out),
              "--attach\n" + (m_device.store() / "Temp" / "a b.txt").string() + "\n");

    // No Bluetooth here: the host's system bus, if any, is out of the test's reach.
    const zavro::testing::SystemBusAddress noBus(zavro::testing::SystemBusAddress::nowhere());
    // Each unavailable transport is greyed in the query and, when run anyway, fails with one fixed
    // message.
    for (std::uint32_t command : {command::Infrared, command::Obex, command::Bluetooth}) {
        EXPECT_EQ(query(command, {u"\\Temp\\c.txt"}), -1) << command;
        EXPECT_NE(run(command, {u"\\Temp\\c.txt"}), 0) << command;
        ASSERT_EQ(m_last.failures.size(), 1u);
        EXPECT_EQ(m_last.failures[0], u"Эта функция недоступна на этом устройстве.");
    }
}

TEST_F(FileOperationObjectTest, RecycledItemsComeBackAndTheBinEmpties) {
    write("My Documents/a.txt", "first");
    // A delete moves the file into ~Recycled under its own name, and Restore moves it back to its
    // original folder.
    EXPECT_EQ(run(command::Delete, {u"\\My Documents\\a.txt"}), 0);
    ASSERT_TRUE(exists("~Recycled/a.txt"));
    EXPECT_EQ(run(command::Restore, {u"\\~Recycled\\a.txt"}), 0);
    EXPECT_TRUE(exists("My Documents/a.txt"));

    EXPECT_EQ(run(command::Delete, {u"\\My Documents\\a.txt"}), 0);
    m_nextHost.yesToQuestions = false;
    // A no to the emptying question makes EmptyBin return non-zero and keeps the bin. A yes
    // removes the ~Recycled folder itself.
    EXPECT_NE(run(command::EmptyBin, {}), 0);
    EXPECT_TRUE(exists("~Recycled/a.txt"));
    EXPECT_EQ(run(command::EmptyBin, {}), 0);
    EXPECT_FALSE(exists("~Recycled"));
}

}  // namespace
}  // namespace zavro::core
