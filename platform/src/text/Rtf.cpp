// A reader of rich text as RTF 1.x defines it: groups, control words and symbols,
// 8-bit text in the document's code page, \uN escapes with their fallbacks, and the font and
// colour tables. Everything else a reader may ignore is ignored.

#include "platform/text/Rtf.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "platform/text/CodePage.h"

namespace zavro::text::rtf {

namespace {

// Selects where the current group's content goes. Text produces runs, Skip discards, and FontTable
// and ColorTable collect entries for later lookup by \f and \cf.
enum class Destination : std::uint8_t { Text, Skip, FontTable, ColorTable };

// Each '{' pushes a copy of the current state and each '}' pops it, so formatting set inside a
// group ends with the group.
struct GroupState {
    CharFormat format;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;  // \ucN: fallback characters after each \uN
    bool hidden = false;  // \v: text that is not shown
};

// Deeper groups share their parent's state: bounded memory whatever the input.
constexpr std::size_t kMaxDepth = 200;
// Longer parameters are cut; Word's own are at most 10 digits.
constexpr int kMaxParamDigits = 10;

bool isLetter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Returns -1 for a character that is not a hex digit, which makes the caller drop a malformed \'
// escape.
int hexValue(char c) noexcept {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Groups whose content is not text to show.
bool isSkippedDestination(std::string_view word) noexcept {
    // The match is against the whole control word, so "header" does not match "headerx".
    static constexpr std::string_view kSkipped[] = {
        "annotation", "author",       "buptim",
        "comment",    "creatim",      "doccomm",
        "filetbl",    "fldinst",      "footer",
        "footerf",    "footerl",      "footerr",
        "footnote",   "header",       "headerf",
        "headerl",    "headerr",      "info",
        "keywords",   "listtable",    "listoverridetable",
        "nonshppict", "object",       "operator",
        "pict",       "printim",      "revtbl",
        "revtim",     "rsidtbl",      "stylesheet",
        "subject",    "template",     "title",
        "xmlnstbl",   "themedata",    "colorschememapping",
        "datastore",  "latentstyles", "generator"};
    return std::ranges::find(kSkipped, word) != std::end(kSkipped);
}

// Control words that stand for one character.
char16_t characterOf(std::string_view word) noexcept {
    // A return of 0 means the word does not stand for a character.
    static constexpr std::pair<std::string_view, char16_t> kCharacters[] = {
        {"par", u'\n'},           {"line", u'\n'},          {"sect", u'\n'},
        {"page", u'\n'},          {"row", u'\n'},           {"tab", u'\t'},
        {"cell", u'\t'},          {"emdash", u'\u2014'},    {"endash", u'\u2013'},
        {"bullet", u'\u2022'},    {"lquote", u'\u2018'},    {"rquote", u'\u2019'},
        {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u' '},
        {"enspace", u' '},        {"qmspace", u' '}};
    for (const auto& [name, c] : kCharacters) {
        if (name == word)
            return c;
    }
    return 0;
}

// All underline styles set the same single flag.
bool isUnderlineOn(std::string_view word) noexcept {
    static constexpr std::string_view kUnderlines[] = {
        "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulth", "ulw", "ulwave"};
    return std::ranges::find(kUnderlines, word) != std::end(kUnderlines);
}

class Reader {
public:
    // The base state represents text outside any brace. closeGroup never pops it, so m_groups is
    // never empty.
    explicit Reader(std::string_view in) : m_in(in) { m_groups.emplace_back(); }

    // Reading stops at the end of input or once the outermost group closes. Raw CR and LF are not
    // text in RTF and are dropped here. The final flushBytes decodes any text still buffered.
    Document read() {
        while (m_pos < m_in.size() && !m_ended) {
            const char c = m_in[m_pos++];
            switch (c) {
                case '{':
                    openGroup();
                    break;
                case '}':
                    closeGroup();
                    break;
                case '\\':
                    controlSequence();
                    break;
                case '\r':
                case '\n':
                    break;
                default:
                    onByte(c);
                    break;
            }
        }
        flushBytes();
        return std::move(m_document);
    }

private:
    GroupState& state() noexcept { return m_groups.back(); }

    void openGroup() {
        flushBytes();
        m_fallback = 0;
        if (m_groups.size() >= kMaxDepth) {
            ++m_excessDepth;
            return;
        }
        m_groups.push_back(m_groups.back());
    }

    // A font entry still open when its group closes, as in "{\f0 Arial}" without ';', is completed
    // here. Once the stack is back to the base state, reading ends; a '}' arriving when no group
    // is open also ends reading.
    void closeGroup() {
        flushBytes();
        m_fallback = 0;
        if (m_excessDepth > 0) {
            --m_excessDepth;
            return;
        }
        if (state().destination == Destination::FontTable)
            finishFont();
        if (m_groups.size() > 1)
            m_groups.pop_back();
        // What follows the document's own group is no part of it.
        m_ended = m_groups.size() == 1;
    }

    // One character of text, or one byte of a table's entry.
    void onByte(char c) {
        if (m_fallback > 0) {
            --m_fallback;
            return;
        }
        // Text bytes are buffered raw and decoded later in the document's code page. In the font
        // table a ';' completes an entry, and in the colour table a ';' completes a colour.
        switch (state().destination) {
            case Destination::Text:
                m_bytes.push_back(c);
                break;
            case Destination::FontTable:
                if (c == ';')
                    finishFont();
                else
                    m_fontName.push_back(c);
                break;
            case Destination::ColorTable:
                if (c == ';')
                    finishColor();
                break;
            case Destination::Skip:
                break;
        }
    }

    // A backslash at the end of input is ignored, and one followed by a non-letter is a control
    // symbol. A parameter is an optional '-' then digits. Digits past the tenth are read but
    // ignored and the value is capped at 0x7FFFFFFF: \fs99999999999 keeps 9999999999, which is
    // then capped to 2147483647.
    void controlSequence() {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const std::size_t start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
            ++m_pos;
        const std::string_view word = m_in.substr(start, m_pos - start);
        std::optional<int> param;
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        if (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            long long value = 0;
            int digits = 0;
            while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
                if (digits++ < kMaxParamDigits)
                    value = value * 10 + (m_in[m_pos] - '0');
                ++m_pos;
            }
            value = std::min<long long>(value, 0x7FFFFFFF);
            param = static_cast<int>(negative ? -value : value);
        }
        // A space ends the word and belongs to it.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        controlWord(word, param);
    }

    // Escaped \, { and } go through onByte, so they act as text or table bytes and can be consumed
    // as fallback.
    void controlSymbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                onByte(c);
                return;
            case '\'': {
                // \'hh forms one byte from two hex digits. When either digit is missing or
                // invalid, the symbol is dropped and whatever follows is read normally.
                const int high = m_pos < m_in.size() ? hexValue(m_in[m_pos]) : -1;
                const int low = m_pos + 1 < m_in.size() ? hexValue(m_in[m_pos + 1]) : -1;
                if (high < 0 || low < 0)
                    return;
                m_pos += 2;
                onByte(static_cast<char>(high * 16 + low));
                return;
            }
            case '*':
                // \* marks the whole current group as skipped. A destination word that this reader
                // handles, such as \fonttbl, still sets its own destination because it is
                // processed afterward.
                flushBytes();
                state().destination = Destination::Skip;
                return;
            case '\r':
            case '\n':
                // A backslash before a line break counts as \par.
                controlWord("par", std::nullopt);
                return;
            default:
                break;
        }
        // Other symbols consume one pending fallback position. Only '~' (no-break space) and '_'
        // (non-breaking hyphen) produce text; the rest produce nothing.
        flushBytes();
        if (m_fallback > 0) {
            --m_fallback;
            return;
        }
        if (c == '~')
            appendText(u"\u00A0");
        else if (c == '_')
            appendText(u"\u2011");
    }

