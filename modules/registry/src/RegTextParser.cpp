/*
 * Parses a window of .reg text line by line and hands each key line and value line to a
 * RegLineSink. It reports where and why it stopped so the caller can resume there. A Cursor walks
 * the window, each small parse function returns a Step, and PARSE_STEP passes any step other than
 * Done up to its caller, so running out of text anywhere makes the whole line Incomplete. parse
 * then reports the start of that line as NeedMore, or as Unparsable in the last window, and the
 * caller feeds the line again with more text. Value lines are parsed only while the sink has an
 * open key.
 */
#include "RegTextParser.h"

#include "platform/text/Case.h"

namespace zavro::registryfolders {

namespace {

namespace type = registry::type;

// Blanks are the spaces inside a line; isSpace adds CR and LF, which separate lines.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool isSpace(char16_t c) {
    return isBlank(c) || c == u'\r' || c == u'\n';
}
// Returns the value of a hex digit in either case, or -1 for any other character; callers take -1
// as the end of a number.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// How far a piece of a line could be read: completely, up to the end of the window (more text
// is needed, unless this is the last window, where the line is cut short), or not at all.
enum class Step { Done, Incomplete, Unparsable };

// Returns from the enclosing parse function unless the step was read completely.
#define PARSE_STEP(expression)                                      \
    do {                                                            \
        if (const Step step_ = (expression); step_ != Step::Done) { \
            return step_;                                           \
        }                                                           \
    } while (false)

// Reads one line at a time from the window.
class Cursor {
public:
    // last is true only for the final window of the input, where the end of the text is also the
    // end of the file.
    Cursor(WStringView text, bool last) : m_text(text), m_last(last) {}

    [[nodiscard]] std::size_t position() const { return m_pos; }
    [[nodiscard]] bool atEnd() const { return m_pos >= m_text.size(); }
    [[nodiscard]] std::size_t remaining() const { return m_text.size() - m_pos; }
    [[nodiscard]] bool last() const { return m_last; }
    [[nodiscard]] WStringView text() const { return m_text; }
    // The end of the text ends the line only in the last window.
    [[nodiscard]] bool atLineEndOfFile() const { return atEnd() && m_last; }

