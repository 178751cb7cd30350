#include "support/Help.h"

#include "platform/sys/Programs.h"

namespace zavro::support {

namespace {

WString& registeredHelpFile() {
    static WString file;
    return file;
}

}  // namespace

void setHelpFile(WStringView helpFile) {
    registeredHelpFile() = WString(helpFile);
}

bool showHelp(ui::WindowHandle, WStringView helpFile, std::optional<WStringView> topic) {
    const WString file = helpFile.empty() ? registeredHelpFile() : WString(helpFile);
    if (file.empty())
        return false;
    const WString link = u"file:" + file + u"#" + WString(topic.value_or(u"Main_Contents"));
    return sys::startProgram(u"PegHelp.exe", sys::joinCommandLine({link})).ok();
}

}  // namespace zavro::support