    // Buffered bytes are decoded before any state change, so they take the format and code page in
    // effect when they were read. \bin skips its raw bytes, clamped to the input's end, and is
    // never counted as a fallback character.
    void controlWord(std::string_view word, std::optional<int> param) {
        flushBytes();
        if (word == "bin") {
            // Raw bytes follow; they are never text.
            const auto count = static_cast<std::size_t>(std::max(0, param.value_or(0)));
            m_pos += std::min(count, m_in.size() - m_pos);
            return;
        }
        if (m_fallback > 0) {
            --m_fallback;
            return;
        }
        GroupState& s = state();
        CharFormat& f = s.format;
        // A toggle word with no parameter or a nonzero one turns the property on; \b0 turns it
        // off.
        const bool on = param.value_or(1) != 0;
        if (word == "fonttbl") {
            s.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            s.destination = Destination::ColorTable;
            m_color.reset();
        } else if (isSkippedDestination(word)) {
            s.destination = Destination::Skip;
        } else if (word == "u") {
            if (param)
                appendText(WString(1, static_cast<char16_t>(*param & 0xFFFF)));
            m_fallback = s.unicodeSkip;
        } else if (word == "uc") {
            s.unicodeSkip = std::clamp(param.value_or(1), 0, 16);
        } else if (word == "ansicpg") {
            // The new code page applies to text and font names read afterward; bytes before this
            // word were already decoded.
            if (param)
                m_document.codePage = *param;
        } else if (word == "b") {
            f.bold = on;
        } else if (word == "i") {
            f.italic = on;
        } else if (isUnderlineOn(word)) {
            f.underline = on;
        } else if (word == "ulnone") {
            f.underline = false;
        } else if (word == "fs") {
            // The size is in half-points, with 24 (12 pt) as the default and a range of 1 to 3276.
            f.halfPoints = std::clamp(param.value_or(24), 1, 3276);
        } else if (word == "cf") {
            const auto index = static_cast<std::size_t>(std::max(0, param.value_or(0)));
            // The index counts ';'-terminated entries of the colour table from 0. An index out of
            // range gives kAutoColor.
            f.color = index < m_colors.size() ? m_colors[index] : kAutoColor;
        } else if (word == "f") {
            // Inside the font table, \fN starts a new entry after completing any pending one.
            // Elsewhere it looks the number up, and an unknown number clears the face.
            if (s.destination == Destination::FontTable) {
                finishFont();
                m_fontNumber = param.value_or(0);
            } else {
                const auto found = m_fonts.find(param.value_or(0));
                f.face = found != m_fonts.end() ? found->second : WString();
            }
        } else if (word == "v") {
            s.hidden = on;
        } else if (word == "plain") {
            f = CharFormat{};
            s.hidden = false;
        } else if (s.destination == Destination::ColorTable) {
            // This is reached only for words not matched above, such as \red, \green and \blue.
            colorComponent(word, param.value_or(0));
        } else if (const char16_t c = characterOf(word); c != 0) {
            appendText(WString(1, c));
        }
    }

