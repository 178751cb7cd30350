/*
 * Tests the encoding of copied items into a clipboard block and its checked decoding. It also
 * tests the pure helpers behind file-operation questions: answering from the confirmation options
 * without asking, turning a dialog choice into a reply, and shortening paths for display. Fake
 * items are laid out in 8-byte-aligned storage so they can be read as Pidl heads.
 */
#include <cstring>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "FileClipboard.h"
#include "FileConfirmation.h"

// The clipboard block of copied items and the answers to the file operations' questions.
namespace zavro::explorer {
namespace {

// An item block of `size` bytes (the head and then filler) that knows its size.
std::vector<std::uint64_t> fakeItem(std::uint32_t size, std::uint16_t kind) {
    // Rounding up to whole 8-byte words keeps the head aligned and leaves room for the filler; for
    // example, size 13 takes two words.
    std::vector<std::uint64_t> storage((size + 7) / 8);
    auto* item = reinterpret_cast<Pidl*>(storage.data());
    item->size = size;
    item->kind = kind;
    // Pointing parent at itself lets the tests see the encoder drop it: the decoded folder's
    // parent comes back null.
    item->parent = item;  // an address of this process that must not travel
    return storage;
}

const Pidl* asItem(const std::vector<std::uint64_t>& storage) {
    return reinterpret_cast<const Pidl*>(storage.data());
}

TEST(FileCopyBlockTest, ItemsComeBackLinkedToTheirFolder) {
    const auto folder = fakeItem(sizeof(Pidl) + 10, 0x10);
    const auto first = fakeItem(sizeof(Pidl) + 3, 0x11);
    const auto second = fakeItem(sizeof(Pidl) + 64, 0x12);
    const Pidl* items[] = {asItem(folder), asItem(first), asItem(second)};
    const auto block = encodeFileCopyBlock(false, items);

    // Offsets in 8-byte slots, each item at a multiple of 8 and padded past its size.
    std::uint32_t count = 0;
    // Layout read here: operation at byte 0, item count at byte 4, then one 8-byte offset per item
    // from byte 8. With three items the slots fill 24 bytes, so the first item starts at 32.
    std::memcpy(&count, block.data() + 4, 4);
    EXPECT_EQ(count, 3u);
    std::uint64_t offsets[3] = {};
    std::memcpy(offsets, block.data() + 8, sizeof offsets);
    EXPECT_EQ(offsets[0], 8u + 24u);
    for (std::uint64_t offset : offsets)
        EXPECT_EQ(offset % 8, 0u);
    // The gap between the first two offsets exceeds the folder's own size, so each item is padded.
    EXPECT_GT(offsets[1] - offsets[0], items[0]->size);

    // The first encoded item comes back as the folder and the rest as its items, each with parent
    // rewritten to the decoded folder.
    const auto read = decodeFileCopyBlock(block);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->copy);
    ASSERT_EQ(read->items.size(), 2u);
    EXPECT_EQ(read->folder->kind, 0x10);
    EXPECT_EQ(read->folder->parent, nullptr);
    EXPECT_EQ(read->items[0]->kind, 0x11);
    EXPECT_EQ(read->items[1]->size, sizeof(Pidl) + 64);
    for (const Pidl* item : read->items)
        EXPECT_EQ(item->parent, read->folder);
    EXPECT_EQ(read->sources().size(), 2u);
}

TEST(FileCopyBlockTest, AFolderAloneIsItsOwnSource) {
    const auto folder = fakeItem(sizeof(Pidl) + 10, 0x10);
    const Pidl* items[] = {asItem(folder)};
    // With no items after the folder, sources() falls back to the folder, so copying a folder
    // alone copies the folder itself.
    const auto read = decodeFileCopyBlock(encodeFileCopyBlock(true, items));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->copy);
    ASSERT_EQ(read->sources().size(), 1u);
    EXPECT_EQ(read->sources().front(), read->folder);
}

