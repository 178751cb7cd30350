/*
 * Starts the programs behind taps on the panel and answers whether sys::startProgram succeeded, or
 * for documents, the host start. A path exists when its attributes can be read, so folders count
 * too. The explorer and the web installer are looked for first in the registered install folder,
 * then in \Windows. launchShortcut sorts a shortcut by kind: folder, ".lnk", ".exe", else
 * document.
 */
#include "PanelActions.h"

#include "PanelSettings.h"
#include "SkinFolders.h"
#include "platform/fs/Attributes.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Process.h"
#include "platform/sys/Programs.h"
#include "platform/sys/SystemStatus.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::today {

namespace {

bool exists(WStringView path) {
    return fs::getAttributes(path).ok();
}

bool isFolder(WStringView path) {
    const auto attributes = fs::getAttributes(path);
    return attributes && (*attributes & fs::attr::Directory) != 0;
}

bool start(WStringView program, WStringView commandLine) {
    return sys::startProgram(program, commandLine).ok();
}

// The quoting comes from joining a one-element command line, so a path with blanks comes back
// quoted.
WString quoted(WStringView path) {
    return sys::joinCommandLine({WString(path)});
}

// The folder of the installed explorer from its registration, without a trailing backslash.
std::optional<WString> explorerFolder() {
    // The first key that has an InstallDir wins, even when no Explorer.exe lies there;
    // explorerProgram then falls back.
    for (WStringView key :
         {u"Software\\Apps\\Zavro Explorer", u"Software\\Apps\\Zavro Explorer 2003"}) {
        if (auto folder =
                registry::readString(registry::RootKey::LocalMachine, key, u"InstallDir")) {
            // Trailing backslashes are cut so that appending "\Explorer.exe" gives one separator:
            // "\Program Files\Ex\" becomes "\Program Files\Ex".
            while (!folder->empty() && folder->back() == u'\\')
                folder->pop_back();
            return folder;
        }
    }
    return std::nullopt;
}

// The control-panel page of the power settings by the device's maker text.
WString powerPageByMaker() {
    const WString oem = sys::oemInfo();
    // The maker prefixes compare without regard to case.
    if (text::startsWithNoCase(oem, u"Compaq iPAQ H39"))
        return u"mycpl.cpl 5,0";
    if (text::startsWithNoCase(oem, u"Dell Axim") && exists(u"\\Windows\\OemCpl.cpl"))
        return u"OemCpl.cpl 1";
    return u"cplmain.cpl 3,0";
}

// A ".lnk" file: "<length>#<target> <arguments>", the target quoted when it holds blanks.
bool startLink(WStringView path) {
    auto read = readDeviceFile(path);
    if (!read)
        return false;
    std::string content = std::move(*read);
    // The length before '#' is skipped and never checked.
    const std::size_t hash = content.find('#');
    if (hash == std::string::npos)
        return false;
    // Keeps the text up to the first line break. Without one, find_first_of gives npos and the
    // huge count takes the rest: "23#\"\A B.exe\" -x\r\n" becomes "\"\A B.exe\" -x".
    content = content.substr(hash + 1, content.find_first_of("\r\n", hash + 1) - hash - 1);
    const std::vector<WString> parts = sys::splitCommandLine(text::fromUtf8(content));
    if (parts.empty())
        return false;
    const std::vector<WString> args(parts.begin() + 1, parts.end());
    const WString& target = parts.front();
    // A link to a folder opens it in the explorer, and its arguments are dropped.
    if (isFolder(target))
        return openFolder(target);
    return start(target, sys::joinCommandLine(args));
}

}  // namespace

WString explorerProgram() {
    if (const auto folder = explorerFolder()) {
        const WString program = *folder + u"\\Explorer.exe";
        if (exists(program))
            return program;
    }
    if (exists(u"\\Windows\\Explorer.exe"))
        return u"\\Windows\\Explorer.exe";
    return u"fexplore.exe";
}

bool openFolder(WStringView folder) {
    return start(explorerProgram(), quoted(folder));
}

bool openPowerSettings() {
    for (WStringView program :
         {u"\\Windows\\Power.exe", u"\\Windows\\Powerg.exe", u"\\Windows\\PowerExe.exe"}) {
        // The first power program found is started without arguments; a failed start is returned
        // rather than trying the next.
        if (exists(program))
            return start(program, {});
    }
    for (WStringView page : {u"Power.cpl", u"Powerg.cpl"}) {
        // The control-panel file is passed by its bare name.
        if (exists(u"\\Windows\\" + WString(page)))
            return openControlPanel(page);
    }
    return openControlPanel(powerPageByMaker());
}

bool openControlPanel(WStringView argument) {
    return start(u"CtlPnl.exe", argument);
}

bool launchShortcut(WStringView shortcut) {
    // Empty entries and separators start nothing.
    if (shortcut.empty() || shortcut == kSeparator)
        return false;
    // A relative path is taken from the root: "Windows\Calc.exe" becomes "\Windows\Calc.exe".
    const WString path = shortcut.front() == u'\\' ? WString(shortcut) : u"\\" + WString(shortcut);
    if (isFolder(path))
        return openFolder(path);
    // The extensions compare without regard to case, so ".LNK" counts.
    if (text::endsWithNoCase(path, u".lnk"))
        return startLink(path);
    if (text::endsWithNoCase(path, u".exe"))
        return start(path, {});
    // A document opens with what the desktop associates with it.
    const auto host = hostPathOf(path);
    // False when the path has no host path.
    return host && sys::Process::startHost("xdg-open", {host->string()}).ok();
}

bool startSkinDownload() {
    constexpr WStringView kArguments = u"-app=Today -skins";
    if (const auto folder = explorerFolder()) {
        const WString program = *folder + u"\\WebInstaller.exe";
        // When the explorer folder's installer exists but fails to start, \Windows is not tried.
        if (exists(program))
            return start(program, kArguments);
    }
    return exists(u"\\Windows\\WebInstaller.exe") &&
           start(u"\\Windows\\WebInstaller.exe", kArguments);
}

}  // namespace zavro::today
