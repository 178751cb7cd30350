#pragma once

#include <cstdint>

#include "platform/ui/Types.h"

namespace zavro::crypt {
// The longest password the engine takes, in characters.
inline constexpr std::size_t kMaxPassword = 255;
}  // namespace zavro::crypt

// The exports of CipherFiles.dll, as the core's file operations and the explorer call them.
extern "C" {

// What the caller hands to the password dialog and the file operations.
struct ZCryptPasswordRecord {
    char16_t password[1282];  // NUL-terminated, at most 255 characters
    std::uint32_t deleteSource;
};

struct ZCryptEngine;

ZCryptEngine* ZCryptCreate() noexcept;
void ZCryptDestroy(ZCryptEngine* engine) noexcept;
int ZCryptGetPasswordDlg(ZCryptPasswordRecord* record, int encrypt, zavro::ui::WindowHandle owner,
                         void* reserved) noexcept;
int ZCryptSetEncryptionPath(ZCryptEngine* engine, char16_t* path) noexcept;
int ZCryptSetDecryptionPath(ZCryptEngine* engine, char16_t* path) noexcept;
int ZCryptEncryptFile(ZCryptEngine* engine, const char16_t* source,
                      const ZCryptPasswordRecord* record, zavro::ui::WindowHandle progressWindow,
                      int rangeSetByCaller) noexcept;
int ZCryptDecryptFile(ZCryptEngine* engine, const char16_t* source,
                      const ZCryptPasswordRecord* record, zavro::ui::WindowHandle progressWindow,
                      int rangeSetByCaller) noexcept;
int ZCryptGetErrString(int code, char16_t* buffer, int capacity) noexcept;
int ZShellInstall(const char16_t* modulesPath, int install) noexcept;
}
