/*
 * Checks how RegExporter turns registry values and keys into .reg text. The static valueText
 * builds one value line per type, while exportKeys and exportRegistry walk keys in the fixture's
 * store and write UTF-16 files that open with the version 5 header. The cases cover escaping, hex
 * line wrapping, the order keys are written in, the unnamed value, large values, cancellation
 * through the callback given to the constructor, and failures that must leave an earlier file
 * untouched.
 */
#include <gtest/gtest.h>

#include "RegFilesFixture.h"
#include "registry/RegExporter.h"

namespace zavro::registryfolders {
namespace {

namespace type = registry::type;
using registry::RootKey;

TEST(RegExporterText, ValueLinesByType) {
    // Bytes 0 through 29 make each wrapping point visible in the expected text.
    std::vector<std::byte> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.push_back(std::byte(i));
    std::vector<std::byte> fifty(50, std::byte{0xAB});
    struct Case {
        const char* what;
        WStringView name;
        registry::ValueType type;
        std::vector<std::byte> data;
        WStringView expected;
    };
    // Dword data, four little-endian bytes, is written as eight hex digits, while a big-endian
    // dword keeps its byte order. Strings escape backslash and quote. MultiSz and ResourceList
    // become hex(7) and hex(8), and None and Qword become plain hex. Wrapping puts 23 bytes on the
    // first line and up to 25 on each later one; a broken line ends in a comma and backslash, and
    // the next starts with two spaces. So 30 bytes give 23 + 7, and 50 give 23 + 25 + 2.
    const Case cases[] = {
        {"dword 1", u"n", type::Dword, bytes(std::string_view("\x01\0\0\0", 4)),
         u"\"n\"=dword:00000001\r\n"},
        {"dword", u"n", type::Dword, bytes("\x78\x56\x34\x12"), u"\"n\"=dword:12345678\r\n"},
        {"big-endian", u"n", type::DwordBigEndian, bytes("\x12\x34\xab\xcd"),
         u"\"n\"=dword:1234ABCD\r\n"},
        {"string", u"n", type::Sz, utf16z(u"C:\\a \"q\""), u"\"n\"=\"C:\\\\a \\\"q\\\"\"\r\n"},
        {"expand string", u"n", type::ExpandSz, utf16z(u"%x%"), u"\"n\"=\"%x%\"\r\n"},
        {"link", u"n", type::Link, utf16z(u"l"), u"\"n\"=\"l\"\r\n"},
        {"name escapes", u"a\"b\\c", type::Sz, utf16z(u""), u"\"a\\\"b\\\\c\"=\"\"\r\n"},
        {"multi-string", u"m", type::MultiSz, bytes(std::string_view("a\0\0\0\0\0", 6)),
         u"\"m\"=hex(7):61,00,00,00,00,00\r\n"},
        {"resource list", u"r", type::ResourceList, bytes("\x01"), u"\"r\"=hex(8):01\r\n"},
        {"none", u"z", type::None, bytes("\xff"), u"\"z\"=hex:FF\r\n"},
        {"qword", u"q", type::Qword, bytes("\x01\x02"), u"\"q\"=hex:01,02\r\n"},
        {"empty binary", u"e", type::Binary, {}, u"\"e\"=hex:\r\n"},
        {"30 bytes", u"b", type::Binary, thirty,
         u"\"b\"=hex:00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,10,11,12,13,14,15,16,\\\r\n"
         u"  17,18,19,1A,1B,1C,1D\r\n"},
        {"50 bytes", u"b", type::Binary, fifty,
         u"\"b\"=hex:AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,\\\r\n"
         u"  AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,AB,\\\r\n"
         u"  AB,AB\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegExporter::valueText(c.name, false, c.type, c.data), c.expected) << c.what;
    }
    // The second argument marks the unnamed value, which is written as @ instead of a quoted name.
    EXPECT_EQ(RegExporter::valueText(u"", true, type::Sz, utf16z(u"d")), u"@=\"d\"\r\n");
}

TEST_F(RegFilesTest, ExportWritesKeysDepthFirstInUtf16) {
    // key() creates the missing levels, so beta comes into being with no values of its own.
    registry::Key top = key(u"Software\\Test");
    ASSERT_TRUE(top.setValue(u"", type::Sz, utf16z(u"default")).ok());
    ASSERT_TRUE(top.setValue(u"Count", type::Dword, bytes(std::string_view("\x01\0\0\0", 4))).ok());
    ASSERT_TRUE(
        key(u"Software\\Test\\beta\\Deep").setValue(u"x", type::Binary, bytes("\x01")).ok());
    key(u"Software\\Test\\Alpha");
    // A value named "Default" stands for the unnamed value...
    ASSERT_TRUE(key(u"Software\\Test\\Alpha").setValue(u"Default", type::Sz, utf16z(u"d")).ok());

    const auto file = m_dir / "out.reg";
    // The requested path has a doubled separator, a trailing one and different case. The headers
    // keep the requested case but with single separators and none at the end; child names keep
    // their stored case.
    const RegFileStatus status = RegExporter(*m_store).exportKeys(
        std::vector<ExportKey>{{RootKey::LocalMachine, u"software\\\\Test\\"}}, file);
    ASSERT_TRUE(status.ok()) << status.messageId;
    // A header is followed by its key's values and two empty lines, then by each subkey with its
    // whole subtree before the next sibling, so beta\Deep comes right after beta. A key with no
    // values, like beta, still gets its header.
    EXPECT_EQ(readFile(file), utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                        u"[HKEY_LOCAL_MACHINE\\software\\Test]\r\n"
                                        u"@=\"default\"\r\n"
                                        u"\"Count\"=dword:00000001\r\n"
                                        u"\r\n\r\n"
                                        u"[HKEY_LOCAL_MACHINE\\software\\Test\\Alpha]\r\n"
                                        u"@=\"d\"\r\n"
                                        u"\r\n\r\n"
                                        u"[HKEY_LOCAL_MACHINE\\software\\Test\\beta]\r\n"
                                        u"\r\n\r\n"
                                        u"[HKEY_LOCAL_MACHINE\\software\\Test\\beta\\Deep]\r\n"
                                        u"\"x\"=hex:01\r\n"
                                        u"\r\n\r\n"));

    // ...but not when the key has an unnamed value too: both are kept apart.
    ASSERT_TRUE(key(u"Software\\Test\\Alpha").setValue(u"", type::Sz, utf16z(u"u")).ok());
    // Exporting Alpha alone shows the named Default and the unnamed value on lines of their own.
    ASSERT_TRUE(
        RegExporter(*m_store)
            .exportKeys(std::vector<ExportKey>{{RootKey::LocalMachine, u"Software\\Test\\Alpha"}},
                        file)
            .ok());
    EXPECT_EQ(readFile(file), utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                        u"[HKEY_LOCAL_MACHINE\\Software\\Test\\Alpha]\r\n"
                                        u"\"Default\"=\"d\"\r\n"
                                        u"@=\"u\"\r\n"
                                        u"\r\n\r\n"));
}

TEST_F(RegFilesTest, ExportWritesLargeValuesWholeAndKeepsGoing) {
    registry::Key big = key(u"Big");
    const std::vector<std::byte> large(5000, std::byte{0x11});
    // A 300-character name and 5000 bytes of data make one very long value; the dword after it
    // must still be written.
    ASSERT_TRUE(big.setValue(WString(300, u'n'), type::Binary, large).ok());
    ASSERT_TRUE(big.setValue(u"after", type::Dword, bytes("\x02\0\0\0")).ok());
    const auto file = m_dir / "big.reg";
    ASSERT_TRUE(RegExporter(*m_store)
                    .exportKeys(std::vector<ExportKey>{{RootKey::LocalMachine, u"Big"}}, file)
                    .ok());
    const std::string content = readFile(file);
    EXPECT_NE(content.find(utf16Text(u"\"after\"=dword:00000002\r\n")), std::string::npos);
    // 5000 bytes: 23 on the first line, 199 lines of 25, and 2 on the last.
    const std::string lastBytes = utf16Text(u",\\\r\n  11,11\r\n\"after\"");
    EXPECT_NE(content.find(lastBytes), std::string::npos);
}

TEST_F(RegFilesTest, ExportOfTheWholeRegistryAndItsFailures) {
    key(u"A", RootKey::Users);
    key(u"B", RootKey::ClassesRoot);
    const auto file = m_dir / "all.reg";
    ASSERT_TRUE(RegExporter(*m_store).exportRegistry(file).ok());
    const std::string whole = readFile(file);
    // The five roots come in this order, each with a header even when empty (LOCAL_MACHINE has no
    // keys here), and each is followed by its subkeys.
    EXPECT_EQ(whole, utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                               u"[HKEY_CLASSES_ROOT]\r\n\r\n\r\n"
                               u"[HKEY_CLASSES_ROOT\\B]\r\n\r\n\r\n"
                               u"[HKEY_CURRENT_USER]\r\n\r\n\r\n"
                               u"[HKEY_LOCAL_MACHINE]\r\n\r\n\r\n"
                               u"[HKEY_USERS]\r\n\r\n\r\n"
                               u"[HKEY_USERS\\A]\r\n\r\n\r\n"));

