#include "support/Help.h"

#include "platform/sys/Programs.h"
#include "support/LanguageModule.h"

namespace zavro::support {

namespace {

WString& registeredHelpFile() {
    static WString file;
    return file;
}

// The help folder of the language the texts are in: Russian pages for the deliverables' own
// texts, English for every language file (English is what a missing language falls back to).
WStringView helpLanguageFolder() {
    return currentLanguage() == kOwnLanguage ? u"ru\\" : u"en\\";
}

}  // namespace

void setHelpFile(WStringView helpFile) {
    registeredHelpFile() = WString(helpFile);
}

WString helpFilePath(WStringView helpFile) {
    if (helpFile.find(u'\\') != WStringView::npos)
        return WString(helpFile);
    return WString(kHelpFolder) + WString(helpLanguageFolder()) + WString(helpFile);
}

bool showHelp(ui::WindowHandle, WStringView helpFile, std::optional<WStringView> topic) {
    const WString file = helpFile.empty() ? registeredHelpFile() : WString(helpFile);
    if (file.empty())
        return false;
    const WString path = helpFilePath(file);
    const WString link = u"file:" + path + u"#" + WString(topic.value_or(u"Main_Contents"));
    if (sys::startProgram(u"PegHelp.exe", sys::joinCommandLine({link})).ok())
        return true;
    // A desktop without a browser (a bare handheld image): the viewer's HTML view shows the
    // page from its start.
    return sys::startProgram(u"QuickView.exe", sys::joinCommandLine({path})).ok();
}

}  // namespace zavro::support
