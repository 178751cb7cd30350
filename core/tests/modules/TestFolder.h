/*
 * A namespace folder for tests whose calls return fixed codes and ignore their arguments, except
 * that EnumItems clears its output. Release only counts its calls, and TestModule reads that count
 * back through TestModuleReleaseCount, so a test can see how often the core released the folder.
 */
#pragma once

#include "core/ShellFolder.h"

// A namespace of a test module: every operation refuses, except Release.
class TestFolder final : public ZShellFolder {
public:
    int EnumItems(Pidl*, std::uint32_t, ZShellEnum** out, void*, void*) noexcept override {
        // A null output is accepted; otherwise no enumerator is handed out, yet 0 is still
        // returned.
        if (out)
            *out = nullptr;
        return 0;
    }
    int GetIconIndex(const Pidl*, std::uint32_t, int*) noexcept override { return -1; }
    int ParsePath(const char16_t*, void*, Pidl**, std::uint32_t*) noexcept override { return -1; }
    int MakeFullPathItem(const Pidl*, Pidl**) noexcept override { return -1; }
    int SetItemName(Pidl*, const char16_t*, void*, Pidl**) noexcept override { return -1; }
    int ResolveIcon(Pidl*, const Pidl*) noexcept override { return -1; }
    int CompareItems(std::uint32_t, const Pidl*, const Pidl*) noexcept override { return 0; }
    int GetCapabilities(std::uint32_t, const Pidl* const*, std::uint32_t*) noexcept override {
        return 0;
    }
    int CreateItemObject(ZWindowHandle, std::uint32_t, Pidl* const*, const ZShellObjectId&,
                         std::uintptr_t*, void**) noexcept override {
        return -1;
    }
    const char16_t* GetItemText(const Pidl*, std::uint32_t, char16_t*,
                                std::uint32_t) noexcept override {
        return nullptr;
    }
    int Release() noexcept override {
        ++released;
        return 0;
    }
    // Only grows; Release frees nothing.
    int released = 0;
};
