/*
 * Tests the mapping between plain and encrypted file names. Encryption replaces the last dot in
 * the file name with an underscore and appends ".zxf", and the text after that dot is kept as the
 * extension. Decryption takes the encrypted name and that extension and rebuilds the original
 * name.
 */
#include <gtest/gtest.h>

#include "crypt/CipherNames.h"
#include "platform/text/Utf.h"

namespace zavro::crypt {
namespace {

TEST(CipherNames, EncryptedAndDecryptedNames) {
    struct Case {
        WStringView original;
        WStringView encrypted;
        WStringView extension;
    };
    // Dots in folder names are ignored. Only the file name's last dot counts: "archive.tar.gz"
    // keeps "tar". A leading dot is treated as an extension dot as well.
    const Case cases[] = {
        {u"\\My Documents\\report.doc", u"\\My Documents\\report_doc.zxf", u"doc"},
        {u"\\My Documents\\README", u"\\My Documents\\README.zxf", u""},
        {u"\\Folder.With.Dots\\plain", u"\\Folder.With.Dots\\plain.zxf", u""},
        {u"\\a\\archive.tar.gz", u"\\a\\archive.tar_gz.zxf", u"gz"},
        {u"\\a\\.hidden", u"\\a\\_hidden.zxf", u"hidden"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encryptedName(c.original), c.encrypted) << text::toUtf8(c.original);
        EXPECT_EQ(fileExtension(c.original), c.extension) << text::toUtf8(c.original);
        // Every case must survive the full round trip back to the original name.
        EXPECT_EQ(decryptedName(c.encrypted, c.extension), c.original) << text::toUtf8(c.original);
    }
}

TEST(CipherNames, DecryptedNameRules) {
    // The "_ext" suffix is compared without regard to case, and missing it is no error.
    EXPECT_EQ(decryptedName(u"\\x\\REPORT_DOC.ZXF", u"doc"), u"\\x\\REPORT.doc");
    // Without a matching suffix, the stored extension is simply appended to the base.
    EXPECT_EQ(decryptedName(u"\\x\\renamed.zxf", u"doc"), u"\\x\\renamed.doc");
    // An empty extension only strips ".zxf", so "_doc" stays in the name.
    EXPECT_EQ(decryptedName(u"\\x\\report_doc.zxf", u""), u"\\x\\report_doc");
    // Only the final extension counts, compared without regard to case.
    EXPECT_TRUE(hasEncryptedExtension(u"\\a.ZXF"));
    EXPECT_FALSE(hasEncryptedExtension(u"\\a.zxf.txt"));
}

}  // namespace
}  // namespace zavro::crypt
