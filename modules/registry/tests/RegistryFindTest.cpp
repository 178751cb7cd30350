// Searching the registry: the order of the walk, what matches, and find and find next from the
// window through the built module.

#include <gtest/gtest.h>

#include "RegistryFolderFixture.h"
#include "RegistrySearch.h"
#include "core/FileOperationObject.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "testing/KeepScreenshot.h"

namespace zavro::registryfolders::testing {
namespace {

// Key path below HKEY_LOCAL_MACHINE that every spot and item path in these tests is built on; it
// has no leading backslash or root name, so the window tests add both.
constexpr WStringView kTest = u"Software\\Zavro\\Test";
// Command numbers handed to the file-operation object's InvokeCommand for find and for find next.
constexpr std::uint32_t kFind = 30014;
constexpr std::uint32_t kFindNext = 30015;

// Copies each char as one byte and adds no terminator; text holding NUL bytes must be passed with
// its length, as the multi-string in SetUp is.
std::vector<std::byte> bytes(std::string_view text) {
    std::vector<std::byte> result;
    for (char c : text)
        result.push_back(static_cast<std::byte>(c));
    return result;
}

SearchOptions looking(WStringView text) {
    SearchOptions options;
    options.text = WString(text);
    return options;
}

// Each row is one textMatches call: a dot, hyphen or blank ends a word while a digit does not,
// Cyrillic letters fold case like Latin ones, and an empty search text matches nothing.
TEST(RegistrySearchTest, TextsMatchByCaseAndWholeWordsAsAsked) {
    struct Case {
        const char16_t* within;
        const char16_t* text;
        bool wholeWords, matchCase, expected;
    };
    const Case cases[] = {
        {u"Program Files", u"FILES", false, false, true},
        {u"Program Files", u"FILES", false, true, false},
        {u"Program Files", u"Files", false, true, true},
        {u"ProgramFiles", u"files", true, false, false},
        {u"Program Files", u"files", true, false, true},
        {u"a.files-b", u"files", true, false, true},
        {u"files2", u"files", true, false, false},
        {u"x files files2", u"files", true, false, true},  // the second occurrence is a word
        {u"Программы", u"программы", false, false, true},
        {u"anything", u"", false, false, false},
    };
    for (const Case& c : cases) {
        SearchOptions options = looking(c.text);
        options.wholeWords = c.wholeWords;
        options.matchCase = c.matchCase;
        EXPECT_EQ(textMatches(c.within, options), c.expected)
            << text::toUtf8(c.within) << " / " << text::toUtf8(c.text);
    }
}

TEST(RegistrySearchTest, DataMatchesByItsType) {
    namespace t = registry::type;
    // Little-endian bytes of 0x00000ABC; read big-endian the same bytes give 0xBC0A0000, which is
    // why the DwordBigEndian row does not match 2748.
    const std::vector<std::byte> dword = {std::byte{0xBC}, std::byte{0x0A}, {}, {}};  // 2748
    const std::vector<std::byte> wide = {std::byte{'Q'}, {}, std::byte{'z'}, {}, std::byte{'7'}, {}};
    struct Case {
        registry::ValueType type;
        std::vector<std::byte> data;
        const char16_t* text;
        bool expected;
    };
    // A DWORD matches its decimal or its hex digits but not a 0x prefix; Binary data matches when
    // read as UTF-16 or as single bytes; the Qword row fails even though its bytes spell the text.
    // The None literal is split so it holds byte 0x01 and then b, since \x01b in one literal would
    // be a single hex escape.
    const Case cases[] = {
        {t::Sz, wide, u"qz7", true},
        {t::MultiSz, {std::byte{'a'}, {}, std::byte{'q'}, {}, std::byte{'z'}, {}, {}, {}, {}, {}},
         u"qz", true},
        {t::MultiSz, {std::byte{'a'}, {}, std::byte{'q'}, {}, std::byte{'z'}, {}, {}, {}, {}, {}},
         u"a q", false},  // each string alone
        {t::Dword, dword, u"2748", true},
        {t::Dword, dword, u"abc", true},
        {t::Dword, dword, u"0xABC", false},
        {t::DwordBigEndian, dword, u"2748", false},
        {t::Binary, wide, u"Qz7", true},             // read as UTF-16
        {t::Binary, bytes("Qz7"), u"Qz7", true},     // read as bytes
        {t::None, bytes("a\x01" "b"), u"a b", true}, // control bytes read as blanks
        {t::Qword, bytes("Qz7\0\0\0\0\0"), u"Qz7", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dataMatches(c.type, c.data, looking(c.text)), c.expected)
            << c.type << " " << text::toUtf8(c.text);
    }
}

TEST(RegistrySearchTest, SpotsOrderValuesBeforeSubKeysAndNamesWithoutCase) {
    using R = registry::RootKey;
    // In ascending order: ClassesRoot before CurrentUser before LocalMachine, a key's own spot (no
    // value) before its values, the empty value name before others, every value of a key before
    // its sub-keys, and key names compared without case, so b's values come before B\a.
    const SearchSpot ordered[] = {
        {R::ClassesRoot, {}, std::nullopt},
        {R::CurrentUser, {u"b"}, std::nullopt},
        {R::CurrentUser, {u"b"}, u""},
        {R::CurrentUser, {u"b"}, u"Z"},
        {R::CurrentUser, {u"B", u"a"}, std::nullopt},
        {R::CurrentUser, {u"c"}, std::nullopt},
        {R::LocalMachine, {}, u"a"},
        {R::LocalMachine, {u"a"}, std::nullopt},
    };
    // Each neighbouring pair is checked both ways, so swapped arguments must give opposite signs.
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(compareSpots(ordered[i], ordered[i + 1]), 0) << i;
        EXPECT_GT(compareSpots(ordered[i + 1], ordered[i]), 0) << i;
    }
    // Names differing only in case are the same spot, for keys and for value names alike.
    EXPECT_EQ(compareSpots({R::Users, {u"KEY"}, u"v"}, {R::Users, {u"key"}, u"V"}), 0);
}

// HKEY_LOCAL_MACHINE\Software\Zavro\Test holds "qz7" in a value's data, a key's name, a value
// inside that key and a multi-string further on.
class RegistryFindTest : public RegistryFolderTest {
protected:
    // A (0xABC) is never a qz7 hit but is the one hex hit; b's data xQZ7x matches only without
    // case and without whole words.
    void SetUp() override {
        RegistryFolderTest::SetUp();
        setDword(kTest, u"A", 0xABC);
        setString(kTest, u"b", u"xQZ7x");
        setString(WString(kTest) + u"\\Qz7 key", u"inner", u"qz7");
        // MULTI_SZ of the strings fo and Qz7: sixteen bytes of UTF-16 ending in a double
        // terminator. The literal is split after z so that \0 followed by 7 is not read as the
        // octal escape \07, and the explicit length keeps the embedded NULs.
        ASSERT_TRUE(key(WString(kTest) + u"\\zeta")
                        .setValue(u"last", registry::type::MultiSz,
                                  bytes(std::string("f\0o\0\0\0Q\0z\0""7\0\0\0\0\0", 16)))
                        .ok());
    }

