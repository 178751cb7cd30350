/*
 * Turns a changed path into the refresh marks for the tree, the list or another tree node,
 * comparing all paths without case. The helpers treat "\" as the parent of top-level items and as
 * containing every absolute path.
 */
#include "ChangeMarks.h"

#include "platform/text/Case.h"

namespace zavro::explorer {

namespace {

constexpr WStringView kRoot = u"\\";

WStringView parentOf(WStringView path) {
    const auto slash = path.rfind(u'\\');
    // "\a" and a path with no backslash both have "\" as their parent.
    return slash == WStringView::npos || slash == 0 ? kRoot : path.substr(0, slash);
}

bool same(WStringView a, WStringView b) {
    return text::equalsNoCase(a, b);
}

// The path itself or anything below it.
bool inside(WStringView folder, WStringView path) {
    if (same(folder, path))
        return true;
    if (folder == kRoot)
        return path.starts_with(kRoot);
    // The backslash check stops "\Docs2" from counting as inside "\Docs".
    return path.size() > folder.size() && path[folder.size()] == u'\\' &&
           same(path.substr(0, folder.size()), folder);
}

}  // namespace

ChangeMark markForChange(WStringView currentFolder, WStringView path, std::uint32_t event) {
    ChangeMark mark;
    if (path.empty())
        return mark;
    if (!currentFolder.empty() && inside(currentFolder, path)) {
        mark.tree = true;
        // With "\Docs" current, "\Docs\a" marks the tree and the list, but "\Docs\a\b" marks only
        // the tree.
        mark.list = same(path, currentFolder) || same(parentOf(path), currentFolder);
        return mark;
    }
    // A creation or deletion elsewhere returns an empty mark.
    if (event != changeEvent::Create && event != changeEvent::Delete)
        mark.node = WString(parentOf(path));
    return mark;
}

ChangeMark markForFolder(WStringView currentFolder, WStringView folder) {
    ChangeMark mark;
    if (same(folder, currentFolder)) {
        mark.tree = true;
        mark.list = true;
    } else {
        mark.node = WString(folder);
    }
    return mark;
}

bool touchesSearch(WStringView searchFolder, WStringView path) {
    return !searchFolder.empty() && !path.empty() && inside(searchFolder, path);
}

}  // namespace zavro::explorer
