// The value dialogs, answered as a user would through the test driver.

#include <gtest/gtest.h>

#include "RegistryFolderFixture.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Library.h"
#include "platform/text/Utf.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "testing/KeepScreenshot.h"

namespace zavro::registryfolders::testing {
namespace {

// Every value and key these tests make or edit lives under this key of HKEY_LOCAL_MACHINE.
constexpr WStringView kTest = u"Software\\Zavro\\Test";
// kData is the editor's data field. Tapping kDec makes the DWORD editor show its number in
// decimal, so FF becomes "255".
constexpr int kData = 10311;
constexpr int kDec = 10313;
// Command ids passed to invoke: modify a value, new DWORD, new key and new binary value.
constexpr std::uint32_t kModify = 30200;
constexpr std::uint32_t kNewDword = 30206;
constexpr std::uint32_t kNewKey = 30203;
constexpr std::uint32_t kNewBinary = 30205;

// Each int is cast to std::byte, so only values 0 to 255 keep their meaning.
std::vector<std::byte> bytes(std::initializer_list<int> values) {
    std::vector<std::byte> result;
    for (int v : values)
        result.push_back(static_cast<std::byte>(v));
    return result;
}

// Every text of a window and its children, one a line.
std::string textsOf(ui::WindowHandle window) {
    // The window's own text comes first, then each child's on its own line. This lets find() match
    // a label and its neighbour as "label\nnext".
    std::string texts = text::toUtf8(ui::getWindowText(window));
    for (const ui::WindowHandle child : ui::childWindows(window))
        texts += "\n" + text::toUtf8(ui::getWindowText(child));
    return texts;
}

class ValueEditorsTest : public RegistryFolderTest {
protected:
    void SetUp() override {
        RegistryFolderTest::SetUp();
        // Every editor test starts with PromptModify at 0.
        setOption(u"PromptModify", 0);
    }
    std::vector<std::byte> data(WStringView name) {
        // A missing value gives empty data, which the delete test uses to see that a value is
        // gone.
        auto value = key(kTest).queryValue(name);
        return value ? value->data : std::vector<std::byte>{};
    }
    static WString test(WStringView name) {
        // Builds the shell path of a value under kTest; for example "Count" gives
        // "\HKEY_LOCAL_MACHINE\Software\Zavro\Test\Count".
        return u"\\HKEY_LOCAL_MACHINE\\" + WString(kTest) + u"\\" + WString(name);
    }
    // The front top-level window is taken as the dialog or message box currently open.
    static ui::WindowHandle top() { return ui::topLevelWindows().front(); }

    ui::TestDriver m_driver;
    std::vector<std::string> m_seen;  // what each window showed, in turn
};

// 4294967296 is 2^32, one past the DWORD range. Return raises a range message, the next Return
// closes it, and the editor is still open. 4294967295 is then accepted. Each inner whenIdle is
// queued before the key that opens the next window, so it runs once that window is idle.
TEST_F(ValueEditorsTest, TheDwordEditorRefusesNumbersPastThirtyTwoBits) {
    setDword(kTest, u"Count", 255);
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        m_seen.push_back(textsOf(dialog));
        m_driver.tap(ui::getDialogItem(dialog, kDec));
        m_seen.push_back(text::toUtf8(ui::getDialogItemText(dialog, kData)));
        ui::setDialogItemText(dialog, kData, u"4294967296");
        // The next step is queued first: the driver's key waits while the box is open.
        ui::whenIdle([this, dialog] {
            m_seen.push_back(textsOf(top()));
            // The dialog stays open for another try.
            ui::whenIdle([this, dialog] {
                ui::setDialogItemText(dialog, kData, u"4294967295");
                m_driver.key(ui::vk::Return);
            });
            m_driver.key(ui::vk::Return);
        });
        m_driver.key(ui::vk::Return);
    });
    EXPECT_EQ(invoke(kModify, {test(u"Count")}, nullptr), 0);
    m_driver.waitForIdle();
    // Three snapshots: the dialog in hex, the decimal text, and the range message.
    ASSERT_EQ(m_seen.size(), 3u);
    EXPECT_NE(m_seen[0].find("Изменить Параметр\nИмя параметра:\nCount\n"), std::string::npos)
        << m_seen[0];
    EXPECT_NE(m_seen[0].find("\nFF\n"), std::string::npos) << m_seen[0];
    EXPECT_EQ(m_seen[1], "255");
    EXPECT_NE(m_seen[2].find("Допустимый интервал значений от 0 до 4294967295"), std::string::npos)
        << m_seen[2];
    // 4294967295 is 0xFFFFFFFF, stored as four 0xFF bytes.
    EXPECT_EQ(data(u"Count"), bytes({0xFF, 0xFF, 0xFF, 0xFF}));
}

