#pragma once

#include <optional>

#include "TerminalProgress.h"
#include "core/FileOperations.h"

namespace zavro::cli {

// The command line's side of file operations: questions on the terminal (or the answer given
// with --yes or --no; with no terminal and no answer, no), failures and messages on stderr,
// progress as a percentage.
// What --yes and --no say.
enum class FixedAnswer { None, Yes, No };

class CommandLineHost final : public core::CommandHost, public core::CopyLoopControl {
public:
    CommandLineHost(FixedAnswer fixedAnswer, bool permanent)
        : m_fixed(fixedAnswer), m_permanent(permanent) {}

    core::CopyLoopControl& copyLoop() override { return *this; }

    core::Answer confirm(std::uint32_t kind, WStringView path, WStringView second) override;
    bool reportError(std::uint32_t message, WStringView path, ErrorCode error) override;
    void notify(std::uint32_t change, WStringView path) override {
        if (change == core::change::FolderCreated)
            m_madeFolder = path;
    }
    support::ProgressSink* progress() override { return &m_progress; }
    bool ask(WStringView question, WStringView caption) override;
    void inform(WStringView text, WStringView caption) override;
    void reportFailure(WStringView text) override;
    void showProperties(std::span<const WString> paths) override;
    void beginProgress(bool, std::uint64_t range, WStringView, WStringView, WStringView) override {
        m_progress.send(support::msg::ProgressMainRange, 0, static_cast<std::intptr_t>(range));
    }
    [[nodiscard]] bool showsProgress() const override { return m_progress.enabled(); }
    [[nodiscard]] bool permanentDelete() const override { return m_permanent; }

    [[nodiscard]] bool failed() const noexcept { return m_failed; }
    // The last folder the operation made.
    [[nodiscard]] const WString& madeFolder() const noexcept { return m_madeFolder; }

private:
    FixedAnswer m_fixed;
    bool m_permanent;
    TerminalProgress m_progress;
    bool m_failed = false;
    WString m_madeFolder;
};

}  // namespace zavro::cli
