/*
 * Installs a cabinet package without running anything from it. libmspack extracts every entry into
 * a staging folder under the device's temp folder. The "_setup.xml" entry is parsed. Every folder,
 * file name, shortcut and registry value is then expanded, checked and planned before the first
 * write. Writing makes the missing folders, moves or copies the staged files to their targets,
 * writes shortcuts and registry values, and marks the application as installed under
 * "SOFTWARE\Apps". If a write step fails, the files written so far are deleted and the folders
 * made are removed.
 */
#include "installer/CabInstall.h"

#include <mspack.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "installer/CabSetup.h"
#include "installer/UpdateRules.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/HostPaths.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Shortcut.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::installer {

namespace {

// The folder macros of the CAB Provisioning Format and the folders they stand for.
struct FolderMacro {
    WStringView name;
    WStringView folder;
};
// Each name is matched whole, including both '%' signs, and without regard to case.
constexpr FolderMacro kFolderMacros[] = {
    {u"%CE1%", u"\\Program Files"},
    {u"%CE2%", u"\\Windows"},
    {u"%CE3%", u"\\Windows\\Desktop"},
    {u"%CE4%", u"\\Windows\\StartUp"},
    {u"%CE5%", u"\\My Documents"},
    {u"%CE6%", u"\\Program Files\\Accessories"},
    {u"%CE7%", u"\\Program Files\\Communication"},
    {u"%CE8%", u"\\Program Files\\Games"},
    {u"%CE9%", u"\\Program Files\\Pocket Outlook"},
    {u"%CE10%", u"\\Program Files\\Office"},
    {u"%CE11%", u"\\Windows\\Start Menu\\Programs"},
    {u"%CE12%", u"\\Windows\\Start Menu\\Programs\\Accessories"},
    {u"%CE13%", u"\\Windows\\Start Menu\\Programs\\Communications"},
    {u"%CE14%", u"\\Windows\\Start Menu\\Programs\\Games"},
    {u"%CE15%", u"\\Windows\\Fonts"},
    {u"%CE16%", u"\\Windows\\Recent"},
    {u"%CE17%", u"\\Windows\\Start Menu"},
};
constexpr WStringView kInstallDirMacro = u"%InstallDir%";

bool same(WStringView a, WStringView b) noexcept { return text::compareNoCase(a, b) == 0; }

std::optional<WString> macroFolder(WStringView name, WStringView installDir) {
    // With an empty installDir, "%InstallDir%" is no macro, so the setup's own InstallDir must
    // begin with a %CEn% macro.
    if (!installDir.empty() && same(name, kInstallDirMacro))
        return WString(installDir);
    for (const FolderMacro& macro : kFolderMacros) {
        if (same(name, macro.name))
            return WString(macro.folder);
    }
    return std::nullopt;
}

// Every known macro in a value replaced by its folder.
WString expandValue(WStringView value, WStringView installDir) {
    WString out;
    std::size_t at = 0;
    while (at < value.size()) {
        // Trace of "%CE1%\App": the pair at 0..4 names "\Program Files", it is appended and
        // scanning resumes at 5. No further '%' is found, so "\App" is appended after the loop.
        const std::size_t open = value.find(u'%', at);
        const std::size_t close =
            open == WStringView::npos ? WStringView::npos : value.find(u'%', open + 1);
        if (close == WStringView::npos)
            break;
        const auto folder = macroFolder(value.substr(open, close - open + 1), installDir);
        out.append(value.substr(at, (folder ? open : close) - at));
        if (folder)
            out.append(*folder);
        // An unknown pair is copied up to its closing '%', and scanning resumes there, so that '%'
        // can open the next pair: "50%off%x" comes out unchanged.
        at = folder ? close + 1 : close;
    }
    out.append(value.substr(std::min(at, value.size())));
    return out;
}

struct CabDecompressorDeleter {
    // Registered as the unique_ptr's deleter so the decompressor is destroyed with it.
    void operator()(mscab_decompressor* cab) const noexcept {
        mspack_destroy_cab_decompressor(cab);
    }
};

// An open cabinet and its decompressor.
class Cabinet {
public:
    // A null system lets libmspack use its default file and memory handling. A file it cannot open
    // as a cabinet fails with InvalidData.
    static Result<Cabinet> open(const std::filesystem::path& file) {
        std::unique_ptr<mscab_decompressor, CabDecompressorDeleter> decompressor(
            mspack_create_cab_decompressor(nullptr));
        if (!decompressor)
            return Failure{err::NotEnoughMemory};
        mscabd_cabinet* cabinet = decompressor->open(decompressor.get(), file.c_str());
        if (cabinet == nullptr)
            return Failure{err::InvalidData};
        return Cabinet(std::move(decompressor), cabinet);
    }

