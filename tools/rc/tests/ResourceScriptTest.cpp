/*
 * Tests compileScript and writeBlob end to end: each script is compiled, written to a blob and
 * loaded back through ResourceModule. Resources are then read through the same module and template
 * decoders the platform uses. The cases cover string tables with escapes and hex ids, and file
 * resources found beside the script. They also cover dialogs with style names, defaults and NOT,
 * nested menus, errors that carry the right line number, and blobs corrupted one byte at a time.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "BlobWriter.h"
#include "ResourceScript.h"
#include "ScriptLexer.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "testing/TempDir.h"

namespace zavro::rc {
namespace {

// The blob comes back through the caller's vector, which each test keeps in scope for as long as
// it uses the module.
res::ResourceModule compileToModule(std::string_view script, std::vector<std::byte>& blob,
                                    const std::filesystem::path& folder = ".") {
    blob = writeBlob(compileScript(script, folder));
    auto module = res::ResourceModule::fromBlob(blob);
    EXPECT_TRUE(module.ok());
    return std::move(module).value();
}

TEST(ResourceScript, StringTablesRoundTripThroughTheBlob) {
    std::vector<std::byte> blob;
    const auto module = compileToModule(R"(
        // The texts as stored.
        #define IDS_WARNING 710
        LANGUAGE 0x19, 1
        STRINGTABLE
        BEGIN
            IDS_WARNING "Предупреждение"
            711, "ОШИБКА"
            4371 "Невозможно записать поверх файла ' %s'. "
            5 "say ""hi""\n\ttab\\"
            6 ""
        END
        STRINGTABLE { 0x10 "hex id" }
    )",
                                        blob);
    // IDS_WARNING resolves through its #define to 710. An id and its text may be separated by a
    // comma or not, as 711 and 4371 show.
    EXPECT_EQ(module.string(710), u"Предупреждение");
    EXPECT_EQ(module.string(711), u"ОШИБКА");
    EXPECT_EQ(module.string(4371), u"Невозможно записать поверх файла ' %s'. ");
    EXPECT_EQ(module.string(5), u"say \"hi\"\n\ttab\\");
    EXPECT_EQ(module.string(6), u"");
    // 0x10 is read as hex, so the text sits at id 16.
    EXPECT_EQ(module.string(16), u"hex id");
    // An id that was never defined reads back as nullopt, unlike id 6, which holds an empty
    // string.
    EXPECT_FALSE(module.string(7).has_value());
}

TEST(ResourceScript, FilesAreIncludedByType) {
    testing::TempDir folder;
    // "\x89PNG-bytes" writes 10 bytes: the \x89 byte and the nine characters after it. The hex
    // escape stops at 'P'.
    std::ofstream(folder / "strip.png", std::ios::binary) << "\x89PNG-bytes";
    std::vector<std::byte> blob;
    const auto module =
        compileToModule("4018 PNG \"strip.png\"\n1 RCDATA \"strip.png\"", blob, folder.path());
    // The PNG keyword files the bytes under Png and RCDATA files them under Data; one file may
    // back both.
    const auto png = module.find(res::ResourceType::Png, 4018);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->size(), 10u);
    EXPECT_TRUE(module.find(res::ResourceType::Data, 1).has_value());
    // The type comes from the keyword, so id 4018 exists only as Png.
    EXPECT_FALSE(module.find(res::ResourceType::Bitmap, 4018).has_value());
}

TEST(ResourceScript, DialogsKeepTheirControlsStylesAndFont) {
    std::vector<std::byte> blob;
    const auto module = compileToModule(R"(
        #define IDC_NAME 1001
        200 DIALOG DISCARDABLE 0, 0, 160, 100
        STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
        EXSTYLE WS_EX_CAPTIONOKBTN
        CAPTION "Свойства"
        FONT 8, "Tahoma"
        BEGIN
            LTEXT "&Name:", IDC_STATIC, 4, 4, 40, 10
            EDITTEXT IDC_NAME, 44, 4, 110, 12, ES_AUTOHSCROLL | NOT WS_BORDER
            AUTOCHECKBOX "Hidden", 1002, 4, 20, 80, 10
            DEFPUSHBUTTON "OK", IDOK, 40, 80, 50, 14, WS_GROUP
            CONTROL "", 1003, "msctls_trackbar32", TBS_HORZ | WS_TABSTOP, 4, 40, 150, 12
            COMBOBOX 1004, 4, 60, 70, 40, CBS_DROPDOWN
            COMBOBOX 1005, 80, 60, 70, 40
        END
        201 DIALOGEX 0, 0, 10, 10, 0
        BEGIN
        END
    )",
                                        blob);
    const auto bytes = module.find(res::ResourceType::Dialog, 200);
    ASSERT_TRUE(bytes.has_value());
    const auto t = ui::DialogTemplate::decode(*bytes);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t->caption, u"Свойства");
    EXPECT_EQ(t->fontFace, u"Tahoma");
    EXPECT_EQ(t->fontPoints, 8);
    EXPECT_EQ(t->rect, ui::Rect::fromSize(0, 0, 160, 100));
    EXPECT_TRUE(t->style & ui::style::Caption);
    EXPECT_EQ(t->exStyle, ui::kCaptionOkButton);
    // The dialog has seven controls; the empty DIALOGEX 201 is a separate resource.
    ASSERT_EQ(t->items.size(), 7u);
    // IDC_STATIC is stored as 0xFFFFFFFF, which reads back as -1, and LTEXT makes a Static
    // control.
    EXPECT_EQ(t->items[0].id, -1);
    EXPECT_EQ(t->items[0].className, u"Static");
    const auto& name = t->items[1];
    EXPECT_EQ(name.id, 1001);
    // NOT WS_BORDER clears a bit that EDITTEXT would otherwise set. TabStop and Visible are not
    // written in the script, yet they are defaults that remain.
    EXPECT_EQ(name.style & ui::style::Border, 0u);
    EXPECT_TRUE(name.style & ui::edit::style::AutoHScroll);
    EXPECT_TRUE(name.style & ui::style::TabStop);
    EXPECT_TRUE(name.style & ui::style::Visible);
    // The button kind lives in the low four bits, so it is compared under the mask 0xF rather than
    // as the whole style.
    EXPECT_EQ(t->items[3].style & 0xF, ui::button::style::DefPushButton);
    EXPECT_TRUE(t->items[3].style & ui::style::Group);
    // CONTROL takes the class name as written, with its position given after the style.
    EXPECT_EQ(t->items[4].className, u"msctls_trackbar32");
    EXPECT_EQ(t->items[4].rect, ui::Rect::fromSize(4, 40, 150, 12));
    // A combo box's kind replaces the default one; without one it is simple.
    EXPECT_EQ(t->items[5].style & ui::combobox::style::DropDownList, ui::combobox::style::DropDown);
    EXPECT_EQ(t->items[6].style & ui::combobox::style::DropDownList, ui::combobox::style::Simple);
    // A DIALOGEX with a fifth number after its rect and an empty body still compiles.
    EXPECT_TRUE(module.find(res::ResourceType::Dialog, 201).has_value());
}

TEST(ResourceScript, MenusNestPopupsAndOptions) {
    std::vector<std::byte> blob;
    const auto module = compileToModule(R"(
        300 MENU DISCARDABLE
        BEGIN
            MENUITEM "Done", IDOK
            POPUP "&Menu"
            BEGIN
                MENUITEM "&Copy", 101, CHECKED
                MENUITEM SEPARATOR
                POPUP "View" { MENUITEM "Small", 110 GRAYED }
            END
        END
    )",
                                        blob);
    const auto bytes = module.find(res::ResourceType::Menu, 300);
    ASSERT_TRUE(bytes.has_value());
    const auto items = ui::decodeMenuTemplate(*bytes);
    ASSERT_TRUE(items.ok());
    ASSERT_EQ(items->size(), 2u);
    // IDOK is a predefined name and resolves to 1.
    EXPECT_EQ((*items)[0].id, 1u);
    const auto& popup = (*items)[1];
    EXPECT_TRUE(popup.flags & ui::mf::Popup);
    ASSERT_EQ(popup.items.size(), 3u);
    // Options may follow the id after a comma (CHECKED) or without one (GRAYED).
    EXPECT_EQ(popup.items[0].flags, ui::mf::Checked);
    EXPECT_EQ(popup.items[1].flags, ui::mf::Separator);
    // The popup's third item is the nested "View" popup written with braces; its only item is the
    // grayed "Small".
    EXPECT_EQ(popup.items[2].items.at(0).flags, ui::mf::Grayed);
}

TEST(ResourceScript, MistakesNameTheirLine) {
    struct Case {
        const char* script;
        int line;
    };
    // Each case gives the line where its error must be reported. In order: the second definition
    // of id 1, the line where an unclosed string opens, an unknown resource type, an undefined
    // name, a missing file, an unknown escape, and an unclosed comment reported at its start.
    const Case cases[] = {
        {"STRINGTABLE\nBEGIN\n1 \"a\"\n1 \"b\"\nEND", 4},
        {"STRINGTABLE\nBEGIN\n1 \"open", 3},
        {"\n\n5 DIALOGUE \"x\"", 3},
        {"STRINGTABLE BEGIN\nUNDEFINED \"x\" END", 2},
        {"1 PNG \"missing.png\"", 1},
        {"STRINGTABLE BEGIN 1 \"bad \\q escape\" END", 1},
        {"/* never closed", 1},
    };
    for (const Case& c : cases) {
        try {
            (void)compileScript(c.script, ".");
            // Reaching this line means the script compiled without error, which fails the case.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line, c.line) << c.script << ": " << error.message;
        }
    }
}

TEST(ResourceModule, RefusesMalformedBlobs) {
    // Ids 1 and 2 give a blob with two entries, so there is a second entry to put out of order.
    std::vector<std::byte> blob =
        writeBlob(compileScript("STRINGTABLE BEGIN 1 \"a\" 2 \"b\" END", "."));
    const struct {
        const char* name;
        std::size_t at;
        std::byte value;
    } corruptions[] = {
        {"magic", 0, std::byte{'X'}},
        {"version", 4, std::byte{9}},
        {"count past the end", 8, std::byte{0xFF}},
        {"offset past the end", 12 + 8, std::byte{0xFF}},
        {"unsorted ids", 12 + 16 + 4, std::byte{0}},
    };
    for (const auto& c : corruptions) {
        // Each corruption starts from a fresh copy, so only one byte differs from the valid blob.
        std::vector<std::byte> bad = blob;
        bad[c.at] = c.value;
        EXPECT_EQ(res::ResourceModule::fromBlob(bad).error(), err::BadFormat) << c.name;
    }
    // A blob cut to 5 bytes ends inside the version field and must also be refused.
    EXPECT_EQ(res::ResourceModule::fromBlob(std::span(blob).first(5)).error(), err::BadFormat);
}

}  // namespace
}  // namespace zavro::rc
