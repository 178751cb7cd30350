#pragma once

#include <cstdint>

#include "platform/text/CodePage.h"

// The six archive settings, kept as DWORD values under "Software\Zavro\Zip" of the local
// machine: read when the module is loaded, written when an options page is accepted.
namespace zavro::zip {

struct ZipOptions {
    std::uint32_t updateMode = 0;  // 0 add and replace, 1 update, 2 move in, 3 update and add
    std::uint32_t compressLevel = 5;
    std::uint32_t useFolderNames = 1;
    std::uint32_t overwriteMode = 0;  // 0 ask, 1 only older files, 2 all, 3 never
    std::uint32_t verifyAfterCompress = 0;
    std::uint32_t codePage = 1;  // 1 OEM, 0 ANSI

    // The stored settings, defaults where a value is missing or not exactly 4 bytes.
    [[nodiscard]] static ZipOptions load();
    void save() const;

    // The engine action of ZipAddFiles for the update mode.
    [[nodiscard]] int addAction() const noexcept;
    // The unzip option bits: the overwrite mode, and 8 for folder names.
    [[nodiscard]] std::uint32_t unzipBits() const noexcept;
    [[nodiscard]] text::CodePage namePage() const noexcept {
        return codePage == 0 ? text::CodePage::Ansi : text::CodePage::Oem;
    }
};

// The process's settings, read on first use.
[[nodiscard]] ZipOptions& processOptions();

}  // namespace zavro::zip
