/*
 * Connects FTP transfers to the command host. HostProgress drives the host's progress window
 * through the copy loop's progress sink. DeleteProgress counts deletions on that window, and
 * HostQuestions asks about existing files and reports errors. A send returns false when there is
 * no sink or the sink answers zero.
 */
#include "HostTransfers.h"

#include "ConflictDialog.h"
#include "FtpResources.h"
#include "ftp/FtpConnection.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace pm = support::msg;

namespace {

constexpr std::uint32_t kFileLabel = 210;

}  // namespace

// Ends the host's progress only if begin ran.
HostProgress::~HostProgress() {
    if (m_shown)
        m_host.endProgress();
}

// True only when a sink exists and answers nonzero; the progress calls below return this as their
// result.
bool HostProgress::send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    auto* sink = m_host.copyLoop().progress();
    return sink && sink->send(message, wParam, lParam) != 0;
}

void HostProgress::begin(WStringView title, bool multiFile, std::uint64_t totalBytes) {
    // A second begin ends the previous progress first, so the host never holds two at once.
    if (m_shown)
        m_host.endProgress();
    m_host.beginProgress(multiFile, totalBytes, title, support::loadText(ids::ServerCaption),
                         support::loadText(kFileLabel));
    m_shown = true;
}

void HostProgress::fileStarted(WStringView name, std::uint64_t size) {
    const WString shown(name);
    // shown is kept alive across the send, since only its pointer is passed.
    send(pm::ProgressSecondLine, 0, reinterpret_cast<std::intptr_t>(shown.c_str()));
    send(pm::ProgressOverallRange, 0, static_cast<std::intptr_t>(size));
}

bool HostProgress::advance(ftp::ProgressKind kind, std::uint64_t count) {
    switch (kind) {
        case ftp::ProgressKind::SetRange:
            return send(pm::ProgressOverallRange, 0, static_cast<std::intptr_t>(count));
        case ftp::ProgressKind::Download:
        case ftp::ProgressKind::Upload:
            // The main bar is sent only when the overall bar's send returns false.
            return send(pm::ProgressOverallPos, static_cast<std::uintptr_t>(count), 1) ||
                   send(pm::ProgressMainPos, static_cast<std::uintptr_t>(count), 1);
        case ftp::ProgressKind::Listing:
            return send(pm::ProgressMainPos, static_cast<std::uintptr_t>(count), 1);
    }
    return false;
}

void HostProgress::setCaption(WStringView caption) {
    const WString shown(caption);
    send(pm::ProgressStatus, 0, reinterpret_cast<std::intptr_t>(shown.c_str()));
}

bool HostProgress::setMainRange(std::uint64_t position, std::uint64_t maximum) {
    return send(pm::ProgressMainRange, static_cast<std::uintptr_t>(position),
                static_cast<std::intptr_t>(maximum));
}

DeleteProgress::DeleteProgress(core::CommandHost& host, WStringView title, bool multi)
    : m_progress(host) {
    m_progress.begin(title, multi, kRenewEvery);
}

// Each deletion steps the main bar by one; if kRenewEvery were 100, the 100th deletion would reset
// the range to 100..200 instead of stepping.
bool DeleteProgress::deleted() {
    ++m_count;
    if (m_count % kRenewEvery == 0)
        return m_progress.setMainRange(m_count, m_count + kRenewEvery);
    return m_progress.advance(ftp::ProgressKind::Listing, 1);
}

ftp::ConflictReply HostQuestions::askConflict(ftp::ConflictKind kind,
                                              const ftp::ExistingFile& existing) {
    // A window asks with the prompt's seven answers; the command line answers through its host.
    if (const ui::WindowHandle owner = m_host.ownerWindow(); owner != ui::kNoWindow)
        return askConflictInWindow(owner, kind, existing);
    // Without a window, yes means Overwrite for an existing file and Resume for any other conflict
    // kind; the bool marks the answer as one for all.
    const ftp::ConflictAnswer yes = kind == ftp::ConflictKind::Exists
                                        ? ftp::ConflictAnswer::Overwrite
                                        : ftp::ConflictAnswer::Resume;
    switch (m_host.copyLoop().confirm(core::confirm::Overwrite, existing.name, {})) {
        case core::Answer::Yes:
            return {yes, false};
        case core::Answer::YesToAll:
            return {yes, true};
        case core::Answer::No:
            return {ftp::ConflictAnswer::Skip, false};
        case core::Answer::NoToAll:
            return {ftp::ConflictAnswer::Skip, true};
        case core::Answer::Cancel:
            break;
    }
    // Cancel, and any answer not listed above, cancels the transfer.
    return {ftp::ConflictAnswer::Cancel, false};
}

bool HostQuestions::reportError(WStringView caption, WStringView message, bool canContinue) {
    // Without the choice to go on, the error is only shown and false returned; otherwise the
    // host's yes/no answer to the extended message decides.
    if (!canContinue) {
        m_host.inform(message, caption);
        return false;
    }
    return m_host.ask(WString(message) + support::loadText(ids::ContinueQuestion), caption);
}

}  // namespace zavro::ftpsites
