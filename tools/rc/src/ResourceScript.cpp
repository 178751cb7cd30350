/*
 * Compiles a resource script into a list of resources. ScriptCompiler pulls tokens one at a time
 * from ScriptLexer and keeps the next unconsumed one in m_token. Its recursive-descent methods
 * consume #define, LANGUAGE, STRINGTABLE, or an id followed by DIALOG, MENU or a file type, and
 * each method advances past exactly what it uses. Every finished resource goes into a map keyed by
 * numeric type and id, so a repeated pair is refused and run() returns them sorted by type, then
 * id. Dialogs and menus are built as ui templates and encoded, strings become UTF-16 little-endian
 * bytes, and files are copied byte for byte.
 */
#include "ResourceScript.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ScriptLexer.h"
#include "StyleNames.h"
#include "platform/text/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"

namespace zavro::rc {

namespace {

using res::ResourceType;

// Writes each UTF-16 unit low byte first, with no terminator: 'A' (0x0041) becomes 0x41, 0x00.
std::vector<std::byte> utf16Bytes(const std::string& utf8) {
    const WString text = text::fromUtf8(utf8);
    std::vector<std::byte> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::byte>(c & 0xFF));
        bytes.push_back(static_cast<std::byte>(c >> 8));
    }
    return bytes;
}

class ScriptCompiler {
public:
    // Reading the first token here lets statement() find m_token already filled on its first call.
    ScriptCompiler(std::string_view source, std::filesystem::path folder)
        : m_lexer(source), m_folder(std::move(folder)) {
        advance();
    }

    // Map iteration yields the (type, id) keys in ascending order, which gives the sorted result.
    // The data is moved out, so a compiler is good for one run only.
    std::vector<Resource> run() {
        while (m_token.kind != Token::Kind::End)
            statement();
        std::vector<Resource> out;
        for (auto& [key, data] : m_resources) {
            out.push_back({static_cast<ResourceType>(key.first), key.second, std::move(data)});
        }
        return out;
    }

private:
    void advance() { m_token = m_lexer.next(); }

