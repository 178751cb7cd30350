// Encrypting and decrypting selected files through the encryption module, loaded for the one
// operation.

#include <algorithm>
#include <optional>
#include <vector>

#include "ItemCommands.h"
#include "core/CoreStrings.h"
#include "core/CryptModule.h"
#include "platform/base/SecureWipe.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "support/PowerHold.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

// What the module's calls answer.
constexpr int kDone = 0;
constexpr int kCancelled = 12000;
constexpr int kSourceKept = 7;

// Room the set-path calls are promised beyond the path they rewrite.
constexpr std::size_t kPathRoom = 32;

// The module's password record; the password does not outlive the operation.
struct PasswordRecord {
    char16_t password[1282] = {};
    std::uint32_t deleteSource = 1;

    PasswordRecord() = default;
    PasswordRecord(const PasswordRecord&) = delete;
    PasswordRecord& operator=(const PasswordRecord&) = delete;
    ~PasswordRecord() { secureWipe(password); }
};

// The file a source becomes, as the module names it; nothing when the module finds no name for
// it (decrypting a file that is not encrypted, or cannot be opened).
std::optional<WString> targetOf(const CryptModule& module, void* engine, const WString& file,
                                bool encrypt) {
    std::vector<char16_t> path(file.size() + kPathRoom + 1, u'\0');
    std::copy(file.begin(), file.end(), path.begin());
    if (!(encrypt ? module.setEncryptionPath : module.setDecryptionPath)(engine, path.data()))
        return std::nullopt;
    return WString(path.data());
}

// The files of the selection, folders walked through.
void collectFiles(const WString& path, std::vector<WString>& files) {
    const auto attributes = fs::getAttributes(path);
    if (!attributes)
        return;
    if (!(*attributes & fs::attr::Directory)) {
        files.push_back(path);
        return;
    }
    if (const auto listing = fs::FileFinder::list(path)) {
        for (const fs::FindData& item : *listing)
            collectFiles(fs::joinPath(path, item.name), files);
    }
}

}  // namespace

bool ItemCommands::crypt(std::span<const WString> paths, bool encrypt) {
    auto module = CryptModule::load();
    if (!module) {
        m_host.reportFailure(support::loadText(strings::CryptModuleMissing));
        return false;
    }
    void* engine = module->create();
    if (!engine)
        return false;
    PasswordRecord record;
    if (!module->getPasswordDlg(&record, encrypt ? 1 : 0, m_host.ownerWindow(), nullptr)) {
        module->destroy(engine);
        return false;
    }
    std::vector<WString> files;
    for (const WString& path : paths)
        collectFiles(path, files);
    support::holdPowerTimeouts();
    m_host.beginProgress(
        files.size() > 1, files.size(),
        support::loadText(encrypt ? strings::StatusEncrypt : strings::StatusDecrypt), {},
        support::loadText(encrypt ? strings::LabelEncrypt : strings::LabelDecrypt));
    const int skippedCode = encrypt ? 2 : 1;
    std::size_t done = 0;
    std::size_t skipped = 0;
    bool completed = true;
    ConfirmationMemory memory;
    for (const WString& file : files) {
        // Without a name from the module there is nothing to check: the engine itself says why
        // the file is skipped or cannot be read, reported below as any result is.
        if (const auto target = targetOf(*module, engine, file, encrypt)) {
            const Destination destination =
                clearDestination(file, *target, failure::CannotOverwrite, memory, m_control,
                                 Clearing::TestReplace);
            if (destination == Destination::Cancel) {
                completed = false;
                break;
            }
            if (destination == Destination::Skip)
                continue;
        }
        const auto call = encrypt ? module->encryptFile : module->decryptFile;
        const int result = call(engine, file.c_str(), &record, m_host.progressWindow(), 0);
        if (result == kDone) {
            ++done;
            m_control.notify(change::FolderContentsChanged, fs::parentPath(file));
        } else if (result == kCancelled) {
            completed = false;
            break;
        } else if (result == skippedCode) {
            ++skipped;
        } else if (result == kSourceKept) {
            m_host.reportFailure(support::formatText(failure::CannotDelete, fs::pathName(file)));
        } else {
            char16_t reason[256] = {};
            module->getErrString(result, reason, 255);
            m_host.reportFailure(
                support::formatText(encrypt ? strings::CannotEncrypt : strings::CannotDecrypt,
                                    fs::pathName(file)) +
                reason);
        }
    }
    m_host.endProgress();
    support::releasePowerTimeouts();
    module->destroy(engine);
    if (skipped > 0) {
        m_host.inform(
            support::formatText(encrypt ? strings::EncryptedCount : strings::DecryptedCount,
                                static_cast<int>(done)) +
                u" " +
                support::formatText(encrypt ? strings::EncryptSkipped : strings::DecryptSkipped,
                                    static_cast<int>(skipped)),
            support::loadText(strings::EncryptionMenu));
    }
    return completed;
}

}  // namespace zavro::core
