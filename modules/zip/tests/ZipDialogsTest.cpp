// The questions archive commands ask on a window, and the context menu they add, answered and
// read on the headless window system.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveFixture.h"
#include "ZipFolderFixture.h"
#include "ZipResources.h"
#include "testing/KeepScreenshot.h"
#include "testing/RunProgram.h"
#include "core/CoreExports.h"
#include "core/FileOperationObject.h"
#include "core/InstalledModules.h"
#include "core/ObjectPtr.h"
#include "core/PropertyPages.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::zip::testing {
namespace {

namespace cmd = core::command;

// Tests speak the stored language.
constexpr WStringView kWrongPassword = u"Ошибка Извлечения: Указан неправильный пароль.";

// Owner windows need only default handling; the class exists so the module's dialogs have a
// visible parent.
ui::LResult ownerProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    return ui::defWindowProc(window, message, wParam, lParam);
}

// Adds to the folder fixture an owner window and helpers that answer the module's dialogs from
// idle handlers. Each handler finds its dialog by a control only that dialog has, acts on it,
// re-queues itself when more questions may follow, and posts the button's command.
class ZipDialogsTest : public ZipFolderTest {
protected:
    void SetUp() override {
        ZipFolderTest::SetUp();
        ui::registerClass({u"ZipOwner", &ownerProc, 0, 0, std::nullopt});
        // A visible 480 by 640 popup, passed as the owner whenever the module's objects are made.
        m_owner = ui::createWindow(
            {u"ZipOwner", u"owner", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 640}});
    }
    void TearDown() override {
        ui::destroyWindow(m_owner);
        ui::unregisterClass(u"ZipOwner");
    }

    // The archive \secret.zip: "plain.txt" and "hidden.txt" encrypted with `password`.
    void makeEncrypted(const std::string& password) {
        // Built in its own temporary folder, so the archive holds hidden.txt under that bare name.
        // -X leaves out the extra file attributes zip would otherwise store.
        const auto work = m_device.temp() / "make-secret";
        zavro::testing::TestDevice::writeHostFile(work / "hidden.txt", "hidden");
        runTool(work, {"zip", "-q", "-X", "-P", password, (store() / "secret.zip").string(),
                       "hidden.txt"});
    }

    // The dialog in front, when it holds control `id`.
    static ui::WindowHandle dialogWith(int id) {
        // Top-level windows are checked in the order the window system lists them, and the first
        // one holding the control wins.
        for (const ui::WindowHandle window : ui::topLevelWindows()) {
            if (ui::getDialogItem(window, id) != ui::kNoWindow)
                return window;
        }
        return ui::kNoWindow;
    }

    // Answers the password questions of the next command in turn (text, remember); questions
    // beyond them are cancelled. The number of questions asked is counted.
    void answerPasswords(std::vector<std::pair<WString, bool>> answers) {
        // The answers replace any left over from an earlier command, and the count restarts at
        // zero.
        m_passwordAnswers = std::move(answers);
        m_passwordsAsked = 0;
        queuePasswordAnswer();
    }
    void queuePasswordAnswer() {
        // The handler runs once at the next idle moment. When no password dialog is showing it
        // ends the chain without re-queueing.
        ui::whenIdle([this] {
            const ui::WindowHandle dialog = dialogWith(ids::control::RememberPassword);
            if (dialog == ui::kNoWindow)
                return;
            // Every dialog seen counts as a question, answered or cancelled: with two answers and
            // three questions the count is 3, and the third question was cancelled.
            const std::size_t turn = m_passwordsAsked++;
            int button = ui::id::Cancel;
            if (turn < m_passwordAnswers.size()) {
                const auto& [password, remember] = m_passwordAnswers[turn];
                m_driver.tap(ui::getDialogItem(dialog, ids::control::Password));
                m_driver.type(password);
                if (remember)
                    m_driver.tap(ui::getDialogItem(dialog, ids::control::RememberPassword));
                zavro::testing::keepScreenshot("zip-password");
                button = ui::id::Ok;
            }
            // The button's command is posted, not tapped: a tap would handle what waits for
            // idleness while this dialog is going, before the next question is asked.
            queuePasswordAnswer();
            ui::postMessage(dialog, ui::msg::Command, static_cast<ui::WParam>(button));
        });
    }

    // The module's own file-operation object for items, as the explorer's list makes it.
    core::ObjectPtr<ZShellFileOperation> moduleCommands(std::span<Pidl* const> items) {
        // The first item's folder makes the object for all the items, with the fixture's window as
        // owner.
        return core::createItemObject<ZShellFileOperation>(*items.front()->folder, m_owner, items,
                                                           shell::object::FileOperation);
    }

    // Taps and types on the headless screen, and waits until nothing is left to handle.
    ui::TestDriver m_driver;
    std::vector<std::pair<WString, bool>> m_passwordAnswers;
    // Password dialogs handled since the last answerPasswords call.
    std::size_t m_passwordsAsked = 0;
};

