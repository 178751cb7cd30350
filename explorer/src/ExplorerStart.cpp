/*
 * Starts the explorer from its command line. Each start records the version and language in the
 * registry and registers the installed modules, and a system-information request shows its dialog
 * and ends. An encrypted file is decrypted at once, without the start lock. A registry file is
 * imported through a library named in the registry, and any running copy is passed to it.
 * Otherwise, with the start lock held, a running copy is given the folder or archive or brought to
 * the front; only without one are the help file and associations set and the main window made. The
 * returned Start tells the caller whether to run a message loop and with what exit code.
 */
#include "ExplorerStart.h"

#include <cstdio>

#include "CommandLine.h"
#include "ExplorerIds.h"
#include "FileAssociations.h"
#include "MainFrame.h"
#include "SingleInstance.h"
#include "core/CoreExports.h"
#include "core/FileOperationObject.h"
#include "core/InstalledModules.h"
#include "core/ObjectPtr.h"
#include "core/SysInfoDialog.h"
#include "platform/base/ErrorMessages.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Library.h"
#include "platform/text/Utf.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/Help.h"
#include "support/LanguageModule.h"
#include "support/Messages.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

constexpr WStringView kRegistryModuleKey = u"Software\\Zavro\\Explorer\\Modules\\My Registry";
constexpr WStringView kHelpFile = u"ZExplorer.htm";
constexpr int kFailed = 1;

using ImportRegistryFile = int(ui::WindowHandle owner, const char16_t* path);

void recordVersion() {
    (void)registry::writeDword(registry::RootKey::LocalMachine, kProductKey, u"Version", kVersion);
    (void)registry::writeString(registry::RootKey::LocalMachine, kProductKey, u"Language",
                                support::loadText(strings::LanguageName));
}

// Said on stderr for scripts and terminals, and in a message box where someone sees the screen.
void reportError(WStringView text, std::uint32_t captionId) {
    // Always written to stderr; a message box appears only on the SDL display backend.
    std::fprintf(stderr, "Explorer.exe: %s\n", text::toUtf8(text).c_str());
    if (ui::displayBackend() == ui::BackendKind::Sdl)
        ui::messageBox(ui::kNoWindow, text, support::loadText(captionId), ui::mb::IconHand);
}

// A missing file is said as such; going on without an item would decrypt nothing and report
// success.
int decryptFile(WStringView path) {
    Pidl* raw = nullptr;
    const WString text(path);
    // A failed call, a null item or an item without a folder are all reported as FileNotFound
    // through CannotOpenFile.
    if (ZShellCreateFilePidl(text.c_str(), &raw) != 0 || !raw || !raw->folder) {
        const ErrorCode error = err::FileNotFound;
        reportError(support::formatText(strings::CannotOpenFile, text.c_str(),
                                        systemErrorMessage(error).value_or(WString()).c_str()),
                    strings::ErrorCaption);
        return kFailed;
    }
    // From here the item is owned by ItemPtr, so it is released on every return below.
    core::ItemPtr item(raw);
    Pidl* items[] = {item.get()};
    auto operation = core::createItemObject<ZShellFileOperation>(
        *item->folder, ui::kNoWindow, items, shell::object::FileOperation);
    // A nonzero QueryCommand means decryption is not offered for this item, so it fails without
    // invoking.
    if (!operation || operation->QueryCommand(core::command::Decrypt) != 0)
        return kFailed;
    return operation->InvokeCommand(core::command::Decrypt, nullptr, 0) == 0 ? 0 : kFailed;
}

int importRegistryFile(ui::WindowHandle running, WStringView path) {
    const auto library =
        registry::readString(registry::RootKey::LocalMachine, kRegistryModuleKey, u"Library");
    // A missing "Library" value is treated like a failed load. The missing value, a missing
    // library and a missing function all lead to the same RegistryModuleMissing message.
    auto module = library ? sys::Library::load(*library) : Result<sys::Library>(Failure{err::FileNotFound});
    auto* import = module ? module->findFunction<ImportRegistryFile>("ZShellImportRegistryFile")
                          : nullptr;
    if (!import) {
        reportError(support::loadText(strings::RegistryModuleMissing),
                    strings::RegistryImportCaption);
        return kFailed;
    }
    const WString text(path);
    return import(running, text.c_str()) == 0 ? 0 : kFailed;
}

}  // namespace

Start startExplorer(WStringView line) {
    recordVersion();
    core::registerInstalledModules();
    const CommandLine command = parseCommandLine(line);
    if (command.sysInfo) {
        ZShellGetSysInfoDialog(ui::kNoWindow);
        return {};
    }
    const AppDescriptor& app = descriptorFor(command.mode);
    const ArgumentKind kind = classifyArgument(command.argument);
    if (kind == ArgumentKind::Encrypted)
        return {ui::kNoWindow, decryptFile(command.argument)};

    // Looking for a running copy and making the window are one step for the device's programs.
    auto lock = StartLock::acquire(app);
    // Looked up while the lock is held, so a copy that is starting up cannot slip in between this
    // check and MainFrame::create.
    const ui::WindowHandle running = findRunningCopy(app);
    if (kind == ArgumentKind::RegistryFile)
        return {ui::kNoWindow, importRegistryFile(running, command.argument)};
    WString startPath;
    WString selectName;
    // The registry editor's argument names a key ("\HKEY_LOCAL_MACHINE\Software").
    const bool registryEditor = command.mode == Mode::RegistryEditor;
    if (registryEditor)
        startPath = command.argument;
    // In registry-editor mode the argument is already the start key, so file classification is
    // bypassed through the default branch.
    switch (registryEditor ? ArgumentKind::None : kind) {
        case ArgumentKind::Folder:
        case ArgumentKind::Archive:
            if (running != ui::kNoWindow) {
                handOver(app, running, command.argument);
                return {};
            }
            startPath = command.argument;
            break;
        case ArgumentKind::OtherFile:
            // With a running copy the other file's path is dropped and that copy is just brought
            // to the front. Without one, it is split into the folder to open and the name to
            // select.
            if (running == ui::kNoWindow)
                std::tie(startPath, selectName) = splitPath(command.argument);
            break;
        default:
            break;
    }
    if (running != ui::kNoWindow) {
        ui::setForegroundWindow(running);
        return {};
    }
    support::setHelpFile(kHelpFile);
    if (app.mode == Mode::Explorer)
        registerOwnAssociations(support::ownFileName());
    const ui::WindowHandle window = MainFrame::create(app, startPath, selectName);
    // A window that could not be made gives exit code kFailed and no message loop.
    return {window, window == ui::kNoWindow ? kFailed : 0};
}

}  // namespace zavro::explorer
