/*
 * Builds and takes apart device paths in one canonical form. normalizePath turns any spelling into
 * a path that starts with a separator and has no empty, "." or ".." parts. The other functions
 * expect that form: they split it into components, a parent and a final name, join a name onto a
 * folder, and test containment without regard to case.
 */
#include "platform/fs/DevicePath.h"

#include <algorithm>

#include "platform/text/Case.h"

namespace zavro::fs {

namespace {

// Both separators are accepted on input, but only kPathSeparator is written to the output.
bool isSeparator(char16_t c) noexcept {
    return c == kPathSeparator || c == u'/';
}

}  // namespace

Result<WString> normalizePath(WStringView path) {
    std::vector<WStringView> parts;
    std::size_t start = 0;
    // The loop uses <= so the text after the last separator, or the whole path when it has none,
    // is taken as a part too. A trailing separator gives an empty part, which is skipped.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const WStringView part = path.substr(start, end - start);
        if (part.find(u'\0') != WStringView::npos)
            return Failure{err::InvalidName};
        if (part == u"..") {
            // A ".." that would climb above the root fails rather than being clamped. For example,
            // "a/../b" yields the separator followed by "b", but "../b" is InvalidName.
            if (parts.empty())
                return Failure{err::InvalidName};
            parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    WString result;
    for (const WStringView part : parts) {
        result += kPathSeparator;
        result += part;
    }
    // An empty path, or one that reduces to nothing such as "./.", becomes the root: a lone
    // separator.
    if (result.empty())
        result = kPathSeparator;
    return result;
}

std::vector<WString> pathComponents(WStringView normalized) {
    std::vector<WString> parts;
    // Starting at 1 skips the leading separator, so the root gives no components.
    std::size_t start = 1;
    while (start < normalized.size()) {
        std::size_t end = normalized.find(kPathSeparator, start);
        if (end == WStringView::npos)
            end = normalized.size();
        parts.emplace_back(normalized.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::size_t componentCount(WStringView normalized) noexcept {
    if (normalized.size() <= 1)
        return 0;
    // A normalized path has one separator in front of each component. The root (size 1) is handled
    // above because it holds one separator but no component.
    return static_cast<std::size_t>(std::count(normalized.begin(), normalized.end(), kPathSeparator));
}

WString parentPath(WStringView normalized) {
    const std::size_t last = normalized.rfind(kPathSeparator);
    // A separator only at position 0 means the item sits directly in the root.
    if (last == 0 || last == WStringView::npos)
        return WString(1, kPathSeparator);
    return WString(normalized.substr(0, last));
}

WStringView pathName(WStringView normalized) {
    const std::size_t last = normalized.rfind(kPathSeparator);
    return last == WStringView::npos ? normalized : normalized.substr(last + 1);
}

WString joinPath(WStringView folder, WStringView name) {
    WString result(folder);
    if (result.empty() || result.back() != kPathSeparator)
        result += kPathSeparator;
    result += name;
    return result;
}

bool isPathWithin(WStringView path, WStringView folder) noexcept {
    // Every path that starts with a separator lies within the root.
    if (folder == u"\\")
        return !path.empty() && path.front() == kPathSeparator;
    if (!text::startsWithNoCase(path, folder))
        return false;
    // The boundary check keeps a folder "\a" from containing "\ab", while "\a" itself and "\a\b"
    // both match.
    return path.size() == folder.size() || path[folder.size()] == kPathSeparator;
}

}  // namespace zavro::fs
