#pragma once

#include <cstdint>

#include "core/FileOperationObject.h"
#include "core/FileOperations.h"
#include "platform/ui/Types.h"

// The host of file operations started from a window: questions go to the owner window as
// confirmation records, changes as change records, failures and messages into message boxes, and
// progress into the core's progress window.
namespace zavro::core {

class OwnerWindowHost final : public CommandHost, public CopyLoopControl {
public:
    OwnerWindowHost(ui::WindowHandle owner, std::uint32_t options) noexcept;
    ~OwnerWindowHost() override;

    CopyLoopControl& copyLoop() override { return *this; }

    Answer confirm(std::uint32_t kind, WStringView path, WStringView second) override;
    bool reportError(std::uint32_t message, WStringView path, ErrorCode error) override;
    void notify(std::uint32_t change, WStringView path) override;
    [[nodiscard]] bool permanentDelete() const override;
    support::ProgressSink* progress() override;
    bool ask(WStringView question, WStringView caption) override;
    void inform(WStringView text, WStringView caption) override;
    void reportFailure(WStringView text) override;
    void showProperties(std::span<const WString> paths) override;
    void beginProgress(bool multi, std::uint64_t range, WStringView status, WStringView firstLabel,
                       WStringView secondLabel) override;
    void endProgress() override;
    [[nodiscard]] bool showsProgress() const override { return !(m_options & fileop::NoProgress); }
    [[nodiscard]] ui::WindowHandle ownerWindow() const override { return m_owner; }
    [[nodiscard]] ui::WindowHandle progressWindow() const override { return m_sink.window; }

private:
    class WindowSink final : public support::ProgressSink {
    public:
        std::intptr_t send(std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) noexcept override;
        ui::WindowHandle window{};
    };

    ui::WindowHandle m_owner;
    std::uint32_t m_options;
    WindowSink m_sink;
};

// The text of an error report: the message formatted with the file's name, a blank, and the
// sentence for the error.
[[nodiscard]] WString errorReportText(std::uint32_t message, WStringView path, ErrorCode error);

}  // namespace zavro::core
