/*
 * Turns a plain file name into its encrypted name and back. The extension's dot becomes "_" and
 * ".zxf" is appended, so "\\Docs\\report.doc" becomes "\\Docs\\report_doc.zxf". decryptedName
 * reverses this using the extension kept in the file's header, and matches suffixes without regard
 * to case.
 */
#include "crypt/CipherNames.h"

#include "platform/text/Case.h"

namespace zavro::crypt {

namespace {

constexpr WStringView kEncryptedExtension = u".zxf";

// The position of the dot of the file name's extension, or npos.
std::size_t extensionDot(WStringView path) noexcept {
    const std::size_t slash = path.rfind(u'\\');
    const std::size_t dot = path.rfind(u'.');
    // A dot before the last backslash lies in a folder name, so "\\a.b\\file" has no extension.
    if (dot == WStringView::npos || (slash != WStringView::npos && dot < slash)) {
        return WStringView::npos;
    }
    return dot;
}

}  // namespace

WString encryptedName(WStringView path) {
    WString name(path);
    const std::size_t dot = extensionDot(path);
    if (dot != WStringView::npos)
        name[dot] = u'_';
    return name + WString(kEncryptedExtension);
}

WString decryptedName(WStringView path, WStringView extension) {
    WStringView base = path;
    if (text::endsWithNoCase(base, kEncryptedExtension)) {
        base.remove_suffix(kEncryptedExtension.size());
    }
    const WString suffix = u"_" + WString(extension);
    // A base without the "_ext" suffix keeps its whole name: "x.zxf" with "doc" gives "x.doc", and
    // with an empty extension gives just "x".
    if (!extension.empty() && text::endsWithNoCase(base, suffix))
        base.remove_suffix(suffix.size());
    WString name(base);
    if (!extension.empty())
        name += u"." + WString(extension);
    return name;
}

WString fileExtension(WStringView path) {
    const std::size_t dot = extensionDot(path);
    // Only the text after the last dot counts: "a.tar.gz" gives "gz".
    return dot == WStringView::npos ? WString() : WString(path.substr(dot + 1));
}

bool hasEncryptedExtension(WStringView path) noexcept {
    return text::endsWithNoCase(path, kEncryptedExtension);
}

}  // namespace zavro::crypt
