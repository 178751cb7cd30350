#include "platform/net/SmbClient.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <libsmbclient.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <type_traits>
#include <utility>

#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::net::smb {

namespace {

// Listing shares goes through a server's RPC service, which a server may start only when first
// asked (Samba does): that start on a busy machine takes seconds.
constexpr int kTimeoutMs = 20000;
constexpr std::size_t kReadPiece = 64 * 1024;

// The DOS attributes, which the platform numbers alike, as the client library names them.
constexpr const char* kDosMode = "system.dos_attr.mode";
constexpr std::uint32_t kSettableAttributes =
    SMBC_DOS_MODE_READONLY | SMBC_DOS_MODE_HIDDEN | SMBC_DOS_MODE_SYSTEM | SMBC_DOS_MODE_ARCHIVE;

std::atomic<std::uint16_t> g_port{0};

// The client library brings a hundred libraries of its own, whose start-up would cost every
// program tens of milliseconds: it is loaded at the first use of a share instead, and stays
// loaded for the life of the process (it keeps threads and exit handlers of its own).
struct Smbc {
    decltype(&smbc_new_context) newContext = nullptr;
    decltype(&smbc_free_context) freeContext = nullptr;
    decltype(&smbc_init_context) initContext = nullptr;
    decltype(&smbc_setDebug) setDebug = nullptr;
    decltype(&smbc_setTimeout) setTimeout = nullptr;
    decltype(&smbc_setFunctionAuthDataWithContext) setAuthData = nullptr;
    decltype(&smbc_setOptionUseKerberos) setUseKerberos = nullptr;
    decltype(&smbc_setOptionFallbackAfterKerberos) setFallbackAfterKerberos = nullptr;
    decltype(&smbc_setOptionNoAutoAnonymousLogin) setNoAutoAnonymousLogin = nullptr;
    decltype(&smbc_setPort) setPort = nullptr;
    decltype(&smbc_getFunctionOpendir) opendir = nullptr;
    decltype(&smbc_getFunctionReaddir) readdir = nullptr;
    decltype(&smbc_getFunctionReaddirPlus2) readdirPlus2 = nullptr;
    decltype(&smbc_getFunctionClosedir) closedir = nullptr;
    decltype(&smbc_getFunctionStat) stat = nullptr;
    decltype(&smbc_getFunctionOpen) open = nullptr;
    decltype(&smbc_getFunctionRead) read = nullptr;
    decltype(&smbc_getFunctionClose) close = nullptr;
    decltype(&smbc_getFunctionWrite) write = nullptr;
    decltype(&smbc_getFunctionUtimes) utimes = nullptr;
    decltype(&smbc_getFunctionUnlink) unlink = nullptr;
    decltype(&smbc_getFunctionMkdir) mkdir = nullptr;
    decltype(&smbc_getFunctionRmdir) rmdir = nullptr;
    decltype(&smbc_getFunctionRename) rename = nullptr;
    decltype(&smbc_getFunctionSetxattr) setxattr = nullptr;
};

std::optional<Smbc> loadSmbc() {
    void* library = ::dlopen("libsmbclient.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::nullopt;
    Smbc api;
    bool complete = true;
    const auto find = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(library, name));
        complete = complete && slot != nullptr;
    };
    find(api.newContext, "smbc_new_context");
    find(api.freeContext, "smbc_free_context");
    find(api.initContext, "smbc_init_context");
    find(api.setDebug, "smbc_setDebug");
    find(api.setTimeout, "smbc_setTimeout");
    find(api.setAuthData, "smbc_setFunctionAuthDataWithContext");
    find(api.setUseKerberos, "smbc_setOptionUseKerberos");
    find(api.setFallbackAfterKerberos, "smbc_setOptionFallbackAfterKerberos");
    find(api.setNoAutoAnonymousLogin, "smbc_setOptionNoAutoAnonymousLogin");
    find(api.setPort, "smbc_setPort");
    find(api.opendir, "smbc_getFunctionOpendir");
    find(api.readdir, "smbc_getFunctionReaddir");
    find(api.readdirPlus2, "smbc_getFunctionReaddirPlus2");
    find(api.closedir, "smbc_getFunctionClosedir");
    find(api.stat, "smbc_getFunctionStat");
    find(api.open, "smbc_getFunctionOpen");
    find(api.read, "smbc_getFunctionRead");
    find(api.close, "smbc_getFunctionClose");
    find(api.write, "smbc_getFunctionWrite");
    find(api.utimes, "smbc_getFunctionUtimes");
    find(api.unlink, "smbc_getFunctionUnlink");
    find(api.mkdir, "smbc_getFunctionMkdir");
    find(api.rmdir, "smbc_getFunctionRmdir");
    find(api.rename, "smbc_getFunctionRename");
    find(api.setxattr, "smbc_getFunctionSetxattr");
    return complete ? std::optional(api) : std::nullopt;
}

