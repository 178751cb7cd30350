/*
 * Provides a gtest fixture for archive-folder tests. SetUp mounts the build directory on the
 * device and installs the module. makeArchive builds zip files with the host zip tool, and the
 * helpers resolve device paths to items, list a folder's children and run file operations. A
 * RecordingHost gives out queued answers to confirmations and records what was asked. invoke moves
 * the fixture's queued answers into it and copies its records back once the command has run.
 */
#include "ZipFolderFixture.h"

#include <algorithm>

#include "ArchiveFixture.h"
#include "core/CollectItems.h"
#include "core/FileOperationObject.h"
#include "core/InstalledModules.h"
#include "core/ItemPath.h"
#include "core/ObjectPtr.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"
#include "testing/RunProgram.h"

namespace zavro::zip::testing {

// Records the path before answering. Once the queue is empty every further confirmation gets No,
// so a test that queues too few answers declines the rest.
core::Answer RecordingHost::confirm(std::uint32_t, WStringView path, WStringView) {
    confirmed.emplace_back(path);
    if (answers.empty())
        return core::Answer::No;
    const core::Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

void ZipFolderTest::SetUp() {
    // The built module, seen on the device as "\Program Files\Build\ArchiveFolders.dll", installs
    // itself.
    ASSERT_TRUE(
        fs::MountTable::addMount({u"\\Program Files\\Build", ZAVRO_INSTALL_DIR, true, false, false})
            .ok());
    // This must follow the mount, because the module path resolves only through it.
    ASSERT_TRUE(core::installModule(u"\\Program Files\\Build\\ArchiveFolders.dll"));
}

void ZipFolderTest::makeArchive(const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& files,
                                bool folderEntries) {
    const std::filesystem::path work = m_device.temp() / ("make-" + name);
    // Clears any tree left by an earlier run, so each archive is built from a fresh directory.
    std::filesystem::remove_all(work);
    std::vector<std::string> command = {"zip", "-q", "-X", (store() / (name + ".zip")).string()};
    // Inserting at position 1 keeps "-D" ahead of the archive name; zip's -D stops directory
    // entries from being stored.
    if (!folderEntries)
        command.insert(command.begin() + 1, "-D");
    for (const auto& [path, content] : files) {
        // A trailing '/' marks a folder entry: only the directory is created, and its content
        // string is ignored.
        if (path.ends_with('/')) {
            std::filesystem::create_directories(work / path);
        } else {
            std::filesystem::create_directories((work / path).parent_path());
            zavro::testing::TestDevice::writeHostFile(work / path, content);
        }
        // Paths stay relative to work, which runTool receives along with the command.
        command.push_back(path);
    }
    runTool(work, command);
}

core::ItemPtr ZipFolderTest::item(WStringView path) {
    return core::itemOfPath(path);
}

std::vector<std::string> ZipFolderTest::names(WStringView folder, std::uint32_t flags) {
    std::vector<std::string> result;
    core::ItemPtr folderItem = item(folder);
    // The single "(missing)" entry makes a comparison against an expected list fail visibly
    // instead of matching an empty folder.
    if (!folderItem)
        return {"(missing)"};
    for (const core::ItemPtr& child : core::collectItems(*folderItem, flags)) {
        result.push_back(text::toUtf8(child->folder->GetItemText(
            child.get(), shell::itemText::NameWithExtension, nullptr, 0)));
    }
    return result;
}

int ZipFolderTest::invoke(std::uint32_t command, const std::vector<WString>& paths,
                          const void* target, std::uint32_t options) {
    // owned keeps every item alive while the raw pointers in items are in use.
    std::vector<core::ItemPtr> owned;
    std::vector<Pidl*> items;
    for (const WString& path : paths) {
        owned.push_back(item(path));
        // Returns -100 before any operation is created.
        if (!owned.back())
            return -100;
        items.push_back(owned.back().get());
    }
    auto host = std::make_unique<RecordingHost>();
    host->answers = std::move(m_answers);
    host->owner = m_owner;
    host->askAnswer = m_askAnswer;
    // Taken before the move so that the records can be read after InvokeCommand returns.
    RecordingHost& recorder = *host;
    const core::ObjectPtr<ZShellFileOperation> operation(
        core::makeFileOperation(std::move(host), items, options));
    const int result = operation->InvokeCommand(command, target, 0);
    m_messages = recorder.messages;
    m_confirmed = recorder.confirmed;
    m_questions = recorder.questions;
    return result;
}

int ZipFolderTest::invokeInto(std::uint32_t command, const std::vector<WString>& paths,
                              WStringView folder) {
    core::ItemPtr target = item(folder);
    if (!target)
        return -100;
    return invoke(command, paths, target.get());
}

std::string ZipFolderTest::peerListing(const std::string& archive,
                                       const std::vector<std::string>& command) {
    // The first element is the program and the rest are leading arguments; for example, {"unzip",
    // "-l"} runs unzip -l with the stored archive path appended.
    std::vector<std::string> args(command.begin() + 1, command.end());
    args.push_back((store() / archive).string());
    const auto output = zavro::testing::runProgram(command.front(), args);
    // A nonzero exit is a non-fatal failure that shows stderr, and the output is still returned.
    EXPECT_EQ(output.exitCode, 0) << output.err;
    return output.out;
}

}  // namespace zavro::zip::testing