    // The moved-from cabinet pointer is set to null so that only one destructor closes the
    // cabinet.
    Cabinet(Cabinet&& other) noexcept
        : m_decompressor(std::move(other.m_decompressor)),
          m_cabinet(std::exchange(other.m_cabinet, nullptr)) {}
    Cabinet& operator=(Cabinet&&) = delete;
    // The body runs before the members are destroyed, so the cabinet is closed while its
    // decompressor still exists.
    ~Cabinet() {
        if (m_cabinet != nullptr)
            m_decompressor->close(m_decompressor.get(), m_cabinet);
    }

    // Extracts every entry into the folder as "0", "1", ... in the cabinet's order (a folder
    // decompresses only forwards, so each is decompressed once) and returns their names.
    [[nodiscard]] Result<std::vector<WString>> extractAll(const std::filesystem::path& folder) const {
        std::vector<WString> names;
        // Staged file "i" holds names[i]; installCab relies on this index to find an entry's
        // bytes.
        for (mscabd_file* file = m_cabinet->files; file != nullptr; file = file->next) {
            const std::filesystem::path to = folder / std::to_string(names.size());
            // One failed entry fails the whole install. Entries already extracted stay until the
            // staging folder is removed.
            if (m_decompressor->extract(m_decompressor.get(), file, to.c_str()) != MSPACK_ERR_OK)
                return Failure{err::InvalidData};
            names.push_back(text::fromUtf8(file->filename));
        }
        return names;
    }

private:
    Cabinet(std::unique_ptr<mscab_decompressor, CabDecompressorDeleter> decompressor,
            mscabd_cabinet* cabinet)
        : m_decompressor(std::move(decompressor)), m_cabinet(cabinet) {}

    std::unique_ptr<mscab_decompressor, CabDecompressorDeleter> m_decompressor;
    mscabd_cabinet* m_cabinet;
};

// A folder of the device's \Temp for the extracted files, removed with everything in it.
class StagingFolder {
public:
    // The folder is named after the process id. An error creating it is ignored here; the
    // extraction that follows then cannot write into it.
    StagingFolder()
        : m_device(fs::joinPath(fs::tempPath(), u"wceload." + text::fromUtf8(std::to_string(getpid())))),
          m_host(fs::hostPathOf(m_device)) {
        std::error_code ignored;
        std::filesystem::create_directories(m_host, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    // Removes whatever the install did not move out of the folder, whether it succeeded or failed.
    ~StagingFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_host, ignored);
    }
    // The device path serves the fs:: moves and copies, and the host path serves std::filesystem
    // and libmspack.
    [[nodiscard]] const WString& device() const noexcept { return m_device; }
    [[nodiscard]] const std::filesystem::path& host() const noexcept { return m_host; }

private:
    WString m_device;
    std::filesystem::path m_host;
};

struct PlannedFile {
    std::size_t source;  // the entry's index in the cabinet
    WString target;
};

// The index of the entry of that name; names compare without regard to case, as the device's do.
std::optional<std::size_t> entryNamed(const std::vector<WString>& entries, WStringView name) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (same(entries[i], name))
            return i;
    }
    return std::nullopt;
}