// The client library's functions; null where it is not installed.
const Smbc* smbc() {
    static const std::optional<Smbc> loaded = loadSmbc();
    return loaded ? &*loaded : nullptr;
}

// A guest: no user name and no password.
void guestSignIn(SMBCCTX*, const char*, const char*, char*, int, char* user, int userSize,
                 char* password, int passwordSize) {
    if (userSize > 0)
        user[0] = '\0';
    if (passwordSize > 0)
        password[0] = '\0';
}

struct ContextDeleter {
    void operator()(SMBCCTX* context) const noexcept { smbc()->freeContext(context, 1); }
};
using Context = std::unique_ptr<SMBCCTX, ContextDeleter>;

// One context a call: libsmbclient's contexts are not for several threads at once, and the
// scan's dialog and the explorer ask from different threads.
// Every operation starts here: without the client library there are no shares to reach.
Result<Context> openContext() {
    const Smbc* api = smbc();
    if (api == nullptr)
        return Failure{err::BadNetPath};
    Context context(api->newContext());
    if (!context)
        return Failure{err::NotEnoughMemory};
    api->setDebug(context.get(), 0);
    api->setTimeout(context.get(), kTimeoutMs);
    api->setAuthData(context.get(), guestSignIn);
    api->setUseKerberos(context.get(), 0);
    api->setFallbackAfterKerberos(context.get(), 1);
    api->setNoAutoAnonymousLogin(context.get(), 0);
    if (const std::uint16_t port = g_port.load())
        api->setPort(context.get(), port);
    if (!api->initContext(context.get()))
        return Failure{err::UnexpectedNetworkError};
    return context;
}

// Names go into the URL percent-encoded, so that "%", "#" or "?" in them stay names. The client
// library takes blanks as they are; the desktop's programs want them encoded.
enum class Blanks { Keep, Encode };

void appendEncoded(std::string& url, std::string_view part, Blanks blanks) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : part) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("-._~!$&'()*+,;=@", c) ||
            (c == ' ' && blanks == Blanks::Keep)) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
}

// "\\HOST\share\a" as "smb://HOST/share/a".
std::string urlOf(WStringView uncPath, Blanks blanks = Blanks::Keep) {
    std::string url = "smb://";
    WStringView rest = uncPath.substr(2);
    bool first = true;
    while (!rest.empty()) {
        const std::size_t slash = rest.find(u'\\');
        const WStringView part = rest.substr(0, slash);
        if (!part.empty()) {
            if (!first)
                url += '/';
            appendEncoded(url, text::toUtf8(part), blanks);
            if (first && blanks == Blanks::Encode && g_port.load() != 0)
                url += ':' + std::to_string(g_port.load());
            first = false;
        }
        rest = slash == WStringView::npos ? WStringView() : rest.substr(slash + 1);
    }
    return url;
}

ErrorCode errorOf(int error, bool atShareLevel) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return atShareLevel ? err::BadNetName : err::PathNotFound;
        case EACCES:
        case EPERM:
            return err::AccessDenied;
        case ENOMEM:
            return err::NotEnoughMemory;
        case EEXIST:
            return err::AlreadyExists;
        case ENOTEMPTY:
            return err::DirNotEmpty;
        case ENOSPC:
        case EDQUOT:
            return err::DiskFull;
        default:
            return err::BadNetPath;
    }
}

// What a call's failure on an item means. A missing item in a folder that is there is a missing
// file, as on the device; a missing folder on the way is a missing path.
Failure itemFailure(SMBCCTX* context, WStringView uncPath, int error, bool atShareLevel) {
    if (error != ENOENT || atShareLevel)
        return Failure{errorOf(error, atShareLevel)};
    WStringView folder = uncPath;
    while (!folder.empty() && folder.back() == u'\\')
        folder.remove_suffix(1);
    folder = folder.substr(0, folder.find_last_of(u'\\'));
    struct stat details {};
    const bool folderThere = smbc()->stat(context)(context, urlOf(folder).c_str(), &details) == 0 &&
                             S_ISDIR(details.st_mode);
    return Failure{folderThere ? err::FileNotFound : err::PathNotFound};
}

