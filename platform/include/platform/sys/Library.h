#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Loading libraries by the names the system stores: a deliverable's file ("ArchiveFolders.dll",
// "\Windows\FtpSites.dll") is a shared object opened with dlopen; the platform's own libraries
// ("AygShell.dll", "htmlview.dll", ...) are tables of functions inside the device layer.
namespace zavro::sys {

// One export of a built-in library: found by name, or by ordinal when it has one (non-zero).
struct BuiltinExport {
    std::string_view name;
    std::uint16_t ordinal;
    void* address;
};

// A shared object's table of ordinals, exported as `zavroOrdinals` and ended by {0, nullptr}: how
// a deliverable that the platform calls by ordinal names its exports.
struct OrdinalExport {
    std::uint16_t ordinal;
    const char* name;
};

// Makes a built-in library known under a file name (compared without regard to case, with or
// without a folder). The table must outlive every use.
void registerBuiltinLibrary(WStringView fileName, std::span<const BuiltinExport> exports);

class Library {
public:
    // Loads by device path or bare file name; a bare name is looked for among the built-in
    // libraries and then in \Windows. Fails with err::ModuleNotFound.
    static Result<Library> load(WStringView name);
    // Loads a library named by an editable place (the registry): a built-in one, or a shared
    // object installed under \Windows or \Program Files, so a card or \Home never gives the
    // program code to run. Fails with err::AccessDenied for any other path.
    static Result<Library> loadInstalled(WStringView name);
    // Loads a shared object by host path.
    static Result<Library> loadHost(const std::filesystem::path& path);

    Library(Library&&) noexcept = default;
    Library& operator=(Library&&) noexcept = default;
    ~Library() = default;

    // Whether this load brought the library into the process (no other holder had it loaded),
    // so that its owner alone may end the library's global state before unloading it.
    [[nodiscard]] bool firstLoad() const noexcept { return m_firstLoad; }

    [[nodiscard]] void* find(std::string_view name) const noexcept;
    [[nodiscard]] void* find(std::uint16_t ordinal) const noexcept;

    template <class Function>
    [[nodiscard]] Function* findFunction(std::string_view name) const noexcept {
        return reinterpret_cast<Function*>(find(name));
    }

private:
    static std::optional<Library> builtinNamed(WStringView name);
    struct DlCloser {
        void operator()(void* handle) const noexcept;
    };
    Library() = default;

    std::unique_ptr<void, DlCloser> m_handle;
    std::span<const BuiltinExport> m_builtin;
    bool m_firstLoad = false;
};

}  // namespace zavro::sys