    // Spot under the test key: root HKEY_LOCAL_MACHINE, the three key names plus any given below
    // them, and a value name or nullopt for the key itself.
    static SearchSpot test(std::vector<WString> below, std::optional<WString> value) {
        std::vector<WString> keys = {u"Software", u"Zavro", u"Test"};
        keys.insert(keys.end(), below.begin(), below.end());
        return {registry::RootKey::LocalMachine, std::move(keys), std::move(value)};
    }

    // Every hit from a start to the end of the registry, each search starting after the last.
    static std::vector<SearchSpot> hitsAfter(SearchSpot start, const SearchOptions& options) {
        // No stop callback is given; the loop ends when findSpot returns no spot, relying on After
        // not going round, which the test at the last hit checks.
        std::vector<SearchSpot> hits;
        while (auto hit = findSpot(start, SearchPart::After, options, {})) {
            hits.push_back(*hit);
            start = *hit;
        }
        return hits;
    }
};

TEST_F(RegistryFindTest, HitsComeInListOrderAndAMatchingKeyIsSearchedToo) {
    // From the default spot the walk gives b, whose data matches without case, before any sub-key;
    // then the key Qz7 key because its name matches, then the value inside that same key, then the
    // multi-string under zeta.
    const std::vector<SearchSpot> expected = {
        test({}, u"b"),
        test({u"Qz7 key"}, std::nullopt),
        test({u"Qz7 key"}, u"inner"),
        test({u"zeta"}, u"last"),
    };
    EXPECT_EQ(hitsAfter(SearchSpot{}, looking(u"qz7")), expected);
}

TEST_F(RegistryFindTest, WhatToLookAtNarrowsTheHits) {
    struct Case {
        const char* name;
        bool keys, values, data, wholeWords, matchCase;
        const char16_t* text;
        std::vector<SearchSpot> expected;
    };
    // Whole words rule out xQZ7x; matching case rules out xQZ7x and the lower-case data of inner;
    // abc is found only as the hex digits of A.
    const Case cases[] = {
        {"keys only", true, false, false, false, false, u"qz7", {test({u"Qz7 key"}, std::nullopt)}},
        {"data only, whole words", false, false, true, true, false, u"qz7",
         {test({u"Qz7 key"}, u"inner"), test({u"zeta"}, u"last")}},
        {"matching case", true, true, true, false, true, u"Qz7",
         {test({u"Qz7 key"}, std::nullopt), test({u"zeta"}, u"last")}},
        {"value names", false, true, false, false, false, u"inne", {test({u"Qz7 key"}, u"inner")}},
        {"a DWORD in hex", false, false, true, false, false, u"abc", {test({}, u"A")}},
    };
    for (const Case& c : cases) {
        SearchOptions options = looking(c.text);
        options.keys = c.keys;
        options.values = c.values;
        options.data = c.data;
        options.wholeWords = c.wholeWords;
        options.matchCase = c.matchCase;
        EXPECT_EQ(hitsAfter(SearchSpot{}, options), c.expected) << c.name;
    }
}

TEST_F(RegistryFindTest, ThePartBeforeTheStartEndsThere) {
    const SearchOptions options = looking(u"qz7");
    // After from the last hit finds nothing: the walk does not go round to the beginning.
    EXPECT_FALSE(findSpot(test({u"zeta"}, u"last"), SearchPart::After, options, {}));
    // Before searches from the beginning up to the start, so it returns the first hit.
    EXPECT_EQ(findSpot(test({u"zeta"}, u"last"), SearchPart::Before, options, {}), test({}, u"b"));
    // Nothing lies before the first hit.
    EXPECT_FALSE(findSpot(test({}, u"b"), SearchPart::Before, options, {}));
    // A search told to stop, while it passes many values before the first hit, finds nothing.
    for (int i = 0; i < 600; ++i)
        setDword(u"Software\\Aaa", u"v" + text::fromUtf8(std::to_string(i)), 1);
    // The callback answers true at its first call and false at its second. The search must stop at
    // that second answer without calling again and return nothing, although the 600 values under
    // Software\Aaa lie ahead of the first hit.
    int asked = 0;
    EXPECT_FALSE(findSpot(SearchSpot{}, SearchPart::After, options, [&] { return ++asked < 2; }));
    EXPECT_EQ(asked, 2);
}

// The window the commands belong to: it keeps what it was asked to show.
std::vector<std::pair<WString, WString>> g_shown;

// Window procedure of the owner: a ShowItem message carries in lParam a pointer to a
// ZShellShowItemRecord, whose folder and name go into g_shown, a global because a window procedure
// gets no test object; every other message goes to the default procedure.
ui::LResult ownerProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == core::ownerMessage::ShowItem) {
        // The cast holds only for ShowItem, which is why it sits inside the check.
        const auto& record = *reinterpret_cast<const ZShellShowItemRecord*>(lParam);
        g_shown.emplace_back(record.folder, record.name);
        return 0;
    }
    return ui::defWindowProc(window, message, wParam, lParam);
}