// "\\HOST\share\a" without the share: whether a missing item means a missing share.
bool namesShareOnly(WStringView uncPath, const UncParts& parts) {
    const std::size_t shareEnd = 2 + parts.computer.size() + 1 + parts.share.size();
    return uncPath.find_first_not_of(u'\\', shareEnd) == WStringView::npos;
}

// The client library's status of an item tells its DOS attributes in the mode: the owner's write
// bit is clear for read-only, and the execute bits stand for archive (owner), system (group) and
// hidden (others). A folder's execute bits are always set and tell nothing.
std::uint32_t dosModeOf(mode_t mode) noexcept {
    if (S_ISDIR(mode))
        return 0;
    std::uint32_t dosMode = 0;
    if (!(mode & S_IWUSR))
        dosMode |= SMBC_DOS_MODE_READONLY;
    if (mode & S_IXUSR)
        dosMode |= SMBC_DOS_MODE_ARCHIVE;
    if (mode & S_IXGRP)
        dosMode |= SMBC_DOS_MODE_SYSTEM;
    if (mode & S_IXOTH)
        dosMode |= SMBC_DOS_MODE_HIDDEN;
    return dosMode;
}

// A server's attributes with the folder bit as the item's kind says, and a plain file marked for
// archiving as the device's files are.
std::uint32_t attributesOf(std::uint32_t dosMode, bool folder) noexcept {
    const std::uint32_t kept = dosMode & kSettableAttributes;
    if (folder)
        return kept | SMBC_DOS_MODE_DIRECTORY;
    return kept == 0 ? SMBC_DOS_MODE_ARCHIVE : kept;
}

bool isUncPath(WStringView path) {
    return path.size() > 2 && path[0] == u'\\' && path[1] == u'\\' && path[2] != u'\\';
}

}  // namespace

void setPort(std::uint16_t port) noexcept {
    g_port = port;
}

std::string desktopAddress(WStringView uncPath) {
    return urlOf(uncPath, Blanks::Encode);
}

std::optional<UncParts> splitUnc(WStringView uncPath) {
    if (!isUncPath(uncPath))
        return std::nullopt;
    const WStringView rest = uncPath.substr(2);
    const std::size_t slash = rest.find(u'\\');
    if (slash == WStringView::npos || slash == 0)
        return std::nullopt;
    WStringView share = rest.substr(slash + 1);
    share = share.substr(0, share.find(u'\\'));
    if (share.empty())
        return std::nullopt;
    return UncParts{WString(rest.substr(0, slash)), WString(share)};
}

Result<std::vector<WString>> listShares(WStringView computer) {
    WString unc(computer);
    if (!isUncPath(unc))
        unc = u"\\\\" + unc;
    if (unc.find(u'\\', 2) != WString::npos)
        return Failure{err::InvalidName};
    Context context = ZTRY(openContext());
    SMBCFILE* folder = smbc()->opendir(context.get())(context.get(), urlOf(unc).c_str());
    if (!folder)
        return Failure{errorOf(errno, false)};
    std::vector<WString> shares;
    const auto read = smbc()->readdir(context.get());
    while (const smbc_dirent* entry = read(context.get(), folder)) {
        const std::string_view name(entry->name);
        // Administrative shares end in "$"; printers and pipes are no folders.
        if (entry->smbc_type == SMBC_FILE_SHARE && !name.empty() && name.back() != '$')
            shares.push_back(text::fromUtf8(name));
    }
    smbc()->closedir(context.get())(context.get(), folder);
    return shares;
}

Result<std::vector<Entry>> listFolder(WStringView uncPath) {
    const auto parts = splitUnc(uncPath);
    if (!parts)
        return Failure{err::BadNetPath};
    const bool atShare = namesShareOnly(uncPath, *parts);
    Context context = ZTRY(openContext());
    SMBCFILE* folder = smbc()->opendir(context.get())(context.get(), urlOf(uncPath).c_str());
    if (!folder)
        return Failure{errorOf(errno, atShare)};
    std::vector<Entry> entries;
    const auto read = smbc()->readdirPlus2(context.get());
    struct stat details {};
    while (const libsmb_file_info* info = read(context.get(), folder, &details)) {
        if (!info->name || std::strcmp(info->name, ".") == 0 || std::strcmp(info->name, "..") == 0)
            continue;
        Entry entry;
        entry.name = text::fromUtf8(info->name);
        entry.folder = S_ISDIR(details.st_mode);
        entry.attributes = attributesOf(info->attrs, entry.folder);
        entry.size = entry.folder ? 0 : info->size;
        entry.lastWriteTime = sys::fileTimeFromTimespec(info->mtime_ts);
        entries.push_back(std::move(entry));
    }
    smbc()->closedir(context.get())(context.get(), folder);
    return entries;
}