// The stored bytes 0, 0, 1, 2 are big-endian 0x102, shown as "102". Typing 10203 means 0x10203,
// which is written back big-endian as 0, 1, 2, 3, and the value keeps its big-endian type.
TEST_F(ValueEditorsTest, ABigEndianDwordIsEditedAsItIsListed) {
    ASSERT_TRUE(
        key(kTest).setValue(u"Big", registry::type::DwordBigEndian, bytes({0, 0, 1, 2})).ok());
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        m_seen.push_back(text::toUtf8(ui::getDialogItemText(dialog, kData)));
        ui::setDialogItemText(dialog, kData, u"10203");
        m_driver.key(ui::vk::Return);
    });
    EXPECT_EQ(invoke(kModify, {test(u"Big")}, nullptr), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(m_seen, (std::vector<std::string>{"102"}));
    EXPECT_EQ(data(u"Big"), bytes({0, 1, 2, 3}));
    auto value = key(kTest).queryValue(u"Big");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, registry::type::DwordBigEndian);
}

// The stored data is UTF-16 "a", a terminator, "b", a terminator and a final terminator; the
// editor shows it as "a\r\nb". The entry "x\r\n\r\ny" has an empty middle line. OK brings a
// warning, Return closes it, and only "x" and "y" are stored.
TEST_F(ValueEditorsTest, MultiStringsAreLinesAndEmptyLinesGo) {
    ASSERT_TRUE(
        key(kTest)
            .setValue(u"Multi", registry::type::MultiSz, bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}))
            .ok());
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        m_seen.push_back(text::toUtf8(ui::getDialogItemText(dialog, kData)));
        ui::setDialogItemText(dialog, kData, u"x\r\n\r\ny");
        ui::whenIdle([this] {
            m_seen.push_back(textsOf(top()));
            m_driver.key(ui::vk::Return);
        });
        // The dialog's OK button is found by its text and tapped, and the warning box it raises is
        // handled by the whenIdle queued just above.
        m_driver.tap(m_driver.findByText(dialog, u"OK"));
    });
    EXPECT_EQ(invoke(kModify, {test(u"Multi")}, nullptr), 0);
    m_driver.waitForIdle();
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_EQ(m_seen[0], "a\r\nb");
    EXPECT_NE(m_seen[1].find("Пустые строки будут удалены!"), std::string::npos) << m_seen[1];
    EXPECT_EQ(data(u"Multi"), bytes({'x', 0, 0, 0, 'y', 0, 0, 0, 0, 0}));
}

// A QWORD has no editor of its own, so its eight bytes open in the byte editor. Typing "ab" puts
// byte 0xAB before the first byte, and Delete removes the old first byte 1. The result is AB 02 03
// 04 05 06 07 08, and the type stays QWORD.
TEST_F(ValueEditorsTest, TypesOfTheirOwnAreEditedAsBytesAndKeepTheirType) {
    ASSERT_TRUE(
        key(kTest).setValue(u"Wide", registry::type::Qword, bytes({1, 2, 3, 4, 5, 6, 7, 8})).ok());
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        m_seen.push_back(textsOf(dialog));
        zavro::testing::keepScreenshot("registry-binary-editor");
        // The editor has the keys: "ab" inserts one byte before the first, Delete takes the old
        // first byte away.
        m_driver.type(u"ab");
        m_driver.key(ui::vk::Delete);
        m_driver.key(ui::vk::Return);
    });
    EXPECT_EQ(invoke(kModify, {test(u"Wide")}, nullptr), 0);
    m_driver.waitForIdle();
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_NE(m_seen[0].find("Изменить Параметр\nИмя параметра:\nWide\n"), std::string::npos)
        << m_seen[0];
    EXPECT_EQ(data(u"Wide"), bytes({0xAB, 2, 3, 4, 5, 6, 7, 8}));
    auto value = key(kTest).queryValue(u"Wide");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, registry::type::Qword);
}

