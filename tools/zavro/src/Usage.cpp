#include <cstdio>

#include "Command.h"

namespace zavro::cli {

namespace {

constexpr int kUsageError = 2;

constexpr std::string_view kLsUsage =
    "Usage: zavro ls PATH [--sort COLUMN] [--desc] [--all] [--columns COLUMN,COLUMN...] [--paths]\n"
    "\n"
    "Lists a folder of any namespace (a zip file's inside included) as the list view shows it,\n"
    "one item a line, columns separated by tabs; folders come first.\n"
    "\n"
    "  --sort COLUMN      sort by this column (default: display-name)\n"
    "  --desc             sort in descending order\n"
    "  --all              list hidden and system files too\n"
    "  --columns LIST     the columns to print (default: name,size,date,attributes)\n"
    "  --paths            the first column is the full path (default: path,size,date,attributes)\n"
    "\n"
    "COLUMN is a name or its number: stored-name (1), display-name (2), size (3), date (4),\n"
    "attributes (5), type (6), name (7), date-only (8), folder (9), path (16), ext (17).\n";

constexpr std::string_view kFindUsage =
    "Usage: zavro find PATH [--name PATTERNS] [--text TEXT [--ignore-case] [--whole-words]]\n"
    "                  [--newer N[m|h|d|w|M|y]] [--from DAY] [--to DAY] [--size [<|=|>]N[k|M]]\n"
    "                  [--attributes r,h,s,a,rom]\n"
    "\n"
    "Finds files and folders below PATH as the Find command does, one path a line (device\n"
    "paths for a device PATH, host paths for a host PATH). Hidden and system files are\n"
    "searched too; symbolic links are not followed.\n"
    "\n"
    "  --name PATTERNS    name patterns separated by ';' (\"*.txt;*.doc\"); a part without\n"
    "                     * or ? matches names that contain it\n"
    "  --text TEXT        files that contain TEXT, as 8-bit or UTF-16 text\n"
    "  --ignore-case      letters match in either case\n"
    "  --whole-words      no letter or digit touches the text on either side\n"
    "  --newer N          changed within the last N minutes (m), hours (h), days (d, the\n"
    "                     default; counted from the start of today), weeks (w), months (M),\n"
    "                     years (y)\n"
    "  --from, --to DAY   changed between the days YYYY-MM-DD, both included\n"
    "  --size SIZE        smaller (<), as large as (=) or larger (>) than N bytes,\n"
    "                     kilobytes (k) or megabytes (M); '-' and '+' stand for < and >\n"
    "  --attributes LIST  with any of: r read-only, h hidden, s system, a archive, rom\n";

constexpr std::string_view kCpUsage =
    "Usage: zavro cp SOURCE... FOLDER [--yes|--no]\n"
    "\n"
    "Copies files and folders into FOLDER as the explorer does, asking on the terminal before\n"
    "it replaces anything.\n"
    "\n"
    "  --yes    answer every question with yes (replace)\n"
    "  --no     answer every question with no (keep what is there)\n";

constexpr std::string_view kMvUsage =
    "Usage: zavro mv SOURCE... FOLDER [--yes|--no]\n"
    "\n"
    "Moves files and folders into FOLDER (a rename within a volume, a copy and a delete across\n"
    "volumes), asking on the terminal before it replaces anything.\n"
    "\n"
    "  --yes    answer every question with yes (replace)\n"
    "  --no     answer every question with no (keep what is there)\n";

constexpr std::string_view kRmUsage =
    "Usage: zavro rm PATH... [--permanent] [--yes|--no]\n"
    "\n"
    "Deletes files and folders into their volume's recycle bin, asking on the terminal before\n"
    "it deletes read-only files and full folders.\n"
    "\n"
    "  --permanent   destroy instead of recycling\n"
    "  --yes         answer every question with yes\n"
    "  --no          answer every question with no\n";

constexpr std::string_view kMkdirUsage =
    "Usage: zavro mkdir PATH\n"
    "\n"
    "Makes a folder (its parent must exist).\n";

constexpr std::string_view kRenameUsage =
    "Usage: zavro rename PATH NEWNAME [--yes|--no]\n"
    "\n"
    "Gives a file or folder a new name; a NEWNAME with a folder in it moves the item there.\n"
    "\n"
    "  --yes    replace an item of the new name without asking\n"
    "  --no     keep an item of the new name without asking\n";

constexpr std::string_view kBinUsage =
    "Usage: zavro bin list\n"
    "       zavro bin restore BINPATH... [--yes|--no]\n"
    "       zavro bin empty [--yes|--no]\n"
    "\n"
    "  list      print every recycled file: its path in the bin, where it came from, its size\n"
    "  restore   put recycled files back where they came from\n"
    "  empty     empty the recycle bins of every volume\n"
    "  --yes     answer every question with yes\n"
    "  --no      answer every question with no\n";

constexpr std::string_view kZipUsage =
    "Usage: zavro zip list ARCHIVE\n"
    "       zavro zip test ARCHIVE [--password P]\n"
    "       zavro zip extract ARCHIVE DESTDIR [NAME...] [--overwrite newer|all|never]\n"
    "                         [--junk-paths] [--password P]\n"
    "       zavro zip add ARCHIVE BASEDIR NAME... [--level 0-9]\n"
    "                     [--action add|update|freshen|move] [--into FOLDER] [--password P]\n"
    "       zavro zip delete ARCHIVE NAME...\n"
    "       zavro zip rename ARCHIVE OLDNAME NEWNAME\n"
    "       zavro zip comment ARCHIVE [--set TEXT | --clear]\n"
    "\n"
    "  list         print each entry: name, size, packed size, date, encrypted (tab-separated)\n"
    "  test         check every entry's data against its checksum\n"
    "  extract      extract all entries, or those named, into DESTDIR\n"
    "  add          add the files and folders NAME (relative to BASEDIR) to the archive\n"
    "  delete       delete entries (wildcards; a name ending in \\ takes its folder)\n"
    "  rename       give one entry a new name\n"
    "  comment      print, set or remove the archive's comment\n"
    "\n"
    "  --codepage       oem or ansi: how names without the UTF-8 flag are read and written\n"
    "                   (default: oem); every command takes it\n"
    "  --password       the password of encrypted entries, or for new entries\n"
    "  --overwrite      which existing files extraction replaces (default: never)\n"
    "  --junk-paths     extract every entry into DESTDIR itself\n"
    "  --level          the compression level (default: 5; 0 stores)\n"
    "  --action         add (default), update (newer files), freshen (only entries there),\n"
    "                   move (delete the files after adding them)\n"
    "  --into           the folder inside the archive that the files go to\n"
    "\n"
    "Each command ends its error output with \"result N\", the engine's result (0: success).\n";

constexpr std::string_view kFtpUsage =
    "Usage: zavro ftp ls URL [--active] [--log]\n"
    "       zavro ftp get URL LOCALDIR [--active] [--type auto|binary|ascii] [--resume] [--log]\n"
    "       zavro ftp put LOCALPATH URL [--active] [--type auto|binary|ascii] [--log]\n"
    "\n"
    "  ls      list a folder of the server\n"
    "  get     download a file or a folder with everything in it into LOCALDIR\n"
    "  put     upload a file or a folder with everything in it\n"
    "\n"
    "  --active   active-mode data connections (default: passive)\n"
    "  --type     the transfer type (default: auto, by the file's extension)\n"
    "  --resume   go on with partly downloaded files\n"
    "  --log      print the dialogue with the server on stderr\n"
    "\n"
    "URL: ftp://[user[:password]@]host[:port]/path (a folder ends with \"/\").\n";

constexpr std::string_view kRegUsage =
    "Usage: zavro reg [--registry FILE] COMMAND ARGUMENTS...\n"
    "\n"
    "  import FILE.reg            import a version-5 or REGEDIT4 file\n"
    "  export KEY FILE.reg        export a key with everything below it (KEY \\ : everything)\n"
    "  query KEY                  list the values: name, type and data, separated by tabs\n"
    "  set KEY NAME --type TYPE [--data DATA]...\n"
    "                             write a value (creating the key); NAME '' is the unnamed\n"
    "                             value; DWORD and QWORD data are numbers (0x for hex),\n"
    "                             strings are text, REG_MULTI_SZ takes one --data per string,\n"
    "                             other types take hex bytes (\"01 ff\", \"01,ff\")\n"
    "  delete KEY [NAME]          delete a key with everything below it, or one value\n"
    "\n"
    "KEY is a root key (HKEY_LOCAL_MACHINE or HKLM, HKEY_CURRENT_USER or HKCU,\n"
    "HKEY_CLASSES_ROOT or HKCR, HKEY_USERS or HKU) and the path below it, joined with \\.\n"
    "--registry FILE uses that registry file instead of the device's registry.\n";

constexpr std::string_view kZxfUsage =
    "Usage: zavro zxf encrypt FILE --password P [--provider NAME] [--algorithm NAME]\n"
    "                 [--delete-source]\n"
    "       zavro zxf decrypt FILE.zxf --password P [--delete-source]\n"
    "\n"
    "  encrypt           write FILE encrypted as name_ext.zxf beside it\n"
    "  decrypt           write the decrypted file beside FILE.zxf\n"
    "  --password        the password\n"
    "  --provider        the cryptographic provider of new files (default: the settings')\n"
    "  --algorithm       the algorithm of new files (default: the settings')\n"
    "  --delete-source   delete the source file when the new one is complete\n";

constexpr std::string_view kHelpUsage =
    "Usage: zavro help [COMMAND]\n"
    "\n"
    "Shows the general help, or the help of one command (as zavro COMMAND --help does).\n";

struct UsageText {
    std::string_view command;
    std::string_view text;
};

constexpr UsageText kUsages[] = {
    {"help", kHelpUsage}, {"ls", kLsUsage},   {"find", kFindUsage},   {"cp", kCpUsage},
    {"mv", kMvUsage},     {"rm", kRmUsage},   {"mkdir", kMkdirUsage}, {"rename", kRenameUsage},
    {"bin", kBinUsage},   {"zip", kZipUsage}, {"ftp", kFtpUsage},     {"reg", kRegUsage},
    {"zxf", kZxfUsage},
};

}  // namespace

void printUsage() {
    std::printf(
        "Usage: zavro [--device DIR] COMMAND [ARGUMENTS...]\n"
        "\n"
        "The command-line front end of Zavro Explorer: the folders, archives, FTP sites,\n"
        "registry and encrypted files of a device, for scripts. Paths are device paths\n"
        "(\\My Documents\\a.txt) or host paths, relative or absolute.\n"
        "\n"
        "Options:\n"
        "  --device DIR   use the device kept in DIR (default: $ZAVRO_DEVICE, or the user's)\n"
        "  -h, --help     show this help\n"
        "  --version      show the version\n"
        "\n"
        "Commands:\n");
    for (const Command& command : commands()) {
        std::printf("  %-12.*s %.*s\n", static_cast<int>(command.name.size()), command.name.data(),
                    static_cast<int>(command.summary.size()), command.summary.data());
    }
    std::printf("\nzavro COMMAND --help shows the options of a command.\n");
}

std::string_view usageOf(std::string_view command) noexcept {
    for (const UsageText& usage : kUsages) {
        if (usage.command == command)
            return usage.text;
    }
    return {};
}

int usageError(std::string_view command, std::string_view problem) {
    if (!problem.empty()) {
        std::fprintf(stderr, "zavro %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
                     static_cast<int>(problem.size()), problem.data());
    }
    const std::string_view usage = usageOf(command);
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return kUsageError;
}

}  // namespace zavro::cli