Result<Entry> describe(WStringView uncPath) {
    const auto parts = splitUnc(uncPath);
    if (!parts)
        return Failure{err::BadNetPath};
    Context context = ZTRY(openContext());
    struct stat details {};
    if (smbc()->stat(context.get())(context.get(), urlOf(uncPath).c_str(), &details) < 0)
        return itemFailure(context.get(), uncPath, errno, namesShareOnly(uncPath, *parts));
    Entry entry;
    WStringView name = uncPath;
    while (!name.empty() && name.back() == u'\\')
        name.remove_suffix(1);
    entry.name = WString(name.substr(name.find_last_of(u'\\') + 1));
    entry.folder = S_ISDIR(details.st_mode);
    entry.attributes = attributesOf(dosModeOf(details.st_mode), entry.folder);
    entry.size = entry.folder ? 0 : static_cast<std::uint64_t>(details.st_size);
    entry.lastWriteTime = sys::fileTimeFromTimespec(details.st_mtim);
    return entry;
}

Result<void> readFile(WStringView uncPath, const TakeData& take) {
    const auto parts = splitUnc(uncPath);
    if (!parts)
        return Failure{err::BadNetPath};
    Context context = ZTRY(openContext());
    SMBCFILE* file =
        smbc()->open(context.get())(context.get(), urlOf(uncPath).c_str(), O_RDONLY, 0);
    if (!file)
        return Failure{errno == EISDIR ? err::AccessDenied : errorOf(errno, false)};
    struct Closer {
        SMBCCTX* context;
        SMBCFILE* file;
        ~Closer() { smbc()->close(context)(context, file); }
    } closer{context.get(), file};
    const auto read = smbc()->read(context.get());
    std::vector<std::byte> buffer(kReadPiece);
    for (;;) {
        const ssize_t got = read(context.get(), file, buffer.data(), buffer.size());
        if (got < 0)
            return Failure{err::UnexpectedNetworkError};
        if (got == 0)
            return {};
        ZTRY(take(std::span(buffer.data(), static_cast<std::size_t>(got))));
    }
}

namespace {

// A path of an item below a share's own folder: the share itself is no item to make, write,
// remove or rename.
Result<void> checkItemPath(WStringView uncPath) {
    const auto parts = splitUnc(uncPath);
    if (!parts)
        return Failure{err::BadNetPath};
    if (namesShareOnly(uncPath, *parts))
        return Failure{err::AccessDenied};
    return {};
}

}  // namespace

struct NewFile::State {
    Context context;
    SMBCFILE* file = nullptr;
    std::string url;
    bool kept = false;

    ~State() {
        if (file)
            smbc()->close(context.get())(context.get(), file);
        if (!kept)
            smbc()->unlink(context.get())(context.get(), url.c_str());
    }
};

NewFile::NewFile(std::unique_ptr<State> state) noexcept : m_state(std::move(state)) {}
NewFile::NewFile(NewFile&&) noexcept = default;
NewFile& NewFile::operator=(NewFile&&) noexcept = default;
NewFile::~NewFile() = default;

Result<NewFile> NewFile::create(WStringView uncPath, bool failIfExists) noexcept {
    ZTRY(checkItemPath(uncPath));
    Context context = ZTRY(openContext());
    std::string url = urlOf(uncPath);
    const int flags = O_WRONLY | O_CREAT | (failIfExists ? O_EXCL : O_TRUNC);
    SMBCFILE* file = smbc()->open(context.get())(context.get(), url.c_str(), flags, 0666);
    if (!file) {
        switch (errno) {
            case EEXIST:
                return Failure{err::FileExists};
            case EISDIR:
                return Failure{err::AccessDenied};
            default:
                return Failure{errorOf(errno, false)};
        }
    }
    auto state = std::make_unique<State>();
    state->context = std::move(context);
    state->file = file;
    state->url = std::move(url);
    return NewFile(std::move(state));
}

