/*
 * Maps special folder ids to fixed device paths and returns nothing for any other id. The network
 * folder is the one entry chosen at run time: the system language name is matched against a table
 * of localised folder names, and that folder is used only if it exists as a directory, otherwise
 * \Network. networkFolderPath caches the choice in a function-local static, so the first call
 * fixes it for the life of the process.
 */
#include "support/SpecialFolders.h"

#include "platform/fs/Attributes.h"
#include "platform/sys/Locale.h"
#include "platform/text/Case.h"

namespace zavro::support {

WString computeNetworkFolderPath() {
    struct Localised {
        const char16_t* language;
        const char16_t* folder;
    };
    static constexpr Localised kNames[] = {
        {u"German", u"\\Netzwerk"},      {u"French", u"\\R\u00e9seau"},
        {u"Italian", u"\\Rete"},         {u"Spanish", u"\\Red"},
        {u"Portuguese", u"\\Rede"},      {u"Japanese", u"\\\uff88\uff6f\uff84\uff9c\uff70\uff78"},
        {u"Chinese", u"\\\u7db2\u8def"},
    };
    // The language match ignores case. An entry whose folder is missing falls through to the
    // remaining entries and, failing them, to \Network.
    const WString language = sys::systemLanguageName();
    for (const Localised& name : kNames) {
        if (!text::equalsNoCase(language, name.language))
            continue;
        const auto attributes = fs::getAttributes(name.folder);
        // The path must both have attributes and carry the directory bit, so a plain file with a
        // localised name does not count.
        if (attributes && (*attributes & fs::attr::Directory))
            return name.folder;
    }
    return u"\\Network";
}

const WString& networkFolderPath() {
    // This is computed once, on the first call; later changes to the language or the folders are
    // not seen. Tests call computeNetworkFolderPath directly for that reason.
    static const WString path = computeNetworkFolderPath();
    return path;
}

std::optional<WString> getSpecialFolderPath(int id) {
    switch (id) {
        case folder::Programs:
            return u"\\Windows\\Start Menu\\Programs";
        case folder::Personal:
            return u"\\My Documents";
        case folder::Favorites:
        // Favorites and StartMenu deliberately share one path.
        case folder::StartMenu:
            return u"\\Windows\\Start Menu";
        case folder::Startup:
            return u"\\Windows\\StartUp";
        case folder::Network:
            return networkFolderPath();
        default:
            return std::nullopt;
    }
}

}  // namespace zavro::support