    // Components are clamped to 0 to 255 and packed red in the low byte, green in the next byte
    // and blue in the third; \red255\green128\blue0 gives 0x0080FF.
    void colorComponent(std::string_view word, int value) {
        const auto component = static_cast<std::uint32_t>(std::clamp(value, 0, 255));
        const std::uint32_t current = m_color.value_or(0);
        if (word == "red")
            m_color = (current & 0xFFFF00) | component;
        else if (word == "green")
            m_color = (current & 0xFF00FF) | component << 8;
        else if (word == "blue")
            m_color = (current & 0x00FFFF) | component << 16;
    }

    // An entry with no component words, such as a bare ';', becomes kAutoColor.
    void finishColor() {
        m_colors.push_back(m_color.value_or(kAutoColor));
        m_color.reset();
    }

    // An entry is kept only if \fN preceded it and its space-trimmed name is not empty.
    // try_emplace keeps the first definition of a number, and the name is decoded with the current
    // code page.
    void finishFont() {
        if (m_fontNumber) {
            std::string_view name = m_fontName;
            while (!name.empty() && name.front() == ' ')
                name.remove_prefix(1);
            while (!name.empty() && name.back() == ' ')
                name.remove_suffix(1);
            if (!name.empty())
                m_fonts.try_emplace(*m_fontNumber, decode(m_document.codePage, name));
        }
        m_fontNumber.reset();
        m_fontName.clear();
    }

    // 8-bit text is decoded in one piece, when something else comes.
    void flushBytes() {
        if (m_bytes.empty())
            return;
        appendText(decode(m_document.codePage, m_bytes));
        m_bytes.clear();
    }

    // Text is dropped outside the Text destination, when hidden, or when empty. It is added to the
    // last run when the format matches and otherwise starts a new run.
    void appendText(WStringView text) {
        if (state().destination != Destination::Text || state().hidden || text.empty())
            return;
        auto& runs = m_document.runs;
        if (runs.empty() || runs.back().format != state().format)
            runs.push_back({WString(), state().format});
        runs.back().text.append(text);
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    std::vector<GroupState> m_groups;
    // Counts groups opened past kMaxDepth that have not closed yet.
    std::size_t m_excessDepth = 0;
    bool m_ended = false;
    int m_fallback = 0;  // fallback characters of a \uN still to skip
    std::string m_bytes;
    Document m_document;
    std::map<int, WString> m_fonts;
    std::optional<int> m_fontNumber;
    std::string m_fontName;
    std::vector<std::uint32_t> m_colors;
    std::optional<std::uint32_t> m_color;
};

}  // namespace

Document read(std::string_view bytes) {
    return Reader(bytes).read();
}

// The bytes are reinterpreted as chars without copying and read exactly as the string_view
// overload reads them.
Document read(std::span<const std::byte> bytes) {
    return read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace zavro::text::rtf