    // A cancelled or failed export leaves the earlier file alone and no temporary behind.
    int asked = 0;
    // The callback returns true on its third call; asked staying at 3 shows the export stops there
    // and asks no more.
    const RegFileStatus cancelled =
        RegExporter(*m_store, [&] { return ++asked == 3; }).exportRegistry(file);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(asked, 3);
    // One missing key among those requested fails the whole export, with the message id and error
    // shown.
    const RegFileStatus missing = RegExporter(*m_store).exportKeys(
        std::vector<ExportKey>{{RootKey::Users, u"A"}, {RootKey::Users, u"Missing"}}, file);
    EXPECT_EQ(missing.messageId, ids::CannotOpenSelectedKey);
    EXPECT_EQ(missing.error, err::FileNotFound);
    EXPECT_EQ(regFileText(missing), u"Невозможно открыть выделенный раздел.");
    std::vector<std::string> names;
    // Collects every name containing .reg, so any leftover file beside all.reg would show up.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
        if (entry.path().filename().string().find(".reg") != std::string::npos) {
            names.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(names, std::vector<std::string>{"all.reg"});
    // The content of the first export survives both the cancelled and the failed attempt.
    EXPECT_EQ(readFile(file), whole);

    // A folder that does not exist gives WriteError, with the error reported as FileNotFound.
    const RegFileStatus unwritable =
        RegExporter(*m_store).exportRegistry(m_dir / "no" / "such.reg");
    EXPECT_EQ(unwritable.messageId, ids::WriteError);
    EXPECT_EQ(unwritable.error, err::FileNotFound);
}

}  // namespace
}  // namespace zavro::registryfolders
