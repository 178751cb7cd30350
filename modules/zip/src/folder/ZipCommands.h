#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ZipArchive.h"
#include "ZipDialogs.h"
#include "core/FileOperationObject.h"
#include "core/ObjectPtr.h"
#include "core/ShellMalloc.h"

// The module's file-operation object (CreateItemObject id 3): extraction (copy and move out),
// adding (copy and move in), moves inside an archive, delete, rename and test of the selected
// entries or archives. It answers to a command host: the one of the core's object that handed
// the command over (a window or the command line), or a window's host of its own.
namespace zavro::zip {

class ZipCommands final : public ZShellFileOperation, private ArchiveSession {
public:
    ZipCommands(std::unique_ptr<core::CommandHost> ownHost, core::CommandHost& host,
                std::span<Pidl* const> items, std::uint32_t options);

    int AddMenuItems(ui::MenuHandle menu, std::uint32_t position,
                     std::uint32_t flags) noexcept override;
    int QueryCommand(std::uint32_t command) noexcept override;
    int InvokeCommand(std::uint32_t command, const void* target,
                      std::uint32_t flags) noexcept override;
    int Release() noexcept override;

private:
    // One entry of the selection: its archive and path inside it, whether it is a folder.
    struct Selected {
        ZipArchive* archive;
        WString path;
        bool folder;
    };

    // The core's file-operation object for one file, when it offers the command for it.
    struct Sending {
        core::ItemPtr item;
        core::ObjectPtr<ZShellFileOperation> operation;
    };

    bool run(std::uint32_t command, const void* target);
    [[nodiscard]] std::vector<Selected> selection() const;
    [[nodiscard]] std::vector<WString> fileSystemSources() const;

    // `bits`: the unzip bits chosen for this extraction; none takes the options'.
    bool extract(const std::vector<Selected>& selected, const WString& destination, bool move,
                 std::optional<std::uint32_t> bits = std::nullopt);
    // "Extract to": the destination asked on the owner window.
    bool extractTo(const std::vector<Selected>& selected);
    // `chosen`: the update mode, level and password of "Add to archive"; none takes the
    // options' and no password.
    bool add(ZipArchive& archive, const WString& folder, bool move,
             const AddChoice* chosen = nullptr);
    // "Add to archive": the archive and how, asked on the owner window.
    bool addToArchive();
    bool moveWithin(ZipArchive& archive, const std::vector<Selected>& selected,
                    const WString& folder);
    bool transfer(const std::vector<Selected>& selected, ZipArchive& target,
                  const WString& folder, bool move);
    bool deleteEntries(const std::vector<Selected>& selected);
    bool deleteNames(ZipArchive& archive, const std::vector<WString>& names);
    bool rename(const Pidl& item, WStringView newName);
    bool test(ZipArchive& archive);

    // The selection when it is one file entry.
    [[nodiscard]] std::optional<Selected> singleFileEntry() const;
    // Extracts a file entry into the document folder, keeping its path in the archive: the
    // extracted file's path, none when that failed (and was told).
    std::optional<WString> extractDocument(const Selected& entry);
    // The selected file entry and its copy in the document folder, extracted now.
    std::optional<std::pair<Selected, WString>> extractSelected();
    // Opens the selected file entry with its program, or views it.
    bool openEntry(bool view);
    [[nodiscard]] std::optional<Sending> sending(WStringView path, std::uint32_t command) const;
    [[nodiscard]] bool canSend(std::uint32_t command) const;
    // Sends the selected file entry by mail or beams it, as the core sends files.
    bool sendEntry(std::uint32_t command);
    // Shows the archive comment on the owner window and writes it when the user changed it.
    bool editComment(ZipArchive& archive);

    // The entries a selection stands for (folders with everything below them), in archive order.
    [[nodiscard]] std::vector<WString> entryNames(const std::vector<Selected>& selected) const;

    void beginProgress(const ZipArchive& archive, std::uint64_t bytes, std::size_t items,
                       std::uint32_t status, std::uint32_t label);
    void endProgress();
    void showResult(const ZipArchive& archive, std::uint32_t caption);
    void fail(std::uint32_t text, std::uint32_t caption);
    void notify(std::uint32_t change, WStringView path);
    void changed(const ZipArchive& archive, WStringView folder);

    std::intptr_t onEvent(int kind, char16_t* text, std::intptr_t value) override;
    std::intptr_t progress(const char16_t* name, std::intptr_t value);
    std::intptr_t overwrite(const char16_t* path);
    bool askPassword(ZipArchive& archive, std::span<char16_t> buffer) override;

    std::unique_ptr<core::CommandHost> m_ownHost;
    core::CommandHost& m_host;
    std::vector<Pidl*> m_items;
    std::uint32_t m_options;

    // One command's state.
    core::ConfirmationMemory m_answers;
    bool m_cancelled = false;
    bool m_progressShown = false;
    std::uint64_t m_total = 0;
    std::uint64_t m_done = 0;
    std::uint64_t m_fileSize = 0;
    WString m_extractFolder;  // where the running extraction writes, for the skipped names
    WString m_extractPrefix;
    std::vector<WString> m_skipped;  // entries kept at the overwrite question
    WString m_comment;               // as the engine reported it
};

// The viewer in the module's own folder.
[[nodiscard]] WString viewerProgram();

// The object for a selection: it answers to the host of a command being handed over, else to
// the owner window.
[[nodiscard]] ZShellFileOperation* makeZipCommands(ZWindowHandle owner,
                                                   std::span<Pidl* const> items,
                                                   std::uint32_t options) noexcept;

}  // namespace zavro::zip
