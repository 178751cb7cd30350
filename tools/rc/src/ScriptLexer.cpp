/*
 * Splits resource-script text into tokens on demand. next() skips blanks and comments, then
 * chooses a string, a number, a word or one punctuation character by the first character it finds.
 * m_pos walks the source while m_line counts every newline, including those inside block comments
 * and strings, so each token carries the line it starts on. At the end of the input, next()
 * returns a default End token, and it keeps doing so on later calls.
 */
#include "ScriptLexer.h"

#include <cctype>

namespace zavro::rc {

void ScriptLexer::skipBlanksAndComments() {
    while (m_pos < m_source.size()) {
        const char c = m_source[m_pos];
        // A newline is tested before isspace() so that it is also counted.
        if (c == '\n') {
            ++m_line;
            ++m_pos;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++m_pos;
        } else if (m_source.substr(m_pos, 2) == "//") {
            // Stops before the newline, so the next pass counts it.
            while (m_pos < m_source.size() && m_source[m_pos] != '\n')
                ++m_pos;
        } else if (m_source.substr(m_pos, 2) == "/*") {
            const std::size_t end = m_source.find("*/", m_pos + 2);
            if (end == std::string_view::npos)
                throw ScriptError{m_line, "unterminated comment"};
            for (std::size_t i = m_pos; i < end; ++i)
                m_line += m_source[i] == '\n';
            m_pos = end + 2;
        } else {
            return;
        }
    }
}

Token ScriptLexer::next() {
    skipBlanksAndComments();
    Token token;
    token.line = m_line;
    if (m_pos >= m_source.size())
        return token;
    const char c = m_source[m_pos];
    if (c == '"')
        return string();
    // A '-' directly followed by a digit starts a negative number. Any other '-' is punctuation.
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '-' && m_pos + 1 < m_source.size() &&
         std::isdigit(static_cast<unsigned char>(m_source[m_pos + 1])))) {
        return number();
    }
    // '#' may only begin a word, which lets "#define" lex as one word. The characters after it
    // must be letters, digits or '_'.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
        const std::size_t start = m_pos++;
        while (
            m_pos < m_source.size() &&
            (std::isalnum(static_cast<unsigned char>(m_source[m_pos])) || m_source[m_pos] == '_')) {
            ++m_pos;
        }
        token.kind = Token::Kind::Word;
        token.text = m_source.substr(start, m_pos - start);
        return token;
    }
    token.kind = Token::Kind::Punct;
    token.text = std::string(1, c);
    ++m_pos;
    return token;
}

Token ScriptLexer::number() {
    Token token;
    token.kind = Token::Kind::Number;
    token.line = m_line;
    const bool negative = m_source[m_pos] == '-';
    if (negative)
        ++m_pos;
    int base = 10;
    // The hex prefix is read after the sign, so "-0x10" gives -16.
    if (m_source.substr(m_pos, 2) == "0x" || m_source.substr(m_pos, 2) == "0X") {
        base = 16;
        m_pos += 2;
    }
    std::int64_t value = 0;
    bool any = false;
    while (m_pos < m_source.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(m_source[m_pos])));
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (base == 16 && c >= 'a' && c <= 'f')      ? c - 'a' + 10
                                                                      : -1;
        if (digit < 0)
            break;
        value = value * base + digit;
        // Checked after every digit: "0x100000000" fails on its ninth hex digit. The sign is
        // applied later, so -4294967295 is still accepted.
        if (value > 0xFFFFFFFFll)
            throw ScriptError{m_line, "number too large"};
        any = true;
        ++m_pos;
    }
    // Covers "0x" or "-0x" with no digits after it.
    if (!any)
        throw ScriptError{m_line, "malformed number"};
    // Suffixes as in C resource scripts (L, U) mean nothing here.
    while (m_pos < m_source.size() && (m_source[m_pos] == 'L' || m_source[m_pos] == 'U' ||
                                       m_source[m_pos] == 'l' || m_source[m_pos] == 'u')) {
        ++m_pos;
    }
    // Any letter after the number other than L or U starts a new token: "12abc" lexes as 12 and
    // then the word abc.
    token.number = negative ? -value : value;
    return token;
}

// "..." with "" for a quote and the C escapes \n \t \r \\ \" \0 and \xHH (a byte of UTF-8).
Token ScriptLexer::string() {
    Token token;
    token.kind = Token::Kind::String;
    token.line = m_line;
    ++m_pos;
    for (;;) {
        if (m_pos >= m_source.size())
            throw ScriptError{token.line, "unterminated string"};
        const char c = m_source[m_pos++];
        if (c == '"') {
            // A doubled quote is a literal quote, so """a""" decodes to "a" with its quotes.
            if (m_pos < m_source.size() && m_source[m_pos] == '"') {
                token.text.push_back('"');
                ++m_pos;
                continue;
            }
            return token;
        }
        // A raw newline is kept in the text, and m_line is advanced so later tokens still get the
        // right line.
        if (c == '\n')
            ++m_line;
        if (c != '\\') {
            token.text.push_back(c);
            continue;
        }
        if (m_pos >= m_source.size())
            throw ScriptError{m_line, "unterminated string"};
        const char escaped = m_source[m_pos++];
        switch (escaped) {
            case 'n':
                token.text.push_back('\n');
                break;
            case 't':
                token.text.push_back('\t');
                break;
            case 'r':
                token.text.push_back('\r');
                break;
            case '0':
                token.text.push_back('\0');
                break;
            case '\\':
                token.text.push_back('\\');
                break;
            case '"':
                token.text.push_back('"');
                break;
            case 'x': {
                int value = 0, digits = 0;
                // Reads at most two hex digits: "\x41B" gives 'A' and then 'B'. The value goes in
                // as one byte, unchanged.
                while (digits < 2 && m_pos < m_source.size() &&
                       std::isxdigit(static_cast<unsigned char>(m_source[m_pos]))) {
                    const char h = static_cast<char>(
                        std::tolower(static_cast<unsigned char>(m_source[m_pos++])));
                    value = value * 16 +
                            (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : h - 'a' + 10);
                    ++digits;
                }
                if (digits == 0)
                    throw ScriptError{m_line, "malformed \\x escape"};
                token.text.push_back(static_cast<char>(value));
                break;
            }
            default:
                throw ScriptError{m_line, std::string("unknown escape \\") + escaped};
        }
    }
}

}  // namespace zavro::rc
