#include "core/FileOperations.h"

#include <set>

#include "core/CoreStrings.h"
#include "core/RecycleBin.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

using support::msg::ProgressMainPos;

class OperationRun {
public:
    OperationRun(Operation operation, FileOperationHost& host)
        : m_operation(operation), m_host(host), m_recycle(recycle::Settings::load()) {}

    bool run(std::span<const WString> sources, WStringView destinationFolder);

private:
    // The host's answer, remembering "to all" answers per kind.
    bool ask(std::uint32_t kind, WStringView path);
    bool fail(std::uint32_t message, WStringView path, ErrorCode error);
    bool overwrite(WStringView destination, bool& skip);
    bool deleteItem(const WString& path);
    bool walk(const WString& source, const WString& destination);
    bool copyFile(const WString& source, const WString& destination);
    bool moveFile(const WString& source, const WString& destination);
    void stepProgress(std::uint64_t amount);

    Operation m_operation;
    FileOperationHost& m_host;
    recycle::Settings m_recycle;
    std::set<std::uint32_t> m_yesToAll;
    std::set<std::uint32_t> m_noToAll;
    bool m_cancelled = false;
    bool m_sameVolume = false;
};

std::optional<fs::FindData> find(WStringView path) {
    fs::FindData data;
    if (!fs::FileFinder::findFirst(path, data))
        return std::nullopt;
    return data;
}

bool isFolder(const fs::FindData& data) {
    return data.attributes & fs::attr::Directory;
}

bool OperationRun::ask(std::uint32_t kind, WStringView path) {
    if (m_yesToAll.contains(kind))
        return true;
    if (m_noToAll.contains(kind))
        return false;
    switch (m_host.confirm(kind, path)) {
        case Answer::Yes:
            return true;
        case Answer::YesToAll:
            m_yesToAll.insert(kind);
            return true;
        case Answer::NoToAll:
            m_noToAll.insert(kind);
            return false;
        case Answer::Cancel:
            m_cancelled = true;
            return false;
        case Answer::No:
            return false;
    }
    return false;
}

bool OperationRun::fail(std::uint32_t message, WStringView path, ErrorCode error) {
    if (!m_host.reportError(message, path, error))
        m_cancelled = true;
    return !m_cancelled;
}

void OperationRun::stepProgress(std::uint64_t amount) {
    if (auto* sink = m_host.progress()) {
        if (sink->send(ProgressMainPos, amount, 1) != 0)
            m_cancelled = true;
    }
}

// Clears the way for a file to be written at the destination; `skip` when the user said no.
bool OperationRun::overwrite(WStringView destination, bool& skip) {
    skip = false;
    const auto attributes = fs::getAttributes(destination);
    if (!attributes)
        return true;
    const bool readOnly = *attributes & fs::attr::ReadOnly;
    if (!ask(confirm::Overwrite | (readOnly ? confirm::ReadOnly : 0), destination)) {
        skip = true;
        return !m_cancelled;
    }
    if (readOnly)
        (void)fs::setAttributes(destination, *attributes & ~fs::attr::ReadOnly);
    if (auto removed = fs::deleteFile(destination); !removed) {
        skip = true;
        return fail(failure::CannotOverwrite, destination, removed.error());
    }
    return true;
}

bool OperationRun::copyFile(const WString& source, const WString& destination) {
    bool skip = false;
    if (!overwrite(destination, skip) || skip)
        return !m_cancelled;
    if (auto copied = fs::copyFile(source, destination, true); !copied) {
        return fail(failure::CannotCopy, source, copied.error());
    }
    const auto data = find(destination);
    stepProgress(data ? data->size : 0);
    return !m_cancelled;
}

bool OperationRun::moveFile(const WString& source, const WString& destination) {
    bool skip = false;
    if (!overwrite(destination, skip) || skip)
        return !m_cancelled;
    const auto attributes = fs::getAttributes(source);
    if (m_sameVolume) {
        if (auto moved = fs::moveFile(source, destination); !moved) {
            return fail(failure::CannotMove, source, moved.error());
        }
        stepProgress(1);
    } else {
        if (auto copied = fs::copyFile(source, destination, true); !copied) {
            return fail(failure::CannotMove, source, copied.error());
        }
        if (attributes)
            (void)fs::setAttributes(source, *attributes & ~fs::attr::ReadOnly);
        if (auto removed = fs::deleteFile(source); !removed) {
            return fail(failure::CannotMove, source, removed.error());
        }
        stepProgress(1);
    }
    // A file taken out of a recycle bin leaves the bin's index.
    if (text::equalsNoCase(fs::pathName(fs::parentPath(source)), recycle::kBinFolderName)) {
        recycle::forgetFile(source);
    }
    m_host.notify(change::FileGone, source);
    return !m_cancelled;
}

bool OperationRun::walk(const WString& source, const WString& destination) {
    const auto data = find(source);
    if (!data)
        return fail(failure::MissingPath, source, err::FileNotFound);
    if (!isFolder(*data)) {
        return m_operation == Operation::Copy ? copyFile(source, destination)
                                              : moveFile(source, destination);
    }
    if (!fs::getAttributes(destination)) {
        if (auto made = fs::createDirectory(destination); !made) {
            return fail(failure::CannotMakeFolder, destination, made.error());
        }
        m_host.notify(change::FolderMade, destination);
    }
    auto listing = fs::FileFinder::list(source);
    if (!listing)
        return fail(failure::MissingPath, source, listing.error());
    // Files first, then folders, each in the reverse of the listing order.
    for (bool folders : {false, true}) {
        for (auto item = listing->rbegin(); item != listing->rend() && !m_cancelled; ++item) {
            if (isFolder(*item) != folders)
                continue;
            if (!walk(fs::joinPath(source, item->name), fs::joinPath(destination, item->name)))
                return false;
        }
    }
    if (m_operation == Operation::Move && !m_cancelled) {
        (void)fs::setAttributes(source, 0);
        if (fs::removeDirectory(source))
            m_host.notify(change::FolderGone, source);
    }
    return !m_cancelled;
}