struct PlannedValue {
    WString name;
    registry::ValueType type;
    std::vector<std::byte> data;
};

struct PlannedKey {
    registry::RootKey root;
    WString path;
    std::vector<PlannedValue> values;
};

// Writes little-endian UTF-16 followed by a two-byte terminator: u"A" becomes 41 00 00 00.
void appendUtf16(std::vector<std::byte>& data, WStringView text) {
    for (const char16_t c : text) {
        data.push_back(std::byte(c & 0xFF));
        data.push_back(std::byte(c >> 8));
    }
    data.insert(data.end(), 2, std::byte{0});
}

// Type names compare without case. Any type not handled below fails with InvalidData, so the
// install stops before anything is written.
Result<PlannedValue> planValue(const CabSetupValue& value, WStringView installDir) {
    PlannedValue planned{value.name, registry::type::Sz, {}};
    const std::string raw = text::toUtf8(value.value);
    if (same(value.dataType, u"integer")) {
        std::uint32_t number = 0;
        // The whole text must be an unsigned 32-bit decimal, so "-1", "12a", "" or 4294967296
        // fail. The value is stored little-endian: 258 becomes 02 01 00 00.
        const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), number);
        if (error != std::errc() || end != raw.data() + raw.size())
            return Failure{err::InvalidData};
        planned.type = registry::type::Dword;
        for (int shift = 0; shift < 32; shift += 8)
            planned.data.push_back(std::byte((number >> shift) & 0xFF));
    } else if (same(value.dataType, u"binary")) {
        // Pairs of hex digits in either case: "0aFF" becomes 0A FF, and an empty value gives no
        // bytes. Integer and binary values are not macro-expanded.
        if (raw.size() % 2 != 0)
            return Failure{err::InvalidData};
        planned.type = registry::type::Binary;
        for (std::size_t i = 0; i < raw.size(); i += 2) {
            unsigned byte = 0;
            const auto [end, error] = std::from_chars(raw.data() + i, raw.data() + i + 2, byte, 16);
            if (error != std::errc() || end != raw.data() + i + 2)
                return Failure{err::InvalidData};
            planned.data.push_back(std::byte(byte));
        }
    } else if (same(value.dataType, u"multiplestring")) {
        // The strings are separated by U+F000; the list ends with an empty string.
        planned.type = registry::type::MultiSz;
        const WString expanded = expandValue(value.value, installDir);
        std::size_t at = 0;
        while (at <= expanded.size()) {
            const std::size_t next = std::min(expanded.find(u'\xF000', at), expanded.size());
            if (next > at)
                appendUtf16(planned.data, WStringView(expanded).substr(at, next - at));
            at = next + 1;
        }
        planned.data.insert(planned.data.end(), 2, std::byte{0});
    } else if (same(value.dataType, u"string") || same(value.dataType, u"expandstring")) {
        // Both types store the same expanded bytes and differ only in the type recorded.
        planned.type = same(value.dataType, u"string") ? registry::type::Sz
                                                        : registry::type::ExpandSz;
        appendUtf16(planned.data, expandValue(value.value, installDir));
    } else {
        return Failure{err::InvalidData};
    }
    return planned;
}

// "HKLM\Software\X" becomes LocalMachine and "Software\X". "HKLM" alone or "HKLM\" fails with
// InvalidName, as does a root name matched by neither the short names nor rootKeyFromName.
Result<PlannedKey> planKey(const CabSetupKey& key, WStringView installDir) {
    const std::size_t slash = key.path.find(u'\\');
    const WStringView rootName = WStringView(key.path).substr(0, slash);
    std::optional<registry::RootKey> root;
    constexpr std::pair<WStringView, registry::RootKey> kShortNames[] = {
        {u"HKCR", registry::RootKey::ClassesRoot},
        {u"HKCU", registry::RootKey::CurrentUser},
        {u"HKLM", registry::RootKey::LocalMachine},
        {u"HKU", registry::RootKey::Users}};
    for (const auto& [name, rootKey] : kShortNames) {
        if (same(rootName, name))
            root = rootKey;
    }
    if (!root)
        root = registry::rootKeyFromName(rootName);
    if (!root || slash == WString::npos || slash + 1 == key.path.size())
        return Failure{err::InvalidName};
    PlannedKey planned{*root, key.path.substr(slash + 1), {}};
    for (const CabSetupValue& value : key.values)
        planned.values.push_back(ZTRY(planValue(value, installDir)));
    return planned;
}