    // At the end of the window this gives Incomplete even in the last window. Callers that may
    // stop at the end of the file check atLineEndOfFile first.
    [[nodiscard]] Step peek(char16_t& c) const {
        if (atEnd())
            return Step::Incomplete;
        c = m_text[m_pos];
        return Step::Done;
    }
    [[nodiscard]] Step take(char16_t& c) {
        PARSE_STEP(peek(c));
        ++m_pos;
        return Step::Done;
    }
    // Takes the character when it is the one expected.
    [[nodiscard]] bool takeIf(char16_t expected) {
        // Unlike take, this never reports Incomplete: at the end of the window it just returns
        // false.
        if (atEnd() || m_text[m_pos] != expected)
            return false;
        ++m_pos;
        return true;
    }
    void skipBlanks() {
        while (!atEnd() && isBlank(m_text[m_pos]))
            ++m_pos;
    }
    void skipSpace() {
        while (!atEnd() && isSpace(m_text[m_pos]))
            ++m_pos;
    }
    // Takes a word when the text continues with it, without regard to case.
    [[nodiscard]] Step takeWord(WStringView word, bool& found) {
        // Compares only the part the window holds: with "dw" left, "dword" gives found true and
        // Incomplete; with "he" left, it gives found false. Nothing is taken unless the whole word
        // matched.
        const std::size_t available = std::min(word.size(), remaining());
        found = text::equalsNoCase(m_text.substr(m_pos, available), word.substr(0, available));
        if (!found)
            return Step::Done;
        if (available < word.size())
            return Step::Incomplete;
        m_pos += word.size();
        return Step::Done;
    }
    void skip(std::size_t count) { m_pos += count; }

private:
    WStringView m_text;
    std::size_t m_pos = 0;
    bool m_last;
};

std::optional<KeyLine> keyFromLine(WStringView line) {
    // The last ']' of the line closes the key, and only the end of the line or a space may follow
    // it, so a line ending in "\a]b" gives nullopt.
    const std::size_t close = line.rfind(u']');
    if (close == WStringView::npos || (close + 1 < line.size() && line[close + 1] != u' ')) {
        return std::nullopt;
    }
    // The text between the brackets is split at backslashes. The first part has to name a root for
    // rootKeyFromName, and empty parts from doubled or trailing backslashes are dropped:
    // "Software\\Zavro\" gives the names Software and Zavro.
    const WStringView path = line.substr(1, close - 1);
    std::size_t end = path.find(u'\\');
    const auto root = registry::rootKeyFromName(path.substr(0, end));
    if (!root)
        return std::nullopt;
    KeyLine key{*root, {}};
    while (end != WStringView::npos) {
        const std::size_t start = end + 1;
        end = path.find(u'\\', start);
        const WStringView name = path.substr(start, end == WStringView::npos ? end : end - start);
        if (!name.empty())
            key.names.emplace_back(name);
    }
    return key;
}

// A key line: "[" up to the first CR or LF.
Step parseKeyLine(Cursor& cursor, std::optional<KeyLine>& key) {
    const WStringView text = cursor.text();
    std::size_t end = cursor.position();
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    // Without CR or LF, a window that is not the last may still continue the line. The terminator
    // itself is not taken; the skipSpace in parse passes over it.
    if (end == text.size() && !cursor.last())
        return Step::Incomplete;
    const WStringView line = text.substr(cursor.position(), end - cursor.position());
    cursor.skip(line.size());
    // A line that is no valid key gives nullopt and still counts as Done, and the sink then closes
    // the current key.
    key = keyFromLine(line);
    return Step::Done;
}

// A value line without an open key is passed over up to its line feed.
Step skipValueLine(Cursor& cursor) {
    // Only LF ends the line here; a CR before it is skipped along with the rest of the line.
    const std::size_t end = cursor.text().find(u'\n', cursor.position());
    if (end == WStringView::npos) {
        if (!cursor.last())
            return Step::Incomplete;
        cursor.skip(cursor.remaining());
        return Step::Done;
    }
    cursor.skip(end + 1 - cursor.position());
    return Step::Done;
}

// "@", or a quoted name in which "\\" and "\"" stand for "\" and '"' (other backslashes stay).
Step parseName(Cursor& cursor, WString& name) {
    // The first character is the '@' or opening quote that parse checked. '@' means the unnamed
    // value, so the name stays empty.
    char16_t c = 0;
    PARSE_STEP(cursor.take(c));
    if (c == u'@')
        return Step::Done;
    for (;;) {
        PARSE_STEP(cursor.take(c));
        if (c == u'"')
            return Step::Done;
        if (c == u'\\') {
            char16_t next = 0;
            PARSE_STEP(cursor.take(next));
            if (next != u'\\' && next != u'"')
                name.push_back(c);
            c = next;
        }
        name.push_back(c);
    }
}

// Stores text as UTF-16LE with a two-byte terminating zero: "ab" becomes 61 00 62 00 00 00.
void appendUtf16(std::vector<std::byte>& data, WStringView text) {
    for (const char16_t c : text) {
        data.push_back(std::byte(c & 0xFF));
        data.push_back(std::byte(c >> 8));
    }
    data.insert(data.end(), 2, std::byte{0});
}

// A quoted string in which a backslash takes the next character as it is.
Step parseString(Cursor& cursor, std::vector<std::byte>& data) {
    char16_t c = 0;
    // The caller has already peeked the quote. The type stays Sz, the default of ParsedValue.
    PARSE_STEP(cursor.take(c));  // the opening quote
    WString value;
    for (;;) {
        PARSE_STEP(cursor.take(c));
        if (c == u'"')
            break;
        if (c == u'\\')
            PARSE_STEP(cursor.take(c));
        value.push_back(c);
    }
    appendUtf16(data, value);
    return Step::Done;
}

// Blanks may stand on either side of the colon; any other character before it makes the line
// unparsable.
Step parseColon(Cursor& cursor) {
    cursor.skipBlanks();
    char16_t c = 0;
    PARSE_STEP(cursor.take(c));
    if (c != u':')
        return Step::Unparsable;
    cursor.skipBlanks();
    return Step::Done;
}

Step parseDword(Cursor& cursor, std::vector<std::byte>& data) {
    PARSE_STEP(parseColon(cursor));
    std::uint32_t value = 0;
    // Reads exactly eight hex digits: dword:0000000a gives 10. A non-digit among them, even a CR
    // after seven digits, makes the line unparsable.
    for (int i = 0; i < 8; ++i) {
        char16_t c = 0;
        PARSE_STEP(cursor.take(c));
        const int digit = hexDigit(c);
        if (digit < 0)
            return Step::Unparsable;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // Exactly eight digits: a longer number is not cut to its first eight.
    if (!cursor.atLineEndOfFile()) {
        char16_t c = 0;
        PARSE_STEP(cursor.peek(c));
        if (hexDigit(c) >= 0)
            return Step::Unparsable;
    }
    // Stored little-endian, so 10 becomes 0A 00 00 00.
    data = {std::byte(value & 0xFF), std::byte(value >> 8 & 0xFF), std::byte(value >> 16 & 0xFF),
            std::byte(value >> 24)};
    return Step::Done;
}

// Pairs of hex digits; after each, blanks, an optional comma with blanks, and an optional
// backslash followed by white space (the line continues) are passed over.
Step parseHexList(Cursor& cursor, std::vector<std::byte>& data) {
    PARSE_STEP(parseColon(cursor));
    for (;;) {
        // The list ends at the end of the last window, or at the first character that does not
        // start a hex pair, such as CR. A first digit followed by a non-digit makes the line
        // unparsable.
        if (cursor.atLineEndOfFile())
            return Step::Done;
        char16_t c = 0;
        PARSE_STEP(cursor.peek(c));
        const int high = hexDigit(c);
        if (high < 0)
            return Step::Done;
        cursor.skip(1);
        PARSE_STEP(cursor.take(c));
        const int low = hexDigit(c);
        if (low < 0)
            return Step::Unparsable;
        data.push_back(std::byte(high << 4 | low));
        cursor.skipBlanks();
        if (cursor.takeIf(u','))
            cursor.skipBlanks();
        // A continuation backslash has to be followed by white space. skipSpace then passes the CR
        // LF, any blank lines and the next line's indentation: "01,\" then CR LF then "  02" gives
        // 01 02.
        if (cursor.takeIf(u'\\')) {
            PARSE_STEP(cursor.peek(c));
            if (!isSpace(c))
                return Step::Unparsable;
            cursor.skipSpace();
        }
    }
}

struct ParsedValue {
    WString name;
    // Stays Sz for quoted strings; the other types are set while parsing.
    registry::ValueType type = type::Sz;
    std::vector<std::byte> data;
};

Step parseValueLine(Cursor& cursor, ParsedValue& value) {
    PARSE_STEP(parseName(cursor, value.name));
    cursor.skipBlanks();
    char16_t c = 0;
    PARSE_STEP(cursor.take(c));
    if (c != u'=')
        return Step::Unparsable;
    cursor.skipBlanks();
    // In a window that is not the last, fewer than four characters after '=' count as Incomplete
    // before any type is looked at.
    if (cursor.remaining() < 4 && !cursor.last())
        return Step::Incomplete;

    PARSE_STEP(cursor.peek(c));
    if (c == u'"')
        return parseString(cursor, value.data);
    bool found = false;
    // takeWord ignores case, so DWORD: and HEX(7): also match.
    PARSE_STEP(cursor.takeWord(u"dword", found));
    if (found) {
        value.type = type::Dword;
        return parseDword(cursor, value.data);
    }
    PARSE_STEP(cursor.takeWord(u"hex", found));
    if (!found)
        return Step::Unparsable;
    bool multiString = false;
    bool resourceList = false;
    // hex(7) gives MultiSz, hex(8) gives ResourceList and bare hex gives Binary. Any other number,
    // e.g. hex(2):, leaves '(' for parseColon, which makes the line unparsable.
    PARSE_STEP(cursor.takeWord(u"(7)", multiString));
    if (!multiString)
        PARSE_STEP(cursor.takeWord(u"(8)", resourceList));
    value.type = multiString ? type::MultiSz : resourceList ? type::ResourceList : type::Binary;
    return parseHexList(cursor, value.data);
}

}  // namespace

RegTextParser::Outcome RegTextParser::parse(WStringView text, bool lastWindow, RegLineSink& sink) {
    Cursor cursor(text, lastWindow);
    for (;;) {
        // White space between lines, empty lines included, is skipped. End reports the whole
        // window as consumed.
        cursor.skipSpace();
        if (cursor.atEnd())
            return {cursor.position(), Stop::End, {}};
        const std::size_t lineStart = cursor.position();
        // Any other first character, such as ';', leaves step Unparsable and stops the parse.
        const char16_t first = text[lineStart];
        Step step = Step::Unparsable;
        RegFileStatus status;
        if (first == u'[') {
            std::optional<KeyLine> key;
            step = parseKeyLine(cursor, key);
            if (step == Step::Done)
                status = sink.openKey(std::move(key));
        } else if ((first == u'"' || first == u'@') && !sink.hasOpenKey()) {
            // Value lines that follow no key, or a key line that did not parse, are passed over
            // without being parsed, and nothing is written.
            step = skipValueLine(cursor);
        } else if (first == u'"' || first == u'@') {
            ParsedValue value;
            step = parseValueLine(cursor, value);
            if (step == Step::Done) {
                // The data is moved into the sink with whatever type parseValueLine set.
                status = sink.setValue(value.name, value.type, std::move(value.data));
            }
        }
        // Every stop except End reports lineStart, so the caller keeps the whole line. A line cut
        // short in the last window becomes Unparsable.
        switch (step) {
            case Step::Done:
                // A failure in the sink stops the parse with its status at the line that failed.
                if (!status.ok())
                    return {lineStart, Stop::Failed, status};
                break;
            case Step::Incomplete:
                return {lineStart, lastWindow ? Stop::Unparsable : Stop::NeedMore, {}};
            case Step::Unparsable:
                return {lineStart, Stop::Unparsable, {}};
        }
    }
}

}  // namespace zavro::registryfolders
