/*
 * Tests file items built in memory under the device root: their texts by type number, sort orders,
 * capability masks and icon indexes. It also tests wildcard matching and error strings. The
 * fixture's item() fills an fs::FindData and passes it to makeFileItem with the root as parent, so
 * no file needs to exist. text() calls GetItemText on the item's folder and turns a null answer
 * into "(null)" so that every case compares as a string.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "../src/FileItems.h"
#include "core/Wildcard.h"
#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/ShellFolder.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Utf.h"

namespace zavro::core {
namespace {

using testing::TestDevice;

// Items made in memory, as an enumeration of "\F" would make them.
class ItemBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        Pidl* root = nullptr;
        // Special folder 0 gives the root; m_root owns it and is the parent of every item that
        // item() makes.
        ASSERT_EQ(ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 0, &root), 0);
        m_root.reset(root);
    }

    ItemPtr item(WStringView name, std::uint32_t attributes, std::uint32_t size = 0,
                 std::uint64_t writeTime = 0) {
        fs::FindData found;
        found.name = name;
        found.attributes = attributes;
        found.size = size;
        found.lastWriteTime = {writeTime};
        return ItemPtr(makeFileItem({name, &found, m_root.get(), false, false}));
    }

    std::string text(const ItemPtr& item, std::uint32_t type) {
        char16_t buffer[300];
        const char16_t* result = item->folder->GetItemText(item.get(), type, buffer, 300);
        // A null result becomes "(null)" so that unknown types still compare as strings.
        return result ? zavro::text::toUtf8(result) : "(null)";
    }

    CoreTestDevice m_device;
    ItemPtr m_root;
};

TEST(Wildcard, MatchesLikeThePlatform) {
    struct Case {
        WStringView pattern;
        WStringView name;
        bool matches;
    };
    // Matching ignores case ("readme.TXT", "A"). "*" matches the empty name, "?" needs exactly one
    // character, and the pattern must cover the whole name ("abcd", "a.txt.bak"). After a false
    // start, "*ab" still finds "aab".
    const Case cases[] = {
        {u"*.txt", u"readme.TXT", true},
        {u"a*b*c", u"aXbYc", true},
        {u"a*b*c", u"aXcYb", false},
        {u"*", u"", true},
        {u"?", u"", false},
        {u"a?c", u"abc", true},
        {u"**x", u"abx", true},
        {u"*.txt", u"a.txt.bak", false},
        {u"a*", u"A", true},
        {u"*ab", u"aab", true},
        {u"abc", u"abcd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches)
            << zavro::text::toUtf8(c.pattern) << " ~ " << zavro::text::toUtf8(c.name);
    }
}

TEST_F(ItemBehaviourTest, Texts) {
    // Expected texts by type: 1 and 7 give the name, 2 the name without its last extension, 17
    // that extension, 3 the size and 5 the attribute letters. Type 9 gives the folder path "\", 16
    // the full path and 4 the time. An unknown type gives null.
    const ItemPtr document =
        item(u"Report.Final.doc", fs::attr::Archive | fs::attr::ReadOnly, 1023);
    EXPECT_EQ(text(document, 1), "Report.Final.doc");
    EXPECT_EQ(text(document, 2), "Report.Final");
    EXPECT_EQ(text(document, 7), "Report.Final.doc");
    EXPECT_EQ(text(document, 3), "1023B");
    EXPECT_EQ(text(document, 5), "AR");
    EXPECT_EQ(text(document, 9), "\\");
    EXPECT_EQ(text(document, 16), "\\Report.Final.doc");
    EXPECT_EQ(text(document, 17), "doc");
    EXPECT_EQ(text(document, 4), "");  // a zero time
    EXPECT_EQ(text(document, 99), "(null)");

    // The units, traced: 10239999 / 1024 is 9999.99, shown as 9999K. 10240000 bytes is 9.77 MB,
    // shown as 9M. 0xFFFFFFFF bytes is 4095.99 MB, shown as 4095M. Each unit is truncated, not
    // rounded.
    const struct {
        std::uint32_t size;
        const char* text;
    } sizes[] = {{0, "0B"},
                 {1023, "1023B"},
                 {1024, "1K"},
                 {10000 * 1024 - 1, "9999K"},
                 {10000 * 1024, "9M"},
                 {0xFFFFFFFF, "4095M"}};
    for (const auto& s : sizes)
        EXPECT_EQ(text(item(u"f", 0, s.size), 3), s.text) << s.size;

    const ItemPtr folder = item(
        u"Folder.d", fs::attr::Directory | fs::attr::Hidden | fs::attr::System | fs::attr::InRom);
    EXPECT_EQ(text(folder, 2), "Folder.d");  // folders keep their dots
    // Hidden, System and InRom give "HSM", as Archive and ReadOnly gave "AR"; a folder has no size
    // text.
    EXPECT_EQ(text(folder, 3), "");
    EXPECT_EQ(text(folder, 5), "HSM");

    // Without a buffer, some types point into the item.
    EXPECT_EQ(WStringView(document->folder->GetItemText(document.get(), 2, nullptr, 0)),
              u"Report.Final.doc");
    EXPECT_EQ(WStringView(document->folder->GetItemText(document.get(), 17, nullptr, 0)), u"doc");
    EXPECT_EQ(document->folder->GetItemText(document.get(), 3, nullptr, 0), nullptr);
    // A one-character buffer holds the empty text.
    char16_t one[1] = {u'x'};
    // With a size of 1, only the terminator is written and the call still succeeds.
    EXPECT_NE(document->folder->GetItemText(document.get(), 1, one, 1), nullptr);
    EXPECT_EQ(one[0], u'\0');
    // Roots are named by the core's texts.
    char16_t buffer[64];
    // The root's type-2 text is "Моё Устройство".
    EXPECT_EQ(WStringView(m_root->folder->GetItemText(m_root.get(), 2, buffer, 64)),
              u"Моё Устройство");
}

TEST_F(ItemBehaviourTest, FoldersAndParentStayOnTopInBothDirections) {
    std::vector<ItemPtr> items;
    items.push_back(item(u"b.txt", 0, 10, 5));
    items.push_back(item(u"zeta", fs::attr::Directory, 0, 1));
    items.push_back(item(u"A.txt", 0, 10, 7));
    items.push_back(ItemPtr(makeParentItem(m_root.get(), false)));
    items.push_back(item(u"alpha", fs::attr::Directory, 0, 9));
    items.push_back(item(u"c", 0, 5, 6));
    // Sorts by the given column with CompareItems, setting kAscending in the flags when ascending,
    // then reads each name back through FilePidl; the parent item reads as "..".
    const auto order = [&](std::uint32_t column, bool ascending) {
        std::vector<Pidl*> sorted;
        for (auto& i : items)
            sorted.push_back(i.get());
        const std::uint32_t flags = column | (ascending ? shell::kAscending : 0);
        std::stable_sort(sorted.begin(), sorted.end(), [&](Pidl* a, Pidl* b) {
            const int result = a->folder->CompareItems(flags, a, b);
            return (ascending ? result : -result) < 0;  // the caller reverses for descending
        });
        std::vector<std::string> names;
        for (Pidl* p : sorted)
            names.push_back(zavro::text::toUtf8(static_cast<FilePidl*>(p)->name()));
        return names;
    };
    using Names = std::vector<std::string>;
    // Names compare regardless of case, so "A.txt" sorts before "b.txt". Descending reverses
    // folders and files among themselves, but ".." and the folders still come first.
    EXPECT_EQ(order(2, true), (Names{"..", "alpha", "zeta", "A.txt", "b.txt", "c"}));
    // Sizes are c 5, A.txt 10 and b.txt 10; times are zeta 1, alpha 9, b.txt 5, c 6 and A.txt 7.
    // These give the size and time orders below.
    EXPECT_EQ(order(2, false), (Names{"..", "zeta", "alpha", "c", "b.txt", "A.txt"}));
    // Equal sizes fall back to the names; folders sort by name for size.
    EXPECT_EQ(order(3, true), (Names{"..", "alpha", "zeta", "c", "A.txt", "b.txt"}));
    // Folders sort by time for the time columns.
    EXPECT_EQ(order(4, true), (Names{"..", "zeta", "alpha", "b.txt", "c", "A.txt"}));
    // By type: a file without an extension first.
    EXPECT_EQ(order(6, true), (Names{"..", "alpha", "zeta", "c", "A.txt", "b.txt"}));
}

TEST_F(ItemBehaviourTest, Capabilities) {
    using namespace shell::can;
    // The full mask goes in; GetCapabilities narrows it in place to what the items allow.
    const std::uint32_t everything = Copy | Move | Rename | Delete | Properties | DropTarget |
                                     ReadOnly | Recycled | Removable | Folder;
    const auto capabilities = [](std::vector<const Pidl*> items, std::uint32_t mask) {
        items.front()->folder->GetCapabilities(static_cast<std::uint32_t>(items.size()),
                                               items.data(), &mask);
        return mask;
    };
    const ItemPtr file = item(u"f.txt", fs::attr::ReadOnly);
    const ItemPtr other = item(u"g.txt", 0);
    const ItemPtr parent(makeParentItem(m_root.get(), false));
    const ItemPtr card = item(u"Card", fs::attr::Directory | fs::attr::Temporary);
    ItemPtr recycledFolder = item(u"old", fs::attr::Directory);
    // The recycle flag is set directly on the item after it is made, alongside its Directory
    // attribute.
    recycledFolder->attributes |= pidl::RecycleItem;

    // A read-only file keeps Rename and Delete and only gains the ReadOnly bit. Two items together
    // lose Rename.
    EXPECT_EQ(capabilities({file.get()}, everything),
              Copy | Move | Rename | Delete | Properties | DropTarget | ReadOnly);
    EXPECT_EQ(capabilities({file.get(), other.get()}, everything) & Rename, 0u);
    EXPECT_EQ(capabilities({parent.get()}, everything), DropTarget | Folder);
    // A Directory with the Temporary attribute counts as removable, keeps Copy but loses Move,
    // Rename and Delete. A recycled folder keeps only Properties, Recycled and Folder.
    EXPECT_EQ(capabilities({card.get()}, everything),
              Copy | Properties | DropTarget | Removable | Folder);
    EXPECT_EQ(capabilities({recycledFolder.get()}, everything), Properties | Recycled | Folder);
    EXPECT_EQ(capabilities({m_root.get()}, everything), Copy | Properties | DropTarget | Folder);
}

TEST_F(ItemBehaviourTest, IconIndexes) {
    const ItemPtr file = item(u"f.txt", 0);
    const ItemPtr folder = item(u"dir", fs::attr::Directory);
    int index = 0;
    // A folder answers 0 with Folder for the Standard icon and OpenFolder for the Open icon; a
    // plain file answers -1 for an overlay.
    EXPECT_EQ(folder->folder->GetIconIndex(folder.get(), shell::which::Standard, &index), 0);
    EXPECT_EQ(index, pidl::icon::Folder);
    EXPECT_EQ(folder->folder->GetIconIndex(folder.get(), shell::which::Open, &index), 0);
    EXPECT_EQ(index, pidl::icon::OpenFolder);
    EXPECT_EQ(file->folder->GetIconIndex(file.get(), shell::which::Overlay, &index), -1);

    // Resolving fills the system icon and the type name.
    Pidl* full = nullptr;
    ASSERT_EQ(file->folder->MakeFullPathItem(file.get(), &full), 0);
    ItemPtr fullItem(full);
    // ResolveIcon is given the full-path item but fills iconIndex and typeName on the original
    // item.
    EXPECT_EQ(file->folder->ResolveIcon(file.get(), full), 0);
    EXPECT_NE(file->iconIndex, pidl::kNoIcon);
    EXPECT_FALSE(WStringView(static_cast<FilePidl*>(file.get())->typeName).empty());
}

TEST(ErrorStrings, TextsByCode) {
    const auto message = [](std::uint32_t code, std::uint32_t size = 300) {
        // The first character is preset to 'x', so an empty answer shows that the call wrote the
        // terminator.
        char16_t buffer[300] = {u'x'};
        EXPECT_EQ(ZShellGetErrorString(code, buffer, size), 0);
        return WString(buffer);
    };
    EXPECT_EQ(message(2), u"Система не может найти указанный файл. ");
    // Some codes share a text: 39 with 112, and 12004 with 12005. An unknown code gets a fallback
    // text.
    EXPECT_EQ(message(39), message(112));
    EXPECT_EQ(message(12004), message(12005));
    EXPECT_EQ(message(12007).substr(0, 18), u"Исполняемые файлы ");
    EXPECT_EQ(message(1460), u"This operation returned because the timeout period expired.");
    EXPECT_EQ(message(777777), u"Неизвестная ошибка.");
    // Each call returns 0 even when the text is cut. Size 1 holds only the terminator, and size 4
    // holds three characters plus the terminator.
    EXPECT_EQ(message(2, 1), u"");
    EXPECT_EQ(message(2, 4), u"Сис");
}

}  // namespace
}  // namespace zavro::core
