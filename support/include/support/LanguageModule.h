#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/WString.h"
#include "platform/res/ResourceModule.h"

// Each deliverable's texts come from a language file beside it (<name>.<langid>.mui) or from the
// deliverable itself. The deliverables' own texts are Russian (1049); English (1033) and every
// other language come from language files. The language is $ZAVRO_LANG for one run, else the
// DWORD "LangID" under HKEY_LOCAL_MACHINE "Software\Zavro\<product key>", else the desktop's
// locale (Russian for a locale starting with "ru", English for any other).
//
// Every deliverable links its own copy of this library (hidden symbols), so each keeps its own
// language state.
namespace zavro::support {

// The language of the texts stored in the deliverables themselves.
inline constexpr std::uint16_t kOwnLanguage = 1049;
// The language every missing language file falls back to.
inline constexpr std::uint16_t kEnglish = 1033;


// The language file a deliverable names: its own file name, a name relative to its folder
// ("Lang\FtpSites") or absolute ("\Windows\x"), or none at all.
struct LanguageFile {
    enum class Kind { OwnName, Named, Never };
    Kind kind = Kind::OwnName;
    WString name;

    static LanguageFile ownName() { return {}; }
    static LanguageFile named(WStringView name) { return {Kind::Named, WString(name)}; }
    static LanguageFile never() { return {Kind::Never, {}}; }
};

// The names a deliverable hands to the language lookup.
struct LanguageNames {
    WStringView productKey;  // the key under "Software\Zavro\" that holds "LangID"
    LanguageFile languageFile;
};

// Each deliverable defines this once (in its entry file) to name its language file; without it
// (a test program) the texts are the program's own.
// Hidden, like the rest of this library: a module's copy must find its own definition, never the
// one another deliverable loaded first exports.
[[gnu::weak, gnu::visibility("hidden")]] LanguageNames deliverableLanguage();

// Reads the language setting and loads the language file, falling back to 0x0409 (and the
// language 1033) and then to the deliverable's own texts (and the language 1049). The first text a deliverable loads
// does this with deliverableLanguage(); calling it again reloads.
void loadLanguageModule(WStringView productKey, const LanguageFile& languageFile);

// Lets go of the language file (never the deliverable's own resources).
void freeLanguageModule();

// The language of the texts in use.
[[nodiscard]] std::uint16_t currentLanguage() noexcept;


// Where texts come from: the language file, or the deliverable's own resources.
[[nodiscard]] const res::ResourceModule& textModule();

// The deliverable's own resources (those rc linked into it).
[[nodiscard]] const res::ResourceModule& ownModule();

// The device path of the deliverable's own file ("\Windows\Explorer.exe"), or empty when the
// file lies outside every mount of the device.
[[nodiscard]] WString ownFileName();

// The path of the language file for a language (exposed for tests): the name after the last
// dot of the file name is replaced by "%04x.mui", or ".%04x.mui" is appended when it has none.
[[nodiscard]] WString languageFilePath(WStringView basePath, std::uint16_t language);

}  // namespace zavro::support