// Reads the whole file as bytes; nothing when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// The folders from the root down to a device folder, each made when missing; `made` collects
// those made.
Result<void> makeFolders(WStringView folder, std::vector<WString>& made) {
    // Walks each prefix of the folder from the root. Only prefixes whose attributes cannot be read
    // are created and recorded, so undo removes only folders made by this install. A repeated
    // folder is found the second time and is not made again.
    WString path;
    for (const WString& part : fs::pathComponents(folder)) {
        path = fs::joinPath(path.empty() ? WStringView(u"\\") : WStringView(path), part);
        if (!fs::getAttributes(path).ok()) {
            ZTRY(fs::createDirectory(path));
            made.push_back(path);
        }
    }
    return {};
}

}  // namespace

// "%CE1%\App\Data" becomes "\Program Files\App\Data". A trailing backslash is accepted, but an
// empty part from "\\" and a part such as ".." fail, because isSafeInstallName refuses them.
Result<WString> expandSetupFolder(WStringView folder, WStringView installDir) {
    const std::size_t slash = folder.find(u'\\');
    const auto base = macroFolder(folder.substr(0, slash), installDir);
    if (!base)
        return Failure{err::InvalidName};
    WString path = *base;
    if (slash == WStringView::npos)
        return path;
    WStringView rest = folder.substr(slash + 1);
    while (!rest.empty()) {
        const std::size_t next = std::min(rest.find(u'\\'), rest.size());
        const WStringView part = rest.substr(0, next);
        if (!isSafeInstallName(part))
            return Failure{err::InvalidName};
        path = fs::joinPath(path, part);
        rest = rest.substr(std::min(next + 1, rest.size()));
    }
    return path;
}

