#pragma once

#include "core/FileOperations.h"
#include "ftp/TransferProgress.h"
#include "ftp/TransferQuestions.h"

// The client's progress and questions answered by a command host: the window's progress window
// and questions, or the command line's.
namespace zavro::ftpsites {

class HostProgress final : public ftp::TransferProgress {
public:
    explicit HostProgress(core::CommandHost& host) : m_host(host) {}
    ~HostProgress() override;
    HostProgress(const HostProgress&) = delete;
    HostProgress& operator=(const HostProgress&) = delete;

    void begin(WStringView title, bool multiFile, std::uint64_t totalBytes) override;
    void fileStarted(WStringView name, std::uint64_t size) override;
    bool advance(ftp::ProgressKind kind, std::uint64_t count) override;
    void setCaption(WStringView caption) override;
    // The main bar's range and position.
    bool setMainRange(std::uint64_t position, std::uint64_t maximum);

private:
    bool send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    core::CommandHost& m_host;
    bool m_shown = false;
};

// The progress of a delete through folder trees, whose number of items is not known ahead: one
// step per item gone, the range renewed every 25 items so that the bar never fills before the end.
class DeleteProgress {
public:
    static constexpr std::uint64_t kRenewEvery = 25;

    DeleteProgress(core::CommandHost& host, WStringView title, bool multi);
    void showName(WStringView name) { m_progress.fileStarted(name, 0); }
    // One more item deleted; true when the user stopped.
    bool deleted();

private:
    HostProgress m_progress;
    std::uint64_t m_count = 0;
};

class HostQuestions final : public ftp::TransferQuestions {
public:
    explicit HostQuestions(core::CommandHost& host) : m_host(host) {}

    ftp::ConflictReply askConflict(ftp::ConflictKind kind,
                                   const ftp::ExistingFile& existing) override;
    bool reportError(WStringView caption, WStringView message, bool canContinue) override;

private:
    core::CommandHost& m_host;
};

}  // namespace zavro::ftpsites