class RegistryFindWindowTest : public RegistryFindTest {
protected:
    // The owner exists before any command runs, so invoke hands m_owner to the host and the find
    // dialog and its ShowItem messages reach ownerProc; g_shown is cleared so each test sees only
    // its own items.
    void SetUp() override {
        RegistryFindTest::SetUp();
        g_shown.clear();
        ui::registerClass({u"FindOwner", &ownerProc, 0, 0, {}});
        m_owner = ui::createWindow(
            {u"FindOwner", u"", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 600}});
    }
    void TearDown() override {
        ui::destroyWindow(m_owner);
        ui::unregisterClass(u"FindOwner");
    }

    // Full item path of the test key; below must be empty or begin with a backslash, since nothing
    // is put between.
    static WString path(WStringView below) {
        return u"\\HKEY_LOCAL_MACHINE\\" + WString(kTest) + WString(below);
    }

    // Find with the dialog, typing `text` into it.
    int find(WStringView text, const std::vector<WString>& selection) {
        // The dialog blocks inside invoke, so its work is queued for when the loop goes idle; text
        // is copied into the lambda because the view could be gone by then. The dialog is the
        // first top-level window, and the Ok button's state is recorded before and after typing.
        ui::whenIdle([this, text = WString(text)] {
            const ui::WindowHandle dialog = ui::topLevelWindows().front();
            m_searchEnabled.push_back(ui::isEnabled(ui::getDialogItem(dialog, ui::id::Ok)));
            // Puts the search text into the dialog item that receives it.
            ui::setDialogItemText(dialog, 10320, text);
            if (!text.empty())
                zavro::testing::keepScreenshot("registry-find");
            m_searchEnabled.push_back(ui::isEnabled(ui::getDialogItem(dialog, ui::id::Ok)));
            // Return does nothing while there is nothing to find: the dialog is left with Escape.
            m_driver.key(ui::vk::Return);
            if (text.empty())
                m_driver.key(ui::vk::Escape);
        });
        // The folder item is the command's target; the selection decides where the search starts.
        const core::ItemPtr folder = item(path({}));
        const int result = invoke(kFind, selection, folder.get());
        // Lets queued driver work finish before the caller reads m_searchEnabled.
        m_driver.waitForIdle();
        return result;
    }

    ui::TestDriver m_driver;
    std::vector<bool> m_searchEnabled;
};

