/*
 * Reads and writes shortcut files, each a single command line stored as "<count>#<command>" in the
 * ANSI code page. Here count is the command's length in UTF-16 units, and at most that many
 * decoded units are kept. Parsing splits the command with splitCommandLine: the first argument is
 * the target and the rest are its arguments. Writing quotes the target and stores it with no
 * arguments. For example, \Windows\pword.exe is written as 20#"\Windows\pword.exe".
 */
#include "platform/sys/Shortcut.h"

#include <array>
#include <charconv>
#include <span>
#include <string>

#include "platform/fs/File.h"
#include "platform/sys/Process.h"
#include "platform/text/CodePage.h"

namespace zavro::sys {

namespace {

// Shortcuts hold one command line; anything longer is not a shortcut.
constexpr std::size_t kMaxShortcutBytes = 4096;

}  // namespace

Result<Shortcut> parseShortcut(std::string_view bytes) {
    const std::size_t hash = bytes.find('#');
    // A file with no '#', or with '#' as its first byte, has no count and is rejected.
    if (hash == std::string_view::npos || hash == 0)
        return Failure{err::BadFormat};
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + hash, count);
    // The count must take up everything before '#', so " 5#", "+5#" or "5x#" are rejected.
    if (error != std::errc() || end != bytes.data() + hash)
        return Failure{err::BadFormat};
    WString command = text::decode(text::CodePage::Ansi, bytes.substr(hash + 1));
    // A count larger than the decoded command leaves it whole; a smaller one cuts it, for example
    // 3#abcdef keeps abc.
    if (count < command.size())
        command.resize(count);
    std::vector<WString> args = splitCommandLine(command);
    // A command that is only blanks, or whose first argument is an empty quoted pair, gives no
    // target.
    if (args.empty() || args.front().empty())
        return Failure{err::BadFormat};
    Shortcut shortcut;
    shortcut.target = std::move(args.front());
    shortcut.arguments.assign(std::make_move_iterator(args.begin() + 1),
                              std::make_move_iterator(args.end()));
    return shortcut;
}

Result<Shortcut> readShortcut(WStringView path) {
    auto file = ZTRY(
        fs::File::open(path, fs::access::Read, fs::share::Read, fs::Disposition::OpenExisting));
    std::array<std::byte, kMaxShortcutBytes> buffer{};
    // Only what a single read returns, at most kMaxShortcutBytes, is parsed.
    const std::size_t read = ZTRY(file.read(buffer));
    return parseShortcut(std::string_view(reinterpret_cast<const char*>(buffer.data()), read));
}

Result<void> writeShortcut(WStringView path, WStringView target) {
    // The target is quoted, so that blanks in it stay part of it.
    const WString command = u"\"" + WString(target) + u"\"";
    const std::string bytes =
        std::to_string(command.size()) + "#" + text::encode(text::CodePage::Ansi, command);
    auto file = ZTRY(
        fs::File::open(path, fs::access::Write, fs::share::None, fs::Disposition::CreateAlways));
    ZTRY(file.write(std::as_bytes(std::span(bytes.data(), bytes.size()))));
    return {};
}

}  // namespace zavro::sys