TEST(FileCopyBlockTest, BrokenBlocksAreRefused) {
    const auto folder = fakeItem(sizeof(Pidl) + 10, 0x10);
    const Pidl* items[] = {asItem(folder)};
    const auto good = encodeFileCopyBlock(true, items);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint64_t value;
        std::size_t width;
    };
    // Each case writes value over width bytes at offset at. With one item, the only offset slot is
    // bytes 8 to 15 and the item starts at 16; an offset of 8 points back into the slots and 20 is
    // not a multiple of 8.
    const Case cases[] = {
        {"operation neither copy nor cut", 0, 7, 4},
        {"no items", 4, 0, 4},
        {"more slots than bytes", 4, 1000, 4},
        {"offset into the slots", 8, 8, 8},
        {"offset not aligned", 8, 20, 8},
        {"offset past the end", 8, 4096, 8},
        {"item larger than the block", 16, 4096, 4},
    };
    for (const Case& c : cases) {
        auto block = good;
        std::memcpy(block.data() + c.at, &c.value, c.width);
        EXPECT_FALSE(decodeFileCopyBlock(block)) << c.what;
    }
    // Six bytes cannot even hold the count; the untouched block still decodes, so each refusal
    // above comes from its single change.
    EXPECT_FALSE(decodeFileCopyBlock(std::span(good).first(6)));
    EXPECT_TRUE(decodeFileCopyBlock(good));
}

TEST(FileConfirmationTest, TheOptionsAnswerWhatTheyCover) {
    // Value-initialized options ask everything; all zeros ask nothing.
    const FileConfirm ask{};
    const FileConfirm none{0, 0, 0, 0};
    FileConfirm noDelete = ask;
    noDelete.deleteFiles = 0;
    FileConfirm noReadOnly = ask;
    noReadOnly.delOwrRoFiles = 0;
    FileConfirm noOverwrite = ask;
    noOverwrite.overwriteFiles = 0;
    struct Case {
        std::uint32_t kind;
        FileConfirm confirm;
        std::optional<std::int32_t> unasked;  // the mask said back, or a question
    };
    // No value means the question must be asked. Otherwise the reply proceeds and toAll is the
    // listed mask: with nothing to ask, 0x20000001 comes back as 0x30000001 and 0x1 as itself.
    // Turning off one option answers only some kinds, and the others are still asked.
    const Case cases[] = {
        {0x1, ask, std::nullopt},
        {0x1, none, 0x1},
        {0x40000001, none, 0x40000001},
        {0x20000001, none, 0x30000001},
        {0x10000001, none, 0x30000001},
        {0x2, none, 0x2},
        {0x20000002, none, 0x30000002},
        {0x1, noDelete, 0x1},
        {0x40000001, noDelete, std::nullopt},
        {0x20000001, noDelete, std::nullopt},
        {0x20000001, noReadOnly, std::nullopt},
        {0x2, noOverwrite, 0x2},
        {0x20000002, noOverwrite, std::nullopt},
        {0x2, noDelete, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto reply = replyWithoutAsking(c.kind, c.confirm);
        ASSERT_EQ(reply.has_value(), c.unasked.has_value()) << std::hex << c.kind;
        if (reply) {
            EXPECT_TRUE(reply->proceed);
            EXPECT_EQ(reply->toAll, *c.unasked) << std::hex << c.kind;
        }
    }
}

TEST(FileConfirmationTest, OnlyTheAllButtonsAnswerForTheRest) {
    struct Case {
        ConfirmChoice choice;
        bool proceed;
        std::int32_t toAll;
    };
    // Only the All choices hand back the mask for the remaining items; Cancel gives -1 and the
    // plain choices 0.
    const Case cases[] = {
        {ConfirmChoice::Proceed, true, 0},
        {ConfirmChoice::ProceedAll, true, 0x20000001},
        {ConfirmChoice::Skip, false, 0},
        {ConfirmChoice::SkipAll, false, 0x20000001},
        {ConfirmChoice::Cancel, false, -1},
    };
    for (const Case& c : cases) {
        const ConfirmReply reply = replyFor(c.choice, 0x20000001);
        EXPECT_EQ(reply.proceed, c.proceed);
        EXPECT_EQ(reply.toAll, c.toAll);
    }
}

TEST(FileConfirmationTest, LongPathsKeepTheirEnd) {
    EXPECT_EQ(lastCharacters(u"\\short.txt", 45), u"\\short.txt");
    EXPECT_EQ(lastCharacters(u"\\a\\bcdef", 4), u"cdef");
    EXPECT_EQ(shortPath(u"\\Temp\\a.txt", 25), u"\\Temp\\a.txt");
    // The cut falls at a separator: \Letters\2005\march.txt is 23 characters and fits within 25,
    // while adding \My Documents would not, so the rest becomes the dots.
    EXPECT_EQ(shortPath(u"\\My Documents\\Letters\\2005\\march.txt", 25), u"...\\Letters\\2005\\march.txt");
    // A single segment longer than the limit keeps just its last 25 characters behind the dots.
    EXPECT_EQ(shortPath(u"\\" + WString(40, u'n'), 25), u"..." + WString(25, u'n'));
}

}  // namespace
}  // namespace zavro::explorer
