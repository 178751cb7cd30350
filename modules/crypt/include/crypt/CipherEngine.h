#pragma once

#include <cstdint>
#include <optional>

#include "crypt/CipherSettings.h"
#include "platform/base/WString.h"
#include "support/ProgressMessages.h"

// Encrypting a file into a ".zxf" file with a key made from a password, and back.
namespace zavro::crypt {

// The engine's result codes.
namespace result {
inline constexpr int Success = 0;
inline constexpr int NotEncrypted = 1;      // decrypt: not an encrypted file (skipped)
inline constexpr int AlreadyEncrypted = 2;  // encrypt: already encrypted (skipped)
inline constexpr int EncryptFailed = 3;     // encrypt: key, encryption or write failure
inline constexpr int BadFile = 4;           // decrypt: bad or short file
inline constexpr int KeyFailed = 5;         // decrypt: provider or algorithm not available
inline constexpr int CannotOpen = 6;
inline constexpr int CannotDeleteSource = 7;
inline constexpr int CannotWrite = 29;
inline constexpr int BadPassword = 86;
inline constexpr int WrongPassword = 1323;  // wrong password or damaged file
inline constexpr int Cancelled = 12000;
}  // namespace result

struct CipherRequest {
    WStringView password;
    bool deleteSource = false;  // delete the original (or the ".zxf") on success
    support::ProgressSink* progress = nullptr;
    bool rangeSetByCaller = false;  // the caller set the progress range itself
};

class CipherEngine {
public:
    explicit CipherEngine(CipherSettings settings) : m_settings(std::move(settings)) {}

    // Encrypts a file beside itself under its ".zxf" name. Nothing is left behind on failure.
    [[nodiscard]] int encryptFile(WStringView source, const CipherRequest& request) const;
    // Decrypts a ".zxf" file beside itself under its original name. A wrong password leaves no
    // output and keeps the source.
    [[nodiscard]] int decryptFile(WStringView source, const CipherRequest& request) const;

    // The name an encrypted file decrypts to, read from its header; nothing when the file has no
    // ".zxf" extension, cannot be opened or is not encrypted.
    [[nodiscard]] static std::optional<WString> decryptionPath(WStringView source);

    [[nodiscard]] const CipherSettings& settings() const noexcept { return m_settings; }

private:
    CipherSettings m_settings;
};

// The message text of a result code (string 3874, 3875 or 3876); empty for codes without one.
[[nodiscard]] WString resultText(int code);

}  // namespace zavro::crypt
