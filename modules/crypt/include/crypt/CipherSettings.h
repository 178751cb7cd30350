#pragma once

#include <cstdint>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Which provider and algorithm new files are encrypted with, kept under HKEY_LOCAL_MACHINE
// "Software\ZAVRO\Shell\Encryption".
namespace zavro::crypt {

struct CipherSettings {
    WString provider;   // at most 255 characters
    WString algorithm;  // the name as the provider reports it, at most 63 characters
    std::uint32_t algorithmId = 0;
    std::uint32_t bits = 0;  // the key length the provider reports for it
    WString keyPath;         // kept and saved, not used by the engine

    // The stored settings, with the defaults filled in where the provider or the algorithm is
    // empty: the Enhanced provider when it is there (else the first one), and its first
    // data-encryption block cipher (never RC5 under the Enhanced provider). Defaults are not
    // written back.
    [[nodiscard]] static CipherSettings load();
    // Writes every value.
    Result<void> save() const;
};

}  // namespace zavro::crypt
