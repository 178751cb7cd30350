/*
 * Exercises how the shell builds its root namespace from module registrations and how it loads,
 * tears down and installs modules. Each test registers modules on the test device, then either
 * builds the roots through rootTypes or loads a library directly and calls its exports. The root
 * lists checked here always start with the device's built-in roots 0x10, 0x10 and 0x810, with
 * module roots after them. The last test mounts the build output as an install folder and then
 * drives the encryption module: registration through its ZShellInstall export, then create,
 * encrypt, decrypt and destroy.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/CryptModule.h"
#include "core/InstalledModules.h"
#include "core/RootNamespace.h"
#include "platform/sys/Library.h"

namespace zavro::core {
namespace {

using testing::TestDevice;

class ModulesTest : public ::testing::Test {
protected:
    // Builds the roots, keeps only their types and tears each record down before returning, so one
    // test can call it again after changing the registry without holding the earlier roots open.
    std::vector<std::uint16_t> rootTypes(RootMode mode = RootMode::Normal) {
        std::vector<RootRecord> roots = buildRootNamespace(mode);
        std::vector<std::uint16_t> types;
        for (RootRecord& root : roots) {
            types.push_back(root.type);
            tearDownRoot(root, zavro::ui::kNoWindow);
        }
        return types;
    }

    CoreTestDevice m_device;
};

// Of the six registrations only Alpha and the first FTP one yield roots. The rest differ in their
// last two flags, their library or a missing file. The FTP module is registered first yet listed
// last, so the expected order is not the order of the registerModule calls.
TEST_F(ModulesTest, RootsInOrderWithTheRulesForEachModule) {
    CoreTestDevice::registerModule(u"My FTP Locations",
                                   u"\\Program Files\\Tests\\core_test_module_ftp.so", 0x30, 1, 1);
    CoreTestDevice::registerModule(u"Alpha", u"\\Program Files\\Tests\\core_test_module_named.so",
                                   0x50, 1, 1);
    CoreTestDevice::registerModule(u"Hidden", u"\\Program Files\\Tests\\core_test_module_ftp.so",
                                   0x60, 1, 0);
    CoreTestDevice::registerModule(u"Inactive", u"\\Program Files\\Tests\\core_test_module_ftp.so",
                                   0x70, 0, 1);
    CoreTestDevice::registerModule(u"Broken", u"\\Program Files\\Tests\\core_test_module_broken.so",
                                   0x80, 1, 1);
    CoreTestDevice::registerModule(u"Missing", u"\\Program Files\\Tests\\no_such_module.so", 0x90,
                                   1, 1);
    // The module without ZShellGetRoot names its export.
    ASSERT_TRUE(registry::writeString(registry::RootKey::LocalMachine,
                                      u"Software\\Zavro\\Explorer\\Modules\\Alpha",
                                      u"GetRootExport", u"AlphaRoot")
                    .ok());
    // Device root, network folder, recycle bin, then the modules in the registry's order.
    EXPECT_EQ(rootTypes(), (std::vector<std::uint16_t>{0x10, 0x10, 0x810, 0x50, 0x30}));
    // Without the export name the module has no root.
    ASSERT_TRUE(registry::openKey(registry::RootKey::LocalMachine,
                                  u"Software\\Zavro\\Explorer\\Modules\\Alpha")
                    ->deleteValue(u"GetRootExport")
                    .ok());
    // The same check again after the value is deleted: Alpha's 0x50 drops out and the FTP root
    // stays.
    EXPECT_EQ(rootTypes(), (std::vector<std::uint16_t>{0x10, 0x10, 0x810, 0x30}));
}

TEST_F(ModulesTest, ModulesLoadOnlyFromTheInstallFolders) {
    // The same module copied where any file may be written: its registration is not followed.
    std::filesystem::create_directories(m_device.store() / "Temp");
    // With default options copy_file throws if module.so already exists in the device store.
    std::filesystem::copy_file(
        std::filesystem::path(ZAVRO_TEST_MODULE_DIR) / "core_test_module_ftp.so",
        m_device.store() / "Temp" / "module.so");
    // Uses the FTP module's type 0x30, so a root for it would be visible in the list below.
    CoreTestDevice::registerModule(u"Planted", u"\\Temp\\module.so", 0x30, 1, 1);
    EXPECT_EQ(rootTypes(), (std::vector<std::uint16_t>{0x10, 0x10, 0x810}));
    // Loading by path is refused with AccessDenied outside the install folders, while the same
    // library under Program Files loads.
    EXPECT_EQ(sys::Library::loadInstalled(u"\\Temp\\module.so").error(), err::AccessDenied);
    EXPECT_TRUE(sys::Library::loadInstalled(u"\\Program Files\\Tests\\core_test_module_ftp.so"));
    // installModule refuses the same path.
    EXPECT_FALSE(core::installModule(u"\\Temp\\module.so"));
}

// Four roots means the three built-in ones plus the FTP module.
TEST_F(ModulesTest, TeardownCallsTheModulesDestroyAndReleasesTheRoot) {
    CoreTestDevice::registerModule(u"My FTP Locations",
                                   u"\\Program Files\\Tests\\core_test_module_ftp.so", 0x30, 1, 1);
    // Held open here, so that its counters outlive the roots' own loads.
    auto library = sys::Library::load(u"\\Program Files\\Tests\\core_test_module_ftp.so");
    ASSERT_TRUE(library.ok());
    std::vector<RootRecord> roots = buildRootNamespace(RootMode::Normal);
    ASSERT_EQ(roots.size(), 4u);
    for (RootRecord& root : roots)
        tearDownRoot(root, zavro::ui::kNoWindow);
    // Each counter is 1, so tearing down the single module root called the module's destroy and
    // release exactly once.
    EXPECT_EQ(library->findFunction<int()>("TestModuleDestroyCount")(), 1);
    EXPECT_EQ(library->findFunction<int()>("TestModuleReleaseCount")(), 1);
}

// The FTP module alone gives no root in single-module mode.
TEST_F(ModulesTest, SingleModuleModeTakesOnlyTheRegistryModule) {
    CoreTestDevice::registerModule(u"My FTP Locations",
                                   u"\\Program Files\\Tests\\core_test_module_ftp.so", 0x30, 1, 1);
    EXPECT_EQ(rootTypes(RootMode::SingleModule), std::vector<std::uint16_t>{});
    // Registered with the same flags as Inactive in the first test, yet in this mode it is taken.
    CoreTestDevice::registerModule(
        u"My Registry", u"\\Program Files\\Tests\\core_test_module_registry.so", 0x20, 0, 1);
    EXPECT_EQ(rootTypes(RootMode::SingleModule), std::vector<std::uint16_t>{0x20});
}

TEST_F(ModulesTest, EncryptionModuleBindingThroughItsRegistration) {
    // Before anything is registered, loading the encryption module reports ModuleNotFound.
    EXPECT_EQ(CryptModule::load().error(), err::ModuleNotFound);
    // The built module, seen on the device as "\Program Files\Build\CipherFiles.dll".
    ASSERT_TRUE(
        fs::MountTable::addMount({u"\\Program Files\\Build", ZAVRO_INSTALL_DIR, true, false, false})
            .ok());
    auto library = sys::Library::load(u"\\Program Files\\Build\\CipherFiles.dll");
    ASSERT_TRUE(library.ok());
    using Install = int(const char16_t*, int);
    auto* install = library->findFunction<Install>("ZShellInstall");
    ASSERT_NE(install, nullptr);
    // Removing a module that was never installed fails.
    EXPECT_EQ(install(u"Software\\Zavro\\Explorer\\Modules", 0), -1);
    EXPECT_EQ(install(nullptr, 1), -1);
    ASSERT_EQ(install(u"Software\\Zavro\\Explorer\\Modules", 1), 0);
    // Installing writes the library's device path under the module's own subkey, and
    // CryptModule::load finds the module through that value.
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine,
                                   u"Software\\Zavro\\Explorer\\Modules\\Crypting", u"Library"),
              u"\\Program Files\\Build\\CipherFiles.dll");

    auto crypt = CryptModule::load();
    ASSERT_TRUE(crypt.ok()) << crypt.error();
    TestDevice::writeHostFile(m_device.store() / "secret.txt", "top secret");
    // Passed to the module as an opaque pointer for both encrypt and decrypt, so its layout must
    // be the one the module reads.
    struct Record {
        char16_t password[1282] = u"pw";
        std::uint32_t deleteSource = 1;
    } record;
    void* engine = crypt->create();
    ASSERT_NE(engine, nullptr);
    char16_t path[300] = u"\\secret.txt";
    // Rewrites the buffer in place: "\secret.txt" becomes "\secret_txt.zxf". The buffer must
    // therefore be writable and large enough for the longer name.
    EXPECT_EQ(crypt->setEncryptionPath(engine, path), 1);
    EXPECT_EQ(WStringView(path), u"\\secret_txt.zxf");
    EXPECT_EQ(crypt->encryptFile(engine, u"\\secret.txt", &record, zavro::ui::kNoWindow, 0), 0);
    EXPECT_EQ(crypt->decryptFile(engine, u"\\secret_txt.zxf", &record, zavro::ui::kNoWindow, 0), 0);
    char16_t text[256];
    // Fills `text` with at most 256 characters for the given error code.
    crypt->getErrString(1323, text, 256);
    EXPECT_EQ(WStringView(text), u"Неправильный пароль, или файл поврежден. ");
    crypt->destroy(engine);
    // Even with deleteSource set, the encrypt-then-decrypt round trip leaves the original file
    // with its original contents.
    EXPECT_EQ(TestDevice::readHostFile(m_device.store() / "secret.txt"), "top secret");
    // Removing now succeeds because the module was installed, unlike the first call.
    ASSERT_EQ(install(u"Software\\Zavro\\Explorer\\Modules", 0), 0);
}

}  // namespace
}  // namespace zavro::core
