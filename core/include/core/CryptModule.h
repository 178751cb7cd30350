#pragma once

#include <cstdint>

#include "core/ShellFolder.h"
#include "platform/base/Result.h"
#include "platform/sys/Library.h"

// The encryption module (registration "Crypting"), loaded for one encrypt or decrypt operation
// and unloaded after it.
namespace zavro::core {

// Whether the module is registered and its library file is there.
[[nodiscard]] bool cryptModuleInstalled();

class CryptModule {
public:
    // Loads the registered library and finds its eight exports; err::ModuleNotFound when it is not
    // registered, missing, or lacks one of them.
    [[nodiscard]] static Result<CryptModule> load();

    CryptModule(CryptModule&&) noexcept = default;
    CryptModule& operator=(CryptModule&&) noexcept = default;
    ~CryptModule() = default;

    using GetPasswordDlg = int(void* record, int encrypt, ZWindowHandle owner, void* reserved);
    using GetErrString = int(int code, char16_t* buffer, int capacity);
    using SetPath = int(void* engine, char16_t* path);
    using CryptFile = int(void* engine, const char16_t* source, const void* record,
                          ZWindowHandle progress, int rangeSetByCaller);
    using Create = void*();
    using Destroy = void(void* engine);

    GetPasswordDlg* getPasswordDlg = nullptr;
    GetErrString* getErrString = nullptr;
    SetPath* setEncryptionPath = nullptr;
    SetPath* setDecryptionPath = nullptr;
    CryptFile* encryptFile = nullptr;
    CryptFile* decryptFile = nullptr;
    Create* create = nullptr;
    Destroy* destroy = nullptr;

private:
    explicit CryptModule(sys::Library library) : m_library(std::move(library)) {}
    sys::Library m_library;
};

}  // namespace zavro::core