// A tap 20 scaled pixels in from the client's right edge, on the first row, puts the cursor at the
// end of the character column. Typing "Z" there appends the byte 'Z' after 1, 2, 3.
TEST_F(ValueEditorsTest, ThePenPutsTheCursorInTheCharacterColumn) {
    ASSERT_TRUE(key(kTest).setValue(u"Blob", registry::type::Binary, bytes({1, 2, 3})).ok());
    ui::whenIdle([this] {
        const ui::WindowHandle editor = ui::getDialogItem(top(), kData);
        // Right of the last column, left of the scroll bar: the character column's end.
        const ui::Rect client = ui::clientRect(editor);
        // ui::scaled keeps the offset right at any screen scaling.
        m_driver.tap(editor, {client.right - ui::scaled(20), 2});
        m_driver.type(u"Z");
        m_driver.key(ui::vk::Return);
    });
    EXPECT_EQ(invoke(kModify, {test(u"Blob")}, nullptr), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(data(u"Blob"), bytes({1, 2, 3, 'Z'}));
}

// 4097 bytes are more than the editor takes. It shows a "too long" message instead, invoke returns
// nonzero, and the stored data is unchanged.
TEST_F(ValueEditorsTest, BinaryDataPastTheEditorsRoomIsLeftAlone) {
    const std::vector<std::byte> big(4097, std::byte{7});
    ASSERT_TRUE(key(kTest).setValue(u"Big", registry::type::Binary, big).ok());
    ui::whenIdle([this] {
        m_seen.push_back(textsOf(top()));
        m_driver.key(ui::vk::Return);
    });
    EXPECT_NE(invoke(kModify, {test(u"Big")}, nullptr), 0);
    m_driver.waitForIdle();
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_NE(m_seen[0].find("слишком длинное"), std::string::npos) << m_seen[0];
    EXPECT_EQ(data(u"Big"), big);
}

// Only the name "Empty" is typed before Return. The new value is then created as Binary with four
// zero bytes.
TEST_F(ValueEditorsTest, ANewBinaryValueWithoutDataHoldsFourZeroBytes) {
    key(kTest);
    const core::ItemPtr folder = item(u"\\HKEY_LOCAL_MACHINE\\" + WString(kTest));
    ASSERT_TRUE(folder);
    ui::whenIdle([this] {
        // The front window's title is recorded to check the new-binary dialog's caption.
        m_seen.push_back(text::toUtf8(ui::getWindowText(top())));
        m_driver.type(u"Empty");
        m_driver.key(ui::vk::Return);
    });
    EXPECT_EQ(invoke(kNewBinary, {}, folder.get()), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(m_seen, (std::vector<std::string>{"Новое Значение Данных"}));
    EXPECT_EQ(data(u"Empty"), bytes({0, 0, 0, 0}));
    auto value = key(kTest).queryValue(u"Empty");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, registry::type::Binary);
}

// The chain runs as follows. Return with no name raises one message, and Return closes it. "taken"
// matches the existing "Taken" despite the case, so it raises another message, and Return closes
// that too. Typing "2" then makes "taken2", which is created. Each callback is queued before the
// key that opens the next window.
TEST_F(ValueEditorsTest, NewValuesNeedAFreeName) {
    setDword(kTest, u"Taken", 1);
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        m_seen.push_back(text::toUtf8(ui::getWindowText(dialog)));
        ui::whenIdle([this] {
            m_seen.push_back(textsOf(top()));
            ui::whenIdle([this] {
                m_driver.type(u"taken");
                ui::whenIdle([this] {
                    m_seen.push_back(textsOf(top()));
                    ui::whenIdle([this] {
                        m_driver.type(u"2");  // "taken2", with the value field left empty
                        m_driver.key(ui::vk::Return);
                    });
                    m_driver.key(ui::vk::Return);
                });
                m_driver.key(ui::vk::Return);
            });
            m_driver.key(ui::vk::Return);
        });
        m_driver.key(ui::vk::Return);  // no name
    });
    const core::ItemPtr folder = item(u"\\HKEY_LOCAL_MACHINE\\" + WString(kTest));
    ASSERT_TRUE(folder);
    EXPECT_EQ(invoke(kNewDword, {}, folder.get()), 0);
    m_driver.waitForIdle();
    ASSERT_EQ(m_seen.size(), 3u);
    EXPECT_EQ(m_seen[0], "Создать Параметр DWORD");
    EXPECT_NE(m_seen[1].find("Невозможно создать параметр без имени."), std::string::npos)
        << m_seen[1];
    EXPECT_NE(m_seen[2].find("Указанное имя параметра уже существует."), std::string::npos)
        << m_seen[2];
    // With the value field left empty, the new DWORD holds zero.
    EXPECT_EQ(data(u"taken2"), bytes({0, 0, 0, 0}));
    // The existing value is left untouched by the refused name.
    EXPECT_EQ(data(u"Taken"), bytes({1, 0, 0, 0}));
}