// The runs share the module's state. The fourth expects no question because the third ticked
// remember for this archive, so their order matters.
TEST_F(ZipDialogsTest, AWrongPasswordExtractsNothingAndARememberedOneIsNotAskedAgain) {
    makeEncrypted("secret");
    const auto extracted = store() / "My Documents" / "hidden.txt";
    struct Run {
        std::vector<std::pair<WString, bool>> answers;
        std::size_t asked;
        bool extracted;
    };
    // Three answers and three questions: had the engine asked a fourth time the count would be 4,
    // so it stops after three tries.
    const Run runs[] = {
        // Every try wrong: the engine asks again until it gives up, and says why.
        {{{u"wrong", false}, {u"Secret", false}, {u"secrets", false}}, 3, false},
        // Cancelled: nothing is extracted.
        {{}, 1, false},
        // Right at the second try, and remembered.
        {{{u"nope", false}, {u"secret", true}}, 2, true},
        // Remembered for this archive: no question at all.
        {{}, 0, true},
    };
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        // The target is removed each time, so its existence shows this run's result alone.
        std::filesystem::remove(extracted);
        answerPasswords(runs[i].answers);
        invokeInto(cmd::Copy, {u"\\secret.zip\\hidden.txt"}, u"\\My Documents");
        // The dialogs are answered from idle handlers; waiting for idleness lets the whole chain
        // finish before the checks.
        m_driver.waitForIdle();
        EXPECT_EQ(m_passwordsAsked, runs[i].asked) << "run " << i;
        EXPECT_EQ(std::filesystem::exists(extracted), runs[i].extracted) << "run " << i;
        if (runs[i].extracted) {
            EXPECT_EQ(zavro::testing::TestDevice::readHostFile(extracted), "hidden");
        } else {
            // Both failing runs, the cancelled one included, expect exactly one message, the
            // wrong-password text.
            EXPECT_EQ(m_messages, std::vector<WString>{WString(kWrongPassword)}) << "run " << i;
        }
    }
}

TEST_F(ZipDialogsTest, TheOverwriteQuestionAnswersTheRestOfAnExtraction) {
    makeArchive("four", {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}});
    const auto docs = store() / "My Documents";
    struct Case {
        int firstButton;
        std::size_t dialogs;  // shown before the extraction ended
        std::string a, b, c;  // the files afterwards
    };
    const Case cases[] = {
        {ids::control::ReplaceAll, 1, "new a", "new b", "new c"},
        {ids::control::SkipAll, 1, "old a", "old b", "old c"},
        // Replace answers one file; the next asks again and is cancelled.
        {ids::control::Replace, 2, "new a", "old b", "old c"},
    };
    // The three files get their old content back before each case.
    for (const Case& c : cases) {
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            zavro::testing::TestDevice::writeHostFile(docs / name,
                                                      std::string("old ") + name[0]);
        // shown counts overwrite dialogs; named keeps the file name of the first one.
        std::size_t shown = 0;
        WString named;
        // A std::function, so the handler can queue itself again for the next dialog.
        std::function<void()> answer = [&] {
            const ui::WindowHandle dialog = dialogWith(ids::control::ReplaceAll);
            if (dialog == ui::kNoWindow)
                return;
            // Only the first dialog is read and photographed.
            if (shown++ == 0) {
                named = ui::getWindowText(ui::getDialogItem(dialog, ids::control::OverwriteName));
                zavro::testing::keepScreenshot("zip-overwrite");
            }
            // Re-queued before posting, so the handler is already waiting when the next question
            // comes.
            ui::whenIdle(answer);
            // The first dialog gets the case's button and any later one Cancel. With Replace,
            // a.txt is replaced, b.txt asks again and is cancelled, and c.txt is never reached, so
            // two dialogs.
            ui::postMessage(dialog, ui::msg::Command,
                            static_cast<ui::WParam>(shown == 1 ? c.firstButton : ui::id::Cancel));
        };
        ui::whenIdle(answer);
        invokeInto(cmd::Copy, {u"\\four.zip\\a.txt", u"\\four.zip\\b.txt", u"\\four.zip\\c.txt"},
                   u"\\My Documents");
        m_driver.waitForIdle();
        EXPECT_EQ(shown, c.dialogs) << c.firstButton;
        // a.txt is the first file the extraction meets, so the first question names it.
        EXPECT_TRUE(named.ends_with(u"a.txt")) << zavro::testing::utf8(named);
        EXPECT_EQ(zavro::testing::TestDevice::readHostFile(docs / "a.txt"), c.a) << c.firstButton;
        EXPECT_EQ(zavro::testing::TestDevice::readHostFile(docs / "b.txt"), c.b) << c.firstButton;
        EXPECT_EQ(zavro::testing::TestDevice::readHostFile(docs / "c.txt"), c.c) << c.firstButton;
    }
}

