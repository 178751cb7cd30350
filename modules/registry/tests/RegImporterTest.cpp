/*
 * Checks RegImporter against .reg content given as bytes or as a file: version 5 files in UTF-16
 * with a byte-order mark, and REGEDIT4 files in the ANSI code page. The tests cover each value
 * form, missing key levels, key lines that name no key, files refused outright, bad lines that
 * stop an import part way, input read through a fixed-size window, and a round trip through
 * RegExporter. Results are read back with the fixture's value(), which gives nothing when a key or
 * value is absent.
 */
#include <gtest/gtest.h>

#include "RegFilesFixture.h"
#include "platform/text/Format.h"
#include "registry/RegExporter.h"
#include "registry/RegImporter.h"

namespace zavro::registryfolders {
namespace {

namespace type = registry::type;
using registry::RootKey;

// The first line a version 5 file must have, plus the empty line after it.
constexpr std::u16string_view kHeader5 = u"Windows Registry Editor Version 5.00\r\n\r\n";

class RegImporterTest : public RegFilesTest {
protected:
    // importText sends the text as a UTF-16 file with its byte-order mark. importRaw passes bytes
    // unchanged, for REGEDIT4 text and malformed input.
    RegFileStatus importText(std::u16string_view text) { return importRaw(utf16File(text)); }
    RegFileStatus importRaw(const std::string& content) {
        return RegImporter(*m_store).importBytes(
            std::as_bytes(std::span(content.data(), content.size())));
    }
};

TEST_F(RegImporterTest, Version5FileCreatesMissingLevelsAndWritesEveryType) {
    // The lines mix forms the parser must accept: spaces around = and :, keywords and hex digits
    // in either case, continuation lines with spaces before commas or a tab indent, an empty hex
    // list, a root name in lower case, and a last line with no line end.
    const RegFileStatus status =
        importText(std::u16string(kHeader5) +
                   u"[HKEY_LOCAL_MACHINE\\Software\\New]\r\n"
                   u"@=\"unnamed\"\r\n"
                   u"\"Str\"=\"a \\\"quoted\\\" C:\\\\path\"\r\n"
                   u"\"a\\\"b\\\\c\\n\" = DWORD : 0000ABcd\r\n"
                   u"\"Bin\"=hex:00,01,\\\r\n  02 , 03,\\\r\n\t04\r\n"
                   u"\"Multi\"=hex(7):61,00,00,00,00,00\r\n"
                   u"\"Res\"=HEX(8):ff\r\n"
                   u"\"Empty\"=hex:\r\n"
                   u"\r\n"
                   u"[hkey_current_user\\\u041f\u0430\u043f\u043a\u0430]\r\n"
                   u"\"\u0418\u043c\u044f\"=\"\u0417\u043d\u0430\u0447\u0435\u043d\u0438\u0435\"");
    ASSERT_TRUE(status.ok()) << status.messageId;

    struct Expected {
        RootKey root;
        WStringView path, name;
        registry::ValueType type;
        std::vector<std::byte> data;
    };
    // DWORD 0000ABcd is stored little-endian as cd ab 00 00. @ becomes the empty name, and hex:
    // with nothing after it still makes a Binary value of no bytes.
    const Expected expected[] = {
        {RootKey::LocalMachine, u"Software\\New", u"", type::Sz, utf16z(u"unnamed")},
        {RootKey::LocalMachine, u"Software\\New", u"Str", type::Sz,
         utf16z(u"a \"quoted\" C:\\path")},
        // In names only \\ and \" are escapes; other backslashes stay.
        {RootKey::LocalMachine, u"Software\\New", u"a\"b\\c\\n", type::Dword,
         bytes(std::string_view("\xcd\xab\0\0", 4))},
        {RootKey::LocalMachine, u"Software\\New", u"Bin", type::Binary,
         bytes(std::string_view("\0\x01\x02\x03\x04", 5))},
        {RootKey::LocalMachine, u"Software\\New", u"Multi", type::MultiSz,
         bytes(std::string_view("a\0\0\0\0\0", 6))},
        {RootKey::LocalMachine, u"Software\\New", u"Res", type::ResourceList, bytes("\xff")},
        {RootKey::LocalMachine, u"Software\\New", u"Empty", type::Binary, {}},
        {RootKey::CurrentUser, u"\u041f\u0430\u043f\u043a\u0430", u"\u0438\u043c\u044f", type::Sz,
         utf16z(u"\u0417\u043d\u0430\u0447\u0435\u043d\u0438\u0435")},
    };
    for (const Expected& e : expected) {
        // The file writes the Cyrillic value name with a capital first letter, and the lookup
        // finds it by the lowercase form.
        const auto found = value(e.path, e.name, e.root);
        ASSERT_TRUE(found) << narrow(e.name);
        EXPECT_EQ(found->type, e.type) << narrow(e.name);
        EXPECT_EQ(found->data, e.data) << narrow(e.name);
    }
}

TEST_F(RegImporterTest, Regedit4FilesAreAnsiText) {
    // "Ключ" and "Имя" in the ANSI code page (1251), as desktop tools write them.
    const std::string content =
        "REGEDIT4\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\\xCA\xEB\xFE\xF7]\r\n"
        "\"\xC8\xEC\xFF\"=\"x\"\r\n"
        "\"Bin\"=hex:de,ad,\\\r\n  be,ef\r\n"
        "\"D\"=dword:00000010\r\n";
    // dword:00000010 must be stored as 10 00 00 00, and the continued hex line as de ad be ef.
    ASSERT_TRUE(importRaw(content).ok());
    EXPECT_EQ(value(u"Software\\\u041a\u043b\u044e\u0447", u"\u0418\u043c\u044f")->data,
              utf16z(u"x"));
    EXPECT_EQ(value(u"Software\\\u041a\u043b\u044e\u0447", u"Bin")->data,
              bytes("\xde\xad\xbe\xef"));
    EXPECT_EQ(value(u"Software\\\u041a\u043b\u044e\u0447", u"D")->data,
              bytes(std::string_view("\x10\0\0\0", 4)));
}

TEST_F(RegImporterTest, KeyLinesThatNameNoKeySkipTheirValues) {
    // A key line that names an unknown root, or has text right after its closing bracket, sets no
    // key, and the values after it are skipped up to the next good key line. A space and text
    // after the bracket are accepted. The import as a whole still succeeds.
    const RegFileStatus status = importText(std::u16string(kHeader5) +
                                            u"[HKEY_NOWHERE\\Software]\r\n"
                                            u"\"lost1\"=\"x\"\r\n"
                                            u"[HKEY_LOCAL_MACHINE\\Bad]junk\r\n"
                                            u"\"lost2\"=\"x\"\r\n"
                                            u"[HKEY_LOCAL_MACHINE\\Good] comment\r\n"
                                            u"\"kept\"=\"x\"\r\n");
    ASSERT_TRUE(status.ok());
    // Neither the unknown root's path nor either reading of the bad line is created under
    // LOCAL_MACHINE.
    EXPECT_FALSE(m_store->root(RootKey::LocalMachine).open(u"Software").ok());
    EXPECT_FALSE(m_store->root(RootKey::LocalMachine).open(u"Bad]junk").ok());
    EXPECT_FALSE(m_store->root(RootKey::LocalMachine).open(u"Bad").ok());
    EXPECT_TRUE(value(u"Good", u"kept"));
}

TEST_F(RegImporterTest, FilesThatAreNotRegistryFilesAreRefused) {
    // Refused: a version 4.00 header, a byte-order mark alone, no bytes at all, REGEDIT without
    // the 4, and a header that is not the first line.
    const std::string cases[] = {
        utf16File(u"Windows Registry Editor Version 4.00\r\n[HKEY_LOCAL_MACHINE\\X]\r\n"),
        utf16File(u""),
        "",
        "REGEDIT\r\n[HKEY_LOCAL_MACHINE\\X]\r\n",
        "[HKEY_LOCAL_MACHINE\\X]\r\nREGEDIT4\r\n",
    };
    for (const std::string& content : cases) {
        const RegFileStatus status = importRaw(content);
        EXPECT_EQ(status.messageId, ids::NotARegFile) << content;
        EXPECT_EQ(regFileText(status), u"Указанный файл не является файлом разделов Реестра");
    }
    // A refused file writes nothing, not even the key on its first key line.
    EXPECT_FALSE(m_store->root(RootKey::LocalMachine).open(u"X").ok());
    // A file that cannot be opened gets a different message from one that is not a registry file.
    EXPECT_EQ(RegImporter(*m_store).importFile(m_dir / "missing.reg").messageId,
              ids::OpenRegFileError);
}

TEST_F(RegImporterTest, AnUnparsableLineStopsTheImportAndKeepsWhatCameBefore) {
    // Each line is refused: this hex(2) value, dwords of seven or nine digits, the qword keyword,
    // a lone hex digit, a name with no =, and a comment line.
    const std::u16string_view badLines[] = {
        u"\"bad\"=hex(2):41,00,00,00",
        u"\"bad\"=dword:1234567",
        u"\"bad\"=dword:123456789",
        u"\"bad\"=qword:1",
        u"\"bad\"=hex:4",
        u"\"bad\" \"x\"",
        u"; a comment",
    };
    for (const std::u16string_view bad : badLines) {
        SCOPED_TRACE(narrow(bad));
        // Deleting K gives each case an empty start; on the first pass K does not exist yet, so
        // the delete may fail.
        ASSERT_TRUE(m_store->root(RootKey::LocalMachine).deleteKey(u"K").ok() ||
                    !m_store->root(RootKey::LocalMachine).open(u"K").ok());
        const RegFileStatus status = importText(std::u16string(kHeader5) +
                                                u"[HKEY_LOCAL_MACHINE\\K]\r\n\"before\"=\"1\"\r\n" +
                                                std::u16string(bad) + u"\r\n\"after\"=\"2\"\r\n");
        // The import stops at the bad line. What came before stays written, the bad value and
        // everything after it are not, and the status reports that the file is not a registry
        // file.
        EXPECT_EQ(status.messageId, ids::NotARegFile);
        EXPECT_TRUE(value(u"K", u"before"));
        EXPECT_FALSE(value(u"K", u"bad"));
        EXPECT_FALSE(value(u"K", u"after"));
    }
    // A file cut short inside a line is not taken as complete either.
    const RegFileStatus cut =
        importText(std::u16string(kHeader5) +
                   u"[HKEY_LOCAL_MACHINE\\Cut]\r\n\"a\"=\"1\"\r\n\"b\"=\"unterminated");
    // The last line opens a string that the end of the file cuts off.
    EXPECT_EQ(cut.messageId, ids::NotARegFile);
    EXPECT_TRUE(value(u"Cut", u"a"));
    EXPECT_FALSE(value(u"Cut", u"b"));
}

TEST_F(RegImporterTest, LinesAcrossWindowBoundariesAndLongerThanAWindow) {
    // Values of many lengths put window ends at every kind of place inside the lines; one value
    // is several windows long. The text is ASCII, so it makes a file of either format.
    std::u16string text = u"[HKEY_LOCAL_MACHINE\\Windows]\r\n";
    std::vector<std::pair<WString, registry::Value>> written;
    // Binary values of 0 to 60 bytes, strings of 0 to 36 letters and fixed dwords, taken in turn,
    // give 1500 lines of many lengths; std::byte keeps the low eight bits of i + j.
    for (std::uint32_t i = 0; i < 1500; ++i) {
        const WString name = text::format(u"value %u", i);
        std::vector<std::byte> data(i % 61);
        for (std::size_t j = 0; j < data.size(); ++j)
            data[j] = std::byte(i + j);
        const registry::ValueType t = i % 3 == 0   ? type::Binary
                                      : i % 3 == 1 ? type::Sz
                                                   : type::Dword;
        if (t == type::Sz)
            data = utf16z(WString(i % 37, u'a' + i % 26));
        if (t == type::Dword)
            data = bytes(std::string_view("\x01\x02\x03\x04", 4));
        text += RegExporter::valueText(name, false, t, data);
        written.push_back({name, {t, data}});
    }
    // std::byte keeps the low eight bits of j × 13, so the 40000 bytes repeat a pattern that shows
    // any shifted or lost byte.
    std::vector<std::byte> huge(40000);
    for (std::size_t j = 0; j < huge.size(); ++j)
        huge[j] = std::byte(j * 13);
    text += RegExporter::valueText(u"huge", false, type::Binary, huge);
    written.push_back({u"huge", {type::Binary, huge}});
    text += u"\"last\"=\"end\"";  // no line end at the end of the file
    written.push_back({u"last", {type::Sz, utf16z(u"end")}});

    // The same values as a UTF-16 version 5 file and as a REGEDIT4 file; narrow leaves ASCII as it
    // is, so both hold the same text.
    const std::string files[] = {utf16File(std::u16string(kHeader5) + text),
                                 "REGEDIT4\r\n\r\n" + narrow(text)};
    for (const std::string& content : files) {
        SCOPED_TRACE(content.substr(0, 8));
        ASSERT_TRUE(m_store->root(RootKey::LocalMachine).deleteKey(u"Windows").ok() ||
                    !m_store->root(RootKey::LocalMachine).open(u"Windows").ok());
        const auto file = m_dir / "windows.reg";
        writeFile(file, content);
        // A file larger than four windows makes the import read across several of them.
        ASSERT_GT(std::filesystem::file_size(file), 4 * RegImporter::kWindowBytes);
        RegImporter importer(*m_store);
        const RegFileStatus status = importer.importFile(file);
        ASSERT_TRUE(status.ok()) << status.messageId;
        // 1500 numbered values plus huge and last make 1502.
        EXPECT_EQ(importer.valuesWritten(), written.size());
        for (const auto& [name, expected] : written) {
            const auto found = value(u"Windows", name);
            ASSERT_TRUE(found) << narrow(name);
            EXPECT_EQ(found->type, expected.type) << narrow(name);
            EXPECT_EQ(found->data, expected.data) << narrow(name);
        }
    }
}

// Values go out through exportKeys, the key is deleted, and the file comes back through
// importFile. Each value must return with the same name, type and data, in the order it was set.
// Sub\Deeper has no values, so only its key line carries it through the file.
TEST_F(RegImporterTest, ExportedKeysImportToTheSameValues) {
    registry::Key source = key(u"Round\\Trip");
    const std::vector<std::pair<WString, registry::Value>> values = {
        {u"", {type::Sz, utf16z(u"unnamed")}},
        {u"quote\" and \\ back", {type::Sz, utf16z(u"\"\\\" \\\\")}},
        {u"dword", {type::Dword, bytes("\x01\x02\x03\x04")}},
        {u"binary", {type::Binary, bytes("\x00\xff\x10")}},
        {u"multi", {type::MultiSz, utf16z(std::u16string_view(u"a\0b\0", 4))}},
        {u"resources", {type::ResourceList, bytes("\x01\x02")}},
        {WString(1000, u'L'), {type::Binary, std::vector<std::byte>(10000, std::byte{7})}},
    };
    for (const auto& [name, v] : values)
        ASSERT_TRUE(source.setValue(name, v.type, v.data).ok());
    key(u"Round\\Trip\\Sub\\Deeper");

    const auto file = m_dir / "trip.reg";
    ASSERT_TRUE(RegExporter(*m_store)
                    .exportKeys(std::vector<ExportKey>{{RootKey::LocalMachine, u"Round"}}, file)
                    .ok());
    ASSERT_TRUE(m_store->root(RootKey::LocalMachine).deleteKey(u"Round").ok());
    ASSERT_TRUE(RegImporter(*m_store).importFile(file).ok());

    registry::Key imported = m_store->root(RootKey::LocalMachine).open(u"Round\\Trip").value();
    // Reading by index requires the values to come back in the order they were set.
    for (std::uint32_t i = 0; i < values.size(); ++i) {
        const auto found = imported.enumValue(i);
        ASSERT_TRUE(found.ok()) << i;
        EXPECT_EQ(found->name, values[i].first) << i;
        EXPECT_EQ(found->type, values[i].second.type) << i;
        EXPECT_EQ(found->data, values[i].second.data) << i;
    }
    EXPECT_TRUE(imported.open(u"Sub\\Deeper").ok());
}

}  // namespace
}  // namespace zavro::registryfolders
