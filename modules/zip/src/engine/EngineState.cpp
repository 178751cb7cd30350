/*
 * Keeps the bound event receiver and the name code page in file-local globals; the setters replace
 * them, and raise() answers 0 while no receiver is bound.
 */
#include "EngineState.h"

#include <utility>

namespace zavro::zip {

namespace {

ArchiveEvent g_receiver;
text::CodePage g_codePage = text::CodePage::Oem;

}  // namespace

void setArchiveEvent(ArchiveEvent receiver) {
    g_receiver = std::move(receiver);
}

void setNameCodePage(text::CodePage page) {
    g_codePage = page;
}

namespace engine {

std::intptr_t raise(int kind, char16_t* text, std::intptr_t value) {
    return g_receiver ? g_receiver(kind, text, value) : 0;
}

text::CodePage nameCodePage() noexcept {
    return g_codePage;
}

}  // namespace engine

}  // namespace zavro::zip
