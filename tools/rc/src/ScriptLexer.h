#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zavro::rc {

// Tokens of a resource script: words (keywords and names), numbers, quoted strings and single
// punctuation characters. Comments (// and /* */) and white space are skipped.
struct Token {
    enum class Kind { End, Word, Number, String, Punct };
    Kind kind = Kind::End;
    std::string text;  // the word, the decoded string (UTF-8), or the punctuation
    std::int64_t number = 0;
    int line = 0;
};

class ScriptLexer {
public:
    explicit ScriptLexer(std::string_view source) : m_source(source) {}

    // The next token; throws ScriptError on a malformed one.
    Token next();
    [[nodiscard]] int line() const noexcept { return m_line; }

private:
    void skipBlanksAndComments();
    Token string();
    Token number();

    std::string_view m_source;
    std::size_t m_pos = 0;
    int m_line = 1;
};

// A mistake in a script, with the line it is on.
struct ScriptError {
    int line;
    std::string message;
};

}  // namespace zavro::rc
