// zavro-dialogs: opens one of the core's dialogs, as the programs that use them do, and prints
// what the user chose.
//   zavro-dialogs [--device DIR] [--headless] [--screenshot FILE.png]
//                 open|save|browse|sysinfo|netsettings

#include <cstdio>
#include <string>

#include "core/FileDialogs.h"
#include "core/SysInfoDialog.h"
#include "../src/NetSettingsDialog.h"
#include "platform/text/Utf.h"
#include "platform/ui/ProgramOptions.h"

namespace {

// Pairs of shown text and pattern, each ending in a NUL; the literal's own terminator adds the
// second NUL that ends the list.
constexpr char16_t kFilter[] = u"Текст (*.txt)\0*.txt\0Все Файлы (*.*)\0*.*\0";
constexpr std::uint32_t kBufferSize = 1024;

// Walks NUL-separated names until it meets an empty one: "a\0b\0\0" prints a, then b.
void printMulti(const char16_t* buffer) {
    for (const char16_t* text = buffer; *text; text += std::char_traits<char16_t>::length(text) + 1)
        std::printf("%s\n", zavro::text::toUtf8(text).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zavro;
    const auto args = ui::initProgram(argc, argv);
    if (!args || args->size() != 1) {
        std::fprintf(stderr, "usage: zavro-dialogs [--device DIR] [--headless] [--screen WxH] "
                             "[--screenshot FILE.png] "
                             "open|save|browse|sysinfo|netsettings\n");
        return 2;
    }
    const std::string& which = args->front();
    // These two dialogs take no buffer; the exit status is 0 when the call returns nonzero and 1
    // otherwise.
    if (which == "sysinfo")
        return ZShellGetSysInfoDialog(ui::kNoWindow) ? 0 : 1;
    if (which == "netsettings")
        return core::showNetSettingsDialog(ui::kNoWindow) ? 0 : 1;
    // Zeroed, so the dialog starts with no name and printMulti stops at the end of what was
    // written.
    char16_t buffer[kBufferSize] = {};
    ZOpenFileName record;
    record.filter = kFilter;
    record.filterIndex = 1;
    record.file = buffer;
    record.maxFile = kBufferSize;
    int chosen = 0;
    if (which == "open") {
        // Only the open dialog allows several files, so only it can leave more than one name in
        // the buffer.
        record.flags = core::fileDialog::flag::AllowMultiSelect;
        chosen = ZShellGetOpenFileName(&record);
    } else if (which == "save") {
        chosen = ZShellGetSaveFileName(&record);
    } else if (which == "browse") {
        chosen = ZShellBrowseForFolder(&record, nullptr);
    } else {
        std::fprintf(stderr, "zavro-dialogs: no dialog '%s'\n", which.c_str());
        return 2;
    }
    if (chosen)
        printMulti(buffer);
    // Status 0 after a choice, 1 after a cancel; usage errors return 2 above.
    return chosen ? 0 : 1;
}
