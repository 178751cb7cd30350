#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreExports.h"
#include "core/ShellMalloc.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "testing/TestDevice.h"

namespace zavro::core {

// A test device on which the test modules of this folder are "\Program Files\Tests\<name>".
class CoreTestDevice : public zavro::testing::TestDevice {
public:
    CoreTestDevice() {
        (void)fs::MountTable::addMount(
            {u"\\Program Files\\Tests", ZAVRO_TEST_MODULE_DIR, false, false, false});
    }

    // Registers a module under "Software\Zavro\Explorer\Modules".
    static void registerModule(WStringView name, WStringView library, std::uint32_t type,
                               std::uint32_t active, std::uint32_t visible) {
        const WString key = WString(u"Software\\Zavro\\Explorer\\Modules\\") + WString(name);
        (void)registry::writeString(registry::RootKey::LocalMachine, key, u"Library", library);
        (void)registry::writeDword(registry::RootKey::LocalMachine, key, u"PidlTypeMask", type);
        (void)registry::writeDword(registry::RootKey::LocalMachine, key, u"Active", active);
        (void)registry::writeDword(registry::RootKey::LocalMachine, key, u"Visible", visible);
    }
};

// Items of the file-system folder for device paths, freed with this.
struct FileItems {
    explicit FileItems(const std::vector<WString>& paths) {
        for (const WString& path : paths) {
            Pidl* item = nullptr;
            EXPECT_EQ(ZShellCreateFilePidl(path.c_str(), &item), 0);
            owned.emplace_back(item);
            items.push_back(item);
        }
    }
    std::vector<ItemPtr> owned;
    std::vector<Pidl*> items;
};

}  // namespace zavro::core