Result<InstalledPackage> installCab(const std::filesystem::path& cabFile,
                                    WStringView destination) {
    // The whole cabinet is extracted before the setup is read, because the setup is itself an
    // entry.
    const Cabinet cabinet = ZTRY(Cabinet::open(cabFile));
    const StagingFolder staging;
    const std::vector<WString> entries = ZTRY(cabinet.extractAll(staging.host()));
    const auto setupEntry = entryNamed(entries, text::fromUtf8(kSetupFileName));
    if (!setupEntry)
        return Failure{err::InvalidData};
    const std::optional<std::string> xml = readFile(staging.host() / std::to_string(*setupEntry));
    if (!xml)
        return Failure{err::ReadFault};
    const CabSetup setup = ZTRY(parseCabSetup(*xml));

    // Every name is checked before the first write.
    if (!isSafeInstallName(setup.appName))
        return Failure{err::InvalidName};
    // A destination replaces the setup's InstallDir outright. Otherwise that InstallDir is
    // expanded with no install dir of its own.
    const WString installDir = destination.empty()
                                   ? ZTRY(expandSetupFolder(setup.installDir, {}))
                                   : ZTRY(fs::normalizePath(destination));
    // The install folder comes first, so it is made even for a package without files.
    std::vector<WString> folders{installDir};
    for (const WString& folder : setup.folders)
        folders.push_back(ZTRY(expandSetupFolder(folder, installDir)));
    std::vector<PlannedFile> files;
    for (const CabSetupFile& file : setup.files) {
        if (!isSafeInstallName(file.name))
            return Failure{err::InvalidName};
        // A source is looked up without case among the cabinet's entry names; a missing one fails
        // with InvalidData.
        const auto source = entryNamed(entries, file.source);
        if (!source)
            return Failure{err::InvalidData};
        const WString folder = ZTRY(expandSetupFolder(file.folder, installDir));
        folders.push_back(folder);
        files.push_back({*source, fs::joinPath(folder, file.name)});
    }
    // A shortcut leads to a place of the device; it is a file that names it, nothing runs.
    std::vector<std::pair<WString, WString>> shortcuts;  // shortcut file, target
    for (const CabSetupShortcut& shortcut : setup.shortcuts) {
        if (!isSafeInstallName(shortcut.name))
            return Failure{err::InvalidName};
        const WString folder = ZTRY(expandSetupFolder(shortcut.folder, installDir));
        folders.push_back(folder);
        // The target may use %InstallDir% and any %CEn% macro; macros that are not known stay as
        // written.
        const WString target = ZTRY(fs::normalizePath(expandValue(shortcut.target, installDir)));
        shortcuts.emplace_back(fs::joinPath(folder, shortcut.name), target);
    }
    std::vector<PlannedKey> keys;
    for (const CabSetupKey& key : setup.keys)
        keys.push_back(ZTRY(planKey(key, installDir)));

    std::vector<WString> written;
    std::vector<WString> madeFolders;
    // Folders are removed in reverse order of making, so inner folders go before the folders that
    // hold them. Failures while undoing are ignored.
    const auto undo = [&] {
        for (const WString& file : written)
            (void)fs::deleteFile(file);
        for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder)
            (void)fs::removeDirectory(*folder);
    };
    // The "SOFTWARE\Apps" entry is written last, so the application is marked installed only after
    // every other step has succeeded.
    const auto write = [&]() -> Result<void> {
        for (const WString& folder : folders)
            ZTRY(makeFolders(folder, madeFolders));
        for (std::size_t i = 0; i < files.size(); ++i) {
            // The staging folder lies in the device's store, as most targets do: a rename, or a
            // copy while a later file still needs the same entry.
            const WString staged =
                fs::joinPath(staging.device(), text::fromUtf8(std::to_string(files[i].source)));
            // When one entry feeds several targets, every target but the last gets a copy and the
            // last takes the staged file. With entry 2 for targets A and then B, A is copied and B
            // is moved.
            const bool neededAgain =
                std::any_of(files.begin() + static_cast<std::ptrdiff_t>(i) + 1, files.end(),
                            [&](const PlannedFile& later) { return later.source == files[i].source; });
            // An existing target is replaced; otherwise the staged file is moved into place.
            const bool exists = fs::getAttributes(files[i].target).ok();
            ZTRY(neededAgain ? fs::copyFile(staged, files[i].target, false)
                 : exists    ? fs::replaceFile(staged, files[i].target)
                             : fs::moveFile(staged, files[i].target));
            // A target is recorded only after it has been written, so undo touches no file that
            // this install did not write.
            written.push_back(files[i].target);
        }
        for (const auto& [file, target] : shortcuts) {
            ZTRY(sys::writeShortcut(file, target));
            written.push_back(file);
        }
        for (const PlannedKey& key : keys) {
            const registry::CreatedKey created = ZTRY(registry::createKey(key.root, key.path));
            for (const PlannedValue& value : key.values)
                ZTRY(created.key.setValue(value.name, value.type, value.data));
        }
        // "SOFTWARE\Apps\<AppName>" with "Instl" 1 and "InstlDir" is the key that tells the device
        // the application is there.
        const WString appKey = WString(kAppsKey) + setup.appName;
        ZTRY(registry::writeDword(registry::RootKey::LocalMachine, appKey, u"Instl", 1));
        return registry::writeString(registry::RootKey::LocalMachine, appKey, u"InstlDir",
                                     installDir);
    };
    // On failure the cabinet and the staging folder are still released by their destructors when
    // the function returns.
    if (const Result<void> done = write(); !done) {
        undo();
        return done.failure();
    }
    // The count covers the setup's files only, not its shortcuts.
    return InstalledPackage{setup.appName, installDir, files.size()};
}

}  // namespace zavro::installer
