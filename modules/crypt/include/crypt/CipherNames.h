#pragma once

#include "platform/base/WString.h"

// The names of encrypted files: "report.doc" becomes "report_doc.zxf" and back.
namespace zavro::crypt {

// The encrypted file's path: the dot of the file name's extension becomes "_", and ".zxf" is
// appended.
[[nodiscard]] WString encryptedName(WStringView path);

// The decrypted file's path from an encrypted one and the stored extension: ".zxf" and a
// trailing "_" + extension are taken off, and "." + extension put on (nothing when the stored
// extension is empty).
[[nodiscard]] WString decryptedName(WStringView path, WStringView extension);

// The extension of a path's file name, without the dot (empty when it has none).
[[nodiscard]] WString fileExtension(WStringView path);

[[nodiscard]] bool hasEncryptedExtension(WStringView path) noexcept;

}  // namespace zavro::crypt
