#include "find/FileSearch.h"

#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"

namespace zavro::find {

namespace {

class Walk {
public:
    Walk(const FindCriteria& criteria, const SearchCallbacks& callbacks)
        : m_criteria(criteria), m_callbacks(callbacks) {}

    // False once the search was stopped.
    bool folder(const WString& path) {
        if (m_callbacks.entering)
            m_callbacks.entering(path);
        auto listing = fs::FileFinder::list(path);
        if (!listing)
            return true;
        for (const fs::FindData& item : *listing) {
            if (m_callbacks.stopped && m_callbacks.stopped())
                return false;
            const WString child = fs::joinPath(path, item.name);
            const bool isFolder = item.attributes & fs::attr::Directory;
            const bool link = item.attributes & fs::attr::ReparsePoint;
            if (isFolder) {
                if (m_criteria.folderIsHit(item.name, item.attributes, item.lastWriteTime) &&
                    !report(child, item)) {
                    return false;
                }
                if (!link && !folder(child))
                    return false;
            } else if (m_criteria.passesFileTests(item.name, item.attributes, item.lastWriteTime,
                                                  item.size) &&
                       (!m_criteria.text || m_criteria.text->fileContains(child)) &&
                       !report(child, item)) {
                return false;
            }
        }
        return true;
    }

    [[nodiscard]] std::uint64_t hits() const noexcept { return m_hits; }

private:
    bool report(const WString& path, const fs::FindData& data) {
        ++m_hits;
        return !m_callbacks.hit || m_callbacks.hit(path, data);
    }

    const FindCriteria& m_criteria;
    const SearchCallbacks& m_callbacks;
    std::uint64_t m_hits = 0;
};

}  // namespace

std::uint64_t searchFolder(WStringView folder, const FindCriteria& criteria,
                           const SearchCallbacks& callbacks) {
    Walk walk(criteria, callbacks);
    walk.folder(WString(folder));
    return walk.hits();
}

}  // namespace zavro::find
