/*
 * Converts between the caller's file-dialog record and the dialog's working values: the folder to
 * start in, the filter's type list, the pattern list for enumeration, and the chosen paths written
 * back into the record's buffer. The lists use the double-NUL form, where each string ends in a
 * NUL and an empty string follows the last one. writeSinglePath and writeMultiplePaths also set
 * the record's offsets, customData and maxFile. On a buffer that is too small they set maxFile to
 * 0 instead of cutting a path.
 */
#include "FileDialogResults.h"

#include <algorithm>

#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Case.h"

namespace zavro::core::fileDialog {

namespace {

bool hasWildcard(WStringView text) {
    return text.find_first_of(u"*?") != WStringView::npos;
}

// Only the first match is read; a folder of that name does not count as a file.
bool isExistingFile(WStringView path) {
    fs::FindData data;
    return fs::FileFinder::findFirst(path, data) && !(data.attributes & fs::attr::Directory);
}

// Gives an empty view when there is no backslash, and also for "\\Docs", whose only backslash is
// at 0.
WStringView upToLastSeparator(WStringView text) {
    const auto cut = text.rfind(u'\\');
    return cut == WStringView::npos ? WStringView() : text.substr(0, cut);
}

// Appends a NUL-terminated string when it fits before the final terminator.
bool appendString(ZOpenFileName& record, std::size_t& used, WStringView text) {
    // The text, its NUL and the empty string that ends the list.
    if (used + text.size() + 2 > record.maxFile)
        return false;
    // The text and its NUL advance `used`, but the second NUL does not. The next append overwrites
    // it, so the list is ended at every step. Example: maxFile 10, used 0 and "abc" need 5,
    // leaving used 4 and the buffer a,b,c,0,0.
    std::copy(text.begin(), text.end(), record.file + used);
    used += text.size();
    record.file[used++] = 0;
    record.file[used] = 0;
    return true;
}

}  // namespace

// Example: "\\Docs\\*.txt" holds a wildcard and gives "\\Docs". "\\Docs\\" loses its trailing
// backslash and stays "\\Docs" when that is a folder.
WString initialFolder(WStringView text) {
    WStringView folder = text;
    // A lone "\\" keeps its backslash, because the size must exceed 1 before anything is dropped.
    if (folder.size() > 1 && folder.back() == u'\\')
        folder.remove_suffix(1);
    if (hasWildcard(folder) || isExistingFile(folder))
        folder = upToLastSeparator(folder);
    // A file directly under the root, such as "\\a.txt", cuts to empty, so the root is returned
    // instead.
    if (folder.empty() && text.starts_with(u'\\'))
        return u"\\";
    return WString(folder);
}

// The filter holds pairs of NUL-terminated strings, text then patterns, ended by an empty text.
// Each step skips both strings and their NULs. Example: "Text",0,"*.txt",0,0 gives one type.
std::vector<FileType> fileTypes(const char16_t* filter) {
    std::vector<FileType> types;
    if (!filter)
        return types;
    while (*filter) {
        WString text(filter);
        filter += text.size() + 1;
        WString patterns(filter);
        filter += patterns.size() + 1;
        types.push_back({std::move(text), std::move(patterns)});
    }
    return types;
}

WString patternList(WStringView patterns) {
    WString list;
    std::size_t start = 0;
    // The condition is <= so that the piece after the last ';' is handled. A trailing ';' or an
    // empty input yields an empty piece, which is skipped.
    while (start <= patterns.size()) {
        auto end = patterns.find(u';', start);
        if (end == WStringView::npos)
            end = patterns.size();
        WStringView one = patterns.substr(start, end - start);
        // Leading spaces are trimmed, so "*.txt; *.doc" gives "*.txt",0,"*.doc",0,0.
        while (!one.empty() && one.front() == u' ')
            one.remove_prefix(1);
        if (!one.empty()) {
            list += one;
            list.push_back(0);
        }
        start = end + 1;
    }
    // This NUL ends the list; an empty input gives this NUL alone.
    list.push_back(0);
    return list;
}

bool writeSinglePath(ZOpenFileName& record, WStringView path) {
    // A missing buffer, or a path that cannot fit with its NUL, clears the first character when
    // there is room and reports 0 in maxFile.
    if (!record.file || path.size() + 1 > record.maxFile) {
        if (record.file && record.maxFile > 0)
            record.file[0] = 0;
        record.maxFile = 0;
        return false;
    }
    std::copy(path.begin(), path.end(), record.file);
    record.file[path.size()] = 0;
    const auto name = path.rfind(u'\\');
    // fileOffset points past the last backslash. fileExtension points past the last dot, but only
    // when that dot lies in the final name. Example: "\\My.Dir\\file" gives fileOffset 8 and
    // fileExtension 0, because its dot at 3 comes before the name.
    record.fileOffset = static_cast<std::uint16_t>(name == WStringView::npos ? 0 : name + 1);
    const auto dot = path.rfind(u'.');
    record.fileExtension = static_cast<std::uint16_t>(
        dot == WStringView::npos || dot < record.fileOffset ? 0 : dot + 1);
    return true;
}

bool writeMultiplePaths(ZOpenFileName& record, std::vector<WString> paths) {
    // A folder string is written each time a path's parent differs from the previous path's. The
    // case-blind sort puts paths with a common prefix next to each other, so names of one folder
    // share one entry.
    std::sort(paths.begin(), paths.end(),
              [](const WString& a, const WString& b) { return text::compareNoCase(a, b) < 0; });
    // customData gets the count even when the writing below fails.
    record.customData = static_cast<std::intptr_t>(paths.size());
    // The two leading NULs need room for 2 characters. They make the buffer an empty list before
    // anything is appended.
    if (!record.file || record.maxFile < 2) {
        if (record.file && record.maxFile > 0)
            record.file[0] = 0;
        record.maxFile = 0;
        return false;
    }
    record.file[0] = 0;
    record.file[1] = 0;
    std::size_t used = 0;
    WString folder;
    bool first = true;
    for (const WString& path : paths) {
        const auto cut = path.rfind(u'\\');
        // A file directly under the root has its backslash at 0, so its parent is "\\". Example:
        // "\\Docs\\a.txt" gives parent "\\Docs" and name "a.txt".
        const WStringView parent = cut == 0 ? WStringView(u"\\") : WStringView(path).substr(0, cut);
        const WStringView name = WStringView(path).substr(cut + 1);
        // The comparison ignores case, so "\\Docs" and "\\DOCS" share one folder entry.
        if (first || text::compareNoCase(parent, folder) != 0) {
            if (!appendString(record, used, parent)) {
                record.maxFile = 0;
                return false;
            }
            folder = WString(parent);
            first = false;
        }
        if (!appendString(record, used, name)) {
            record.maxFile = 0;
            return false;
        }
    }
    return true;
}

// Example: "\\" with "a.txt" gives "\\a.txt", "\\Docs" gives "\\Docs\\a.txt", and an empty folder
// also gives "\\a.txt".
WString joinFolderAndName(WStringView folder, WStringView name) {
    WString path(folder);
    if (path.empty() || path.back() != u'\\')
        path.push_back(u'\\');
    path += name;
    return path;
}

bool hasExtension(WStringView name) {
    const auto dot = name.rfind(u'.');
    const auto separator = name.rfind(u'\\');
    // The dot must lie after the last backslash and have at least one character after it, so
    // "file." and "\\a.b\\c" have no extension.
    return dot != WStringView::npos && (separator == WStringView::npos || dot > separator) &&
           dot + 1 < name.size();
}

WString extensionOfPatterns(WStringView patterns) {
    const auto dot = patterns.rfind(u'.');
    if (dot == WStringView::npos)
        return {};
    // Only the part from the last dot is taken. Example: "*.txt;*.doc" gives ".doc", and "*.txt"
    // gives ".txt".
    const WStringView extension = patterns.substr(dot);
    // A lone "." is too short. A part holding a wildcard, ';', a space or a backslash is no
    // extension: "*.*" and "*.txt;*" give none.
    if (extension.size() < 2 || hasWildcard(extension) ||
        extension.find_first_of(u"; \\") != WStringView::npos)
        return {};
    return WString(extension);
}

}  // namespace zavro::core::fileDialog