// While the dialog is open, the owner's title shows what it does. Escape cancels it, invoke
// returns nonzero, and the owner's title reads "Registry" again.
TEST_F(ValueEditorsTest, TheOwnersTitleSaysWhatTheDialogDoes) {
    key(kTest);
    ui::registerClass({u"TitleOwner", &ui::defWindowProc, 0, 0, std::nullopt});
    m_owner = ui::createWindow(
        {u"TitleOwner", u"Registry", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 640}});
    ui::whenIdle([this] {
        m_seen.push_back(text::toUtf8(ui::getWindowText(m_owner)));
        m_driver.key(ui::vk::Escape);
    });
    const core::ItemPtr folder = item(u"\\HKEY_LOCAL_MACHINE\\" + WString(kTest));
    ASSERT_TRUE(folder);
    // The cancelled new-key dialog makes invoke return nonzero.
    EXPECT_NE(invoke(kNewKey, {}, folder.get()), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(m_seen, (std::vector<std::string>{"Создать Раздел"}));
    EXPECT_EQ(ui::getWindowText(m_owner), u"Registry");
    ui::destroyWindow(m_owner);
    ui::unregisterClass(u"TitleOwner");
    m_owner = ui::kNoWindow;
}

TEST_F(ValueEditorsTest, AWindowIsAskedTheRegistrysOwnQuestionOnceForAll) {
    // With ConfDelete at 1, deleting values asks first. Two values are deleted in one command, and
    // C is not among them.
    setOption(u"ConfDelete", 1);
    setDword(kTest, u"A", 1);
    setDword(kTest, u"B", 2);
    setDword(kTest, u"C", 3);
    ui::registerClass({u"AskingOwner", &ui::defWindowProc, 0, 0, std::nullopt});
    m_owner = ui::createWindow(
        {u"AskingOwner", u"", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 640}});
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = ui::getActiveWindow();
        m_seen.push_back(textsOf(dialog));
        zavro::testing::keepScreenshot("registry-confirm-delete");
        // Button 10343 answers for every value at once, so no second question follows for B.
        m_driver.tap(ui::getDialogItem(dialog, 10343));  // delete all
    });
    constexpr std::uint32_t kDelete = 30006;
    EXPECT_EQ(invoke(kDelete, {test(u"A"), test(u"B")}, nullptr), 0);
    m_driver.waitForIdle();
    // One snapshot shows that only one question came for both values.
    ASSERT_EQ(m_seen.size(), 1u) << "one question for both";
    EXPECT_NE(m_seen[0].find("Подтверждение\n"), std::string::npos) << m_seen[0];
    EXPECT_NE(m_seen[0].find("удалить параметр \"A\""), std::string::npos) << m_seen[0];
    EXPECT_NE(m_seen[0].find("Удалить все"), std::string::npos) << m_seen[0];
    EXPECT_TRUE(data(u"A").empty());
    EXPECT_TRUE(data(u"B").empty());
    // C was not selected, so it keeps its data.
    EXPECT_EQ(data(u"C"), bytes({3, 0, 0, 0}));
    ui::destroyWindow(m_owner);
    ui::unregisterClass(u"AskingOwner");
    m_owner = ui::kNoWindow;
}

