/*
 * Loads libraries by name, either from builtin tables of exports registered in-process or from
 * host shared objects opened with dlopen. A builtin matching the path's file name always wins.
 * Otherwise a bare name is looked up in the install folder, and a path is resolved through the
 * mount table. loadInstalled also requires the name to be an installed program unless it is a
 * builtin. Symbols are looked up in the builtin exports first, then in the host handle, which
 * DlCloser closes.
 */
#include "platform/sys/Library.h"

#include <dlfcn.h>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/DeviceFolders.h"
#include "platform/fs/MountTable.h"
#include "platform/sys/OpenItem.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::sys {

namespace {

struct BuiltinLibrary {
    WString fileName;
    std::span<const BuiltinExport> exports;
};

// Guards the builtins() list, which registration and lookup may use from different threads.
std::mutex g_builtinMutex;

std::vector<BuiltinLibrary>& builtins() {
    static std::vector<BuiltinLibrary> libraries;
    return libraries;
}

WStringView fileNameOf(WStringView path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == WStringView::npos ? path : path.substr(slash + 1);
}

// The host file of a deliverable: every library the system loads by name lives in \Windows.
std::filesystem::path hostPathOf(WStringView name) {
    if (name.find_first_of(u"\\/") == WStringView::npos) {
        return device::installFolder() / text::toUtf8(name);
    }
    auto location = fs::MountTable::current()->resolve(name);
    return location ? location->hostPath : std::filesystem::path();
}

}  // namespace

void registerBuiltinLibrary(WStringView fileName, std::span<const BuiltinExport> exports) {
    std::lock_guard lock(g_builtinMutex);
    for (BuiltinLibrary& library : builtins()) {
        // Re-registering a file name, ignoring case, replaces its exports instead of adding a
        // second entry. The span is stored as given, so the exports array must outlive all uses.
        if (text::equalsNoCase(library.fileName, fileName)) {
            library.exports = exports;
            return;
        }
    }
    builtins().push_back({WString(fileName), exports});
}

void Library::DlCloser::operator()(void* handle) const noexcept {
    if (handle)
        dlclose(handle);
}

Result<Library> Library::load(WStringView name) {
    // Builtins are matched before any host path is worked out, so they load even when no such file
    // exists.
    if (auto builtin = builtinNamed(name))
        return std::move(*builtin);
    const std::filesystem::path host = hostPathOf(name);
    if (host.empty())
        return Failure{err::ModuleNotFound};
    return loadHost(host);
}

Result<Library> Library::loadInstalled(WStringView name) {
    if (auto builtin = builtinNamed(name))
        return std::move(*builtin);
    if (!isInstalledProgram(name))
        return Failure{err::AccessDenied};
    return load(name);
}

std::optional<Library> Library::builtinNamed(WStringView name) {
    std::lock_guard lock(g_builtinMutex);
    for (const BuiltinLibrary& library : builtins()) {
        // Only the file name of the requested path is compared: "\Windows\foo.dll" matches a
        // builtin registered as "foo.dll".
        if (text::equalsNoCase(library.fileName, fileNameOf(name))) {
            Library result;
            result.m_builtin = library.exports;
            return result;
        }
    }
    return std::nullopt;
}

Result<Library> Library::loadHost(const std::filesystem::path& path) {
    // With RTLD_NOLOAD, dlopen returns a handle only if the object is already loaded, and it
    // raises the reference count. The probe is closed at once, so it only tells whether this is
    // the first load.
    void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (loaded)
        dlclose(loaded);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Failure{err::ModuleNotFound};
    Library result;
    result.m_handle.reset(handle);
    // m_firstLoad is true only when the object was not already loaded before this call.
    result.m_firstLoad = loaded == nullptr;
    return result;
}

void* Library::find(std::string_view name) const noexcept {
    for (const BuiltinExport& entry : m_builtin) {
        if (entry.name == name)
            return entry.address;
    }
    if (!m_handle)
        return nullptr;
    // dlsym needs a NUL-terminated name, so the view is copied into a string.
    return dlsym(m_handle.get(), std::string(name).c_str());
}

void* Library::find(std::uint16_t ordinal) const noexcept {
    for (const BuiltinExport& entry : m_builtin) {
        // Ordinal 0 never matches a builtin entry.
        if (entry.ordinal == ordinal && ordinal != 0)
            return entry.address;
    }
    if (!m_handle)
        return nullptr;
    // Host libraries map ordinals through an exported "zavroOrdinals" table, which ends at an
    // entry with a null name. If the table is absent, ordinal lookup gives nullptr.
    const auto* table = static_cast<const OrdinalExport*>(dlsym(m_handle.get(), "zavroOrdinals"));
    for (; table && table->name; ++table) {
        if (table->ordinal == ordinal)
            return dlsym(m_handle.get(), table->name);
    }
    return nullptr;
}

}  // namespace zavro::sys
