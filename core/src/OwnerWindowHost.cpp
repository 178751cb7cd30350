/*
 * Carries out a file operation's dealings with the user through an owner window. Confirmations and
 * change notices are sent synchronously as owner messages whose records point into local strings,
 * and the owner answers them. Errors, questions and notices appear as topmost message boxes.
 * beginProgress creates a single or multi progress window, whose handle stays in m_sink until
 * endProgress or the destructor closes it. Option bits given at construction skip questions,
 * notifications or progress, or make deletes permanent.
 */
#include "OwnerWindowHost.h"

#include "PropertiesDialog.h"
#include "core/CoreExports.h"
#include "core/CoreStrings.h"
#include "core/FileOperationObject.h"
#include "core/ProgressWindow.h"
#include "platform/fs/DevicePath.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/Texts.h"

namespace zavro::core {

namespace pm = support::msg;

OwnerWindowHost::OwnerWindowHost(ui::WindowHandle owner, std::uint32_t options) noexcept
    : m_owner(owner), m_options(options) {}

OwnerWindowHost::~OwnerWindowHost() {
    endProgress();
}

Answer OwnerWindowHost::confirm(std::uint32_t kind, WStringView path, WStringView second) {
    // With AnswerYes every question is answered Yes and nothing is sent.
    if (m_options & fileop::AnswerYes)
        return Answer::Yes;
    // The copies give NUL-terminated strings that live until the synchronous send returns; an
    // empty second path is sent as null.
    const WString pathText(path);
    const WString secondText(second);
    ZShellConfirmRecord record;
    record.kind = kind;
    record.path = pathText.c_str();
    record.second = second.empty() ? nullptr : secondText.c_str();
    const bool yes = ui::sendMessage(m_owner, ownerMessage::Confirm, 0,
                                     reinterpret_cast<ui::LParam>(&record)) != 0;
    // The owner sets toAll to -1 to cancel, or to any other nonzero value to make its answer hold
    // for all later items.
    if (record.toAll == -1)
        return Answer::Cancel;
    if (record.toAll != 0)
        return yes ? Answer::YesToAll : Answer::NoToAll;
    return yes ? Answer::Yes : Answer::No;
}

WString errorReportText(std::uint32_t message, WStringView path, ErrorCode error) {
    char16_t reason[512];
    ZShellGetErrorString(error, reason, std::size(reason));
    // The message is formatted with only the path's file name, then a space and the error's text.
    return support::formatText(message, fs::pathName(path)) + u" " + reason;
}

bool OwnerWindowHost::reportError(std::uint32_t message, WStringView path, ErrorCode error) {
    WString text = errorReportText(message, path, error);
    // Copying into itself stops the operation whatever the answer, so it is not asked.
    const bool askContinue = message != failure::IntoItself;
    if (askContinue)
        text += support::loadText(strings::PressYesToContinue);
    const int answer = ui::messageBox(
        m_owner, text, support::loadText(strings::OperationFailed),
        (askContinue ? ui::mb::YesNo : ui::mb::Ok) | ui::mb::IconExclamation | ui::mb::Topmost);
    // True only when the user was asked and chose Yes; IntoItself always gives false.
    return askContinue && answer == ui::id::Yes;
}

void OwnerWindowHost::notify(std::uint32_t change, WStringView path) {
    // NoNotifications suppresses every change message.
    if (m_options & fileop::NoNotifications)
        return;
    const WString pathText(path);
    ZShellChangeRecord record;
    record.info.event = change;
    record.info.path = pathText.c_str();
    ui::sendMessage(m_owner, ownerMessage::Changed, 0, reinterpret_cast<ui::LParam>(&record));
}

bool OwnerWindowHost::permanentDelete() const {
    return (m_options & fileop::PermanentDelete) != 0;
}

std::intptr_t OwnerWindowHost::WindowSink::send(std::uint32_t message, std::uintptr_t wParam,
                                                std::intptr_t lParam) noexcept {
    // The window's answer is returned after the queue has been pumped.
    const std::intptr_t cancelled = ui::sendMessage(window, message, wParam, lParam);
    // Keeps the window painted and its Cancel button alive during long copies.
    ui::pumpPendingMessages();
    return cancelled;
}

support::ProgressSink* OwnerWindowHost::progress() {
    // Null while no progress window exists, so callers can skip progress.
    return m_sink.window != ui::kNoWindow ? &m_sink : nullptr;
}

bool OwnerWindowHost::ask(WStringView question, WStringView caption) {
    return ui::messageBox(m_owner, question, caption,
                          ui::mb::YesNo | ui::mb::IconQuestion | ui::mb::Topmost) == ui::id::Yes;
}

void OwnerWindowHost::inform(WStringView text, WStringView caption) {
    ui::messageBox(m_owner, text, caption, ui::mb::Ok | ui::mb::IconAsterisk | ui::mb::Topmost);
}

void OwnerWindowHost::reportFailure(WStringView text) {
    ui::messageBox(m_owner, text, support::loadText(strings::OperationFailed),
                   ui::mb::Ok | ui::mb::IconExclamation | ui::mb::Topmost);
}

void OwnerWindowHost::showProperties(std::span<const WString> paths) {
    showPropertiesDialog(m_owner, paths);
}

void OwnerWindowHost::beginProgress(bool multi, std::uint64_t range, WStringView status,
                                    WStringView firstLabel, WStringView secondLabel) {
    // Any earlier progress window is closed first, so at most one exists at a time.
    endProgress();
    if (m_options & fileop::NoProgress)
        return;
    const ZProgressWindowRecord record{sizeof(ZProgressWindowRecord), m_owner, nullptr, 0, 0, 0, 0};
    m_sink.window =
        multi ? ZShellCreateMultiProgressWnd(&record) : ZShellCreateSinglProgressWnd(&record);
    if (m_sink.window == ui::kNoWindow)
        return;
    // The texts are copied into an array that outlives the sends below.
    const WString texts[] = {WString(status), WString(firstLabel), WString(secondLabel)};
    ui::sendMessage(m_sink.window, pm::ProgressMainRange, 0, static_cast<ui::LParam>(range));
    ui::sendMessage(m_sink.window, pm::ProgressStatus, 0,
                    reinterpret_cast<ui::LParam>(texts[0].c_str()));
    ui::sendMessage(m_sink.window, pm::ProgressFirstLabel, 0,
                    reinterpret_cast<ui::LParam>(texts[1].c_str()));
    ui::sendMessage(m_sink.window, pm::ProgressSecondLabel, 0,
                    reinterpret_cast<ui::LParam>(texts[2].c_str()));
    // Pumped once so the window paints before the operation's work starts.
    ui::pumpPendingMessages();
}

void OwnerWindowHost::endProgress() {
    // Can be called repeatedly: the handle is reset to none afterwards, and the destructor relies
    // on that.
    if (m_sink.window != ui::kNoWindow)
        ui::destroyWindow(m_sink.window);
    m_sink.window = ui::kNoWindow;
}

}  // namespace zavro::core