    // Reports the line of the current token; add() and fileResource() take a saved line instead,
    // so their errors point at the start of the statement.
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError{m_token.line, message};
    }

    bool isWord(std::string_view word) const {
        return m_token.kind == Token::Kind::Word && m_token.text == word;
    }

    // Resource and string ids accept a number or an earlier #define. The lexer caps magnitudes at
    // 0xFFFFFFFF, so after the negative check every value fits the uint32_t.
    std::uint32_t id() {
        std::int64_t value;
        if (m_token.kind == Token::Kind::Number) {
            value = m_token.number;
        } else if (m_token.kind == Token::Kind::Word && m_defines.contains(m_token.text)) {
            value = m_defines.at(m_token.text);
        } else {
            fail("expected a number or a defined name, found '" + m_token.text + "'");
        }
        if (value < 0)
            fail("resource numbers cannot be negative");
        advance();
        return static_cast<std::uint32_t>(value);
    }

    std::string quoted() {
        if (m_token.kind != Token::Kind::String)
            fail("expected a quoted string");
        std::string text = std::move(m_token.text);
        advance();
        return text;
    }

    // Only the same type and the same id clash; dialog 200 and menu 200 can both exist.
    void add(ResourceType type, std::uint32_t resourceId, std::vector<std::byte> data, int line) {
        const auto key = std::pair(static_cast<std::uint16_t>(type), resourceId);
        if (!m_resources.emplace(key, std::move(data)).second) {
            throw ScriptError{line, "resource " + std::to_string(resourceId) + " defined twice"};
        }
    }

    // Because the value of #define is read through id(), a name may be defined by an earlier name.
    // Assigning into m_defines lets a later #define of the same name replace the earlier one.
    void statement() {
        if (isWord("#define")) {
            advance();
            if (m_token.kind != Token::Kind::Word)
                fail("expected a name after #define");
            const std::string name = m_token.text;
            advance();
            m_defines[name] = id();
        } else if (isWord("LANGUAGE")) {
            // The language of a table is the file it is compiled into; the statement is accepted
            // so that scripts keep their usual shape.
            advance();
            // Both language numbers are read and discarded; the comma between them is optional.
            id();
            if (m_token.text == ",")
                advance();
            id();
        } else if (isWord("STRINGTABLE")) {
            stringTable();
        } else {
            // The line is saved before id() consumes tokens, so a duplicate-id error names the
            // line where the statement starts.
            const int line = m_token.line;
            const std::uint32_t resourceId = id();
            // Any other word after the id goes to fileResource(), which reports an unknown type.
            if (isWord("DIALOG") || isWord("DIALOGEX"))
                dialog(resourceId, line);
            else if (isWord("MENU") || isWord("MENUEX"))
                menu(resourceId, line);
            else
                fileResource(resourceId, line);
        }
    }

    void expectPunct(std::string_view punct) {
        if (m_token.kind != Token::Kind::Punct || m_token.text != punct)
            fail("expected '" + std::string(punct) + "'");
        advance();
    }

    bool skipComma() {
        if (m_token.kind == Token::Kind::Punct && m_token.text == ",") {
            advance();
            return true;
        }
        return false;
    }

    // Braces are accepted wherever BEGIN and END are.
    bool isBegin() const { return isWord("BEGIN") || m_token.text == "{"; }
    bool isEnd() const { return isWord("END") || m_token.text == "}"; }

    // A number, a defined name or a style name; negative numbers are allowed (IDC_STATIC).
    std::int64_t value() {
        // An earlier #define is checked before the style names, so a defined name hides a style of
        // the same spelling. A style value is cast through int32_t, and casting back to uint32_t
        // keeps its bits: 0x80000000 becomes -2147483648 and returns to 0x80000000.
        std::int64_t result = 0;
        if (m_token.kind == Token::Kind::Number) {
            result = m_token.number;
        } else if (m_token.kind == Token::Kind::Word && m_defines.contains(m_token.text)) {
            result = m_defines.at(m_token.text);
        } else if (const auto named =
                       m_token.kind == Token::Kind::Word ? styleName(m_token.text) : std::nullopt) {
            result = static_cast<std::int32_t>(*named);
        } else {
            fail("expected a number or a name, found '" + m_token.text + "'");
        }
        advance();
        return result;
    }

    // Style flags joined with '|'; "NOT X" takes flags away from the defaults.
    std::uint32_t styleExpression(std::uint32_t defaults) {
        // Terms apply left to right, starting from the defaults. With defaults 0b0110, "NOT 2 | 8"
        // gives 0b0110 & ~2 = 0b0100, then | 8 = 0b1100.
        std::uint32_t bits = defaults;
        for (;;) {
            if (isWord("NOT")) {
                advance();
                bits &= ~static_cast<std::uint32_t>(value());
            } else {
                bits |= static_cast<std::uint32_t>(value());
            }
            if (m_token.kind == Token::Kind::Punct && m_token.text == "|") {
                advance();
                continue;
            }
            return bits;
        }
    }

    // The third and fourth values are width and height, not right and bottom.
    ui::Rect rectangle() {
        const auto x = static_cast<int>(value());
        expectPunct(",");
        const auto y = static_cast<int>(value());
        expectPunct(",");
        const auto cx = static_cast<int>(value());
        expectPunct(",");
        const auto cy = static_cast<int>(value());
        return ui::Rect::fromSize(x, y, cx, cy);
    }

    WString text() { return text::fromUtf8(quoted()); }

    void dialog(std::uint32_t resourceId, int line) {
        // Steps past DIALOG or DIALOGEX, then skips option words until the rectangle's first
        // number.
        advance();
        while (m_token.kind == Token::Kind::Word && !isWord("STYLE") && !isBegin() &&
               m_token.kind != Token::Kind::Number)
            advance();  // memory options
        ui::DialogTemplate t;
        t.rect = rectangle();
        if (skipComma())
            value();  // the help id of DIALOGEX
        // These defaults hold only until a STYLE statement. STYLE replaces the whole value,
        // including any Caption or SetFont bit that CAPTION or FONT set before it.
        t.style = ui::style::Popup | ui::style::Border | ui::style::SysMenu;
        while (!isBegin()) {
            if (isWord("STYLE")) {
                advance();
                t.style = styleExpression(0);
            } else if (isWord("EXSTYLE")) {
                advance();
                t.exStyle = styleExpression(0);
            } else if (isWord("CAPTION")) {
                advance();
                t.caption = text();
                t.style |= ui::style::Caption;
            } else if (isWord("FONT")) {
                advance();
                // Only the size and the face are kept. The extra values after them are read and
                // discarded.
                t.fontPoints = static_cast<int>(value());
                expectPunct(",");
                t.fontFace = text();
                while (skipComma())
                    value();  // weight, italic, character set
                t.style |= ui::ds::SetFont;
            } else if (isWord("MENU") || isWord("CLASS")) {
                // Skips the keyword and the one token that follows it; the named menu or class is
                // not recorded.
                advance();
                advance();
            } else {
                fail("unexpected '" + m_token.text + "' in a dialog");
            }
        }
        // Steps past BEGIN. Each control() call then consumes exactly one control, up to the next
        // control or END.
        advance();
        while (!isEnd()) {
            if (m_token.kind == Token::Kind::End)
                fail("DIALOG without END");
            t.items.push_back(control());
        }
        advance();
        add(ResourceType::Dialog, resourceId, t.encode(), line);
    }

    // className is the control class to create; style is added to Child | Visible; hasText tells
    // whether the statement starts with a text argument before the id.
    struct ControlKind {
        const char16_t* className;
        std::uint32_t style;
        bool hasText;
    };

    ui::DialogItemTemplate control() {
        using namespace ui;
        static const std::map<std::string, ControlKind, std::less<>> kKinds = {
            {"LTEXT", {u"Static", staticctl::style::Left | style::Group, true}},
            {"RTEXT", {u"Static", staticctl::style::Right | style::Group, true}},
            {"CTEXT", {u"Static", staticctl::style::Center | style::Group, true}},
            {"ICON", {u"Static", staticctl::style::Icon, true}},
            {"EDITTEXT", {u"Edit", edit::style::Left | style::Border | style::TabStop, false}},
            {"PUSHBUTTON", {u"Button", button::style::PushButton | style::TabStop, true}},
            {"DEFPUSHBUTTON", {u"Button", button::style::DefPushButton | style::TabStop, true}},
            {"CHECKBOX", {u"Button", button::style::CheckBox | style::TabStop, true}},
            {"AUTOCHECKBOX", {u"Button", button::style::AutoCheckBox | style::TabStop, true}},
            {"STATE3", {u"Button", button::style::ThreeState | style::TabStop, true}},
            {"AUTO3STATE", {u"Button", button::style::AutoThreeState | style::TabStop, true}},
            {"RADIOBUTTON", {u"Button", button::style::RadioButton, true}},
            {"AUTORADIOBUTTON", {u"Button", button::style::AutoRadioButton, true}},
            {"GROUPBOX", {u"Button", button::style::GroupBox, true}},
            {"LISTBOX", {u"ListBox", listbox::style::Notify | style::Border, false}},
            {"COMBOBOX", {u"ComboBox", combobox::style::Simple | style::TabStop, false}},
            {"SCROLLBAR", {u"ScrollBar", scrollbar::style::Horizontal, false}},
        };
        DialogItemTemplate item;
        const std::uint32_t base = style::Child | style::Visible;
        // The generic form puts the class and style before the rectangle: CONTROL "text", id,
        // "class", style, x, y, cx, cy [, exstyle]. Its style starts from Child | Visible only,
        // with no per-kind defaults.
        if (isWord("CONTROL")) {
            advance();
            item.text = text();
            expectPunct(",");
            item.id = static_cast<int>(value());
            expectPunct(",");
            item.className = text();
            expectPunct(",");
            item.style = styleExpression(base);
            expectPunct(",");
            item.rect = rectangle();
            if (skipComma())
                item.exStyle = styleExpression(0);
            return item;
        }
        if (m_token.kind != Token::Kind::Word)
            fail("expected a control");
        const auto kind = kKinds.find(m_token.text);
        if (kind == kKinds.end())
            fail("unknown control '" + m_token.text + "'");
        advance();
        item.className = kind->second.className;
        // The text may also be a number, as in ICON 4018, ...; it is kept as the decimal text
        // "4018".
        if (kind->second.hasText) {
            item.text = m_token.kind == Token::Kind::String
                            ? text()
                            : text::fromUtf8(std::to_string(value()));
            expectPunct(",");
        }
        // The id goes through value(), not id(), so a negative id such as -1 is accepted.
        item.id = static_cast<int>(value());
        expectPunct(",");
        item.rect = rectangle();
        // In the short forms the rectangle comes before the optional style, and script flags are
        // added to these defaults rather than replacing them.
        item.style = base | kind->second.style;
        if (skipComma()) {
            // A combo box's kind named in the script replaces the default one (simple) rather
            // than adding to it: simple | drop-down would make a drop-down list.
            const bool combo = item.className == ui::combobox::kClassName;
            constexpr std::uint32_t kComboKinds = ui::combobox::style::DropDownList;
            item.style = styleExpression(combo ? item.style & ~kComboKinds : item.style);
            // If the script named only other flags, no kind bit is left after the masking, so
            // Simple is put back.
            if (combo && !(item.style & kComboKinds))
                item.style |= ui::combobox::style::Simple;
        }
        if (skipComma())
            item.exStyle = styleExpression(0);
        return item;
    }

    void menu(std::uint32_t resourceId, int line) {
        // Steps past MENU or MENUEX and skips option words up to BEGIN.
        advance();
        while (m_token.kind == Token::Kind::Word && !isBegin())
            advance();  // memory options
        add(ResourceType::Menu, resourceId, ui::encodeMenuTemplate(menuItems()), line);
    }

    // Reads one BEGIN...END level and calls itself for each POPUP, so nesting follows the script.
    // A popup gets no id. A MENUITEM needs its text, a comma and an id, unless it is a SEPARATOR.
    std::vector<ui::MenuTemplateItem> menuItems() {
        if (!isBegin())
            fail("expected BEGIN");
        advance();
        std::vector<ui::MenuTemplateItem> items;
        while (!isEnd()) {
            if (m_token.kind == Token::Kind::End)
                fail("MENU without END");
            ui::MenuTemplateItem item;
            if (isWord("POPUP")) {
                advance();
                // menuOptions(true) always returns 0, so before the text only the Popup flag is
                // set.
                item.flags = ui::mf::Popup | menuOptions(true);
                item.text = text();
                item.flags |= menuOptions(false);
                item.items = menuItems();
            } else if (isWord("MENUITEM")) {
                advance();
                if (isWord("SEPARATOR")) {
                    advance();
                    item.flags = ui::mf::Separator;
                } else {
                    item.text = text();
                    expectPunct(",");
                    item.id = static_cast<std::uint32_t>(value());
                    item.flags = menuOptions(false);
                }
            } else {
                fail("expected POPUP or MENUITEM, found '" + m_token.text + "'");
            }
            items.push_back(std::move(item));
        }
        advance();
        return items;
    }

    // The options after an item: ", GRAYED, CHECKED" (or joined with blanks).
    std::uint32_t menuOptions(bool before) {
        // MENUBREAK, MENUBARBREAK and HELP are accepted but add no flag. INACTIVE maps to
        // Disabled.
        static const std::map<std::string, std::uint32_t, std::less<>> kOptions = {
            {"GRAYED", ui::mf::Grayed},   {"INACTIVE", ui::mf::Disabled},
            {"CHECKED", ui::mf::Checked}, {"MENUBREAK", 0},
            {"MENUBARBREAK", 0},          {"HELP", 0},
        };
        if (before)
            return 0;
        std::uint32_t flags = 0;
        // Commas and known option words are consumed in any mix: ", GRAYED, CHECKED" gives Grayed
        // | Checked. The first other token stops the loop and is left unconsumed, so an unknown
        // word is next read as an item and fails there.
        for (;;) {
            if (m_token.kind == Token::Kind::Punct && m_token.text == ",") {
                advance();
                continue;
            }
            const auto option =
                m_token.kind == Token::Kind::Word ? kOptions.find(m_token.text) : kOptions.end();
            if (option == kOptions.end())
                return flags;
            flags |= option->second;
            advance();
        }
    }

    void stringTable() {
        advance();
        // A "{" is punctuation, not a word, so it also ends the skipping of option words.
        while (m_token.kind == Token::Kind::Word && !isWord("BEGIN"))
            advance();  // options
        if (!isWord("BEGIN") && m_token.text != "{")
            fail("expected BEGIN after STRINGTABLE");
        advance();
        while (!isWord("END") && m_token.text != "}") {
            if (m_token.kind == Token::Kind::End)
                fail("STRINGTABLE without END");
            const int line = m_token.line;
            // Each entry becomes its own String resource keyed by its id. The comma between the id
            // and the text is optional.
            const std::uint32_t stringId = id();
            if (m_token.text == ",")
                advance();
            add(ResourceType::String, stringId, utf16Bytes(quoted()), line);
        }
        advance();
    }

    void fileResource(std::uint32_t resourceId, int line) {
        static const std::map<std::string, ResourceType, std::less<>> kFileTypes = {
            {"PNG", ResourceType::Png},
            {"BITMAP", ResourceType::Bitmap},
            {"ICON", ResourceType::Icon},
            {"RCDATA", ResourceType::Data},
        };
        if (m_token.kind != Token::Kind::Word)
            fail("expected a resource type");
        const auto type = kFileTypes.find(m_token.text);
        if (type == kFileTypes.end())
            fail("unknown resource type '" + m_token.text + "'");
        advance();
        // std::filesystem's operator/ makes an absolute path replace the folder, while a relative
        // one is joined to it.
        const std::filesystem::path path = m_folder / quoted();
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw ScriptError{line, "cannot read " + path.string()};
        std::vector<std::byte> data;
        // The whole file is copied unchanged; an empty file gives a resource with no bytes.
        std::transform(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(),
                       std::back_inserter(data), [](char c) { return static_cast<std::byte>(c); });
        add(type->second, resourceId, std::move(data), line);
    }

    ScriptLexer m_lexer;
    std::filesystem::path m_folder;
    // Always the next unconsumed token, so a method checks it before calling advance().
    Token m_token;
    std::map<std::string, std::int64_t, std::less<>> m_defines;
    // Keyed by (numeric type, id) so that duplicates are found and output comes out sorted.
    std::map<std::pair<std::uint16_t, std::uint32_t>, std::vector<std::byte>> m_resources;
};

}  // namespace

// Each call builds a fresh compiler, so no #define or resource carries over from one script to the
// next.
std::vector<Resource> compileScript(std::string_view source, const std::filesystem::path& folder) {
    return ScriptCompiler(source, folder).run();
}

}  // namespace zavro::rc
