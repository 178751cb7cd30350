/*
 * Table-driven checks that parseInstallerCommandLine turns each line into five results: the
 * self-update step, the bracketed application section, the language, the installed version and the
 * face the window opens with. Each row gives a line and every expected field, so one loop compares
 * all five for every row.
 */
#include <gtest/gtest.h>

#include "installer/InstallerCommandLine.h"
#include "platform/text/Utf.h"

using namespace zavro;
using namespace zavro::installer;

namespace {

struct Case {
    const char16_t* line;
    SelfUpdateStep selfUpdate;
    const char16_t* section;
    const char16_t* language;
    std::optional<int> version;
    Face face;
};

TEST(InstallerCommandLine, ReadsEveryOption) {
    using enum SelfUpdateStep;
    for (const Case& c : {
             // -app alone opens the update window. -showall and -file turn it to the application
             // list, -skins gives the skin list only together with -app, and -OEM is ignored. A
             // -version without -app or a known -file is dropped. With -file, the name's prefix
             // gives the language (fr_ French, de_ German, none English) and its rest gives the
             // section, matched without regard to case. A dotted version is scaled by 100, so 1.25
             // gives 125, 2.5 gives 250 and 3 gives 300. An -app name keeps its first 31
             // characters.
             Case{u"", None, u"", u"", std::nullopt, Face::ApplicationList},
             Case{u"/update", Replace, u"", u"", std::nullopt, Face::ApplicationList},
             Case{u"/delnew", DeleteCopy, u"", u"", std::nullopt, Face::ApplicationList},
             // Only the whole line counts for the self-update steps.
             Case{u"/update -app=Zavro", None, u"[Zavro]", u"", std::nullopt, Face::UpdateWindow},
             Case{u"-app=Zavro -version=125", None, u"[Zavro]", u"", 125, Face::UpdateWindow},
             Case{u"-version=125 -app=Zavro -lang=Russian", None, u"[Zavro]", u"Russian", 125,
                  Face::UpdateWindow},
             Case{u"-version=125", None, u"", u"", std::nullopt, Face::ApplicationList},
             Case{u"-app=Zavro -showall", None, u"[Zavro]", u"", std::nullopt,
                  Face::ApplicationList},
             Case{u"-app=Today -skins", None, u"[Today]", u"", std::nullopt, Face::SkinList},
             Case{u"-skins", None, u"", u"", std::nullopt, Face::ApplicationList},
             Case{u"-app=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", None,
                  u"[ABCDEFGHIJKLMNOPQRSTUVWXYZ01234]", u"", std::nullopt, Face::UpdateWindow},
             Case{u"-file fr_ZavroExplorer.cab -version=1.25", None, u"[Explorer]", u"French", 125,
                  Face::ApplicationList},
             Case{u"-file de_zavrotoday.CAB -version=2.5", None, u"[Today]", u"German", 250,
                  Face::ApplicationList},
             Case{u"-file \\My Documents\\ZavroViewer.cab", None, u"", u"English", std::nullopt,
                  Face::ApplicationList},
             Case{u"-file ZavroViewer.cab -version=3", None, u"[Viewer]", u"English", 300,
                  Face::ApplicationList},
             Case{u"-file Other.cab -version=3", None, u"", u"English", std::nullopt,
                  Face::ApplicationList},
             Case{u"-OEM -app=Zavro", None, u"[Zavro]", u"", std::nullopt, Face::UpdateWindow},
         }) {
        // The line is traced as UTF-8 so that a failure names its row.
        SCOPED_TRACE(text::toUtf8(c.line));
        const InstallerCommandLine command = parseInstallerCommandLine(c.line);
        EXPECT_EQ(command.selfUpdate, c.selfUpdate);
        EXPECT_EQ(command.appSection, c.section);
        EXPECT_EQ(command.language, c.language);
        EXPECT_EQ(command.installedVersion, c.version);
        EXPECT_EQ(command.face(), c.face);
    }
}

}  // namespace
