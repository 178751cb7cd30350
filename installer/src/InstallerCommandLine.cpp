/*
 * Parses the installer's command line into an InstallerCommandLine, and face() decides from it
 * which window the installer shows. The exact lines /update and /delnew select a self-update step
 * and nothing else. Otherwise options are found case-insensitively wherever they begin a word. A
 * -file package name sets the language from its prefix and the application section from its base
 * name. face() then picks the skin list, the application list or the update window for a single
 * application.
 */
#include "installer/InstallerCommandLine.h"

#include <array>

#include "platform/text/Case.h"

namespace zavro::installer {

namespace {

// Names and languages are read into fields of 32 characters with their terminator.
constexpr std::size_t kArgumentLength = 31;

// Our own packages, by the base name of their CAB file, and the application each belongs to.
struct KnownPackage {
    WStringView fileName;
    WStringView section;
};
constexpr std::array kKnownPackages{
    KnownPackage{u"ZavroExplorer", u"[Explorer]"},
    KnownPackage{u"ZavroToday", u"[Today]"},
    KnownPackage{u"ZavroViewer", u"[Viewer]"},
    KnownPackage{u"ZavroFtp", u"[FtpSites]"},
    KnownPackage{u"ZavroCrypt", u"[CipherFiles]"},
};

struct LanguagePrefix {
    WStringView prefix;
    WStringView language;
};
// Both gm_ and de_ give German.
constexpr std::array kLanguagePrefixes{
    LanguagePrefix{u"fr_", u"French"},  LanguagePrefix{u"gm_", u"German"},
    LanguagePrefix{u"de_", u"German"},  LanguagePrefix{u"it_", u"Italian"},
    LanguagePrefix{u"nl_", u"Dutch"},   LanguagePrefix{u"sp_", u"Spanish"},
};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The word after the option, up to the next blank, cut to `length` characters.
WStringView wordAfter(WStringView line, std::size_t start, std::size_t length) {
    std::size_t end = start;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    // The word ends at the first blank or the line's end. For example, -lang=German -OEM yields
    // German.
    return line.substr(start, std::min(end - start, length));
}

// Where the option starts as a word of its own (at the start or after a blank).
std::size_t findOption(WStringView line, WStringView option) {
    // Returns the first place where the option begins a word. The text after the option is not
    // checked.
    for (std::size_t at = 0; at + option.size() <= line.size(); ++at) {
        if ((at == 0 || isBlank(line[at - 1])) &&
            text::equalsNoCase(line.substr(at, option.size()), option))
            return at;
    }
    return WStringView::npos;
}

// The value must follow the option directly, with no blank between them.
std::optional<WStringView> valueOf(WStringView line, WStringView option, std::size_t length) {
    const std::size_t at = findOption(line, option);
    if (at == WStringView::npos)
        return std::nullopt;
    return wordAfter(line, at + option.size(), length);
}

// An integer, or with `decimal` a number with up to two decimals, as × 100.
std::optional<int> versionNumber(WStringView text, bool decimal) {
    long long whole = 0;
    std::size_t at = 0;
    // The loop stops before an eighth digit because whole has reached 1000000 after seven. This
    // keeps whole * 100 within an int.
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9' && whole < 1000000; ++at)
        whole = whole * 10 + (text[at] - u'0');
    if (at == 0)
        return std::nullopt;
    if (!decimal)
        return static_cast<int>(whole);
    int hundredths = 0;
    if (at < text.size() && text[at] == u'.') {
        int scale = 10;
        // scale goes 10, 1, 0, so at most two decimals are read. 2.5 gives 250, 2.57 gives 257,
        // and 2.579 also gives 257.
        for (++at; at < text.size() && text[at] >= u'0' && text[at] <= u'9' && scale > 0; ++at) {
            hundredths += (text[at] - u'0') * scale;
            scale /= 10;
        }
    }
    return static_cast<int>(whole * 100 + hundredths);
}

void readPackageFile(WStringView name, InstallerCommandLine& command) {
    // The language is English unless the name starts with a known prefix, which is then removed
    // before the name is matched.
    command.language = u"English";
    for (const LanguagePrefix& prefix : kLanguagePrefixes) {
        if (text::startsWithNoCase(name, prefix.prefix)) {
            command.language = prefix.language;
            name.remove_prefix(prefix.prefix.size());
            break;
        }
    }
    // The name's folders, if any, and its extension say nothing of the package.
    if (const std::size_t slash = name.find_last_of(u"\\/"); slash != WStringView::npos)
        name.remove_prefix(slash + 1);
    if (const std::size_t dot = name.rfind(u'.'); dot != WStringView::npos)
        name = name.substr(0, dot);
    // An unknown package leaves appSection as -app= set it.
    for (const KnownPackage& package : kKnownPackages) {
        if (text::equalsNoCase(name, package.fileName))
            command.appSection = package.section;
    }
    // A -file always opens the application list.
    command.showAll = true;
}

}  // namespace

// For example, -app=Viewer gives the update window for [Viewer], -skins with -app= gives the skin
// list, and no application gives the list.
Face InstallerCommandLine::face() const noexcept {
    if (skins && !appSection.empty())
        return Face::SkinList;
    if (appSection.empty() || showAll)
        return Face::ApplicationList;
    return Face::UpdateWindow;
}

InstallerCommandLine parseInstallerCommandLine(WStringView line) {
    InstallerCommandLine command;
    // These are compared exactly and case-sensitively with the whole line.
    if (line == u"/update") {
        command.selfUpdate = SelfUpdateStep::Replace;
        return command;
    }
    if (line == u"/delnew") {
        command.selfUpdate = SelfUpdateStep::DeleteCopy;
        return command;
    }
    command.showAll = findOption(line, u"-showall") != WStringView::npos;
    command.skins = findOption(line, u"-skins") != WStringView::npos;
    command.oem = findOption(line, u"-OEM") != WStringView::npos;
    if (const auto app = valueOf(line, u"-app=", kArgumentLength); app && !app->empty())
        command.appSection = WString(u"[") + WString(*app) + u"]";
    if (const auto language = valueOf(line, u"-lang=", kArgumentLength))
        command.language = *language;

    bool decimalVersion = false;
    if (const std::size_t file = findOption(line, u"-file"); file != WStringView::npos) {
        // 5 is the length of -file. Blanks after it are skipped, so -file fr_ZavroViewer.cab reads
        // the name.
        std::size_t start = file + 5;
        while (start < line.size() && isBlank(line[start]))
            ++start;
        // This runs after -lang= and -app=, so its language always wins, and a known package
        // replaces the section.
        readPackageFile(wordAfter(line, start, WStringView::npos), command);
        // With -file, -version=2.57 gives 257. Without it, the same text is read as the integer 2.
        decimalVersion = true;
    }
    // Without an application the installed version means nothing.
    if (const auto version = valueOf(line, u"-version=", WStringView::npos);
        version && !command.appSection.empty())
        command.installedVersion = versionNumber(*version, decimalVersion);
    return command;
}

}  // namespace zavro::installer
