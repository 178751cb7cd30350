#include "ResourceScript.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ScriptLexer.h"
#include "platform/text/Utf.h"

namespace zavro::rc {

namespace {

using res::ResourceType;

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
    ScriptCompiler(std::string_view source, std::filesystem::path folder)
        : m_lexer(source), m_folder(std::move(folder)) {
        advance();
    }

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

    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError{m_token.line, message};
    }

    bool isWord(std::string_view word) const {
        return m_token.kind == Token::Kind::Word && m_token.text == word;
    }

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

    void add(ResourceType type, std::uint32_t resourceId, std::vector<std::byte> data, int line) {
        const auto key = std::pair(static_cast<std::uint16_t>(type), resourceId);
        if (!m_resources.emplace(key, std::move(data)).second) {
            throw ScriptError{line, "resource " + std::to_string(resourceId) + " defined twice"};
        }
    }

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
            id();
            if (m_token.text == ",")
                advance();
            id();
        } else if (isWord("STRINGTABLE")) {
            stringTable();
        } else {
            const int line = m_token.line;
            const std::uint32_t resourceId = id();
            fileResource(resourceId, line);
        }
    }

    void stringTable() {
        advance();
        while (m_token.kind == Token::Kind::Word && !isWord("BEGIN"))
            advance();  // options
        if (!isWord("BEGIN") && m_token.text != "{")
            fail("expected BEGIN after STRINGTABLE");
        advance();
        while (!isWord("END") && m_token.text != "}") {
            if (m_token.kind == Token::Kind::End)
                fail("STRINGTABLE without END");
            const int line = m_token.line;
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
        const std::filesystem::path path = m_folder / quoted();
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw ScriptError{line, "cannot read " + path.string()};
        std::vector<std::byte> data;
        std::transform(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(),
                       std::back_inserter(data), [](char c) { return static_cast<std::byte>(c); });
        add(type->second, resourceId, std::move(data), line);
    }

    ScriptLexer m_lexer;
    std::filesystem::path m_folder;
    Token m_token;
    std::map<std::string, std::int64_t, std::less<>> m_defines;
    std::map<std::pair<std::uint16_t, std::uint32_t>, std::vector<std::byte>> m_resources;
};

}  // namespace

std::vector<Resource> compileScript(std::string_view source, const std::filesystem::path& folder) {
    return ScriptCompiler(source, folder).run();
}

}  // namespace zavro::rc
