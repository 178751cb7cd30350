/*
 * Works out a file's icon index and type name from its attributes and its extension. Directories
 * short-cut to a folder or storage-card icon. Other files look up their extension in the
 * shared-mime-info database under /usr/share/mime, which is parsed once into an extension-to-type
 * map. The type chooses the icon, and the type's comment, read from its XML file and cached, gives
 * the name. If no comment is found, the system's unknown-type text is used.
 */
#include "platform/shell/FileInfo.h"

#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/sys/SystemTexts.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::shellinfo {

namespace {

constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kStorageCard = 0x100;

// The database's glob patterns of the simple form "*.ext", by lower-case extension, and the
// English comments of the types, read once.
class MimeDatabase {
public:
    explicit MimeDatabase(std::filesystem::path folder) : m_folder(std::move(folder)) {
        // Each globs2 line is "weight:type:pattern", optionally followed by ":flags". Comment
        // lines and lines without two colons are skipped.
        std::ifstream globs(m_folder / "globs2");
        std::unordered_map<std::string, int> weights;
        for (std::string line; std::getline(globs, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            const std::size_t first = line.find(':');
            const std::size_t second = line.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos)
                continue;
            std::string pattern = line.substr(second + 1);
            const std::size_t flags = pattern.find(':');
            if (flags != std::string::npos)
                pattern.resize(flags);
            // Only plain "*.ext" globs are kept. "*.[ch]" and "*.*~" are rejected because they
            // contain a wildcard after the "*.".
            if (!pattern.starts_with("*.") || pattern.find_first_of("*?[", 2) != std::string::npos)
                continue;
            // A weight that is not a number parses as 0.
            const int weight = std::atoi(line.substr(0, first).c_str());
            const std::string extension =
                text::toUtf8(text::toLower(text::fromUtf8(pattern.substr(2))));
            auto& best = weights[extension];
            // Keeps the highest weight for each extension, and on a tie the first line seen. The
            // contains test makes sure the first pattern is always stored, even when its weight is
            // 0 or negative. For example, "50:text/x-c:*.c" followed by "40:text/other:*.c" keeps
            // text/x-c.
            if (weight > best || !m_types.contains(extension)) {
                best = weight;
                m_types[extension] = line.substr(first + 1, second - first - 1);
            }
        }
    }

    [[nodiscard]] std::string typeOf(const std::string& extension) const {
        // m_types is only written in the constructor, so lookups here need no lock, unlike the
        // comment cache.
        const auto found = m_types.find(extension);
        return found == m_types.end() ? std::string() : found->second;
    }

    // The type's English comment, first letter in upper case.
    [[nodiscard]] WString commentOf(const std::string& type) {
        // The lock guards m_comments, because commentOf can be called from several threads on the
        // single shared instance.
        std::lock_guard lock(m_mutex);
        if (const auto found = m_comments.find(type); found != m_comments.end())
            return found->second;
        std::ifstream xml(m_folder / (type + ".xml"));
        WString comment;
        // Only a comment opened and closed on the same line is found, and the first such line
        // wins. The value 9 is the length of "<comment>".
        for (std::string line; std::getline(xml, line);) {
            const std::size_t open = line.find("<comment>");
            if (open == std::string::npos)
                continue;
            const std::size_t close = line.find("</comment>", open);
            if (close == std::string::npos)
                continue;
            comment = text::fromUtf8(line.substr(open + 9, close - open - 9));
            break;
        }
        if (!comment.empty())
            comment[0] = text::toUpper(comment[0]);
        // Empty results are cached too, so a type with no XML file or no comment is read only
        // once.
        m_comments[type] = comment;
        return comment;
    }

private:
    std::filesystem::path m_folder;
    std::unordered_map<std::string, std::string> m_types;
    std::mutex m_mutex;
    std::unordered_map<std::string, WString> m_comments;
};

MimeDatabase& database() {
    // Initialising a function-local static is thread-safe in C++, so the globs file is parsed
    // once, on first use.
    static MimeDatabase instance("/usr/share/mime");
    return instance;
}

int iconOfType(const std::string& type, const std::string& extension) {
    struct Rule {
        const char* prefix;
        int icon;
    };
    static constexpr Rule kRules[] = {
        {"application/pdf", sysicon::Pdf},
        {"text/html", sysicon::Web},
        {"application/xhtml", sysicon::Web},
        {"application/zip", sysicon::Archive},
        {"application/x-7z", sysicon::Archive},
        {"application/x-rar", sysicon::Archive},
        {"application/x-tar", sysicon::Archive},
        {"application/gzip", sysicon::Archive},
        {"application/x-compressed-tar", sysicon::Archive},
        {"application/x-bzip", sysicon::Archive},
        {"application/x-xz", sysicon::Archive},
        {"application/vnd.ms-cab", sysicon::Archive},
        {"application/x-ms-dos-executable", sysicon::Program},
        {"application/x-msdownload", sysicon::Program},
        {"application/x-executable", sysicon::Program},
        {"application/vnd.ms-excel", sysicon::Spreadsheet},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml", sysicon::Spreadsheet},
        {"application/vnd.oasis.opendocument.spreadsheet", sysicon::Spreadsheet},
        {"text/csv", sysicon::Spreadsheet},
        {"application/vnd.ms-powerpoint", sysicon::Presentation},
        {"application/vnd.openxmlformats-officedocument.presentationml", sysicon::Presentation},
        {"application/vnd.oasis.opendocument.presentation", sysicon::Presentation},
        {"application/msword", sysicon::Document},
        {"application/rtf", sysicon::Document},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml", sysicon::Document},
        {"application/vnd.oasis.opendocument.text", sysicon::Document},
        {"text/", sysicon::Text},
        {"image/", sysicon::Image},
        {"audio/", sysicon::Audio},
        {"video/", sysicon::Video},
    };
    // These extensions are checked before the type, so they get their icons even when the database
    // has no type for them.
    if (extension == "zxf")
        return sysicon::Encrypted;
    if (extension == "exe")
        return sysicon::Program;
    // The first matching prefix wins. That is why specific entries such as "text/html" and
    // "text/csv" come before the general "text/" rule. An empty type matches nothing and falls
    // through to the generic file icon.
    for (const Rule& rule : kRules) {
        if (type.starts_with(rule.prefix))
            return rule.icon;
    }
    return sysicon::File;
}

}  // namespace

FileInfo fileInfo(WStringView path, std::uint32_t attributes) {
    FileInfo info;
    if (attributes & kDirectory) {
        info.iconIndex = (attributes & kStorageCard) ? sysicon::StorageCard : sysicon::Folder;
        info.typeName = sys::systemText(sys::SystemText::Folder);
        return info;
    }
    const std::size_t slash = path.find_last_of(u"\\/");
    // Both separators count, so the extension is taken from the last path component only.
    const WStringView name = slash == WStringView::npos ? path : path.substr(slash + 1);
    // Only the last dot counts: "archive.tar.gz" gives "gz", ".profile" gives "profile", and a
    // name ending in "." gives an empty extension, which means no type.
    const std::size_t dot = name.rfind(u'.');
    const std::string extension = dot == WStringView::npos
                                      ? std::string()
                                      : text::toUtf8(text::toLower(name.substr(dot + 1)));
    MimeDatabase& mime = database();
    const std::string type = extension.empty() ? std::string() : mime.typeOf(extension);
    info.iconIndex = iconOfType(type, extension);
    info.typeName = type.empty() ? WString() : mime.commentOf(type);
    if (info.typeName.empty())
        info.typeName = sys::systemText(sys::SystemText::UnknownType);
    return info;
}

}  // namespace zavro::shellinfo
