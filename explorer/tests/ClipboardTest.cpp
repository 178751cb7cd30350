/*
 * Runs copy, cut and paste, and the delete and overwrite questions, through a started explorer
 * frame on real host files. QuestionAnswerer queues an idle callback that answers each question
 * dialog with a fixed button and records its sentence. It re-arms after each answer, so it must
 * exist before the key or command that raises the first question. Files start with their own name
 * as content, so every read shows where a file came from.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "platform/fs/MountTable.h"
#include "platform/ui/Dialog.h"

// Copy, cut and paste between folders and onto a card, and the questions before a file is
// deleted or overwritten, as a user meets them in the window.
namespace zavro::explorer {
namespace {

// Answers every question the window asks with one of its buttons, and keeps what was asked.
class QuestionAnswerer {
public:
    // The first question is kept as a screenshot under the name, when one is given.
    explicit QuestionAnswerer(int button, std::string screenshot = {})
        : m_button(button), m_screenshot(std::move(screenshot)) {
        // Arming at construction puts the answerer in place before the command that opens a
        // question runs.
        arm();
    }

    [[nodiscard]] int asked() const { return static_cast<int>(m_sentences.size()); }
    [[nodiscard]] const std::vector<WString>& sentences() const { return m_sentences; }

private:
    void arm() {
        ui::whenIdle([this] { answer(); });
    }
    // Runs inside the question's own loop; once no question is open it stops.
    void answer() {
        const ui::WindowHandle dialog = ui::getActiveWindow();
        // A window without a Proceed control is no question; returning without re-arming ends the
        // chain, so later dialogs go unanswered.
        if (ui::getDialogItem(dialog, confirmControl::Proceed) == ui::kNoWindow)
            return;
        if (m_sentences.empty() && !m_screenshot.empty()) {
            ui::updateWindow(dialog);
            keepScreenshot(m_screenshot);
        }
        m_sentences.push_back(ui::getDialogItemText(dialog, confirmControl::Sentence));
        // Sending the button's id as a command closes the question as a click would; re-arming
        // then waits for the next one, one per question asked.
        ui::sendMessage(dialog, ui::msg::Command, static_cast<ui::WParam>(m_button));
        arm();
    }

    int m_button;
    std::string m_screenshot;
    std::vector<WString> m_sentences;
};

class ClipboardTest : public FrameFixture {
protected:
    void SetUp() override {
        // Each file's content is its own name, which the paste checks compare against.
        for (const char* name : {"a.txt", "b.txt", "notes.txt"})
            TestDevice::writeHostFile(temp() / name, name);
        std::filesystem::create_directories(temp() / "Sub" / "Deeper");
    }
    std::filesystem::path temp() const { return device.store() / "Temp"; }

    void open(MainFrame& frame, WStringView path) {
        ASSERT_TRUE(frame.openPath(path));
        driver.waitForIdle();
    }
};

TEST_F(ClipboardTest, CopiedFilesPasteIntoOneFolderAfterAnother) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    EXPECT_FALSE(frame.isCommandEnabled(command::Paste));
    selectRows(frame, {u"a", u"b"});
    // The key with the third flag copies; Paste becomes enabled once the clipboard holds items.
    driver.key('C', false, true);
    EXPECT_TRUE(frame.isCommandEnabled(command::Paste));

    // The list the items were copied from is refilled before each paste.
    tapRow(frame, u"Sub");
    driver.key('V', false, true);
    EXPECT_GE(rowOf(frame, u"a"), 0);
    EXPECT_GE(rowOf(frame, u"b"), 0);
    tapRow(frame, u"Deeper");
    frame.runCommand(command::Paste);
    driver.waitForIdle();
    // Two pastes from one copy leave copies in Sub and Deeper while the originals stay in Temp;
    // notes.txt was not selected and never moves.
    for (const auto& folder : {temp() / "Sub", temp() / "Sub" / "Deeper", temp()}) {
        EXPECT_EQ(TestDevice::readHostFile(folder / "a.txt"), "a.txt");
        EXPECT_EQ(TestDevice::readHostFile(folder / "b.txt"), "b.txt");
    }
    EXPECT_FALSE(std::filesystem::exists(temp() / "Sub" / "notes.txt"));
    // A copy stays on the clipboard after being pasted.
    EXPECT_TRUE(frame.isCommandEnabled(command::Paste));
}

TEST_F(ClipboardTest, CutAndPasteOntoACardMovesAndEmptiesTheClipboard) {
    const auto card = device.temp() / "card";
    std::filesystem::create_directories(card);
    // A host folder mounted at \Card makes the paste cross onto another store.
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Card", card, false, true, false, false}));
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    selectRows(frame, {u"a", u"notes"});
    frame.runCommand(command::Cut);
    open(frame, u"\\Card");
    frame.runCommand(command::Paste);
    driver.waitForIdle();
    EXPECT_EQ(TestDevice::readHostFile(card / "a.txt"), "a.txt");
    EXPECT_EQ(TestDevice::readHostFile(card / "notes.txt"), "notes.txt");
    // A cut paste removes the sources, and the consumed clipboard leaves Paste disabled.
    EXPECT_FALSE(std::filesystem::exists(temp() / "a.txt"));
    EXPECT_FALSE(std::filesystem::exists(temp() / "notes.txt"));
    EXPECT_GE(rowOf(frame, u"notes"), 0);
    EXPECT_FALSE(frame.isCommandEnabled(command::Paste));
}

TEST_F(ClipboardTest, CopyWithNothingSelectedCopiesTheFolderItself) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp\\Sub");
    // Nothing is selected, so the shown folder itself is copied, together with its Deeper
    // subfolder.
    frame.runCommand(command::Copy);
    open(frame, u"\\My Documents");
    frame.runCommand(command::Paste);
    driver.waitForIdle();
    EXPECT_TRUE(std::filesystem::is_directory(device.store() / "My Documents" / "Sub" / "Deeper"));
    EXPECT_GE(rowOf(frame, u"Sub"), 0);
}

TEST_F(ClipboardTest, DeleteAsksUnlessFileConfirmSaysNot) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    selectRows(frame, {u"notes"});
    {
        // Skip answers the first question and keeps it as a screenshot; the sentence names the
        // full path and the file stays.
        const QuestionAnswerer skip(confirmControl::Skip, "explorer-confirm-delete");
        driver.key(ui::vk::Delete);
        driver.waitForIdle();
        ASSERT_EQ(skip.asked(), 1);
        EXPECT_NE(skip.sentences().front().find(u"\\Temp\\notes.txt"), WString::npos);
        EXPECT_TRUE(std::filesystem::exists(temp() / "notes.txt"));
    }
    selectRows(frame, {u"notes"});
    {
        const QuestionAnswerer yes(confirmControl::Proceed);
        driver.key(ui::vk::Delete);
        driver.waitForIdle();
        EXPECT_EQ(yes.asked(), 1);
        EXPECT_FALSE(std::filesystem::exists(temp() / "notes.txt"));
        EXPECT_LT(rowOf(frame, u"notes"), 0);
    }
    // All-zero confirmation options turn every question off. The Cancel answerer would only close
    // a question if one appeared, and none does, so a file and a folder go at once.
    frame.applyOptions(frame.options(), frame.fileFilter(), FileConfirm{0, 0, 0, 0}, false);
    selectRows(frame, {u"a", u"Sub"});
    const QuestionAnswerer none(ui::id::Cancel);
    driver.key(ui::vk::Delete);
    driver.waitForIdle();
    EXPECT_EQ(none.asked(), 0);
    EXPECT_FALSE(std::filesystem::exists(temp() / "a.txt"));
    EXPECT_FALSE(std::filesystem::exists(temp() / "Sub"));
}

TEST_F(ClipboardTest, ShiftDeleteDestroysAfterTheSameQuestion) {
    // Counts regular files anywhere under the recycle folder; the error code makes a missing
    // folder count as zero instead of throwing.
    const auto binFiles = [&] {
        std::size_t files = 0;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(device.store() / "~Recycled", error))
            files += entry.is_regular_file() ? 1 : 0;
        return files;
    };
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    selectRows(frame, {u"a"});
    {
        const QuestionAnswerer yes(confirmControl::Proceed);
        driver.key(ui::vk::Delete);
        EXPECT_EQ(yes.asked(), 1);
    }
    const std::size_t recycled = binFiles();
    // A plain Delete moves the file into the bin.
    EXPECT_GT(recycled, 0u);
    selectRows(frame, {u"notes"});
    const QuestionAnswerer yes(confirmControl::Proceed);
    // The second argument makes it Shift+Delete: the same single question, but the file is gone
    // without the bin count growing.
    driver.key(ui::vk::Delete, true);
    EXPECT_EQ(yes.asked(), 1);
    EXPECT_FALSE(std::filesystem::exists(temp() / "notes.txt"));
    EXPECT_EQ(binFiles(), recycled);
}

TEST_F(ClipboardTest, AnAnswerForAllIsAskedOnce) {
    const auto source = temp() / "Src";
    const auto target = temp() / "Dst";
    // Both sides are rewritten before each round, so each paste meets three fresh conflicts.
    const auto fillTargets = [&] {
        for (const char* name : {"x1.txt", "x2.txt", "x3.txt"}) {
            TestDevice::writeHostFile(source / name, "new");
            TestDevice::writeHostFile(target / name, "old");
        }
    };
    fillTargets();
    MainFrame& frame = start(Mode::Explorer, u"\\Temp\\Src");
    frame.runCommand(command::SelectAll);
    frame.runCommand(command::Copy);
    open(frame, u"\\Temp\\Dst");
    struct Case {
        int button;
        const char* content;
    };
    // ProceedAll must leave every target with new content and SkipAll with old, each after one
    // question; only the first round keeps a screenshot.
    for (const Case c : {Case{confirmControl::ProceedAll, "new"}, Case{confirmControl::SkipAll, "old"}}) {
        fillTargets();
        const QuestionAnswerer answer(
            c.button, c.button == confirmControl::ProceedAll ? "explorer-confirm-overwrite" : "");
        frame.runCommand(command::Paste);
        driver.waitForIdle();
        EXPECT_EQ(answer.asked(), 1) << c.content;
        for (const char* name : {"x1.txt", "x2.txt", "x3.txt"})
            EXPECT_EQ(TestDevice::readHostFile(target / name), c.content) << name;
    }
}

}  // namespace
}  // namespace zavro::explorer
