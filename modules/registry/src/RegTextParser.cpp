#include "RegTextParser.h"

#include "platform/text/Case.h"

namespace zavro::registryfolders {

namespace {

namespace type = registry::type;

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool isSpace(char16_t c) {
    return isBlank(c) || c == u'\r' || c == u'\n';
}
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The end of the window inside a line: more text is needed, unless this is the last window,
// where the line is cut short and cannot be parsed.
struct Incomplete {};

// Reads one line at a time from the window.
class Cursor {
public:
    Cursor(WStringView text, std::size_t position, bool last)
        : m_text(text), m_pos(position), m_last(last) {}

    [[nodiscard]] std::size_t position() const { return m_pos; }
    [[nodiscard]] bool atEnd() const { return m_pos >= m_text.size(); }
    [[nodiscard]] std::size_t remaining() const { return m_text.size() - m_pos; }
    [[nodiscard]] bool last() const { return m_last; }

    // The next character; at the end of the window the line is incomplete.
    [[nodiscard]] char16_t peek() const {
        if (atEnd())
            throw Incomplete{};
        return m_text[m_pos];
    }
    char16_t take() {
        const char16_t c = peek();
        ++m_pos;
        return c;
    }
    void skipBlanks() {
        while (!atEnd() && isBlank(m_text[m_pos]))
            ++m_pos;
    }
    // Whether the text continues with a word, without regard to case.
    [[nodiscard]] bool startsWith(WStringView word) const {
        const std::size_t available = std::min(word.size(), remaining());
        if (!text::equalsNoCase(m_text.substr(m_pos, available), word.substr(0, available))) {
            return false;
        }
        if (available < word.size())
            throw Incomplete{};
        return true;
    }
    void skip(std::size_t count) { m_pos += count; }
    [[nodiscard]] WStringView text() const { return m_text; }

private:
    WStringView m_text;
    std::size_t m_pos;
    bool m_last;
};

struct Unparsable {};

std::optional<KeyLine> keyFromLine(WStringView line) {
    const std::size_t close = line.rfind(u']');
    if (close == WStringView::npos || (close + 1 < line.size() && line[close + 1] != u' ')) {
        return std::nullopt;
    }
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
RegFileStatus parseKeyLine(Cursor& cursor, RegLineSink& sink) {
    const WStringView text = cursor.text();
    std::size_t end = cursor.position();
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    if (end == text.size() && !cursor.last())
        throw Incomplete{};
    const WStringView line = text.substr(cursor.position(), end - cursor.position());
    cursor.skip(line.size());
    return sink.openKey(keyFromLine(line));
}

// A value line without an open key is passed over up to its line feed.
void skipValueLine(Cursor& cursor) {
    const std::size_t end = cursor.text().find(u'\n', cursor.position());
    if (end == WStringView::npos) {
        if (!cursor.last())
            throw Incomplete{};
        cursor.skip(cursor.remaining());
        return;
    }
    cursor.skip(end + 1 - cursor.position());
}

WString parseName(Cursor& cursor) {
    if (cursor.take() == u'@')
        return {};
    WString name;
    for (;;) {
        const char16_t c = cursor.take();
        if (c == u'"')
            return name;
        if (c == u'\\') {
            const char16_t next = cursor.take();
            if (next != u'\\' && next != u'"')
                name.push_back(c);
            name.push_back(next);
            continue;
        }
        name.push_back(c);
    }
}

std::vector<std::byte> utf16Bytes(WStringView text) {
    std::vector<std::byte> data;
    data.reserve(text.size() * 2 + 2);
    for (const char16_t c : text) {
        data.push_back(std::byte(c & 0xFF));
        data.push_back(std::byte(c >> 8));
    }
    data.insert(data.end(), 2, std::byte{0});
    return data;
}

std::vector<std::byte> parseString(Cursor& cursor) {
    cursor.take();  // the opening quote
    WString value;
    for (;;) {
        char16_t c = cursor.take();
        if (c == u'"')
            return utf16Bytes(value);
        if (c == u'\\')
            c = cursor.take();
        value.push_back(c);
    }
}

void parseColon(Cursor& cursor) {
    cursor.skipBlanks();
    if (cursor.take() != u':')
        throw Unparsable{};
    cursor.skipBlanks();
}

std::vector<std::byte> parseDword(Cursor& cursor) {
    parseColon(cursor);
    std::uint32_t value = 0;
    for (int i = 0; i < 8; ++i) {
        const int digit = hexDigit(cursor.take());
        if (digit < 0)
            throw Unparsable{};
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // Exactly eight digits: a longer number is not cut to its first eight.
    if (!(cursor.atEnd() && cursor.last()) && hexDigit(cursor.peek()) >= 0)
        throw Unparsable{};
    return {std::byte(value & 0xFF), std::byte(value >> 8 & 0xFF), std::byte(value >> 16 & 0xFF),
            std::byte(value >> 24)};
}

std::vector<std::byte> parseHexList(Cursor& cursor) {
    parseColon(cursor);
    std::vector<std::byte> data;
    for (;;) {
        // In the last window the end of the text ends the list.
        if (cursor.atEnd() && cursor.last())
            return data;
        const int high = hexDigit(cursor.peek());
        if (high < 0)
            return data;
        cursor.take();
        const int low = hexDigit(cursor.take());
        if (low < 0)
            throw Unparsable{};
        data.push_back(std::byte(high << 4 | low));
        if (cursor.atEnd() && cursor.last())
            return data;
        cursor.skipBlanks();
        if (!cursor.atEnd() && cursor.peek() == u',') {
            cursor.take();
            cursor.skipBlanks();
        }
        if (!cursor.atEnd() && cursor.peek() == u'\\') {
            cursor.take();
            if (!isSpace(cursor.peek()))
                throw Unparsable{};
            while (!cursor.atEnd() && isSpace(cursor.peek()))
                cursor.take();
        }
    }
}

RegFileStatus parseValueLine(Cursor& cursor, RegLineSink& sink) {
    const WString name = parseName(cursor);
    cursor.skipBlanks();
    if (cursor.take() != u'=')
        throw Unparsable{};
    cursor.skipBlanks();
    if (cursor.remaining() < 4 && !cursor.last())
        throw Incomplete{};

    registry::ValueType valueType = type::Sz;
    std::vector<std::byte> data;
    if (cursor.peek() == u'"') {
        data = parseString(cursor);
    } else if (cursor.startsWith(u"dword")) {
        cursor.skip(5);
        valueType = type::Dword;
        data = parseDword(cursor);
    } else if (cursor.startsWith(u"hex")) {
        cursor.skip(3);
        valueType = type::Binary;
        if (cursor.peek() == u'(') {
            if (cursor.startsWith(u"(7)")) {
                valueType = type::MultiSz;
            } else if (cursor.startsWith(u"(8)")) {
                valueType = type::ResourceList;
            } else {
                throw Unparsable{};
            }
            cursor.skip(3);
        }
        data = parseHexList(cursor);
    } else {
        throw Unparsable{};
    }
    return sink.setValue(name, valueType, std::move(data));
}

}  // namespace

RegTextParser::Outcome RegTextParser::parse(WStringView text, bool lastWindow, RegLineSink& sink) {
    Cursor cursor(text, 0, lastWindow);
    for (;;) {
        while (!cursor.atEnd() && isSpace(cursor.peek()))
            cursor.skip(1);
        if (cursor.atEnd())
            return {cursor.position(), Stop::End, {}};
        const std::size_t lineStart = cursor.position();
        try {
            RegFileStatus status;
            const char16_t c = cursor.peek();
            if (c == u'[') {
                status = parseKeyLine(cursor, sink);
            } else if (c == u'"' || c == u'@') {
                if (sink.hasOpenKey()) {
                    status = parseValueLine(cursor, sink);
                } else {
                    skipValueLine(cursor);
                }
            } else {
                return {lineStart, Stop::Unparsable, {}};
            }
            if (!status.ok())
                return {lineStart, Stop::Failed, status};
        } catch (const Incomplete&) {
            return {lineStart, lastWindow ? Stop::Unparsable : Stop::NeedMore, {}};
        } catch (const Unparsable&) {
            return {lineStart, Stop::Unparsable, {}};
        }
    }
}

}  // namespace zavro::registryfolders