Result<void> NewFile::write(std::span<const std::byte> data) noexcept {
    SMBCCTX* context = m_state->context.get();
    const auto write = smbc()->write(context);
    while (!data.empty()) {
        const ssize_t put = write(context, m_state->file, data.data(), data.size());
        if (put < 0)
            return Failure{errno == ENOSPC || errno == EDQUOT ? err::DiskFull
                                                              : err::UnexpectedNetworkError};
        if (put == 0)
            return Failure{err::WriteFault};
        data = data.subspan(static_cast<std::size_t>(put));
    }
    return {};
}

Result<void> NewFile::finish(sys::FileTime lastWrite) noexcept {
    SMBCCTX* context = m_state->context.get();
    const int closed = smbc()->close(context)(context, std::exchange(m_state->file, nullptr));
    if (closed < 0)
        return Failure{err::UnexpectedNetworkError};
    const timespec time = sys::unixFromFileTime(lastWrite);
    timeval times[2] = {{time.tv_sec, time.tv_nsec / 1000}, {time.tv_sec, time.tv_nsec / 1000}};
    // A server that keeps no times of ours still has the file: it stays with the time of its
    // writing.
    smbc()->utimes(context)(context, m_state->url.c_str(), times);
    m_state->kept = true;
    return {};
}

Result<void> setAttributes(WStringView uncPath, std::uint32_t attributes) {
    ZTRY(checkItemPath(uncPath));
    Context context = ZTRY(openContext());
    // No attribute at all is sent as archive, as it reads back: servers take a zero, and even
    // "normal", as leaving the item's attributes as they are.
    const std::uint32_t kept = attributes & kSettableAttributes;
    char mode[16];
    const int length =
        std::snprintf(mode, sizeof mode, "0x%x", kept != 0 ? kept : SMBC_DOS_MODE_ARCHIVE);
    if (smbc()->setxattr(context.get())(context.get(), urlOf(uncPath).c_str(), kDosMode, mode,
                                        static_cast<std::size_t>(length), 0) < 0)
        return itemFailure(context.get(), uncPath, errno, false);
    return {};
}

Result<void> makeFolder(WStringView uncPath) {
    ZTRY(checkItemPath(uncPath));
    Context context = ZTRY(openContext());
    if (smbc()->mkdir(context.get())(context.get(), urlOf(uncPath).c_str(), 0777) < 0)
        return Failure{errorOf(errno, false)};
    return {};
}

Result<void> removeFile(WStringView uncPath) {
    ZTRY(checkItemPath(uncPath));
    Context context = ZTRY(openContext());
    if (smbc()->unlink(context.get())(context.get(), urlOf(uncPath).c_str()) < 0)
        return errno == EISDIR ? Failure{err::AccessDenied}
                               : itemFailure(context.get(), uncPath, errno, false);
    return {};
}

Result<void> removeFolder(WStringView uncPath) {
    ZTRY(checkItemPath(uncPath));
    Context context = ZTRY(openContext());
    if (smbc()->rmdir(context.get())(context.get(), urlOf(uncPath).c_str()) < 0)
        return Failure{errno == ENOTDIR ? err::Directory : errorOf(errno, false)};
    return {};
}

Result<void> rename(WStringView from, WStringView to) {
    ZTRY(checkItemPath(from));
    ZTRY(checkItemPath(to));
    const auto fromParts = splitUnc(from);
    const auto toParts = splitUnc(to);
    if (!text::equalsNoCase(fromParts->computer, toParts->computer) ||
        !text::equalsNoCase(fromParts->share, toParts->share))
        return Failure{err::NotSameDevice};
    Context context = ZTRY(openContext());
    const std::string fromUrl = urlOf(from);
    const std::string toUrl = urlOf(to);
    // The client library replaces an existing target by deleting it first: a target in the way
    // is refused here, unless it is the item itself under another case.
    struct stat details {};
    if (!text::equalsNoCase(from, to) &&
        smbc()->stat(context.get())(context.get(), toUrl.c_str(), &details) == 0)
        return Failure{err::AlreadyExists};
    if (smbc()->rename(context.get())(context.get(), fromUrl.c_str(), context.get(),
                                      toUrl.c_str()) < 0)
        return Failure{errorOf(errno, false)};
    return {};
}

}  // namespace zavro::net::smb
