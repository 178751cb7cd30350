/*
 * Keeps the module's working folders under the device's temporary folder: one shared document
 * folder and one randomly named folder for each transfer. Both are built on temporaryFolder(),
 * which falls back to "\Temp\" when the system's temporary path does not exist.
 * removeDocumentFolder() deletes the document folder unless keepDocumentFolder() has been called
 * first; that sets a process-wide flag that nothing clears. removeTree() and moveFilesInto() are
 * the shared helpers for clearing a folder and for moving files to their places below another.
 */
#include "ZipTempFolders.h"

#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/sys/Time.h"
#include "platform/text/Format.h"

namespace zavro::zip {

namespace {

constexpr WStringView kDocumentFolder = u"$ZZipTmp$";
constexpr WStringView kFallbackTemp = u"\\Temp\\";

// Once set, it stays set for the rest of the process, so every later removeDocumentFolder() call
// leaves the folder in place.
bool g_keepDocumentFolder = false;

// The temporary folder with its trailing "\", made when missing.
WString temporaryFolder() {
    WString base = fs::tempPath();
    // The fallback is made without its trailing "\" because createDirectory gets a folder path;
    // its result is ignored, so a failure shows up only when the folder is used later.
    if (!fs::getAttributes(base)) {
        base = WString(kFallbackTemp);
        (void)fs::createDirectory(base.substr(0, base.size() - 1));
    }
    return base;
}

// Makes every missing folder of a path.
void makeFolders(const WString& folder) {
    // Ends the recursion at the root or at the first folder that already exists. For "\a\b\c" with
    // only "\a" present, this makes "\a\b" first and then "\a\b\c".
    if (folder.empty() || folder == u"\\" || fs::getAttributes(folder))
        return;
    makeFolders(fs::parentPath(folder));
    (void)fs::createDirectory(folder);
}

}  // namespace

WString documentFolder() {
    WString folder = temporaryFolder() + WString(kDocumentFolder);
    if (!fs::getAttributes(folder))
        (void)fs::createDirectory(folder);
    return folder;
}

void keepDocumentFolder() noexcept {
    g_keepDocumentFolder = true;
}

void removeDocumentFolder() {
    const WString folder = temporaryFolder() + WString(kDocumentFolder);
    if (!g_keepDocumentFolder && fs::getAttributes(folder))
        removeTree(folder);
}

std::optional<WString> makeTransferFolder() {
    const WString base = temporaryFolder();
    // Starts from the tick count and steps a linear congruential generator until a name is free.
    // Only the first free name is tried: if that folder cannot be made, the result is nullopt with
    // no retry.
    for (std::uint32_t seed = sys::tickCount();; seed = seed * 1103515245u + 12345u) {
        // The mask keeps 31 bits, so the hex part has at most eight digits.
        const WString path = base + text::format(u"ZZip%X", seed & 0x7FFFFFFF);
        if (!fs::getAttributes(path))
            return fs::createDirectory(path) ? std::optional<WString>(path) : std::nullopt;
    }
}

// Clears read-only before each delete and recurses into subfolders first, so each folder is empty
// by the time removeDirectory runs. Failures are ignored.
void removeTree(const WString& folder) {
    if (auto listing = fs::FileFinder::list(folder)) {
        for (const fs::FindData& found : *listing) {
            const WString path = fs::joinPath(folder, found.name);
            if (found.attributes & fs::attr::Directory) {
                removeTree(path);
            } else {
                (void)fs::setAttributes(path, fs::attr::Normal);
                (void)fs::deleteFile(path);
            }
        }
    }
    (void)fs::removeDirectory(folder);
}

bool moveFilesInto(const WString& from, std::span<const WString> names, const WString& to) {
    bool moved = true;
    for (const WString& name : names) {
        const WString target = fs::joinPath(to, name);
        makeFolders(fs::parentPath(target));
        // The move comes before the && so every file is still tried after a failure; one failure
        // is enough to make the result false.
        moved = fs::moveFile(fs::joinPath(from, name), target).ok() && moved;
    }
    return moved;
}

}  // namespace zavro::zip
