#pragma once

#include <span>
#include <vector>

#include "core/FileDialogs.h"
#include "platform/base/WString.h"

// What the file dialogs read from and write into the caller's record: the first folder, the
// types of the filter, the chosen paths in the buffer, the name a save produces.
namespace zavro::core::fileDialog {

// The folder an open dialog starts in from the text of the file buffer: without a trailing "\",
// cut at the last "\" when it holds a pattern or names a file; empty when nothing usable is left.
[[nodiscard]] WString initialFolder(WStringView bufferText);

struct FileType {
    WString text;
    WString patterns;  // as given, separated by ";"
};
// The filter's pairs until the empty string.
[[nodiscard]] std::vector<FileType> fileTypes(const char16_t* filter);
// The patterns as the file system's enumeration takes them: NUL-separated, ended by an empty one.
[[nodiscard]] WString patternList(WStringView patterns);

// One path into the buffer. A path that does not fit is not cut (that would name another file):
// the buffer is left empty, maxFile is set to 0 and the answer is false.
[[nodiscard]] bool writeSinglePath(ZOpenFileName& record, WStringView path);
// Several paths, sorted, as runs of folder and names, each NUL-terminated, ended by an empty
// string. When one does not fit, writing stops with what was written still ended by two NULs,
// maxFile is set to 0 and the answer is false. customData receives the number of paths.
[[nodiscard]] bool writeMultiplePaths(ZOpenFileName& record, std::vector<WString> paths);

// folder + "\" + name, without doubling the root's "\" (which would make a network path).
[[nodiscard]] WString joinFolderAndName(WStringView folder, WStringView name);
// Whether the last component of a name carries an extension.
[[nodiscard]] bool hasExtension(WStringView name);
// The extension a save appends from a type's patterns (from the last "."), or empty when that
// is no extension (it holds a wildcard, as "*.*" does).
[[nodiscard]] WString extensionOfPatterns(WStringView patterns);

}  // namespace zavro::core::fileDialog
