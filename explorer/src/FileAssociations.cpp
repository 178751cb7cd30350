/*
 * Reads and writes file-type associations under the classes root. writeAssociation checks the
 * program, points ".ext" at an identifier key and fills in its description, icon and open command.
 * In the backup form it first moves the previous default and content type into private values,
 * which restoreAssociation later puts back. associatedProgram takes the first argument of an
 * extension's open command. registerOwnAssociations uses it to decide whether to claim three
 * extensions for this program.
 */
#include "FileAssociations.h"

#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/registry/Settings.h"
#include "platform/sys/OpenItem.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"

namespace zavro::explorer {

namespace {

using registry::RootKey;

constexpr WStringView kBackupValue = u"ZavroPVBackup";
constexpr WStringView kTypeBackupValue = u"ZavroTypeBackup";
constexpr WStringView kContentType = u"Content Type";

// ".ZIP" and "zip" both give "zip"; a lone "." gives an empty string, which writeAssociation
// refuses.
WString bareExtension(WStringView extension) {
    if (extension.starts_with(u'.'))
        extension.remove_prefix(1);
    return text::toLower(extension);
}

// The program must be non-empty, at most kMaxProgramPath long and end in "exe" in any case. An
// existing path must not be a folder. A path that cannot be found passes only when it does not
// start with a backslash.
bool programAcceptable(WStringView program) {
    if (program.empty() || program.size() > kMaxProgramPath ||
        !text::endsWithNoCase(program, u"exe"))
        return false;
    const auto attributes = fs::getAttributes(program);
    if (attributes)
        return !(*attributes & fs::attr::Directory);
    return !program.starts_with(u'\\');
}

// The command with the file quoted, so a name with blanks stays one argument.
WString openCommand(WStringView program) {
    const bool blank = program.find(u' ') != WStringView::npos;
    // "%%1" puts a literal %1 into the command. A program path with a blank is quoted as well:
    // "\Program Files\a.exe" gives "\"\Program Files\a.exe\" \"%1\"".
    return text::format(blank ? u"\"%s\" \"%%1\"" : u"%s \"%%1\"", WString(program).c_str());
}

}  // namespace

bool writeAssociation(const Association& a) {
    if (!programAcceptable(a.program))
        return false;
    const WString extension = bareExtension(a.extension);
    if (extension.empty())
        return false;
    auto created = registry::createKey(RootKey::ClassesRoot, u"." + extension);
    if (!created)
        return false;
    const registry::Key& key = created->key;
    WString identifier = extension + u"file";
    // When the default already names the Zavro identifier, nothing is saved. A repeated backup
    // write therefore keeps the first owner rather than backing up its own identifier.
    if (a.form == AssociationForm::Backup) {
        identifier = u"Zavro_" + identifier;
        const WString previous = registry::readString(key, {}).value_or(WString());
        if (!text::equalsNoCase(previous, identifier)) {
            if (!previous.empty())
                (void)registry::writeString(key, kBackupValue, previous);
            if (const auto type = registry::readString(key, kContentType)) {
                (void)registry::writeString(key, kTypeBackupValue, *type);
                (void)key.deleteValue(kContentType);
            }
        }
    }
    // A failure here or later returns false, but the ".ext" key and any backup values written
    // above stay in place.
    if (!registry::writeString(key, {}, identifier))
        return false;
    WString description(a.description);
    // An empty description for "zip" becomes "ZIP File".
    if (description.empty())
        description = text::toUpper(extension) + u" File";
    const WString program(a.program);
    // The writes stop at the first failure and earlier ones stay. An icon of 176 is written as the
    // program path followed by ",-176".
    return registry::writeString(RootKey::ClassesRoot, identifier, {}, description).ok() &&
           registry::writeString(RootKey::ClassesRoot, identifier + u"\\DefaultIcon", {},
                                 text::format(u"%s,-%d", program.c_str(), a.icon))
               .ok() &&
           registry::createKey(RootKey::ClassesRoot, identifier + u"\\Shell\\Open").ok() &&
           registry::writeString(RootKey::ClassesRoot, identifier + u"\\Shell\\Open\\Command", {},
                                 openCommand(program))
               .ok();
}

std::optional<WString> associatedProgram(WStringView extension) {
    const auto command = sys::associationCommand(extension, sys::kVerbOpen);
    if (!command)
        return std::nullopt;
    const std::vector<WString> args = sys::splitCommandLine(*command);
    if (args.empty() || args.front().empty() || args.front().size() > kMaxProgramPath)
        return std::nullopt;
    const WString& program = args.front();
    // A bare name is first looked for as "\Windows\<name>". If nothing is there, it is returned
    // unchanged.
    if (!program.starts_with(u'\\')) {
        const WString inWindows = u"\\Windows\\" + program;
        if (fs::getAttributes(inWindows))
            return inWindows;
    }
    return program;
}

bool restoreAssociation(WStringView extension) {
    const WString name = u"." + bareExtension(extension);
    auto key = registry::openKey(RootKey::ClassesRoot, name);
    // No ".ext" key means nothing to restore, which counts as success.
    if (!key)
        return true;
    bool restored = true;
    // Without a backup value, the default value itself is deleted. Only the write of the restored
    // default decides the result; failed deletes are ignored.
    if (const auto previous = registry::readString(*key, kBackupValue)) {
        restored = registry::writeString(*key, {}, *previous).ok();
        (void)key->deleteValue(kBackupValue);
    } else {
        (void)key->deleteValue({});
    }
    if (const auto type = registry::readString(*key, kTypeBackupValue)) {
        (void)registry::writeString(*key, kContentType, *type);
        (void)key->deleteValue(kTypeBackupValue);
    }
    return restored;
}

void registerOwnAssociations(WStringView program) {
    struct Own {
        WStringView extension;
        WStringView description;
        int icon;
    };
    constexpr Own kOwn[] = {
        {u"zxf", u"Encrypted Files", 176},
        {u"zip", u"Zip Archives", 219},
        {u"reg", u"Registration Entries", 220},
    };
    if (program.empty())
        return;
    for (const Own& own : kOwn) {
        const auto current = associatedProgram(own.extension);
        // Written when there is no association. Left alone when it already names this program in
        // any case. A different program is replaced only when its file name is Explorer.exe or
        // ExplorerD.exe and its path contains "Zavro" or "ZAVRO" exactly.
        bool write = !current;
        if (current && !text::equalsNoCase(*current, program)) {
            // For a path without a backslash, find_last_of gives npos and npos + 1 wraps to 0, so
            // the whole string is compared.
            const WStringView name = WStringView(*current).substr(current->find_last_of(u'\\') + 1);
            const bool ours = text::equalsNoCase(name, u"Explorer.exe") ||
                              text::equalsNoCase(name, u"ExplorerD.exe");
            write = ours && (current->find(u"Zavro") != WString::npos ||
                             current->find(u"ZAVRO") != WString::npos);
        }
        if (write)
            (void)writeAssociation(
                {own.extension, program, AssociationForm::Plain, own.description, own.icon});
    }
}

}  // namespace zavro::explorer
