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

private:
    bool send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    core::CommandHost& m_host;
    bool m_shown = false;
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
