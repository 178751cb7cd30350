/*
 * Walks a folder tree depth first through one Walk, which keeps references to the criteria and
 * callbacks along with a hit count. folder() lists a folder, asks stopped before each entry and
 * recurses into subfolders where they are met, so a stop returns false up through every level.
 * Each hit passes through report(), which counts it before calling hit. searchFolder returns that
 * count whether the walk ran out or was stopped.
 */
#include "find/FileSearch.h"

#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"

namespace zavro::find {

namespace {

class Walk {
public:
    Walk(const FindCriteria& criteria, const SearchCallbacks& callbacks)
        : m_criteria(criteria), m_callbacks(callbacks) {}

    // False once the search was stopped. Items are described (one question to the host each)
    // only where a test needs their data, and for the hits.
    bool folder(const WString& path) {
        if (m_callbacks.entering)
            m_callbacks.entering(path);
        auto entries = fs::FileFinder::entries(path);
        // A folder that cannot be listed is skipped, and the walk goes on.
        if (!entries)
            return true;
        for (const fs::FileFinder::Entry& entry : *entries) {
            if (m_callbacks.stopped && m_callbacks.stopped())
                return false;
            const WString child = fs::joinPath(path, entry.name);
            if (entry.folder) {
                // The name is tested before describe, so folders that cannot be hits cost the host
                // no question.
                if (!m_criteria.text && !m_criteria.size && m_criteria.names.matches(entry.name)) {
                    const auto data = describe(child, entry);
                    if (data &&
                        m_criteria.folderIsHit(data->name, data->attributes, data->lastWriteTime) &&
                        !report(child, *data)) {
                        return false;
                    }
                }
                // The folder is entered whether or not it was a hit, and after it was reported.
                if (!entry.link && !folder(child))
                    return false;
                continue;
            }
            if (!m_criteria.names.matches(entry.name))
                continue;
            const auto data = describe(child, entry);
            if (data &&
                m_criteria.passesFileTests(data->name, data->attributes, data->lastWriteTime,
                                           data->size) &&
                (!m_criteria.text || m_criteria.text->fileContains(child, m_callbacks.stopped)) &&
                !report(child, *data)) {
                return false;
            }
        }
        return true;
    }

    [[nodiscard]] std::uint64_t hits() const noexcept { return m_hits; }

private:
    std::optional<fs::FindData> describe(const WString& path,
                                         const fs::FileFinder::Entry& entry) const {
        fs::FindData data;
        // Without describeHits and with no data test, the entry alone is used: size and last-write
        // time stay at their defaults.
        if (!m_callbacks.describeHits && !m_criteria.needsItemData()) {
            data.name = entry.name;
            data.attributes = entry.folder ? fs::attr::Directory : fs::attr::Normal;
            return data;
        }
        if (!fs::FileFinder::findFirst(path, data))
            return std::nullopt;
        return data;
    }

    bool report(const WString& path, const fs::FindData& data) {
        ++m_hits;
        // A hit whose callback returns false still counts.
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