TEST_F(RegistryFindWindowTest, FindShowsTheHitAndFindNextGoesOnFromTheSelection) {
    // An empty text leaves Ok disabled before and after typing and the command fails; with qz7, Ok
    // turns on only once the text is typed, and the first hit, b, is shown.
    EXPECT_EQ(find(u"", {}), core::fileop::Failed) << "an empty text searches nothing";
    EXPECT_EQ(m_searchEnabled, (std::vector<bool>{false, false}));
    m_searchEnabled.clear();
    EXPECT_EQ(find(u"qz7", {}), 0);
    EXPECT_EQ(m_searchEnabled, (std::vector<bool>{false, true}));
    // Find next asks nothing and starts after the item selected.
    const core::ItemPtr folder = item(path({}));
    // From b the next hit is the key Qz7 key, shown as its own path with an empty name; from that
    // key the next is its value inner.
    EXPECT_EQ(invoke(kFindNext, {path(u"\\b")}, folder.get()), 0);
    EXPECT_EQ(invoke(kFindNext, {path(u"\\Qz7 key")}, folder.get()), 0);
    const std::vector<std::pair<WString, WString>> expected = {
        {path({}), u"b"},
        {path(u"\\Qz7 key"), u""},
        {path(u"\\Qz7 key"), u"inner"},
    };
    EXPECT_EQ(g_shown, expected);
}

TEST_F(RegistryFindWindowTest, TheEndOfTheRegistryAsksToGoOnFromTheBeginning) {
    // From the last hit the walk reaches the end and asks one question about it; m_askAnswer is
    // true by default, so it goes on from the beginning and shows b.
    EXPECT_EQ(find(u"qz7", {path(u"\\zeta\\last")}), 0);
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_NE(text::toUtf8(m_questions[0]).find("Достигнут конец Реестра"), std::string::npos);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], (std::pair<WString, WString>{path({}), u"b"}));
    // Not going on: the search ends with its message.
    m_askAnswer = false;
    const core::ItemPtr folder = item(path({}));
    // With the answer false, find next returns Failed and reports one message that the search
    // ended, and g_shown gains nothing; m_questions and m_messages hold only this invoke's
    // records.
    EXPECT_EQ(invoke(kFindNext, {path(u"\\zeta\\last")}, folder.get()), core::fileop::Failed);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(text::toUtf8(m_messages[0]).find("Поиск в Реестре завершен"), std::string::npos);
    EXPECT_EQ(g_shown.size(), 1u);
}

}  // namespace
}  // namespace zavro::registryfolders::testing
