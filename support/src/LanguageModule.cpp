#include "support/LanguageModule.h"

#include <mutex>

#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/text/Format.h"

namespace zavro::support {

namespace {

// The file part of a path may hold at most this many characters when a relative language file
// name replaces it, as the platform's own path buffers allow.
constexpr std::size_t kMaxModulePath = 236;

struct LanguageState {
    bool loaded = false;
    std::uint16_t language = kDefaultLanguage;
    std::optional<res::ResourceModule> languageFile;
};

LanguageState& state() {
    static LanguageState s;
    return s;
}

std::uint16_t readLanguage(WStringView productKey) {
    const WString key = WString(u"Software\\Zavro\\") + WString(productKey);
    const auto value = registry::readDword(registry::RootKey::LocalMachine, key, u"LangID");
    if (!value || *value == 0)
        return kDefaultLanguage;
    return static_cast<std::uint16_t>(*value);
}

WString basePathOf(const LanguageFile& file) {
    if (file.kind == LanguageFile::Kind::OwnName)
        return ownFileName();
    if (file.name.starts_with(u'\\'))
        return file.name;
    WString own = ownFileName();
    if (own.size() > kMaxModulePath)
        own.resize(kMaxModulePath);
    const std::size_t slash = own.rfind(u'\\');
    return (slash == WString::npos ? WString(u"\\") : own.substr(0, slash + 1)) + file.name;
}

std::optional<res::ResourceModule> loadLanguageFile(WStringView devicePath) {
    auto location = fs::MountTable::current()->resolve(devicePath);
    if (!location)
        return std::nullopt;
    auto module = res::ResourceModule::loadFile(location->hostPath);
    if (!module)
        return std::nullopt;
    return std::move(module).value();
}

}  // namespace

WString languageFilePath(WStringView basePath, std::uint16_t language) {
    // Only the file name is searched for its dot: a dot in a folder name (as in
    // "\Program Files\Zavro.App\Lang\FtpSites") is not an extension.
    const std::size_t slash = basePath.rfind(u'\\');
    const std::size_t nameStart = slash == WStringView::npos ? 0 : slash + 1;
    const std::size_t dot = basePath.rfind(u'.');
    WString path(basePath);
    if (dot == WStringView::npos || dot < nameStart) {
        path.push_back(u'.');
    } else {
        path.resize(dot + 1);
    }
    return path + text::format(u"%04x.mui", language);
}

void loadLanguageModule(WStringView productKey, const LanguageFile& languageFile) {
    LanguageState& s = state();
    s.loaded = true;
    s.languageFile.reset();
    s.language = readLanguage(productKey);
    if (languageFile.kind == LanguageFile::Kind::Never || s.language == kDefaultLanguage)
        return;
    const WString base = basePathOf(languageFile);
    if (base.empty())
        return;
    s.languageFile = loadLanguageFile(languageFilePath(base, s.language));
    if (!s.languageFile) {
        s.language = kDefaultLanguage;
        s.languageFile = loadLanguageFile(languageFilePath(base, 0x0409));
    }
}

void freeLanguageModule() {
    state().languageFile.reset();
}

std::uint16_t currentLanguage() noexcept {
    return state().language;
}

const res::ResourceModule& textModule() {
    LanguageState& s = state();
    if (!s.loaded) {
        if (&deliverableLanguage != nullptr) {
            const LanguageNames names = deliverableLanguage();
            loadLanguageModule(names.productKey, names.languageFile);
        }
        s.loaded = true;
    }
    return s.languageFile ? *s.languageFile : ownModule();
}

}  // namespace zavro::support
