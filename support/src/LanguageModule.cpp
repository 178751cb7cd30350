#include "support/LanguageModule.h"

#include <mutex>

#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/sys/SystemTexts.h"
#include "platform/text/Format.h"
#include "support/LanguageChoice.h"

namespace zavro::support {

namespace {

// The file part of a path may hold at most this many characters when a relative language file
// name replaces it, as the platform's own path buffers allow.
constexpr std::size_t kMaxModulePath = 236;

struct LanguageState {
    bool loaded = false;
    std::uint16_t language = kOwnLanguage;
    std::optional<res::ResourceModule> languageFile;
};

LanguageState& state() {
    static LanguageState s;
    return s;
}

// The run's own choice first (so that one command can speak another language than the
// device's setting), then the stored setting, then the desktop: a missing, malformed or zero
// "LangID" means the device was never told, and the person at the desktop is the best guess.
std::uint16_t readLanguage(WStringView productKey) {
    if (const std::uint16_t chosen = runLanguage())
        return chosen;
    const WString key = WString(u"Software\\Zavro\\") + WString(productKey);
    const auto value = registry::readDword(registry::RootKey::LocalMachine, key, u"LangID");
    if (!value || *value == 0)
        return localeLanguage();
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
    const WString base =
        languageFile.kind == LanguageFile::Kind::Never ? WString() : basePathOf(languageFile);
    if (s.language != kOwnLanguage && !base.empty()) {
        s.languageFile = loadLanguageFile(languageFilePath(base, s.language));
        if (!s.languageFile && s.language != kEnglish) {
            s.language = kEnglish;
            s.languageFile = loadLanguageFile(languageFilePath(base, kEnglish));
        }
    }
    // Without any file the texts are the deliverable's own, and the language says so, so that
    // help pages and anything else chosen by language match the texts on the screen.
    if (!s.languageFile)
        s.language = kOwnLanguage;
    // The platform's own words (message box buttons, month names) follow the program's texts.
    sys::setSystemLanguage(s.language == kOwnLanguage ? sys::SystemLanguage::Russian
                                                      : sys::SystemLanguage::English);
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
