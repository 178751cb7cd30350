#pragma once

#include <span>
#include <string_view>

namespace zavro::cli {

// zavro cp|mv SOURCE... DESTFOLDER and zavro rm PATH... [--permanent] [--yes|--no]
int runCpCommand(std::span<const std::string_view> args);
int runMvCommand(std::span<const std::string_view> args);
int runRmCommand(std::span<const std::string_view> args);
// zavro mkdir PATH, zavro rename PATH NEWNAME
int runMkdirCommand(std::span<const std::string_view> args);
int runRenameCommand(std::span<const std::string_view> args);
// zavro bin list | restore BINPATH... | empty
int runBinCommand(std::span<const std::string_view> args);

}  // namespace zavro::cli