// The name "a\b" is refused and the dialog stays open for "New", which is created; no key "a"
// appears. In the second part, "old" matches the existing "Old" despite the case. It is refused
// with a message, and invoke returns nonzero.
TEST_F(ValueEditorsTest, ANewKeyNameWithABackslashIsRefused) {
    key(WString(kTest) + u"\\Old");
    const core::ItemPtr folder = item(u"\\HKEY_LOCAL_MACHINE\\" + WString(kTest));
    ASSERT_TRUE(folder);
    // "a\b" is refused and the dialog stays; "New" then goes in.
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        m_seen.push_back(text::toUtf8(ui::getWindowText(dialog)));
        ui::setDialogItemText(dialog, 10310, u"a\\b");
        ui::whenIdle([this, dialog] {
            m_seen.push_back(textsOf(top()));
            ui::whenIdle([this, dialog] {
                ui::setDialogItemText(dialog, 10310, u"New");
                m_driver.key(ui::vk::Return);
            });
            m_driver.key(ui::vk::Return);
        });
        m_driver.key(ui::vk::Return);
    });
    EXPECT_EQ(invoke(kNewKey, {}, folder.get()), 0);
    m_driver.waitForIdle();
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_EQ(m_seen[0], "Создать Раздел");
    EXPECT_NE(m_seen[1].find("не может содержать"), std::string::npos) << m_seen[1];
    EXPECT_TRUE(registry::openKey(registry::RootKey::LocalMachine, WString(kTest) + u"\\New").ok());
    EXPECT_FALSE(registry::openKey(registry::RootKey::LocalMachine, WString(kTest) + u"\\a").ok());

    // A key that is there already: said so, and nothing is made.
    m_seen.clear();
    ui::whenIdle([this] {
        ui::setDialogItemText(top(), 10310, u"old");
        ui::whenIdle([this] {
            m_seen.push_back(textsOf(top()));
            m_driver.key(ui::vk::Return);
        });
        m_driver.key(ui::vk::Return);
    });
    EXPECT_NE(invoke(kNewKey, {}, folder.get()), 0);
    m_driver.waitForIdle();
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_NE(m_seen[0].find("Раздел с таким именем уже существует."), std::string::npos)
        << m_seen[0];
}

// A .reg file opened from the window: asked first, imported, and the result reported.
TEST_F(ValueEditorsTest, ARegistryFileIsImportedOnlyAfterYes) {
    // in.reg holds one key with one string value under Software\Zavro\Imported. bad.reg holds text
    // that is not a registry file.
    zavro::testing::TestDevice::writeHostFile(
        m_device.store() / "in.reg",
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Zavro\\Imported]\r\n\"v\"=\"1\"\r\n");
    zavro::testing::TestDevice::writeHostFile(m_device.store() / "bad.reg", "not a registry file");
    auto library = sys::Library::load(u"\\Program Files\\Build\\RegistryFolders.dll");
    ASSERT_TRUE(library.ok());
    using Import = int(ui::WindowHandle, const char16_t*);
    auto* import = library->findFunction<Import>("ZShellImportRegistryFile");
    ASSERT_NE(import, nullptr);
    // The question gets the answer; a report that follows is read and closed. The question is
    // ended, not tapped: the import runs only once its box is gone.
    const auto answer = [this](int button, bool reportFollows) {
        ui::whenIdle([this, button, reportFollows] {
            m_seen.push_back(textsOf(top()));
            if (reportFollows) {
                ui::whenIdle([this] {
                    m_seen.push_back(textsOf(top()));
                    m_driver.key(ui::vk::Return);
                });
            }
            ui::endDialog(top(), button);
        });
    };
    struct Case {
        const char16_t* file;
        int button;
        int result;
        std::size_t windows;     // the question, and the report after a yes
        const char* reportPart;  // of the report
        bool imported;
    };
    // The cases run in order. No imports nothing and shows no report. Yes on bad.reg returns -1
    // and reports the file is not a registry file. Yes on in.reg returns 0, reports success and
    // creates the key. The No case comes first, so the key's absence is checked before the import
    // makes it.
    const Case cases[] = {
        {u"\\in.reg", ui::id::No, 0, 1, "", false},
        {u"\\bad.reg", ui::id::Yes, -1, 2, "не является файлом разделов Реестра", false},
        {u"\\in.reg", ui::id::Yes, 0, 2, "успешно", true},
    };
    for (const Case& c : cases) {
        m_seen.clear();
        answer(c.button, c.windows > 1);
        // import returns the case's expected result: 0 for a No or a finished import, -1 for the
        // bad file.
        EXPECT_EQ(import(ui::kNoWindow, c.file), c.result) << text::toUtf8(c.file);
        m_driver.waitForIdle();
        ASSERT_EQ(m_seen.size(), c.windows) << text::toUtf8(c.file);
        EXPECT_NE(m_seen[0].find("импортировать файл разделов Реестра"), std::string::npos)
            << m_seen[0];
        if (c.windows > 1) {
            EXPECT_NE(m_seen[1].find(c.reportPart), std::string::npos) << m_seen[1];
        }
        // Whether the imported key exists shows whether the file was actually applied.
        EXPECT_EQ(
            registry::openKey(registry::RootKey::LocalMachine, u"Software\\Zavro\\Imported").ok(),
            c.imported);
    }
}

}  // namespace
}  // namespace zavro::registryfolders::testing