TEST_F(ZipDialogsTest, TheContextMenuAddsTheArchiveSubmenuWhereItIsAsked) {
    // a/ is a folder entry, so selecting a with top.txt makes the second case a file-and-folder
    // selection.
    makeArchive("menu", {{"a/", ""}, {"a/d.txt", "d"}, {"top.txt", "t"}});
    const std::vector<WString> selections[] = {
        {u"\\menu.zip\\top.txt"},
        {u"\\menu.zip\\top.txt", u"\\menu.zip\\a"},
    };
    for (const std::vector<WString>& paths : selections) {
        // owned keeps each item alive while items lends raw pointers to the object.
        std::vector<core::ItemPtr> owned;
        std::vector<Pidl*> items;
        for (const WString& path : paths) {
            owned.push_back(item(path));
            ASSERT_TRUE(owned.back());
            items.push_back(owned.back().get());
        }
        const core::ObjectPtr<ZShellFileOperation> operation = moduleCommands(items);
        ASSERT_TRUE(operation);
        const ui::MenuHandle menu = ui::createPopupMenu();
        ui::appendMenu(menu, ui::mf::String, cmd::Copy, u"Copy");
        ui::appendMenu(menu, ui::mf::String, cmd::Delete, u"Delete");
        // The module inserts at position 1, between Copy and Delete, and is expected to return 0.
        EXPECT_EQ(operation->AddMenuItems(menu, 1, 0), 0);
        // One file entry is viewed from the menu's top, then a separator.
        const int viewed = paths.size() == 1 ? 2 : 0;
        ASSERT_EQ(ui::menuItemCount(menu), 3 + viewed) << zavro::testing::utf8(paths[0]);
        EXPECT_EQ(ui::menuItemId(menu, 0), static_cast<int>(cmd::Copy));
        if (viewed) {
            EXPECT_EQ(ui::menuItemId(menu, 1), 30401);
        }
        EXPECT_EQ(ui::menuItemId(menu, 2 + viewed), static_cast<int>(cmd::Delete));
        // The submenu sits right after the viewed part: position 3 for one file, 1 for two items.
        const ui::MenuHandle archive = ui::subMenu(menu, 1 + viewed);
        ASSERT_NE(archive, ui::MenuHandle{});
        std::vector<int> commands;
        for (int i = 0; i < ui::menuItemCount(archive); ++i) {
            commands.push_back(ui::menuItemId(archive, i));
            // Every archive command is enabled for these selections.
            EXPECT_EQ(ui::menuState(archive, static_cast<std::uint32_t>(i),
                                    ui::mf::ByPosition) & ui::mf::Grayed,
                      0);
        }
        EXPECT_EQ(commands, (std::vector<int>{cmd::Extract, cmd::Comment, cmd::TestArchive}));
        ui::destroyMenu(menu);
    }
}

TEST_F(ZipDialogsTest, ExtractToTakesTheChosenFolderFolderNamesAndOverwriteMethod) {
    std::filesystem::create_directories(store() / "Temp");
    makeArchive("x", {{"a/b/c.txt", "c"}, {"a/d.txt", "new d"}});
    // The archive moves into \Temp, so the proposed destination, the archive's own folder, differs
    // from the folder typed in.
    std::filesystem::rename(store() / "x.zip", store() / "Temp" / "x.zip");
    const auto out = store() / "My Documents" / "out";
    struct Case {
        int button;
        bool keepFolders;
        int method;  // 0 ask, 1 newer, 2 all, 3 never
        std::vector<std::string> files;  // under out afterwards
        std::string d;                   // d.txt's content afterwards
    };
    // d.txt exists in out beforehand, so a/d.txt extracted flat collides with it and the method
    // decides: 3 keeps old d, 2 writes new d. With folders kept it lands in a/d.txt and the old
    // file stays.
    const Case cases[] = {
        {ui::id::Ok, false, 3, {"c.txt", "d.txt"}, "old d"},
        {ui::id::Ok, false, 2, {"c.txt", "d.txt"}, "new d"},
        {ui::id::Ok, true, 3, {"a/b/c.txt", "a/d.txt", "d.txt"}, "old d"},
        {ui::id::Cancel, true, 2, {"d.txt"}, "old d"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(out);
        zavro::testing::TestDevice::writeHostFile(out / "d.txt", "old d");
        WString proposed;
        ui::whenIdle([&] {
            const ui::WindowHandle dialog = dialogWith(ids::control::OverwriteMethod);
            if (dialog == ui::kNoWindow)
                return;
            proposed = ui::getDialogItemText(dialog, ids::control::Destination);
            ui::setDialogItemText(dialog, ids::control::Destination, u"\\My Documents\\out");
            // Tapping toggles the box, so it is tapped only when its state differs from the
            // case's.
            if ((ui::isDialogButtonChecked(dialog, ids::control::KeepFolders) ==
                 ui::button::kChecked) != c.keepFolders) {
                m_driver.tap(ui::getDialogItem(dialog, ids::control::KeepFolders));
            }
            // The combo's index is set directly, in the order the method field lists.
            ui::sendDialogItemMessage(dialog, ids::control::OverwriteMethod,
                                      ui::combobox::msg::SetCurSel,
                                      static_cast<ui::WParam>(c.method));
            zavro::testing::keepScreenshot("zip-extract-to");
            ui::postMessage(dialog, ui::msg::Command, static_cast<ui::WParam>(c.button));
        });
        // The selection is a folder inside the archive, yet with folders kept the files come out
        // under their full archive paths, a/b/c.txt and a/d.txt.
        core::ItemPtr folder = item(u"\\Temp\\x.zip\\a");
        ASSERT_TRUE(folder);
        Pidl* items[] = {folder.get()};
        const core::ObjectPtr<ZShellFileOperation> operation = moduleCommands(items);
        ASSERT_TRUE(operation);
        // Cancel makes the command return -1 and extract nothing, leaving only the old d.txt.
        EXPECT_EQ(operation->InvokeCommand(cmd::Extract, nullptr, 0),
                  c.button == ui::id::Ok ? 0 : -1);
        m_driver.waitForIdle();
        // The proposed destination is \Temp in every case, the folder holding x.zip.
        EXPECT_EQ(proposed, u"\\Temp");
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
            if (entry.is_regular_file())
                files.push_back(entry.path().lexically_relative(out).generic_string());
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files) << c.method;
        EXPECT_EQ(zavro::testing::TestDevice::readHostFile(out / "d.txt"), c.d) << c.method;
    }
}

