/*
 * Tests of the registry as folders on the test device: what a key's listing shows and in which
 * order, the texts, icons, sort order and capabilities of keys and values, which commands a
 * selection offers, and how delete, copy, move and rename change the registry. Each test works
 * through the core, by item paths and InvokeCommand or the folder's methods. It then checks the
 * outcome by reading the registry directly with valueAt, keyExists and storedValueNames, which do
 * not go through the module. RegistryListingTest gives the test key the sub-keys B and a and the
 * values Name and Count, which every later test starts from.
 */
#include <algorithm>
#include <vector>

#include "RegistryFolderFixture.h"
#include "core/CollectItems.h"
#include "core/FileOperationObject.h"
#include "core/ItemPath.h"
#include "core/ObjectPtr.h"
#include "core/ShellFolder.h"
#include "platform/registry/Settings.h"
#include "platform/shell/FileInfo.h"
#include "platform/text/Utf.h"

namespace zavro::registryfolders::testing {
namespace {

using Names = std::vector<std::string>;
namespace cmd = core::command;
namespace en = shell::enumerate;

constexpr WStringView kTest = u"Software\\Zavro\\Test";
// ParentItem adds the .. entry to a listing; the folders-only and files-only listings leave it
// out.
constexpr std::uint32_t kListFlags = 0xFFFF | en::ParentItem;
// Text type of the value column, passed to text and used as a sort column for CompareItems.
constexpr std::uint32_t kValueColumn = 32;

// Each int is cut to its low byte; used for raw registry data with embedded zeros.
std::vector<std::byte> bytes(std::initializer_list<int> values) {
    std::vector<std::byte> result;
    for (int v : values)
        result.push_back(static_cast<std::byte>(v));
    return result;
}

// Data that changes from byte to byte, so lost or shifted bytes show in a comparison; i*7+1 is
// taken modulo 256, so i = 36 gives 253 and i = 37 gives 260, stored as 4.
std::vector<std::byte> pattern(std::size_t size) {
    std::vector<std::byte> result(size);
    for (std::size_t i = 0; i < size; ++i)
        result[i] = static_cast<std::byte>(i * 7 + 1);
    return result;
}

// Item path of the test key or of something below it; unlike the raw key paths it starts with a
// backslash and the root key's full name.
WString test(WStringView below = {}) {
    WString path = u"\\HKEY_LOCAL_MACHINE\\" + WString(kTest);
    if (!below.empty())
        path += u"\\" + WString(below);
    return path;
}

// Reads straight from the registry, past the module; nullopt when either the key or the value is
// missing.
std::optional<registry::Value> valueAt(WStringView keyPath, WStringView name) {
    auto key = registry::openKey(registry::RootKey::LocalMachine, keyPath);
    if (!key)
        return std::nullopt;
    auto value = key->queryValue(name);
    return value ? std::optional(std::move(*value)) : std::nullopt;
}

bool keyExists(WStringView path) {
    return registry::openKey(registry::RootKey::LocalMachine, path).ok();
}

// Value names exactly as the registry keeps them, in enumeration order.
Names storedValueNames(WStringView keyPath) {
    Names names;
    auto key = registry::openKey(registry::RootKey::LocalMachine, keyPath);
    // The loop runs only while the key opened, so a missing key gives an empty list; it ends at
    // the first index enumValue cannot read.
    for (std::uint32_t i = 0; key; ++i) {
        auto value = key->enumValue(i);
        if (!value)
            break;
        names.push_back(text::toUtf8(value->name));
    }
    return names;
}

// The ".." item of a folder's listing.
core::ItemPtr parentEntry(WStringView folder) {
    const core::ItemPtr folderItem = core::itemOfPath(folder);
    if (!folderItem)
        return nullptr;
    for (core::ItemPtr& child : core::collectItems(*folderItem, kListFlags)) {
        // The .. entry is found by its ParentItem attribute, not by its text.
        if (child->attributes & pidl::ParentItem)
            return std::move(child);
    }
    return nullptr;
}

class RegistryListingTest : public RegistryFolderTest {
protected:
    // B is created before a, and Name before Count; listings show a before B but Name before
    // Count.
    void SetUp() override {
        RegistryFolderTest::SetUp();
        key(WString(kTest) + u"\\B");
        key(WString(kTest) + u"\\a");
        setString(kTest, u"Name", u"x");
        setDword(kTest, u"Count", 255);
    }
};

TEST_F(RegistryListingTest, KeysAreFoldersAndValuesItemsWithTheDefaultLast) {
    struct Case {
        WString folder;
        std::uint32_t flags;
        Names names;
    };
    // Keys come first, then values in stored order, then (Default) though no unnamed value is set;
    // a path typed in other case resolves to the same key, and a missing key gives no folder.
    const Case cases[] = {
        {test(), kListFlags, {"..", "a", "B", "Name", "Count", "(Default)"}},
        {test(), en::Folders, {"a", "B"}},
        {test(), en::Files, {"Name", "Count", "(Default)"}},
        {test(u"a"), kListFlags, {"..", "(Default)"}},
        {u"\\hkey_local_machine\\SOFTWARE\\zavro\\TEST\\b", en::Files, {"(Default)"}},
        {test(u"Missing"), kListFlags, {"(missing)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listing(c.folder, c.flags), c.names) << text::toUtf8(c.folder);

    // ".." below a root key is the "My Registry" root, which holds the four root keys.
    const core::ItemPtr up = parentEntry(u"\\HKEY_LOCAL_MACHINE");
    ASSERT_TRUE(up);
    Pidl* root = nullptr;
    // MakeFullPathItem returns a new item through root, which rootItem then owns.
    ASSERT_EQ(up->folder->MakeFullPathItem(up.get(), &root), 0);
    const core::ItemPtr rootItem(root);
    EXPECT_EQ(text(*rootItem, shell::itemText::DisplayName), "Мой Реестр");
    // The root folder lists the four root keys by display name.
    Names rootKeys;
    for (const core::ItemPtr& child : core::collectItems(*rootItem, kListFlags))
        rootKeys.push_back(text(*child, shell::itemText::DisplayName));
    EXPECT_EQ(rootKeys, (Names{"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                               "HKEY_USERS"}));
}

TEST_F(RegistryListingTest, ListShowKeysOffLeavesKeysToTheTree) {
    // With ListShowKeys at 0 a full listing leaves the keys out, but asking for folders alone
    // still gets them; at 1 keys come back in a folders-and-files listing.
    setOption(u"ListShowKeys", 0);
    EXPECT_EQ(listing(test(), kListFlags), (Names{"..", "Name", "Count", "(Default)"}));
    EXPECT_EQ(listing(test(), en::Folders), (Names{"a", "B"}));
    setOption(u"ListShowKeys", 1);
    EXPECT_EQ(listing(test(), en::Folders | en::Files),
              (Names{"a", "B", "Name", "Count", "(Default)"}));
}

TEST_F(RegistryListingTest, ValuesShowTheirTypeAndData) {
    auto k = key(kTest);
    // Two UTF-16 strings, a and b, ending in a double terminator; shown as a b.
    ASSERT_TRUE(
        k.setValue(u"Multi", registry::type::MultiSz, bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}))
            .ok());
    ASSERT_TRUE(
        k.setValue(u"Ten", registry::type::Binary, bytes({0, 1, 2, 0xAB, 4, 5, 6, 7, 8, 0xFF}))
            .ok());
    // Big-endian bytes 00 00 01 02 read as 0x102, that is 258, and are shown like a DWORD.
    ASSERT_TRUE(k.setValue(u"Big", registry::type::DwordBigEndian, bytes({0, 0, 1, 2})).ok());
    ASSERT_TRUE(k.setValue(u"Empty", registry::type::Binary, {}).ok());
    struct Case {
        const char16_t* name;
        const char* type;
        const char* shown;
        const char* path;
    };
    // DWORDs show as hex then decimal, binary as upper-case hex pairs with blanks, empty binary as
    // nothing; the full path has no leading backslash and ends in the value's name, even for
    // (Default).
    const Case cases[] = {
        {u"Name", "REG_SZ", "x", "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Name"},
        {u"Count", "REG_DWORD", "0xFF (255)", "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Count"},
        {u"Multi", "REG_MULTI_SZ", "a b", "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Multi"},
        {u"Ten", "REG_BINARY", "00 01 02 AB 04 05 06 07 08 FF",
         "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Ten"},
        {u"Big", "REG_DWORD_BIG_ENDIAN", "0x102 (258)",
         "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Big"},
        {u"Empty", "REG_BINARY", "", "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Empty"},
        // A key without an unnamed value shows one that is not set.
        {u"(Default)", "REG_SZ", "(значение не присвоено)",
         "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\(Default)"},
    };
    for (const Case& c : cases) {
        const core::ItemPtr value = item(test(c.name));
        ASSERT_TRUE(value) << text::toUtf8(c.name);
        EXPECT_EQ(text(*value, shell::itemText::TypeName), c.type) << text::toUtf8(c.name);
        EXPECT_EQ(text(*value, kValueColumn), c.shown) << text::toUtf8(c.name);
        EXPECT_EQ(text(*value, shell::itemText::FullPath), c.path) << text::toUtf8(c.name);
    }
    // The list draws values from the system's file-type icons, one look for each kind of data.
    std::map<std::string, int> icons;
    // Icons are collected by display name from a files-only listing, so the unset (Default) is
    // there too, with the text icon.
    for (const core::ItemPtr& child : core::collectItems(*item(test()), en::Files))
        icons[text(*child, shell::itemText::DisplayName)] = child->iconIndex;
    namespace sysicon = shellinfo::sysicon;
    EXPECT_EQ(icons, (std::map<std::string, int>{{"(Default)", sysicon::Text},
                                                 {"Big", sysicon::Spreadsheet},
                                                 {"Count", sysicon::Spreadsheet},
                                                 {"Empty", sysicon::File},
                                                 {"Multi", sysicon::Document},
                                                 {"Name", sysicon::Text},
                                                 {"Ten", sysicon::File}}));
    const core::ItemPtr folder = item(test(u"a"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(text(*folder, shell::itemText::FullPath),
              "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\a");
    // A key has no text in the value column, so GetItemText gives null.
    EXPECT_EQ(text(*folder, kValueColumn), "(null)");
}

TEST_F(RegistryListingTest, OnlyTheUnnamedValueIsTheDefault) {
    // An existing unnamed value takes the (Default) place in stored order and shows its data,
    // while the value named Default stays a separate item.
    setString(kTest, u"", u"unnamed");
    setString(kTest, u"Default", u"named");
    EXPECT_EQ(listing(test(), en::Files), (Names{"Name", "Count", "(Default)", "Default"}));
    EXPECT_EQ(listing(test(), en::Files, kValueColumn),
              (Names{"x", "0xFF (255)", "unnamed", "named"}));
}

TEST_F(RegistryListingTest, ParentKeysThenTheDefaultThenValuesByName) {
    const core::ItemPtr folder = item(test());
    ASSERT_TRUE(folder);
    std::vector<core::ItemPtr> items = core::collectItems(*folder, kListFlags);
    // Sorts the same vector each time with CompareItems; stable_sort keeps ties in the order the
    // previous sort left them.
    const auto sorted = [&](std::uint32_t flags) {
        std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
            return a->folder->CompareItems(flags, a.get(), b.get()) < 0;
        });
        Names names;
        for (const auto& i : items)
            names.push_back(text(*i, shell::itemText::DisplayName));
        return names;
    };
    // .. first, then keys by name without case, then the unnamed value, then values by name.
    EXPECT_EQ(sorted(2 | shell::kAscending), (Names{"..", "a", "B", "(Default)", "Count", "Name"}));
    // Without the ascending flag the leading items turn round (callers turn the result).
    EXPECT_EQ(sorted(2), (Names{"Count", "Name", "(Default)", "a", "B", ".."}));
    // By value: "0xFF (255)" before "x", keys by name whatever the column.
    EXPECT_EQ(sorted(kValueColumn | shell::kAscending),
              (Names{"..", "a", "B", "(Default)", "Count", "Name"}));
    // Sorting by type leaves the same order here, with keys and the unnamed value still in front.
    EXPECT_EQ(sorted(shell::itemText::TypeName | shell::kAscending),
              (Names{"..", "a", "B", "(Default)", "Count", "Name"}));
}

TEST_F(RegistryListingTest, CapabilitiesFollowWhatAnItemIs) {
    namespace can = shell::can;
    constexpr std::uint32_t kAll = 0xFFFFFFFF;
    struct Case {
        WString path;
        std::uint32_t granted;
        std::uint32_t denied;
    };
    // A root key only takes drops and holds folders; a sub-key can do all but properties; a named
    // value can be copied, deleted and renamed but holds nothing; the unnamed value cannot be
    // renamed.
    const Case cases[] = {
        {u"\\HKEY_LOCAL_MACHINE", can::ReadOnly | can::DropTarget | can::Folder,
         can::Copy | can::Move | can::Delete | can::Rename | can::Properties},
        {test(u"a"),
         can::Copy | can::Move | can::Delete | can::Rename | can::DropTarget | can::Folder,
         can::ReadOnly | can::Properties | can::Removable | 0x4},
        {test(u"Name"), can::Copy | can::Delete | can::Rename,
         can::Folder | can::DropTarget | can::HasSubfolders | can::ReadOnly},
        {test(u"(Default)"), can::Copy | can::Delete, can::Rename | can::Folder},
        // A full-path key without sub-keys has no sub-folders to show.
        {test(u"B"), 0, can::HasSubfolders},
    };
    for (const Case& c : cases) {
        const core::ItemPtr i = item(c.path);
        ASSERT_TRUE(i) << text::toUtf8(c.path);
        const Pidl* items[] = {i.get()};
        // GetCapabilities takes the mask of wanted bits and clears those that do not apply, so it
        // starts with every bit set.
        std::uint32_t mask = kAll;
        ASSERT_EQ(i->folder->GetCapabilities(1, items, &mask), 0);
        // Every granted bit must stay set and every denied bit be cleared; a row with 0 granted
        // checks only denials.
        EXPECT_EQ(mask & c.granted, c.granted) << text::toUtf8(c.path);
        EXPECT_EQ(mask & c.denied, 0u) << text::toUtf8(c.path);
    }
    const core::ItemPtr up = parentEntry(test());
    ASSERT_TRUE(up);
    const Pidl* parent[] = {up.get()};
    std::uint32_t upMask = kAll;
    ASSERT_EQ(up->folder->GetCapabilities(1, parent, &upMask), 0);
    // The .. entry allows none of copy, move, rename or delete and shows no sub-folders.
    EXPECT_EQ(upMask & (can::Copy | can::Move | can::Rename | can::Delete | can::HasSubfolders),
              0u);

    const core::ItemPtr a = item(test(u"a"));
    const core::ItemPtr b = item(test(u"B"));
    const Pidl* both[] = {a.get(), b.get()};
    std::uint32_t mask = kAll;
    // Two keys together lose rename and drop target but keep copy and delete.
    ASSERT_EQ(a->folder->GetCapabilities(2, both, &mask), 0);
    EXPECT_EQ(mask & (can::Rename | can::DropTarget), 0u);
    EXPECT_EQ(mask & (can::Copy | can::Delete), can::Copy | can::Delete);
}

TEST_F(RegistryListingTest, FullPathAndRenamedItemsKeepTheirData) {
    // A long value whose text in the value column must survive being carried into new items.
    const std::vector<std::byte> data = pattern(5000);
    ASSERT_TRUE(key(kTest).setValue(u"Long", registry::type::Binary, data).ok());
    const core::ItemPtr folder = item(test());
    ASSERT_TRUE(folder);
    for (core::ItemPtr& child : core::collectItems(*folder, en::Files)) {
        if (text(*child, 7) != "Long")
            continue;
        const std::string shown = text(*child, kValueColumn);
        Pidl* full = nullptr;
        // An item made with the full path must show the same value text and name as the listed
        // one.
        ASSERT_EQ(child->folder->MakeFullPathItem(child.get(), &full), 0);
        const core::ItemPtr fullItem(full);
        EXPECT_EQ(text(*fullItem, kValueColumn), shown);
        EXPECT_EQ(text(*fullItem, 7), "Long");
        Pidl* renamed = nullptr;
        // The released item is handed to SetItemName, which returns the renamed one through
        // renamed; the longer name must leave the value's text unchanged.
        ASSERT_EQ(child->folder->SetItemName(child.release(), u"A much longer name than before",
                                             nullptr, &renamed),
                  0);
        const core::ItemPtr renamedItem(renamed);
        EXPECT_EQ(text(*renamedItem, kValueColumn), shown);
        EXPECT_EQ(text(*renamedItem, 7), "A much longer name than before");
        return;
    }
    // Reached only when the listing has no item named Long.
    FAIL() << "no item Long";
}

// Values longer than a page come through whole, and the values after them are still listed.
TEST_F(RegistryListingTest, LongValuesDoNotHideLaterOnes) {
    // After is written later and must still follow the long value, with (Default) still last.
    ASSERT_TRUE(key(kTest).setValue(u"Long", registry::type::Binary, pattern(70000)).ok());
    setString(kTest, u"After", u"y");
    EXPECT_EQ(listing(test(), en::Files), (Names{"Name", "Count", "Long", "After", "(Default)"}));
}

TEST_F(RegistryListingTest, CommandsApplyByWhatIsSelected) {
    constexpr std::uint32_t kModify = 30200;
    constexpr std::uint32_t kNewString = 30204;
    struct Case {
        std::vector<WString> items;
        std::vector<std::uint32_t> offered;
        std::vector<std::uint32_t> refused;
    };
    // QueryCommand gives 0 for an offered command and -1 for a refused one. A root key offers only
    // a new string, a sub-key cannot be modified, and the unnamed value can be deleted and
    // modified but not renamed. A key with a value loses rename and modify, and two values can
    // still be moved.
    const Case cases[] = {
        {{u"\\HKEY_LOCAL_MACHINE"},
         {kNewString},
         {cmd::Copy, cmd::Move, cmd::Delete, cmd::Rename, kModify}},
        {{test(u"a")}, {cmd::Copy, cmd::Move, cmd::Delete, cmd::Rename, kNewString}, {kModify}},
        {{test(u"Name")}, {cmd::Copy, cmd::Delete, cmd::Rename, kModify}, {}},
        {{test(u"(Default)")}, {cmd::Delete, kModify}, {cmd::Rename}},
        {{test(u"a"), test(u"Name")}, {cmd::Copy, cmd::Delete}, {cmd::Rename, kModify}},
        {{test(u"Name"), test(u"Count")}, {cmd::Move}, {kModify, cmd::Rename}},
    };
    for (const Case& c : cases) {
        std::vector<core::ItemPtr> owned;
        std::vector<Pidl*> items;
        for (const WString& path : c.items) {
            owned.push_back(item(path));
            ASSERT_TRUE(owned.back()) << text::toUtf8(path);
            items.push_back(owned.back().get());
        }
        // Made with no window, since only QueryCommand is called on it.
        const auto operation = core::createItemObject<ZShellFileOperation>(
            *items.front()->folder, ui::kNoWindow, items, shell::object::FileOperation);
        ASSERT_TRUE(operation);
        for (const std::uint32_t command : c.offered)
            EXPECT_EQ(operation->QueryCommand(command), 0) << text::toUtf8(c.items[0]) << command;
        for (const std::uint32_t command : c.refused)
            EXPECT_EQ(operation->QueryCommand(command), -1) << text::toUtf8(c.items[0]) << command;
    }
}

using RegistryCommandTest = RegistryListingTest;

TEST_F(RegistryCommandTest, DeletingANonEmptyKeyAsksOnce) {
    struct Case {
        core::Answer answer;
        bool deleted;
        bool succeeds;  // a key kept at the question is no failure; a cancelled command is
    };
    const Case cases[] = {
        {core::Answer::Yes, true, true},
        {core::Answer::No, false, true},
        {core::Answer::Cancel, false, false},
    };
    // Full is written again each round; after a round that kept the key this only rewrites its
    // values.
    for (const Case& c : cases) {
        // Three levels below Full and a value of its own make it a non-empty key.
        setString(WString(kTest) + u"\\Full\\Inner\\Deep", u"v", u"1");
        setString(WString(kTest) + u"\\Full", u"w", u"2");
        m_answers = {c.answer};
        const int result = invoke(cmd::Delete, {test(u"Full")}, nullptr);
        // No keeps the key and still succeeds; Cancel keeps it and fails. Either way one question
        // is asked, naming the key without a leading backslash.
        EXPECT_EQ(result == 0, c.succeeds);
        ASSERT_EQ(m_confirmed.size(), 1u);
        EXPECT_EQ(m_confirmed[0].first, core::confirm::Delete | core::confirm::FolderNotEmpty);
        EXPECT_EQ(text::toUtf8(m_confirmed[0].second),
                  "HKEY_LOCAL_MACHINE\\Software\\Zavro\\Test\\Full");
        EXPECT_EQ(keyExists(WString(kTest) + u"\\Full"), !c.deleted);
    }
}

TEST_F(RegistryCommandTest, DeletionFollowsTheOptionsAndTheAnswersForAll) {
    // With ConfDeleteNonEmpty at 0 the non-empty a gets no question of its own; the one YesToAll
    // covers all three items, so one confirmation is recorded.
    setOption(u"ConfDeleteNonEmpty", 0);
    setString(WString(kTest) + u"\\a", u"v", u"1");
    // An empty key and a non-empty one are asked as plain deletions now.
    m_answers = {core::Answer::YesToAll};
    EXPECT_EQ(invoke(cmd::Delete, {test(u"a"), test(u"B"), test(u"Name")}, nullptr), 0);
    EXPECT_EQ(m_confirmed.size(), 1u);
    EXPECT_FALSE(keyExists(WString(kTest) + u"\\a"));
    EXPECT_FALSE(keyExists(WString(kTest) + u"\\B"));
    EXPECT_FALSE(valueAt(kTest, u"Name"));
    // With ConfDelete at 0 as well, nothing is asked at all.
    setOption(u"ConfDelete", 0);
    EXPECT_EQ(invoke(cmd::Delete, {test(u"Count")}, nullptr), 0);
    EXPECT_TRUE(m_confirmed.empty());
    EXPECT_FALSE(valueAt(kTest, u"Count"));
}

TEST_F(RegistryCommandTest, AKeyIsNeverCopiedIntoItself) {
    setString(WString(kTest) + u"\\Src\\Inner", u"v", u"1");
    struct Case {
        std::uint32_t command;
        WString target;
    };
    // Targets inside Src in any case, Src itself, and Test, where Src already lies; each is
    // refused with a non-zero result and one message naming Src.
    const Case cases[] = {
        {cmd::Copy, test(u"src\\INNER")},
        {cmd::Move, test(u"SRC\\inner")},
        {cmd::Copy, test(u"Src")},
        {cmd::Copy, test()},
    };
    for (const Case& c : cases) {
        EXPECT_NE(invokeInto(c.command, {test(u"Src")}, c.target), 0) << text::toUtf8(c.target);
        ASSERT_EQ(m_messages.size(), 1u) << text::toUtf8(c.target);
        EXPECT_NE(m_messages[0].find(u"Невозможно копировать \"Src\" в себя."), WString::npos)
            << text::toUtf8(m_messages[0]);
    }
    // Nothing was copied: Inner keeps only v and holds no Src.
    EXPECT_EQ(storedValueNames(WString(kTest) + u"\\Src\\Inner"), (Names{"v"}));
    EXPECT_FALSE(keyExists(WString(kTest) + u"\\Src\\Inner\\Src"));
}

TEST_F(RegistryCommandTest, KeysCopyAndMoveWithEverythingInThem) {
    const std::vector<std::byte> data = pattern(9000);
    ASSERT_TRUE(
        key(WString(kTest) + u"\\Src\\Sub").setValue(u"Long", registry::type::Binary, data).ok());
    // Unnamed DWORD on Src, which must arrive as the only value of the copy.
    setDword(WString(kTest) + u"\\Src", u"", 7);
    key(WString(kTest) + u"\\Dest");
    ASSERT_EQ(invokeInto(cmd::Copy, {test(u"Src")}, test(u"Dest")), 0);
    EXPECT_TRUE(m_questions.empty());
    const auto copied = valueAt(WString(kTest) + u"\\Dest\\Src\\Sub", u"Long");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->data, data);
    // The copy keeps that value under an empty name, not under (Default).
    EXPECT_EQ(storedValueNames(WString(kTest) + u"\\Dest\\Src"), (Names{""}));
    EXPECT_TRUE(keyExists(WString(kTest) + u"\\Src\\Sub"));

    // A move asks first (the option is on), then leaves nothing behind.
    ASSERT_EQ(invokeInto(cmd::Move, {test(u"Src")}, test(u"a")), 0);
    // One question is asked, and the default m_askAnswer of true lets the move go on.
    EXPECT_EQ(m_questions.size(), 1u);
    EXPECT_FALSE(keyExists(WString(kTest) + u"\\Src"));
    ASSERT_TRUE(valueAt(WString(kTest) + u"\\a\\Src\\Sub", u"Long"));
    EXPECT_EQ(valueAt(WString(kTest) + u"\\a\\Src\\Sub", u"Long")->data, data);

    // Refused at the question: nothing moves.
    m_askAnswer = false;
    // Refusing the question fails the command and leaves a\Src with its sub-key.
    EXPECT_NE(invokeInto(cmd::Move, {test(u"a\\Src")}, test(u"B")), 0);
    EXPECT_TRUE(keyExists(WString(kTest) + u"\\a\\Src\\Sub"));
}

TEST_F(RegistryCommandTest, AMoveKeepsWhatWasNotOverwritten) {
    setString(WString(kTest) + u"\\Src", u"Same", u"new");
    setString(WString(kTest) + u"\\Src", u"Other", u"o");
    // The target already holds same, which differs from Same only in case, so the two count as one
    // value.
    setString(WString(kTest) + u"\\Dest\\Src", u"same", u"old");
    m_answers = {core::Answer::No};
    // Answering No to the overwrite fails the move, yet Other is still moved, and the target keeps
    // its own spelling same.
    EXPECT_NE(invokeInto(cmd::Move, {test(u"Src")}, test(u"Dest")), 0);
    ASSERT_EQ(m_confirmed.size(), 1u);
    EXPECT_EQ(m_confirmed[0].first, core::confirm::Overwrite);
    // The kept value stays at its source, so the source key stays too.
    EXPECT_EQ(storedValueNames(WString(kTest) + u"\\Src"), (Names{"Same"}));
    EXPECT_EQ(storedValueNames(WString(kTest) + u"\\Dest\\Src"), (Names{"same", "Other"}));
}

TEST_F(RegistryCommandTest, ValuesMoveButNeverOntoThemselves) {
    key(WString(kTest) + u"\\Dest");
    // A value moved into another key leaves its source key.
    ASSERT_EQ(invokeInto(cmd::Move, {test(u"Name")}, test(u"Dest")), 0);
    EXPECT_FALSE(valueAt(kTest, u"Name"));
    EXPECT_TRUE(valueAt(WString(kTest) + u"\\Dest", u"Name"));
    // Into the key that holds it: refused, and the value stays.
    EXPECT_NE(invokeInto(cmd::Move, {test(u"Count")}, test()), 0);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(valueAt(kTest, u"Count"));
}

TEST_F(RegistryCommandTest, RenamesKeepValuesAndRefuseBadKeyNames) {
    setString(WString(kTest) + u"\\a\\Sub", u"v", u"1");
    setString(WString(kTest) + u"\\a", u"w", u"2");
    struct Case {
        WString item;
        const char16_t* newName;
        bool done;
        const char* messagePart;  // of the one message, or none
    };
    // Rows run in order on shared state: a case-only rename is no clash, an empty name and a name
    // with a backslash are refused, b clashes with B without regard to case, and a key renamed
    // once can be renamed again in case only.
    const Case cases[] = {
        // Only the case changes: the value is kept, under the new spelling.
        {test(u"Name"), u"NAME", true, nullptr},
        {test(u"Count"), u"", false, "Имя не может быть пустым."},
        {test(u"a"), u"x\\y", false, "не может содержать"},
        {test(u"a"), u"b", false, "уже существует"},
        {test(u"a"), u"Renamed", true, nullptr},
        {test(u"Renamed"), u"RENAMED", true, nullptr},
    };
    for (const Case& c : cases) {
        // For Rename the target argument is the new name.
        const int result = invoke(cmd::Rename, {c.item}, c.newName);
        EXPECT_EQ(result == 0, c.done) << text::toUtf8(c.newName);
        if (c.messagePart) {
            ASSERT_EQ(m_messages.size(), 1u) << text::toUtf8(c.newName);
            EXPECT_NE(text::toUtf8(m_messages[0]).find(c.messagePart), std::string::npos)
                << text::toUtf8(m_messages[0]);
        } else {
            EXPECT_TRUE(m_messages.empty()) << text::toUtf8(c.newName);
        }
    }
    // The case-only rename puts NAME after Count in stored order; value names are looked up
    // without case.
    EXPECT_EQ(storedValueNames(kTest), (Names{"Count", "NAME"}));
    EXPECT_EQ(valueAt(kTest, u"NAME")->data, valueAt(kTest, u"name")->data);
    EXPECT_FALSE(keyExists(WString(kTest) + u"\\x"));
    EXPECT_FALSE(keyExists(WString(kTest) + u"\\a"));
    // The renamed key keeps its sub-key and its own value.
    EXPECT_EQ(storedValueNames(WString(kTest) + u"\\RENAMED\\Sub"), (Names{"v"}));
    EXPECT_EQ(storedValueNames(WString(kTest) + u"\\RENAMED"), (Names{"w"}));
    const core::ItemPtr renamed = item(test(u"RENAMED"));
    ASSERT_TRUE(renamed);
    const core::ItemPtr folder = item(test());
    EXPECT_EQ(listing(test(), en::Folders), (Names{"B", "RENAMED"}));
}

TEST_F(RegistryCommandTest, RenamingOntoAnExistingValueAsks) {
    m_answers = {core::Answer::No};
    // Renaming onto count clashes with Count; answering No leaves both values.
    EXPECT_NE(invoke(cmd::Rename, {test(u"Name")}, u"count"), 0);
    EXPECT_EQ(m_confirmed.size(), 1u);
    EXPECT_EQ(storedValueNames(kTest), (Names{"Name", "Count"}));
    m_answers = {core::Answer::Yes};
    EXPECT_EQ(invoke(cmd::Rename, {test(u"Name")}, u"count"), 0);
    // Yes replaces Count with Name's string: the stored spelling stays Count, but the type is now
    // REG_SZ.
    EXPECT_EQ(storedValueNames(kTest), (Names{"Count"}));
    EXPECT_EQ(valueAt(kTest, u"Count")->type, registry::type::Sz);
}

TEST_F(RegistryCommandTest, AValueNamedDefaultIsNotTheUnnamedOne) {
    setString(kTest, u"", u"unnamed");
    setString(kTest, u"Default", u"named");
    key(WString(kTest) + u"\\Dest");
    // Copying the item Default copies only the named value; the unnamed one stays behind.
    ASSERT_EQ(invokeInto(cmd::Copy, {test(u"Default")}, test(u"Dest")), 0);
    EXPECT_EQ(storedValueNames(WString(kTest) + u"\\Dest"), (Names{"Default"}));
    // With ConfDelete at 0 the deletes below need no answers.
    setOption(u"ConfDelete", 0);
    ASSERT_EQ(invoke(cmd::Delete, {test(u"Default")}, nullptr), 0);
    // Deleting Default removes the named value and keeps the unnamed one, stored under an empty
    // name.
    EXPECT_EQ(storedValueNames(kTest), (Names{"Name", "Count", ""}));
    // The (Default) item stands for the unnamed value and deletes it.
    ASSERT_EQ(invoke(cmd::Delete, {test(u"(Default)")}, nullptr), 0);
    EXPECT_EQ(storedValueNames(kTest), (Names{"Name", "Count"}));
}

}  // namespace
}  // namespace zavro::registryfolders::testing
