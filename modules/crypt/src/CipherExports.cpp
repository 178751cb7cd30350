/*
 * Implements the library's C exports on top of CipherEngine. Each encrypt or decrypt call turns
 * the caller's password record and progress window into a CipherRequest and runs a fresh
 * CipherEngine with the process settings of that moment, so the ZCryptEngine handle only has to be
 * non-null. The path exports rewrite the caller's buffer in place with the encrypted or decrypted
 * name. ZCryptGetErrString copies a result's text, and ZShellInstall adds or removes the library's
 * entry under a registry modules key.
 */
#include "crypt/CipherExports.h"

#include <algorithm>
#include <memory>

#include "crypt/CipherEngine.h"
#include "crypt/CipherNames.h"
#include "PasswordDialog.h"
#include "ProcessSettings.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

// The engine's handles live for one file only, and the settings are the process's as they are
// when that file begins (the password dialog may just have changed them), so an operation's
// object carries nothing between files.
struct ZCryptEngine {};

namespace {

using namespace zavro;

// A null record gives an empty password, which encryptFile refuses. The scan stops at the first
// NUL or after 255 characters, so an unterminated buffer yields exactly 255.
WStringView passwordOf(const ZCryptPasswordRecord* record) {
    if (!record)
        return {};
    const char16_t* end =
        std::find(record->password, record->password + crypt::kMaxPassword, u'\0');
    return WStringView(record->password, static_cast<std::size_t>(end - record->password));
}

// The progress messages go to the caller's progress window.
class WindowProgress final : public support::ProgressSink {
public:
    explicit WindowProgress(ui::WindowHandle window) : m_window(window) {}
    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) noexcept override {
        // The window's reply is returned unchanged, so a nonzero reply from the progress window
        // cancels the operation.
        return ui::sendMessage(m_window, message, wParam, lParam);
    }

private:
    ui::WindowHandle m_window;
};

int run(ZCryptEngine* engine, const char16_t* source, const ZCryptPasswordRecord* record,
        ui::WindowHandle progressWindow, int rangeSetByCaller, bool encrypt) {
    // A null engine or source is reported as a file that cannot be opened.
    if (!engine || !source)
        return crypt::result::CannotOpen;
    // The sink lives on this stack frame for the whole call and is passed only when a progress
    // window was given.
    WindowProgress progress(progressWindow);
    const crypt::CipherRequest request{passwordOf(record), record && record->deleteSource != 0,
                                       progressWindow != ui::kNoWindow ? &progress : nullptr,
                                       rangeSetByCaller != 0};
    const crypt::CipherEngine cipher(crypt::processSettings());
    return encrypt ? cipher.encryptFile(source, request) : cipher.decryptFile(source, request);
}

}  // namespace

ZCryptEngine* ZCryptCreate() noexcept {
    // The caller owns the engine until ZCryptDestroy. The settings are read now, as the library
    // is first used.
    (void)crypt::processSettings();
    // Released to the caller, who must pass it back to ZCryptDestroy.
    return std::make_unique<ZCryptEngine>().release();
}

void ZCryptDestroy(ZCryptEngine* engine) noexcept {
    // The unique_ptr deletes the engine when the function returns; a null pointer is simply
    // ignored.
    std::unique_ptr<ZCryptEngine> owned(engine);
}

int ZCryptGetPasswordDlg(ZCryptPasswordRecord* record, int encrypt, ui::WindowHandle owner,
                         void*) noexcept {
    return record && crypt::askPassword(*record, encrypt != 0, owner) ? 1 : 0;
}

int ZCryptSetEncryptionPath(ZCryptEngine*, char16_t* path) noexcept {
    if (!path)
        return 1;
    // The name grows by exactly four characters (the dot becomes "_" and ".zxf" is appended), so
    // the caller's buffer must hold four more characters plus the NUL.
    const WString name = crypt::encryptedName(path);
    std::copy(name.begin(), name.end(), path);
    path[name.size()] = u'\0';
    return 1;
}

int ZCryptSetDecryptionPath(ZCryptEngine*, char16_t* path) noexcept {
    // Returns 0 and leaves the buffer untouched when the file has no .zxf extension, cannot be
    // opened or carries no mark.
    if (!path)
        return 0;
    const auto name = crypt::CipherEngine::decryptionPath(path);
    if (!name)
        return 0;
    // The decrypted name is never longer than the encrypted one plus the stored extension.
    std::copy(name->begin(), name->end(), path);
    path[name->size()] = u'\0';
    return 1;
}

int ZCryptEncryptFile(ZCryptEngine* engine, const char16_t* source,
                      const ZCryptPasswordRecord* record, ui::WindowHandle progressWindow,
                      int rangeSetByCaller) noexcept {
    return run(engine, source, record, progressWindow, rangeSetByCaller, true);
}

int ZCryptDecryptFile(ZCryptEngine* engine, const char16_t* source,
                      const ZCryptPasswordRecord* record, ui::WindowHandle progressWindow,
                      int rangeSetByCaller) noexcept {
    return run(engine, source, record, progressWindow, rangeSetByCaller, false);
}

int ZCryptGetErrString(int code, char16_t* buffer, int capacity) noexcept {
    if (!buffer || capacity <= 0)
        return code;
    const WString text = crypt::resultText(code);
    // At most capacity − 1 characters are copied before the NUL; for example, a 30-character text
    // in a 10-character buffer keeps 9. The code itself is always returned.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = u'\0';
    return code;
}

int ZShellInstall(const char16_t* modulesPath, int install) noexcept {
    if (!modulesPath)
        return -1;
    // Install writes Library (this module's file name) and Visible = 0 under modulesPath\Crypting;
    // uninstall deletes that subkey. Both return 0 on success and −1 on failure.
    const WString key = WString(modulesPath) + u"\\Crypting";
    if (!install) {
        auto modules = registry::openKey(registry::RootKey::LocalMachine, modulesPath);
        return modules && modules->deleteKey(u"Crypting") ? 0 : -1;
    }
    const bool written =
        registry::writeString(registry::RootKey::LocalMachine, key, u"Library",
                              support::ownFileName())
            .ok() &&
        registry::writeDword(registry::RootKey::LocalMachine, key, u"Visible", 0).ok();
    return written ? 0 : -1;
}