TEST_F(ZipDialogsTest, AddToArchiveMakesTheNamedArchiveWithTheChosenLevelAndPassword) {
    const auto docs = store() / "My Documents";
    zavro::testing::TestDevice::writeHostFile(docs / "notes.txt", "some notes, some notes");
    WString name;
    WString folder;
    WString refusal;
    const auto post = [](ui::WindowHandle window, int id) {
        ui::postMessage(window, ui::msg::Command, static_cast<ui::WParam>(id));
    };
    // The password is set with a confirmation that differs first, then with one that agrees.
    ui::whenIdle([&] {
        // Each step runs at the next idle moment and queues the next step before posting the
        // command that opens the next window. The order is add dialog, password dialog, refusal
        // box, corrected password, then OK on the add dialog.
        const ui::WindowHandle add = dialogWith(ids::control::AddLevel);
        ASSERT_NE(add, ui::kNoWindow);
        name = ui::getDialogItemText(add, ids::control::ArchiveName);
        folder = ui::getDialogItemText(add, ids::control::ArchiveFolder);
        // Level index 4 is what Python later reports as compress type 0, stored data.
        ui::sendDialogItemMessage(add, ids::control::AddLevel, ui::combobox::msg::SetCurSel, 4);
        ui::whenIdle([&, add] {
            const ui::WindowHandle password = dialogWith(ids::control::Confirmation);
            ASSERT_NE(password, ui::kNoWindow);
            ui::setDialogItemText(password, ids::control::Password, u"pw");
            ui::setDialogItemText(password, ids::control::Confirmation, u"px");
            ui::whenIdle([&, add, password] {
                // The refusal box is taken as the frontmost window, and its title is the refusal
                // text checked below.
                const ui::WindowHandle box = ui::topLevelWindows().front();
                refusal = ui::getWindowText(box);
                ui::whenIdle([&, add, password] {
                    ui::setDialogItemText(password, ids::control::Confirmation, u"pw");
                    zavro::testing::keepScreenshot("zip-new-password");
                    ui::whenIdle([&, add] {
                        zavro::testing::keepScreenshot("zip-add-to-archive");
                        post(add, ui::id::Ok);
                    });
                    // The last step, OK on the add dialog, is queued before this OK closes the
                    // password dialog.
                    post(password, ui::id::Ok);
                });
                post(box, ui::id::Ok);
            });
            post(password, ui::id::Ok);
        });
        // SetPassword opens the password dialog that the next handler answers.
        post(add, ids::control::SetPassword);
    });
    // name and folder were read before anything changed: the selected file's name with .zip, in
    // the file's own folder.
    EXPECT_EQ(invoke(cmd::AddToArchive, {u"\\My Documents\\notes.txt"}, nullptr), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(name, u"notes.zip");
    EXPECT_EQ(folder, u"\\My Documents");
    EXPECT_EQ(refusal, u"Ошибка Сжатия");
    // Stored (level 0) and encrypted, as Python's reader sees it.
    const auto listed = zavro::testing::runProgram(
        "/usr/bin/python3",
        {"-c",
         "import sys, zipfile; i = zipfile.ZipFile(sys.argv[1]).getinfo('notes.txt'); "
         "print(i.compress_type, i.flag_bits & 1)",
         (docs / "notes.zip").string()});
    // compress_type 0 and flag bit 0 set: stored and encrypted.
    EXPECT_EQ(listed.out, "0 1\n") << listed.err;
    const auto content = zavro::testing::runProgram(
        "/usr/bin/unzip", {"-p", "-P", "pw", (docs / "notes.zip").string(), "notes.txt"});
    // unzip -p writes the entry to standard output, decrypted with the password given by -P.
    EXPECT_EQ(content.out, "some notes, some notes");

    // An archive of that name exists: the files go in only when the user says so.
    ui::whenIdle([&] {
        // Only OK on the add dialog this time; the existing archive then raises a question the
        // fixture answers with m_askAnswer.
        post(dialogWith(ids::control::AddLevel), ui::id::Ok);
    });
    zavro::testing::TestDevice::writeHostFile(docs / "notes.txt", "changed");
    // false declines, so the command fails and the archive keeps the first content, still readable
    // with pw.
    m_askAnswer = false;
    EXPECT_NE(invoke(cmd::AddToArchive, {u"\\My Documents\\notes.txt"}, nullptr), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(m_questions.size(), 1u);
    const auto unchanged = zavro::testing::runProgram(
        "/usr/bin/unzip", {"-p", "-P", "pw", (docs / "notes.zip").string(), "notes.txt"});
    EXPECT_EQ(unchanged.out, "some notes, some notes");
}

TEST_F(ZipDialogsTest, EachOptionsPageWritesAllSixSettings) {
    core::ItemPtr documents = item(u"\\My Documents");
    ASSERT_TRUE(documents);
    Pidl* items[] = {documents.get()};
    // The file system's folder hands its page requests to the archive module.
    const core::ObjectPtr<ZShellPageProvider> provider =
        core::createItemObject<ZShellPageProvider>(*documents->folder, m_owner, items,
                                                   shell::object::PropertyPages);
    ASSERT_TRUE(provider);
    std::vector<ZShellPageRecord> records;
    // Pages are requested by index until the provider returns nonzero; two are expected.
    for (std::uint32_t index = 0;; ++index) {
        ZShellPageRecord record;
        if (provider->AddPropertyPage(m_owner, index, &record) != 0)
            break;
        records.push_back(record);
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(WString(records[0].title), u"ZIP Сжатие ");
    EXPECT_EQ(WString(records[1].title), u"ZIP Извлечение");

    struct Case {
        std::size_t page;
        std::function<void(ui::WindowHandle)> change;
        // UpdateMode, CompressLevel, UseFolderNames, OverwriteMode, VerifyAfterCompress, CodePage
        std::array<std::uint32_t, 6> stored;
    };
    const auto choose = [](ui::WindowHandle page, int combo, int index) {
        ui::sendDialogItemMessage(page, combo, ui::combobox::msg::SetCurSel,
                                  static_cast<ui::WParam>(index));
    };
    const auto tick = [](ui::WindowHandle page, int box, bool on) {
        ui::checkDialogButton(page, box, on ? ui::button::kChecked : ui::button::kUnchecked);
    };
    // The cases run in order on shared registry values, so each expected array includes what
    // earlier cases stored.
    const Case cases[] = {
        {0,
         [&](ui::WindowHandle page) {
             // Combo indexes are list positions: compression level index 0 is stored as 9, as the
             // expected array shows.
             choose(page, ids::control::UpdateMethod, 3);
             choose(page, ids::control::CompressLevel, 0);
             tick(page, ids::control::VerifyAfterCompress, true);
         },
         {3, 9, 1, 0, 1, 1}},
        // The other page's values stay as the first page stored them.
        {1,
         [&](ui::WindowHandle page) {
             // Unticking UseFolderNames stores 0; ticking AnsiCodePage stores CodePage 0, where
             // the first case had 1.
             tick(page, ids::control::UseFolderNames, false);
             choose(page, ids::control::OverwriteMode, 2);
             tick(page, ids::control::AnsiCodePage, true);
         },
         {3, 9, 0, 2, 1, 0}},
        // The defaults button puts back this page's defaults and no other's.
        {0,
         [&](ui::WindowHandle page) {
             // Sent, not posted, so the defaults are in place before OK is pressed.
             ui::sendMessage(page, ui::msg::Command,
                             static_cast<ui::WParam>(ids::control::PageDefaults));
         },
         {0, 5, 0, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        const ZShellPageRecord& record = records[c.page];
        ui::PropertySheetHeader header;
        header.owner = m_owner;
        header.caption = u"Options";
        ui::PropertySheetPage page;
        page.module = record.module;
        page.templateId = record.templateId;
        page.proc = record.procedure;
        page.lParam = record.lParam;
        page.title = record.title;
        header.pages.push_back(std::move(page));
        // Once up, the sheet is the frontmost window, and its single page is the current one.
        ui::whenIdle([&] {
            const ui::WindowHandle sheet = ui::topLevelWindows().front();
            const auto shown = static_cast<ui::WindowHandle>(
                ui::sendMessage(sheet, ui::psm::GetCurrentPageHwnd));
            c.change(shown);
            zavro::testing::keepScreenshot(c.page == 0 ? "zip-options-compression"
                                                         : "zip-options-extraction");
            // OK is posted; the values are read only after propertySheet returns.
            ui::postMessage(sheet, ui::psm::PressButton, ui::psbtn::Ok);
        });
        // propertySheet runs until the sheet closes and returns 1 after OK.
        EXPECT_EQ(ui::propertySheet(header), 1);
        std::array<std::uint32_t, 6> stored{};
        const WStringView names[] = {u"UpdateMode",          u"CompressLevel",
                                     u"UseFolderNames",      u"OverwriteMode",
                                     u"VerifyAfterCompress", u"CodePage"};
        for (std::size_t i = 0; i < stored.size(); ++i) {
            // 99 marks a value that was never written, which no case expects.
            stored[i] = registry::readDword(registry::RootKey::LocalMachine,
                                            u"Software\\Zavro\\Zip", names[i])
                            .value_or(99);
        }
        EXPECT_EQ(stored, c.stored) << "page " << c.page;
    }
}

TEST_F(ZipDialogsTest, TheCommentIsShownWithWholeLineBreaksAndWrittenOnlyWhenChanged) {
    const auto archive = store() / "noted.zip";
    // In the C++ literal, b'first\\nsecond' reaches Python as first\nsecond: one lone line feed
    // between the lines.
    const auto made = zavro::testing::runProgram(
        "/usr/bin/python3",
        {"-c",
         "import sys, zipfile\n"
         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
         "    z.writestr('a.txt', 'a')\n"
         "    z.comment = b'first\\nsecond'",
         archive.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // Python prints the comment as a bytes literal, so line endings show as \n or \r\n escapes.
    const auto stored = [&] {
        return zavro::testing::runProgram(
                   "/usr/bin/python3",
                   {"-c", "import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).comment)",
                    archive.string()})
            .out;
    };
    struct Run {
        std::optional<WString> typed;  // none: cancelled
        WString shown;
        std::string stored;
    };
    // The runs build on each other. The text shown is what the previous run left stored, shown
    // with CRLF even when stored as LF.
    const Run runs[] = {
        {std::nullopt, u"first\r\nsecond", "b'first\\nsecond'\n"},
        // Accepted as shown: nothing is written, the lone line feed stays.
        {u"first\r\nsecond", u"first\r\nsecond", "b'first\\nsecond'\n"},
        {u"one\r\ntwo", u"first\r\nsecond", "b'one\\r\\ntwo'\n"},
        // An empty field removes the comment.
        {u"", u"one\r\ntwo", "b''\n"},
    };
    for (const Run& run : runs) {
        WString shown;
        ui::whenIdle([&] {
            const ui::WindowHandle dialog = dialogWith(ids::control::CommentText);
            ASSERT_NE(dialog, ui::kNoWindow);
            shown = ui::getDialogItemText(dialog, ids::control::CommentText);
            // Without a typed text the dialog is cancelled as shown.
            if (run.typed)
                ui::setDialogItemText(dialog, ids::control::CommentText, *run.typed);
            if (run.typed && !run.typed->empty())
                zavro::testing::keepScreenshot("zip-comment");
            ui::postMessage(dialog, ui::msg::Command,
                            static_cast<ui::WParam>(run.typed ? ui::id::Ok : ui::id::Cancel));
        });
        core::ItemPtr entry = item(u"\\noted.zip\\a.txt");
        ASSERT_TRUE(entry);
        Pidl* items[] = {entry.get()};
        const core::ObjectPtr<ZShellFileOperation> operation = moduleCommands(items);
        ASSERT_TRUE(operation);
        // The command returns 0 whether the dialog was accepted or cancelled.
        EXPECT_EQ(operation->InvokeCommand(cmd::Comment, nullptr, 0), 0);
        m_driver.waitForIdle();
        EXPECT_EQ(shown, run.shown);
        EXPECT_EQ(stored(), run.stored);
    }
}

// Opening an entry extracts it for its program; a document the program changed goes back into
// the archive when the module ends, if the user wants, and stays on the device when that fails.
TEST_F(ZipDialogsTest, AChangedDocumentGoesBackIntoItsArchiveOrIsKeptWhenThatFails) {
    // The device's program for .txt files adds to the file it is given.
    const auto editor = m_device.install() / "editor.exe";
    // The program is a shell script: it turns the path's backslashes into slashes and appends '
    // edited' to that file under store().
    zavro::testing::TestDevice::writeHostFile(
        editor, "#!/bin/sh\np=$(printf '%s' \"$1\" | tr '\\\\' '/')\nprintf ' edited' >> '" +
                    store().string() + "'\"$p\"\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    // Mapping .txt to txtfile with this open command makes opening an entry start the script with
    // the extracted path.
    ASSERT_TRUE(registry::writeString(registry::RootKey::ClassesRoot, u".txt", {}, u"txtfile").ok());
    ASSERT_TRUE(registry::writeString(registry::RootKey::ClassesRoot,
                                      u"txtfile\\Shell\\Open\\Command", {}, u"editor.exe %1")
                    .ok());
    // Opened entries are extracted under \Temp\$ZZipTmp$, keeping their folder from the archive.
    const auto documents = store() / "Temp" / "$ZZipTmp$";
    const auto extracted = documents / "notes" / "note.txt";
    struct Case {
        bool archiveReadOnly;     // the write-back fails
        std::string inArchive;    // the entry afterwards
    };
    // The first case writes both edits back. The second makes the archive read-only, so the entry
    // stays as zipped.
    const Case cases[] = {{false, "draft edited edited"}, {true, "draft"}};
    for (const Case& c : cases) {
        // An entry older than any edit, so that the edit is newer.
        const auto work = m_device.temp() / "make-docs";
        std::filesystem::remove_all(work);
        std::filesystem::remove(store() / "docs.zip");
        zavro::testing::TestDevice::writeHostFile(work / "notes" / "note.txt", "draft");
        // 48 hours back, so an edit made now is newer than the entry.
        std::filesystem::last_write_time(work / "notes" / "note.txt",
                                         std::filesystem::file_time_type::clock::now() -
                                             std::chrono::hours(48));
        runTool(work, {"zip", "-q", "-X", (store() / "docs.zip").string(), "notes/note.txt"});

        // Opened again, the changed document is opened as it is, not extracted over.
        for (const std::string expected : {"draft edited", "draft edited edited"}) {
            // Each open appends ' edited', so reaching the second expected text shows that the
            // existing copy was reused rather than extracted again.
            EXPECT_EQ(invoke(30000, {u"\\docs.zip\\notes\\note.txt"}, nullptr), 0);
            // Polls up to 500 times 10 ms, five seconds, since the program runs apart from the
            // test.
            for (int wait = 0;
                 wait < 500 && zavro::testing::TestDevice::readHostFile(extracted) != expected;
                 ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_EQ(zavro::testing::TestDevice::readHostFile(extracted), expected);
        }
        if (c.archiveReadOnly) {
            ASSERT_TRUE(fs::setAttributes(u"\\docs.zip", fs::attr::ReadOnly).ok());
        }

        // Yes to the question; the failure's message, if any, is read and closed.
        std::vector<std::string> seen;
        // The first box is the write-back question: it is answered Yes and followed by another
        // handler. A second box, which appears only when writing back fails, is closed with OK.
        const std::function<void()> answer = [&] {
            const ui::WindowHandle box = ui::topLevelWindows().front();
            // With only the owner in front, no question came and the handler does nothing.
            if (box == m_owner)
                return;
            std::string texts = zavro::testing::utf8(ui::getWindowText(box));
            for (const ui::WindowHandle child : ui::childWindows(box))
                texts += "\n" + zavro::testing::utf8(ui::getWindowText(child));
            seen.push_back(texts);
            zavro::testing::keepScreenshot(seen.size() == 1 ? "zip-write-back"
                                                            : "zip-write-back-failed");
            if (seen.size() == 1)
                ui::whenIdle(answer);
            ui::endDialog(box, seen.size() == 1 ? ui::id::Yes : ui::id::Ok);
        };
        ui::whenIdle(answer);
        // Destroying the module is what raises the question about the changed document.
        ZShellDestroyModule(m_owner);
        m_driver.waitForIdle();

        ASSERT_EQ(seen.size(), c.archiveReadOnly ? 2u : 1u);
        EXPECT_NE(seen[0].find("Обновление ZIP-документов"), std::string::npos) << seen[0];
        EXPECT_NE(seen[0].find("note.txt"), std::string::npos) << seen[0];
        (void)fs::setAttributes(u"\\docs.zip", fs::attr::Normal);
        // unzip -p reads the entry as it now is in the archive.
        EXPECT_EQ(peerListing("docs.zip", {"/usr/bin/unzip", "-p"}), c.inArchive);
        // The document folder goes with the module; edits that did not go back are kept in a
        // folder of their own, which the message names.
        EXPECT_FALSE(std::filesystem::exists(documents));
        if (c.archiveReadOnly) {
            // In the message, the kept folder's name follows \Temp\: at + 6 skips those six
            // characters, and the name runs to the next newline or space.
            const std::size_t at = seen[1].find("\\Temp\\ZZip");
            ASSERT_NE(at, std::string::npos) << seen[1];
            const std::string kept = seen[1].substr(at + 6, seen[1].find_first_of("\n ", at) - at - 6);
            EXPECT_EQ(zavro::testing::TestDevice::readHostFile(store() / "Temp" / kept / "notes" /
                                                               "note.txt"),
                      "draft edited edited");
        }
    }
}

// The properties of an archive, of one entry, of a folder and of several entries, each on its
// page; the archive's attributes are written when changed.
TEST_F(ZipDialogsTest, PropertiesShowWhatTheSelectionHolds) {
    // b.txt of 2000 bytes and d.txt of 4 give folder a 2004 bytes, 1.96 kB at 1024 bytes each. a
    // and a/c are the archive's two folders.
    makeArchive("props", {{"a/b.txt", std::string(2000, 'x')}, {"a/c/d.txt", "dddd"},
                          {"top.txt", "0123456789"}});
    makeArchive("other", {{"x.txt", "x"}});
    struct Case {
        std::vector<WString> items;
        const char* screenshot;
        std::vector<std::string> shown;  // among the page's texts
    };
    const Case cases[] = {
        {{u"\\props.zip"}, "zip-properties-archive",
         {"props.zip", "Архивный", "3 Файлов, 2 Папок"}},
        {{u"\\props.zip\\top.txt"}, "zip-properties-file",
         {"\ntop.txt", "10 Bytes", "0.00%"}},
        {{u"\\props.zip\\a"}, "zip-properties-folder",
         {"Папка", "1.96kB (2004 B)", "2 Файлов, 1 Папок"}},
        {{u"\\props.zip\\top.txt", u"\\props.zip\\a"}, "zip-properties-several",
         {"Несколько файлов", "3 Файлов, 2 Папок"}},
        // Archives mixed: no properties.
        {{u"\\props.zip\\top.txt", u"\\other.zip\\x.txt"}, nullptr, {}},
    };
    // Every page is checked in both orientations, so its controls have to fit either screen.
    for (const ui::Orientation orientation :
         {ui::Orientation::Portrait, ui::Orientation::Landscape}) {
        ui::setOrientation(orientation);
        const ui::Size screen = ui::screenSize();
        for (const Case& c : cases) {
            std::string texts;
            bool shown = false;
            // When no sheet appears the owner stays in front and the handler does nothing, leaving
            // shown false.
            ui::whenIdle([&] {
                const ui::WindowHandle sheet = ui::topLevelWindows().front();
                if (sheet == m_owner)
                    return;
                shown = true;
                const auto page = static_cast<ui::WindowHandle>(
                    ui::sendMessage(sheet, ui::psm::GetCurrentPageHwnd));
                texts = zavro::testing::utf8(ui::getWindowText(sheet));
                for (const ui::WindowHandle window : ui::childWindows(sheet))
                    texts += "\n" + zavro::testing::utf8(ui::getWindowText(window));
                for (const ui::WindowHandle child : ui::childWindows(page)) {
                    texts += "\n" + zavro::testing::utf8(ui::getWindowText(child));
                    // Each control on the page must lie wholly inside the screen.
                    const ui::Rect rect = ui::windowRect(child);
                    EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= screen.cx &&
                                rect.bottom <= screen.cy)
                        << zavro::testing::utf8(ui::getWindowText(child));
                }
                // Only the archive's own page gets read-only ticked; the result is checked after
                // all the runs.
                if (c.items.size() == 1 && c.items.front() == u"\\props.zip")
                    ui::checkDialogButton(page, ids::control::PropReadOnly, ui::button::kChecked);
                zavro::testing::keepScreenshot(
                    std::string(c.screenshot ? c.screenshot : "none") +
                    (orientation == ui::Orientation::Landscape ? "-landscape" : ""));
                ui::postMessage(sheet, ui::psm::PressButton, ui::psbtn::Ok);
            });
            // The command returns 0 exactly when a sheet was shown.
            const int result = invoke(cmd::Properties, c.items, nullptr);
            m_driver.waitForIdle();
            EXPECT_EQ(shown, c.screenshot != nullptr) << zavro::testing::utf8(c.items.front());
            EXPECT_EQ(result == 0, c.screenshot != nullptr);
            for (const std::string& part : c.shown)
                EXPECT_NE(texts.find(part), std::string::npos) << part << " in\n" << texts;
        }
    }
    // Portrait is restored for whatever runs next.
    ui::setOrientation(ui::Orientation::Portrait);
    // The read-only tick on the archive's page reached the file's attributes.
    EXPECT_TRUE(*fs::getAttributes(u"\\props.zip") & fs::attr::ReadOnly);
}

// Sending an entry hands a copy of it to the desktop's mail program; beaming is not offered
// where the device has no way to beam.
TEST_F(ZipDialogsTest, AnEntryIsSentByMailAsACopyAndBeamingIsNotOffered) {
    makeArchive("send", {{"a/note.txt", "note"}});
    const auto bin = m_device.hostFolder("bin");
    const auto out = m_device.temp() / "mail.out";
    // A script named xdg-email, found first because bin leads PATH, writes its arguments to
    // mail.out.
    zavro::testing::TestDevice::writeArgumentRecorder(bin / "xdg-email", out);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

    core::ItemPtr entry = item(u"\\send.zip\\a\\note.txt");
    ASSERT_TRUE(entry);
    Pidl* items[] = {entry.get()};
    const core::ObjectPtr<ZShellFileOperation> operation = moduleCommands(items);
    ASSERT_TRUE(operation);
    // Mail is offered with 0 and infrared refused with -1, since the device has no way to beam.
    EXPECT_EQ(operation->QueryCommand(cmd::Mail), 0);
    EXPECT_EQ(operation->QueryCommand(cmd::Infrared), -1);

    EXPECT_EQ(invoke(cmd::Mail, {u"\\send.zip\\a\\note.txt"}, nullptr), 0);
    const auto sent = store() / "Temp" / "$ZZipTmp$" / "a" / "note.txt";
    // Up to five seconds for the mail program to run.
    for (int wait = 0; wait < 500 && !std::filesystem::exists(out); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", savedPath.c_str(), 1);
    // The attachment is the extracted copy under $ZZipTmp$, which keeps the entry's folder a.
    EXPECT_EQ(zavro::testing::TestDevice::readHostFile(out), "--attach\n" + sent.string() + "\n");
    EXPECT_EQ(zavro::testing::TestDevice::readHostFile(sent), "note");
}

// The viewer of the module's own folder gets a copy of the entry with -t, since it deletes
// what it was given that way; never a document opened for editing.
TEST_F(ZipDialogsTest, TheViewerGetsACopyToDeleteButNeverAnOpenedDocument) {
    makeArchive("view", {{"a/note.txt", "note"}});
    // The module again, from a folder whose viewer writes down its arguments.
    ZShellDestroyModule(ui::kNoWindow);
    // The module's file is copied into a host folder beside a QuickView.exe that records its
    // arguments. That folder is then mounted and the module installed from it.
    const auto folder = m_device.hostFolder("viewing");
    std::filesystem::copy_file(std::filesystem::path(ZAVRO_INSTALL_DIR) / "ArchiveFolders.dll",
                               folder / "ArchiveFolders.dll");
    const auto viewed = m_device.temp() / "viewer.out";
    zavro::testing::TestDevice::writeArgumentRecorder(folder / "QuickView.exe", viewed);
    const auto bin = m_device.hostFolder("bin");
    // xdg-open records its arguments too, so opening the document for editing starts nothing real.
    zavro::testing::TestDevice::writeArgumentRecorder(bin / "xdg-open", m_device.temp() / "open.out");
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    ASSERT_TRUE(fs::MountTable::addMount(
                    {u"\\Program Files\\Viewing", folder.string(), true, false, false})
                    .ok());
    ASSERT_TRUE(core::installModule(u"\\Program Files\\Viewing\\ArchiveFolders.dll"));

    // Removes the old record, runs the view command, waits up to five seconds for the recorder's
    // file, then waits a little more before reading it.
    const auto viewOnce = [&] {
        std::filesystem::remove(viewed);
        EXPECT_EQ(invoke(30401, {u"\\view.zip\\a\\note.txt"}, nullptr), 0);
        for (int wait = 0; wait < 500 && !std::filesystem::exists(viewed); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return zavro::testing::TestDevice::readHostFile(viewed);
    };
    const std::string copy = "\\Temp\\$ZZipTmp$\\a\\note.txt\n";
    // The first view passes -t together with the copy's device path.
    EXPECT_EQ(viewOnce(), "-t\n" + copy);
    // Opening the entry as a document first makes the next view leave out -t.
    EXPECT_EQ(invoke(30000, {u"\\view.zip\\a\\note.txt"}, nullptr), 0);
    EXPECT_EQ(viewOnce(), copy);
    setenv("PATH", savedPath.c_str(), 1);
    // The module is unloaded again at the end, as it was at the start.
    ZShellDestroyModule(ui::kNoWindow);
}

}  // namespace
}  // namespace zavro::zip::testing
