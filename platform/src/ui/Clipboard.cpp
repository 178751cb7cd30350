/*
 * Keeps a process-local clipboard in a single static state: an open flag with the window that
 * opened it, the owner window, a map from format number to MemoryBlock, and the registered format
 * names. Callers follow open, then empty, set or get, then close. setClipboardText and
 * clipboardText each run that whole sequence for UTF-16 text. The state has no lock of its own.
 */
#include "platform/ui/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/text/Case.h"
#include "platform/ui/Window.h"

namespace zavro::ui {

namespace {

// opener is only meaningful while open is true. owner is set from opener by emptyClipboard and
// stays set after the clipboard is closed.
struct ClipboardState {
    bool open = false;
    WindowHandle opener = kNoWindow;
    WindowHandle owner = kNoWindow;
    std::map<std::uint32_t, MemoryBlock> data;
    std::vector<WString> formatNames;  // index + 0xC000
};

ClipboardState& clipboard() {
    static ClipboardState state;
    return state;
}

constexpr std::uint32_t kFirstRegistered = 0xC000;

}  // namespace

// An empty block returns an empty span and is not counted as locked. Otherwise every call adds one
// lock and exposes the whole buffer.
std::span<std::byte> MemoryBlock::lock() noexcept {
    if (!m_bytes)
        return {};
    ++m_locks;
    return *m_bytes;
}

// The lock count never drops below zero, so an extra unlock does nothing.
void MemoryBlock::unlock() noexcept {
    if (m_locks > 0)
        --m_locks;
}

// Names are compared without case, so registering "Foo" and then "FOO" returns the same number.
// The first name gets 0xC000 and the next new one 0xC001. An empty name gives 0, which
// setClipboardData rejects.
std::uint32_t registerClipboardFormat(WStringView name) noexcept {
    if (name.empty())
        return 0;
    auto& names = clipboard().formatNames;
    const auto it = std::find_if(names.begin(), names.end(), [&](const WString& known) {
        return text::compareNoCase(known, name) == 0;
    });
    if (it != names.end())
        return kFirstRegistered + static_cast<std::uint32_t>(it - names.begin());
    names.emplace_back(name);
    return kFirstRegistered + static_cast<std::uint32_t>(names.size() - 1);
}

// Opening fails whenever the clipboard is already open, even by the same window, so opens cannot
// nest.
bool openClipboard(WindowHandle owner) noexcept {
    auto& c = clipboard();
    if (c.open)
        return false;
    c.open = true;
    c.opener = owner;
    return true;
}

// Always leaves the clipboard closed and reports whether it had been open.
bool closeClipboard() noexcept {
    auto& c = clipboard();
    const bool wasOpen = std::exchange(c.open, false);
    c.opener = kNoWindow;
    return wasOpen;
}

// Works only while open. It drops every format and makes the window that opened the clipboard its
// owner.
bool emptyClipboard() noexcept {
    auto& c = clipboard();
    if (!c.open)
        return false;
    c.data.clear();
    c.owner = c.opener;
    return true;
}

// A second call with the same format replaces the earlier block.
bool setClipboardData(std::uint32_t format, MemoryBlock block) noexcept {
    auto& c = clipboard();
    if (!c.open || format == 0 || !block.valid())
        return false;
    c.data[format] = std::move(block);
    return true;
}

MemoryBlock getClipboardData(std::uint32_t format) noexcept {
    auto& c = clipboard();
    if (!c.open)
        return {};
    const auto it = c.data.find(format);
    return it == c.data.end() ? MemoryBlock() : it->second;
}

// Unlike getClipboardData, this check works without opening the clipboard.
bool isClipboardFormatAvailable(std::uint32_t format) noexcept {
    return clipboard().data.contains(format);
}

// The formats come out in ascending numeric order, because std::map keeps its keys sorted.
std::vector<std::uint32_t> clipboardFormats() {
    std::vector<std::uint32_t> formats;
    for (const auto& [format, block] : clipboard().data)
        formats.push_back(format);
    return formats;
}

// A stored owner that is no longer a window is reported as kNoWindow.
WindowHandle clipboardOwner() noexcept {
    const WindowHandle owner = clipboard().owner;
    return isWindow(owner) ? owner : kNoWindow;
}

// The block has room for one unit more than the text, for a terminator; "ab" gets 6 bytes. The
// call fails without changing anything if the clipboard is already open.
bool setClipboardText(WindowHandle owner, WStringView text) noexcept {
    if (!openClipboard(owner))
        return false;
    emptyClipboard();
    MemoryBlock block((text.size() + 1) * sizeof(char16_t));
    auto bytes = block.lock();
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
    block.unlock();
    const bool set = setClipboardData(cf::UnicodeText, std::move(block));
    closeClipboard();
    return set;
}

// Returns nullopt when the clipboard cannot be opened or holds no text. The result is cut at the
// first NUL unit. If there is no NUL, find returns npos and the min keeps the full length.
std::optional<WString> clipboardText(WindowHandle owner) {
    if (!openClipboard(owner))
        return std::nullopt;
    MemoryBlock block = getClipboardData(cf::UnicodeText);
    std::optional<WString> text;
    if (block.valid()) {
        const auto bytes = block.lock();
        WString value(bytes.size() / sizeof(char16_t), u'\0');
        std::memcpy(value.data(), bytes.data(), value.size() * sizeof(char16_t));
        block.unlock();
        value.resize(std::min(value.size(), value.find(u'\0')));
        text = std::move(value);
    }
    closeClipboard();
    return text;
}

}  // namespace zavro::ui