bool OperationRun::deleteItem(const WString& path) {
    const auto data = find(path);
    if (!data)
        return true;
    const std::uint32_t attributes = data->attributes;
    bool asked = false;
    if ((attributes & (fs::attr::InRom | 0x2000)) && !ask(confirm::Rom | confirm::Delete, path)) {
        return !m_cancelled;
    }
    if (attributes & fs::attr::ReadOnly) {
        if (!ask(confirm::ReadOnly | confirm::Delete, path))
            return !m_cancelled;
        asked = true;
        (void)fs::setAttributes(path, attributes & ~fs::attr::ReadOnly & fs::attr::Stored);
    }
    if (!isFolder(*data)) {
        if (!asked && !ask(confirm::Delete, path))
            return !m_cancelled;
        const ErrorCode error =
            m_recycle.disabled ? fs::deleteFile(path).error() : recycle::recycleFile(path).error();
        if (error != err::Success)
            return fail(failure::CannotDelete, path, error);
        m_host.notify(change::FileGone, path);
        stepProgress(1);
        return !m_cancelled;
    }
    auto listing = fs::FileFinder::list(path);
    const bool empty = !listing || listing->empty();
    if (!asked && !ask(empty ? confirm::Delete : confirm::FolderNotEmpty | confirm::Delete, path)) {
        return !m_cancelled;
    }
    // Once a folder's deletion is agreed, its contents are not asked about one by one.
    m_yesToAll.insert(confirm::Delete);
    if (listing) {
        for (const fs::FindData& item : *listing) {
            if (m_cancelled || !deleteItem(fs::joinPath(path, item.name)))
                return false;
        }
    }
    if (auto removed = fs::removeDirectory(path); !removed) {
        return fail(failure::CannotDeleteFolder, path, removed.error());
    }
    m_host.notify(change::FolderGone, path);
    return !m_cancelled;
}

bool OperationRun::run(std::span<const WString> sources, WStringView destinationFolder) {
    const WString folder =
        destinationFolder.empty()
            ? WString()
            : fs::normalizePath(destinationFolder).valueOr(WString(destinationFolder));
    const bool intoBin = !folder.empty() && fs::pathName(folder) == recycle::kBinFolderName;
    if (m_operation == Operation::Move && intoBin)
        m_operation = Operation::Delete;
    for (const WString& rawSource : sources) {
        if (m_cancelled)
            return false;
        const auto normalized = fs::normalizePath(rawSource);
        if (!normalized) {
            if (!fail(failure::MissingPath, rawSource, normalized.error()))
                return false;
            continue;
        }
        const WString& source = *normalized;
        if (m_operation == Operation::Delete) {
            if (!deleteItem(source))
                return false;
            continue;
        }
        WString destination = fs::joinPath(folder, fs::pathName(source));
        if (text::equalsNoCase(destination, source) && m_operation == Operation::Copy) {
            destination = fs::joinPath(folder, duplicateName(folder, fs::pathName(source)));
        } else if (fs::isPathWithin(destination, source) ||
                   text::equalsNoCase(destination, source)) {
            fail(failure::IntoItself, source, err::InvalidParameter);
            return false;
        }
        m_sameVolume = onSameVolume(source, folder);
        if (!walk(source, destination))
            return false;
    }
    if (m_operation == Operation::Copy)
        m_host.notify(change::FolderChanged, folder);
    return !m_cancelled;
}

bool isStorageCardFolder(WStringView topFolder) {
    const auto attributes = fs::getAttributes(topFolder);
    return attributes && (*attributes & fs::attr::Temporary);
}

// The storage card a path lies on ("\Card"), or empty for internal storage.
WString cardOf(WStringView path) {
    const std::vector<WString> components = fs::pathComponents(path);
    if (components.empty())
        return {};
    const WString top = u"\\" + components.front();
    return isStorageCardFolder(top) ? top : WString();
}

}  // namespace

bool onSameVolume(WStringView a, WStringView b) {
    return text::equalsNoCase(cardOf(a), cardOf(b));
}

WString duplicateName(WStringView folder, WStringView name) {
    const WString copy = support::loadText(strings::CopyOf);
    const WString numbered = support::loadText(strings::CopyOfNumbered);
    // A copy of a copy loses the prefix it had: "Копия (3) name" first, then "Копия name".
    WStringView base = name;
    const std::size_t number = numbered.find(u"%d");
    const std::size_t close = base.find(u") ");
    if (number != WString::npos && close != WStringView::npos &&
        text::startsWithNoCase(base, WStringView(numbered).substr(0, number))) {
        base.remove_prefix(close + 2);
    } else if (text::startsWithNoCase(base, copy + u" ")) {
        base.remove_prefix(copy.size() + 1);
    }
    WString candidate = copy + u" " + WString(base);
    for (int n = 2; fs::getAttributes(fs::joinPath(folder, candidate)).ok(); ++n) {
        candidate = text::format(numbered, n) + u" " + WString(base);
    }
    return candidate;
}

bool runFileOperation(Operation operation, std::span<const WString> sources,
                      WStringView destinationFolder, FileOperationHost& host) {
    return OperationRun(operation, host).run(sources, destinationFolder);
}

}  // namespace zavro::core
