/*
 * Gives the fixed system strings (button captions, "Folder", month names and two-letter weekday
 * names) in English or Russian. The table is indexed by SystemText and must follow its order
 * exactly; the static_assert checks only the count. The language is whatever setSystemLanguage
 * last stored. Until it is first called, each lookup asks the host locale again.
 */
#include "platform/sys/SystemTexts.h"

#include <atomic>
#include <optional>

#include "platform/sys/Locale.h"

namespace zavro::sys {

namespace {

struct Entry {
    const char16_t* english;
    const char16_t* russian;
};

// In the order of SystemText.
constexpr Entry kTexts[] = {
    {u"OK", u"OK"},
    {u"Cancel", u"Отмена"},
    {u"Yes", u"Да"},
    {u"No", u"Нет"},
    {u"Abort", u"Прервать"},
    {u"Retry", u"Повтор"},
    {u"Ignore", u"Пропустить"},
    {u"Folder", u"Папка"},
    {u"Unknown Type", u"Неизвестный тип"},
    {u"January", u"Январь"},
    {u"February", u"Февраль"},
    {u"March", u"Март"},
    {u"April", u"Апрель"},
    {u"May", u"Май"},
    {u"June", u"Июнь"},
    {u"July", u"Июль"},
    {u"August", u"Август"},
    {u"September", u"Сентябрь"},
    {u"October", u"Октябрь"},
    {u"November", u"Ноябрь"},
    {u"December", u"Декабрь"},
    {u"Mo", u"Пн"},
    {u"Tu", u"Вт"},
    {u"We", u"Ср"},
    {u"Th", u"Чт"},
    {u"Fr", u"Пт"},
    {u"Sa", u"Сб"},
    {u"Su", u"Вс"},
};
// The table must end with the last SystemText value; adding an enum value without a row fails to
// compile here.
static_assert(std::size(kTexts) == static_cast<std::size_t>(SystemText::Sunday) + 1);

// Unset until the program says; the host's locale decides meanwhile.
std::atomic<int> g_language{-1};

}  // namespace

void setSystemLanguage(SystemLanguage language) noexcept {
    g_language = static_cast<int>(language);
}

SystemLanguage systemLanguage() noexcept {
    // An atomic int lets any thread set the language while other threads read it; -1 means unset.
    const int chosen = g_language;
    if (chosen >= 0)
        return static_cast<SystemLanguage>(chosen);
    try {
        // Only a locale name of exactly "Russian" selects Russian; any other name, or an exception
        // from the lookup, gives English.
        return systemLanguageName() == u"Russian" ? SystemLanguage::Russian
                                                  : SystemLanguage::English;
    } catch (...) {
        return SystemLanguage::English;
    }
}

WStringView systemText(SystemText text) noexcept {
    // text must be a valid SystemText; this lookup has no bounds check.
    const Entry& entry = kTexts[static_cast<std::size_t>(text)];
    return systemLanguage() == SystemLanguage::Russian ? entry.russian : entry.english;
}

WStringView monthName(int month) noexcept {
    if (month < 1 || month > 12)
        return {};
    // Month 1 maps to January, so month 12 maps to December; a month outside 1–12 gives an empty
    // view.
    return systemText(static_cast<SystemText>(static_cast<int>(SystemText::January) + month - 1));
}

WStringView weekDayName(int day) noexcept {
    if (day < 0 || day > 6)
        return {};
    // Day 0 is Monday and 6 is Sunday; a day outside 0–6 gives an empty view.
    return systemText(static_cast<SystemText>(static_cast<int>(SystemText::Monday) + day));
}

}  // namespace zavro::sys
