#include <fstream>

#include <gtest/gtest.h>

#include "BlobWriter.h"
#include "ResourceScript.h"
#include "ScriptLexer.h"
#include "platform/res/ResourceModule.h"
#include "testing/TempDir.h"

namespace zavro::rc {
namespace {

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
    EXPECT_EQ(module.string(710), u"Предупреждение");
    EXPECT_EQ(module.string(711), u"ОШИБКА");
    EXPECT_EQ(module.string(4371), u"Невозможно записать поверх файла ' %s'. ");
    EXPECT_EQ(module.string(5), u"say \"hi\"\n\ttab\\");
    EXPECT_EQ(module.string(6), u"");
    EXPECT_EQ(module.string(16), u"hex id");
    EXPECT_FALSE(module.string(7).has_value());
}

TEST(ResourceScript, FilesAreIncludedByType) {
    testing::TempDir folder;
    std::ofstream(folder / "strip.png", std::ios::binary) << "\x89PNG-bytes";
    std::vector<std::byte> blob;
    const auto module =
        compileToModule("4018 PNG \"strip.png\"\n1 RCDATA \"strip.png\"", blob, folder.path());
    const auto png = module.find(res::ResourceType::Png, 4018);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->size(), 10u);
    EXPECT_TRUE(module.find(res::ResourceType::Data, 1).has_value());
    EXPECT_FALSE(module.find(res::ResourceType::Bitmap, 4018).has_value());
}

TEST(ResourceScript, MistakesNameTheirLine) {
    struct Case {
        const char* script;
        int line;
    };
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
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line, c.line) << c.script << ": " << error.message;
        }
    }
}

TEST(ResourceModule, RefusesMalformedBlobs) {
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
        std::vector<std::byte> bad = blob;
        bad[c.at] = c.value;
        EXPECT_EQ(res::ResourceModule::fromBlob(bad).error(), err::BadFormat) << c.name;
    }
    EXPECT_EQ(res::ResourceModule::fromBlob(std::span(blob).first(5)).error(), err::BadFormat);
}

}  // namespace
}  // namespace zavro::rc
