/*
 * Implements the fixture. SetUp mounts the build directory on the test device as \Program
 * Files\Build and installs the built module from there. The helpers write keys and values straight
 * into HKEY_LOCAL_MACHINE, resolve item paths through the core and run commands. invoke builds a
 * RecordingHost that carries the scripted answers, the yes-or-no answer and the owner window, and
 * hands it to a new file-operation object. After the command it copies the host's confirmations,
 * questions and messages back into the fixture, replacing them at every invoke, so a test reads
 * only the last command's records.
 */
#include "RegistryFolderFixture.h"

#include <memory>

#include "core/CollectItems.h"
#include "core/FileOperationObject.h"
#include "core/InstalledModules.h"
#include "core/ItemPath.h"
#include "core/ObjectPtr.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"

namespace zavro::registryfolders::testing {

// Every confirmation is recorded, even one answered No because the script has run out; answers are
// used front first, one per call.
core::Answer RecordingHost::confirm(std::uint32_t kind, WStringView path, WStringView) {
    confirmed.emplace_back(kind, WString(path));
    if (answers.empty())
        return core::Answer::No;
    const core::Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

void RegistryFolderTest::SetUp() {
    // The built module, seen on the device as "\Program Files\Build\RegistryFolders.dll", installs
    // itself.
    ASSERT_TRUE(
        fs::MountTable::addMount({u"\\Program Files\\Build", ZAVRO_INSTALL_DIR, true, false, false})
            .ok());
    // The module path only exists once the mount above has been added, so the install must come
    // after it.
    ASSERT_TRUE(core::installModule(u"\\Program Files\\Build\\RegistryFolders.dll"));
}

registry::Key RegistryFolderTest::key(WStringView path) {
    auto created = registry::createKey(registry::RootKey::LocalMachine, path);
    EXPECT_TRUE(created.ok()) << zavro::testing::utf8(path);
    // On failure the test is marked failed with the path, and a default Key is returned so the
    // caller goes on instead of stopping.
    return created ? std::move(created->key) : registry::Key();
}

void RegistryFolderTest::setString(WStringView keyPath, WStringView name, WStringView value) {
    EXPECT_TRUE(registry::writeString(key(keyPath), name, value).ok());
}

void RegistryFolderTest::setDword(WStringView keyPath, WStringView name, std::uint32_t value) {
    EXPECT_TRUE(registry::writeDword(key(keyPath), name, value).ok());
}

// Options are DWORDs in Software\Zavro\Registry; a test writes them before the listing or command
// that reads them.
void RegistryFolderTest::setOption(WStringView name, std::uint32_t value) {
    setDword(u"Software\\Zavro\\Registry", name, value);
}

core::ItemPtr RegistryFolderTest::item(WStringView path) {
    return core::itemOfPath(path);
}

// GetItemText can give null, shown as (null); tests use that to see that an item has no text of a
// type, such as a key in the value column.
std::string RegistryFolderTest::text(const Pidl& item, std::uint32_t type) {
    char16_t buffer[300];
    const char16_t* t = item.folder->GetItemText(&item, type, buffer, 300);
    return t ? text::toUtf8(t) : std::string("(null)");
}

std::vector<std::string> RegistryFolderTest::listing(WStringView folder, std::uint32_t flags,
                                                     std::uint32_t type) {
    const core::ItemPtr folderItem = item(folder);
    // An unresolved folder gives the single entry (missing), which a test compares against.
    if (!folderItem)
        return {"(missing)"};
    std::vector<std::string> result;
    for (const core::ItemPtr& child : core::collectItems(*folderItem, flags))
        result.push_back(text(*child, type));
    return result;
}

int RegistryFolderTest::invoke(std::uint32_t command, const std::vector<WString>& paths,
                               const void* target) {
    // owned keeps each item alive while items holds raw pointers to them for the object.
    std::vector<core::ItemPtr> owned;
    std::vector<Pidl*> items;
    for (const WString& path : paths) {
        owned.push_back(item(path));
        // -100 marks a path that did not resolve; nothing runs then, and the recorded lists keep
        // the previous invoke's contents.
        if (!owned.back())
            return -100;
        items.push_back(owned.back().get());
    }
    auto host = std::make_unique<RecordingHost>();
    // m_answers is moved into the host, so a test sets it again before each command that needs
    // answers.
    host->answers = std::move(m_answers);
    host->askAnswer = m_askAnswer;
    host->owner = m_owner;
    // The reference is taken before the host is handed over, and it is read after the command
    // while operation is still in scope.
    RecordingHost& recorder = *host;
    const core::ObjectPtr<ZShellFileOperation> operation(
        core::makeFileOperation(std::move(host), items, 0));
    const int result = operation->InvokeCommand(command, target, 0);
    m_messages = recorder.messages;
    m_confirmed = recorder.confirmed;
    m_questions = recorder.questions;
    return result;
}

int RegistryFolderTest::invokeInto(std::uint32_t command, const std::vector<WString>& paths,
                                   WStringView folder) {
    const core::ItemPtr target = item(folder);
    // The target folder is resolved first and kept alive until invoke returns; a missing folder
    // gives -100 with nothing run.
    if (!target)
        return -100;
    return invoke(command, paths, target.get());
}

}  // namespace zavro::registryfolders::testing
