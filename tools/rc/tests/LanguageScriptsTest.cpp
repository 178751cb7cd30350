/*
 * Checks each deliverable's stored resource script against its English translation and against the
 * built language file. compile() turns a script into a map of its string, dialog and menu
 * resources keyed by type and id. The first test walks both maps of a deliverable in both
 * directions and compares each pair by kind: conversions() and hasCyrillic() for texts, and the
 * expectSame helpers for decoded dialogs and menus. The second test only checks that every id of
 * the stored script is present in the language file under the install folder.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "ResourceScript.h"
#include "platform/res/ResourceModule.h"
#include "platform/text/Utf.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

namespace zavro::rc {
namespace {

// Each deliverable's stored script, its English script beside it, and the language file built
// from it where the deliverable's language lookup looks (below the build's install folder).
struct LanguageScripts {
    // Joined to ZAVRO_SOURCE_DIR; the tests append ".rc" for the stored script and ".en.rc" for
    // the English one.
    const char* script;  // below the source folder, without ".rc"
    // Relative to ZAVRO_INSTALL_DIR. Several deliverables name the same file, because rc merges
    // several scripts into one blob.
    const char* languageFile;
};

// Four scripts share Lang/Explorer.0409.mui, so the second test looks for the ids of all four in
// that one merged file.
constexpr LanguageScripts kDeliverables[] = {
    {"core/res/NamespaceCore", "NamespaceCore.0409.mui"},
    {"explorer/res/Explorer", "Lang/Explorer.0409.mui"},
    {"modules/zip/res/ArchiveFolders", "Lang/Explorer.0409.mui"},
    {"modules/ftp/res/FtpSites", "Lang/FtpSites.0409.mui"},
    {"modules/registry/res/RegistryFolders", "Lang/RegistryFolders.0409.mui"},
    {"modules/crypt/res/CipherFiles", "Lang/Explorer.0409.mui"},
    {"viewer/res/QuickView", "Lang/Explorer.0409.mui"},
    {"today/res/HomePanel", "HomePanel.0409.mui"},
    {"installer/res/WebInstaller", "Lang/WebInstaller.0409.mui"},
    {"installer/res/wceload", "Lang/wceload.0409.mui"},
    {"tools/zavro/res/zavro", "Lang/zavro.0409.mui"},
};

using Key = std::pair<res::ResourceType, std::uint32_t>;
using Compiled = std::map<Key, std::vector<std::byte>>;

// The texts, dialogs and menus of a script: what a language file replaces.
Compiled compile(const std::filesystem::path& path) {
    // A missing file is not reported here: the stream stays empty and the empty text is compiled.
    // The first test's ASSERT_FALSE(own.empty()) turns an empty result into a failure for the
    // stored script.
    std::ifstream in(path, std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    Compiled out;
    // The script's own folder is passed so that files it names are looked up beside it.
    for (Resource& resource : compileScript(source.str(), path.parent_path())) {
        if (resource.type == res::ResourceType::String ||
            resource.type == res::ResourceType::Dialog || resource.type == res::ResourceType::Menu)
            out.emplace(Key{resource.type, resource.id}, std::move(resource.data));
    }
    return out;
}

WString textOf(const std::vector<std::byte>& data) {
    // A string resource's bytes are UTF-16 code units, copied in host byte order. Integer division
    // drops an odd trailing byte; for example, 6 bytes give a 3-unit string.
    WString text(data.size() / 2, u'\0');
    std::memcpy(text.data(), data.data(), text.size() * 2);
    return text;
}

// The printf conversions of a text in order ("%s", "%d", "%.2f"), "%%" left out: a translation
// must hand the same arguments in the same order.
std::vector<std::string> conversions(WStringView text) {
    std::vector<std::string> found;
    const std::string utf8 = text::toUtf8(text);
    // Trace for u"%d %% of %s": the '%' at 0 ends at 'd' and gives "%d". The '%' at 3 ends at the
    // '%' at 4, which is not kept, and the scan resumes at 5. The '%' at 9 gives "%s".
    for (std::size_t at = utf8.find('%'); at != std::string::npos; at = utf8.find('%', at)) {
        const std::size_t end = utf8.find_first_not_of("-+ #0123456789.hlI", at + 1);
        // A '%' followed only by such characters up to the end is not a conversion, and the scan
        // stops there.
        if (end == std::string::npos)
            break;
        // For "%%", end points at the second '%', so nothing is recorded, and setting at past it
        // keeps that '%' from starting a new conversion.
        if (utf8[end] != '%')
            found.push_back(utf8.substr(at, end - at + 1));
        at = end + 1;
    }
    return found;
}

bool hasCyrillic(WStringView text) {
    // The range 0x400 up to 0x52F covers the Unicode Cyrillic and Cyrillic Supplement blocks. Any
    // such character in an English text means part of it was left untranslated.
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x400 && c < 0x530; });
}

// Compares two decoded menu trees item by item, recursing into popups. Texts may differ, but ids,
// flags, item order and whether each text is empty must match, and the English side must hold no
// Cyrillic.
void expectSameMenus(const std::vector<ui::MenuTemplateItem>& own,
                     const std::vector<ui::MenuTemplateItem>& english, const std::string& where) {
    // An ASSERT in a helper returns only from this call, so a size mismatch skips this level's
    // items while the caller goes on.
    ASSERT_EQ(own.size(), english.size()) << where;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const std::string item = where + " item " + std::to_string(own[i].id);
        EXPECT_EQ(own[i].id, english[i].id) << item;
        EXPECT_EQ(own[i].flags, english[i].flags) << item;
        EXPECT_EQ(own[i].text.empty(), english[i].text.empty()) << item;
        EXPECT_FALSE(hasCyrillic(english[i].text)) << item;
        // The label grows with each level, so a failure names the path down to the item.
        expectSameMenus(own[i].items, english[i].items, item);
    }
}

// Only the dialog style and caption presence are compared, and per control the id, class, style
// and text presence. Rects, fonts and the extended style may differ between the two templates.
void expectSameDialogs(const ui::DialogTemplate& own, const ui::DialogTemplate& english,
                       const std::string& where) {
    EXPECT_EQ(own.style, english.style) << where;
    EXPECT_EQ(own.caption.empty(), english.caption.empty()) << where;
    EXPECT_FALSE(hasCyrillic(english.caption)) << where;
    ASSERT_EQ(own.items.size(), english.items.size()) << where;
    for (std::size_t i = 0; i < own.items.size(); ++i) {
        const ui::DialogItemTemplate& a = own.items[i];
        const ui::DialogItemTemplate& b = english.items[i];
        // Controls are labelled by index as well as id, because several controls, such as
        // IDC_STATIC ones, can share one id.
        const std::string item = where + " control " + std::to_string(i) + " (" +
                                 std::to_string(a.id) + ")";
        EXPECT_EQ(a.id, b.id) << item;
        EXPECT_EQ(a.className, b.className) << item;
        EXPECT_EQ(a.style, b.style) << item;
        EXPECT_EQ(a.text.empty(), b.text.empty()) << item;
        EXPECT_FALSE(hasCyrillic(b.text)) << item << ": " << text::toUtf8(b.text);
    }
}

// Every text, dialog and menu of a deliverable has its English counterpart, and the English
// script holds nothing the stored one lacks: a missing or stray translation fails here.
TEST(LanguageScripts, EnglishTranslatesEveryTextDialogAndMenu) {
    for (const LanguageScripts& d : kDeliverables) {
        const std::filesystem::path base = std::filesystem::path(ZAVRO_SOURCE_DIR) / d.script;
        const Compiled own = compile(base.string() + ".rc");
        const Compiled english = compile(base.string() + ".en.rc");
        // Guards against a missing or unreadable stored script, which would otherwise pass with
        // nothing to compare.
        ASSERT_FALSE(own.empty()) << d.script;
        // This pass catches English entries whose ids the stored script lacks; the next loop
        // catches stored entries that have no English.
        for (const auto& [key, data] : english)
            EXPECT_TRUE(own.contains(key)) << d.script << ": English has the stray id " << key.second;
        for (const auto& [key, data] : own) {
            const std::string where = std::string(d.script) + " id " + std::to_string(key.second);
            const auto found = english.find(key);
            if (found == english.end()) {
                ADD_FAILURE() << where << " has no English";
                continue;
            }
            // compile() keeps only String, Dialog and Menu resources, so the default branch
            // handles menus.
            switch (key.first) {
                case res::ResourceType::String: {
                    const WString a = textOf(data);
                    const WString b = textOf(found->second);
                    // Both texts must use the same printf conversions in the same order. A text
                    // that is empty must stay empty, and a non-empty one must stay non-empty.
                    EXPECT_EQ(conversions(a), conversions(b)) << where;
                    EXPECT_FALSE(hasCyrillic(b)) << where << ": " << text::toUtf8(b);
                    EXPECT_EQ(a.empty(), b.empty()) << where;
                    break;
                }
                case res::ResourceType::Dialog: {
                    const auto a = ui::DialogTemplate::decode(data);
                    const auto b = ui::DialogTemplate::decode(found->second);
                    // An ASSERT here ends the whole test at the first undecodable template,
                    // leaving later ids and deliverables unchecked.
                    ASSERT_TRUE(a.ok() && b.ok()) << where;
                    expectSameDialogs(a.value(), b.value(), where);
                    break;
                }
                default: {
                    const auto a = ui::decodeMenuTemplate(data);
                    const auto b = ui::decodeMenuTemplate(found->second);
                    ASSERT_TRUE(a.ok() && b.ok()) << where;
                    expectSameMenus(a.value(), b.value(), where);
                    break;
                }
            }
        }
    }
}

// The built language file lies where the deliverable's language lookup looks and holds every
// text, dialog and menu of the deliverable.
TEST(LanguageScripts, TheBuiltLanguageFileHoldsEveryResource) {
    for (const LanguageScripts& d : kDeliverables) {
        // The file must already have been built into ZAVRO_INSTALL_DIR; this test reads it but
        // does not build it.
        const std::filesystem::path file = std::filesystem::path(ZAVRO_INSTALL_DIR) / d.languageFile;
        auto module = res::ResourceModule::loadFile(file);
        ASSERT_TRUE(module.ok()) << file;
        const Compiled own =
            compile((std::filesystem::path(ZAVRO_SOURCE_DIR) / d.script).string() + ".rc");
        // Only presence is checked; the file's bytes for an id are not compared with the script's.
        for (const auto& [key, data] : own)
            EXPECT_TRUE(module->find(key.first, key.second).has_value())
                << file << " lacks " << d.script << " id " << key.second;
    }
}

TEST(LanguageScripts, ConversionsAreReadInOrder) {
    // "%-5ls" shows that flags, width and the l length letter all stay part of one conversion,
    // while "%%" yields nothing.
    EXPECT_EQ(conversions(u"%d %% of %s, %.2f and %-5ls"),
              (std::vector<std::string>{"%d", "%s", "%.2f", "%-5ls"}));
    EXPECT_TRUE(conversions(u"100%% done").empty());
}

}  // namespace
}  // namespace zavro::rc
