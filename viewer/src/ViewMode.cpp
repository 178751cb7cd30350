/*
 * Picks a view mode for a file. The name's extension is looked up first, then an RTF signature in
 * the first bytes. After that, a byte-order mark or the share of printable bytes decides between
 * Unicode text, ANSI text and hex. resolveViewMode runs this choice only for Automatic, and turns
 * a requested Unicode view without the mark into ANSI text.
 */
#include "ViewMode.h"

#include <array>
#include <cstdint>

#include "platform/text/Case.h"

namespace zavro::viewer {

namespace {

struct ExtensionMode {
    WStringView extension;
    ViewMode mode;
};

constexpr std::array kExtensionModes{
    ExtensionMode{u"htm", ViewMode::Html},     ExtensionMode{u"html", ViewMode::Html},
    ExtensionMode{u"rtf", ViewMode::RichText}, ExtensionMode{u"pwi", ViewMode::InkNote},
    ExtensionMode{u"bmp", ViewMode::Picture},  ExtensionMode{u"2bp", ViewMode::Picture},
    ExtensionMode{u"jpg", ViewMode::Picture},  ExtensionMode{u"jpeg", ViewMode::Picture},
    ExtensionMode{u"png", ViewMode::Picture},  ExtensionMode{u"xbm", ViewMode::Picture},
    ExtensionMode{u"gif", ViewMode::Picture},
};

// The extension is the text after the last dot, compared without case; a name without a dot gets
// no mode from its name.
ViewMode modeByName(WStringView fileName) noexcept {
    const std::size_t dot = fileName.rfind(u'.');
    if (dot == WStringView::npos)
        return ViewMode::Automatic;
    const WStringView extension = fileName.substr(dot + 1);
    for (const ExtensionMode& entry : kExtensionModes) {
        if (text::equalsNoCase(extension, entry.extension))
            return entry.mode;
    }
    return ViewMode::Automatic;
}

// Compares the first five bytes with {\rtf after lowering ASCII capitals, so {\RTF1 counts too.
bool startsWithRtf(std::span<const std::byte> head) noexcept {
    constexpr std::string_view kSignature = "{\\rtf";
    if (head.size() < kSignature.size())
        return false;
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        auto c = static_cast<char>(head[i]);
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kSignature[i])
            return false;
    }
    return true;
}

}  // namespace

bool startsWithByteOrderMark(std::span<const std::byte> bytes) noexcept {
    return bytes.size() >= 2 && bytes[0] == std::byte{0xFF} && bytes[1] == std::byte{0xFE};
}

// Bytes of 128 and up are skipped but still count in the total, and tab, LF and CR count as
// printable. Any other control byte rejects at once. With 1000 bytes, 950 printable gives 9000 <
// 9500, true; 900 gives 9000 < 9000, false; an empty head gives false.
bool looksLikePlainText(std::span<const std::byte> head) noexcept {
    std::size_t printable = 0;
    for (std::byte b : head) {
        const auto c = static_cast<std::uint8_t>(b);
        if (c >= 128)
            continue;
        if (c < 32 && c != '\t' && c != '\n' && c != '\r')
            return false;
        ++printable;
    }
    return head.size() * 9 < printable * 10;
}

ViewMode chooseViewMode(WStringView fileName, std::span<const std::byte> head,
                        bool pictureFailed) noexcept {
    ViewMode byName = modeByName(fileName);
    // A known extension wins over the content, so a .htm file starting with {\rtf stays HTML.
    if (byName == ViewMode::Automatic && startsWithRtf(head))
        byName = ViewMode::RichText;
    if (byName == ViewMode::Picture && pictureFailed)
        byName = ViewMode::Automatic;
    if (byName != ViewMode::Automatic)
        return byName;
    if (startsWithByteOrderMark(head))
        return ViewMode::UnicodeText;
    return looksLikePlainText(head) ? ViewMode::AnsiText : ViewMode::Hex;
}

ViewMode resolveViewMode(ViewMode requested, WStringView fileName, std::span<const std::byte> head,
                         bool pictureFailed) noexcept {
    if (requested == ViewMode::Automatic)
        return chooseViewMode(fileName, head, pictureFailed);
    if (requested == ViewMode::UnicodeText && !startsWithByteOrderMark(head))
        return ViewMode::AnsiText;
    return requested;
}

}  // namespace zavro::viewer
