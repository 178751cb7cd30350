/*
 * Reads a CAB setup document, an XML provisioning document, into a CabSetup of folders, files,
 * shortcuts, registry keys and install parameters. parseCabSetup runs expat over the whole text in
 * one call. The Reader gets each element's start and end through the handlers and keeps a stack of
 * the type attributes of the open elements. When a characteristic opens or a parm appears, that
 * stack is matched against fixed paths, where an empty part matches any name, to decide which
 * record it adds or fills. Any violation stops the parser at once, and finish() then requires
 * every file and shortcut to have its Source.
 */
#include "installer/CabSetup.h"

#include <expat.h>

#include <cstring>
#include <memory>
#include <optional>

#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::installer {

namespace {

// A package needs a few levels (FileOperation > folder > file > Extract) and a few hundred
// entries; a document beyond these is refused before it can cost much.
constexpr std::size_t kMaxDepth = 8;
constexpr std::size_t kMaxEntries = 10000;

// unique_ptr calls this only for a non-null parser, so a failed XML_ParserCreate is never passed
// to XML_ParserFree.
struct ParserDeleter {
    void operator()(XML_Parser parser) const noexcept { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

bool same(WStringView a, WStringView b) noexcept { return text::compareNoCase(a, b) == 0; }

// Expat passes name/value pairs in one array that ends at a null name, so i steps by two. The
// first match is converted from UTF-8. An absent attribute gives nullopt.
std::optional<WString> attribute(const XML_Char** attributes, const char* name) {
    for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], name) == 0)
            return text::fromUtf8(attributes[i + 1]);
    }
    return std::nullopt;
}

class Reader {
public:
    explicit Reader(XML_Parser parser) : m_parser(parser) {}

    void start(const XML_Char* element, const XML_Char** attributes) {
        if (m_failed)
            return;
        // The first element must be the root. It is neither counted nor pushed, so index 0 of the
        // stack is a child of the root, and the root's own end finds an empty stack.
        if (!m_inDocument) {
            if (std::strcmp(element, "wap-provisioningdoc") != 0)
                return fail();
            m_inDocument = true;
            return;
        }
        // Every element below the root counts against kMaxEntries. Checking depth before the push
        // keeps the stack at kMaxDepth levels or fewer.
        if (++m_entries > kMaxEntries || m_stack.size() >= kMaxDepth)
            return fail();
        if (std::strcmp(element, "characteristic") == 0) {
            // A characteristic without a type pushes an empty name, which can only match a
            // wildcard part of a path.
            m_stack.push_back(attribute(attributes, "type").value_or(WString()));
            openCharacteristic();
        } else {
            // A parm is an empty element; it still takes a level so its end pops it.
            if (std::strcmp(element, "parm") == 0)
                parm(attributes);
            m_stack.push_back(WString());
        }
    }

    void refuse() { fail(); }

    // After a failure the parser has stopped, so the stack is no longer kept.
    void end() {
        if (!m_failed && !m_stack.empty())
            m_stack.pop_back();
    }

    // The && qualifier moves the setup out. The result is an error if the parser was stopped or
    // the root never opened.
    [[nodiscard]] Result<CabSetup> finish() && {
        if (m_failed || !m_inDocument)
            return Failure{err::InvalidData};
        for (const CabSetupFile& file : m_setup.files) {
            if (file.source.empty())
                return Failure{err::InvalidData};
        }
        for (const CabSetupShortcut& shortcut : m_setup.shortcuts) {
            if (shortcut.target.empty())
                return Failure{err::InvalidData};
        }
        return std::move(m_setup);
    }

private:
    void fail() {
        m_failed = true;
        // A non-resumable stop makes XML_Parse return an error, so parseCabSetup reports
        // InvalidData for every refusal.
        XML_StopParser(m_parser, XML_FALSE);
    }

    // The path must have exactly the stack's length. For example, the stack {FileOperation, Apps,
    // Tool.exe, Extract} matches {FileOperation, any, any, Extract}, and Apps and Tool.exe are
    // then read from the wildcard positions.
    bool at(std::initializer_list<WStringView> path) const {
        if (m_stack.size() != path.size())
            return false;
        std::size_t i = 0;
        for (const WStringView part : path) {
            if (!part.empty() && !same(m_stack[i], part))
                return false;
            ++i;
        }
        return true;
    }

    void openCharacteristic() {
        // FileOperation > folder > (MakeDir | file > (Extract | Shortcut)); Registry > key.
        if (at({u"FileOperation", {}, u"MakeDir"})) {
            // The folder name is the type of the characteristic that encloses MakeDir.
            m_setup.folders.push_back(m_stack[1]);
        } else if (at({u"FileOperation", {}, {}, u"Extract"})) {
            // The folder and file names come from the two wildcard levels. Source is filled later
            // by a parm inside this Extract.
            m_setup.files.push_back({m_stack[1], m_stack[2], {}});
        } else if (at({u"FileOperation", {}, {}, u"Shortcut"})) {
            m_setup.shortcuts.push_back({m_stack[1], m_stack[2], {}});
        } else if (at({u"Registry", {}})) {
            m_setup.keys.push_back({m_stack[1], {}});
        }
    }

    void parm(const XML_Char** attributes) {
        const WString name = attribute(attributes, "name").value_or(WString());
        const WString value = attribute(attributes, "value").value_or(WString());
        if (at({u"Install"})) {
            if (same(name, u"AppName"))
                m_setup.appName = value;
            else if (same(name, u"InstallDir"))
                m_setup.installDir = value;
        } else if (at({u"FileOperation", {}, {}, u"Extract"})) {
            // back() is the record added when this Extract opened, because a parm at this path can
            // only lie inside it.
            if (same(name, u"Source"))
                m_setup.files.back().source = value;
        } else if (at({u"FileOperation", {}, {}, u"Shortcut"})) {
            if (same(name, u"Source"))
                m_setup.shortcuts.back().target = value;
        } else if (at({u"Registry", {}})) {
            // Every parm directly inside a key adds one value, with datatype defaulting to
            // "string".
            m_setup.keys.back().values.push_back(
                {name, value, attribute(attributes, "datatype").value_or(u"string")});
        }
    }

    XML_Parser m_parser;
    CabSetup m_setup;
    std::vector<WString> m_stack;
    std::size_t m_entries = 0;
    bool m_inDocument = false;
    bool m_failed = false;
};

}  // namespace

Result<CabSetup> parseCabSetup(std::string_view xml) {
    const ParserHandle parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        return Failure{err::NotEnoughMemory};
    Reader reader(parser.get());
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const XML_Char* element, const XML_Char** attributes) {
            static_cast<Reader*>(data)->start(element, attributes);
        },
        [](void* data, const XML_Char*) { static_cast<Reader*>(data)->end(); });
    // Entities that expand text without bound are no part of a setup file.
    XML_SetEntityDeclHandler(parser.get(), [](void* data, const XML_Char*, int, const XML_Char*,
                                              int, const XML_Char*, const XML_Char*,
                                              const XML_Char*, const XML_Char*) {
        static_cast<Reader*>(data)->refuse();
    });
    // XML_Parse takes its length as an int, so larger input is refused before the cast. XML_TRUE
    // marks this call as the final chunk.
    if (xml.size() > static_cast<std::size_t>(INT32_MAX) ||
        XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE) !=
            XML_STATUS_OK)
        return Failure{err::InvalidData};
    return std::move(reader).finish();
}

}  // namespace zavro::installer
