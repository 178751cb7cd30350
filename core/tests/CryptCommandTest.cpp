#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/FileOperationObject.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::core {
namespace {

using testing::TestDevice;

// The owner says yes to every question and keeps the paths it was asked about.
std::vector<WString>* g_asked = nullptr;

ui::LResult ownerProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) {
    if (message == ownerMessage::Confirm) {
        g_asked->emplace_back(reinterpret_cast<ZShellConfirmRecord*>(lParam)->path);
        return 1;
    }
    return ui::defWindowProc(window, message, wParam, lParam);
}

std::string patterned(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + 7) % 251);
    return data;
}

// Encrypting and decrypting through the file-operation object, with the built encryption module
// and its password dialog answered as a user would.
class CryptCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_asked = &m_asked;
        ASSERT_TRUE(fs::MountTable::addMount(
                        {u"\\Program Files\\Build", ZAVRO_INSTALL_DIR, true, false, false})
                        .ok());
        ASSERT_TRUE(registry::writeString(registry::RootKey::LocalMachine,
                                          u"Software\\Zavro\\Explorer\\Modules\\Crypting",
                                          u"Library", u"\\Program Files\\Build\\CipherFiles.dll")
                        .ok());
        ui::registerClass({u"CryptOwner", &ownerProc, 0, 0, std::nullopt});
        m_owner = ui::createWindow(
            {u"CryptOwner", u"owner", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 640}});
    }
    void TearDown() override {
        ui::unregisterClass(u"CryptOwner");
        g_asked = nullptr;
    }

    // Runs the command on one file; the password dialog gets `password` (twice when
    // encrypting), and a failure box that follows is read and closed.
    int run(std::uint32_t command, const WString& path, WStringView password) {
        ui::whenIdle([this, command, password] {
            m_driver.type(password);
            if (command == command::Encrypt) {
                m_driver.key(ui::vk::Tab);
                m_driver.type(password);
            }
            m_driver.key(ui::vk::Return);
            ui::whenIdle([this] {
                const ui::WindowHandle box = ui::topLevelWindows().front();
                for (const ui::WindowHandle child : ui::childWindows(box)) {
                    if (ui::getWindowText(child).size() > m_failure.size())
                        m_failure = ui::getWindowText(child);
                }
                m_driver.tap(m_driver.findByText(box, u"OK"));
            });
        });
        Pidl* item = nullptr;
        EXPECT_EQ(ZShellCreateFilePidl(path.c_str(), &item), 0);
        ItemPtr owned(item);
        Pidl* items[] = {item};
        ZShellFileOperation* operation = makeFileOperation(m_owner, items, 0);
        const int result = operation->InvokeCommand(command, nullptr, 0);
        operation->Release();
        m_driver.waitForIdle();
        return result;
    }

    std::filesystem::path temp() const { return m_device.store() / "Temp"; }

    CoreTestDevice m_device;
    ui::TestDriver m_driver;
    ui::WindowHandle m_owner{};
    std::vector<WString> m_asked;
    WString m_failure;
};

TEST_F(CryptCommandTest, RoundTripKeepsEveryByteAndAWrongPasswordTouchesNothing) {
    const std::string original = patterned(70000);
    TestDevice::writeHostFile(temp() / "doc.txt", original);

    EXPECT_EQ(run(command::Encrypt, u"\\Temp\\doc.txt", u"pass word"), 0);
    ASSERT_TRUE(std::filesystem::exists(temp() / "doc_txt.zxf"));
    EXPECT_FALSE(std::filesystem::exists(temp() / "doc.txt"));  // the box starts checked
    EXPECT_TRUE(m_failure.empty()) << text::toUtf8(m_failure);
    EXPECT_TRUE(m_asked.empty());

    // A file in the way is asked about, and kept when the password is wrong.
    TestDevice::writeHostFile(temp() / "doc.txt", "in the way");
    const std::string encrypted = TestDevice::readHostFile(temp() / "doc_txt.zxf");
    run(command::Decrypt, u"\\Temp\\doc_txt.zxf", u"wrong");
    // The module's own text, in the language of the run (the module's language file, not the
    // core's, even though the core was loaded first).
    const char* language = std::getenv("ZAVRO_LANG");
    const WStringView wrongPassword = language && std::string_view(language) == "en"
                                          ? u"Wrong password, or the file is damaged."
                                          : u"Неправильный пароль, или файл поврежден. ";
    EXPECT_NE(m_failure.find(wrongPassword), WString::npos) << text::toUtf8(m_failure);
    EXPECT_EQ(m_asked, std::vector<WString>{u"\\Temp\\doc.txt"});
    EXPECT_EQ(TestDevice::readHostFile(temp() / "doc_txt.zxf"), encrypted);
    EXPECT_EQ(TestDevice::readHostFile(temp() / "doc.txt"), "in the way");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp()), {}), 2);

    m_failure.clear();
    EXPECT_EQ(run(command::Decrypt, u"\\Temp\\doc_txt.zxf", u"pass word"), 0);
    EXPECT_TRUE(m_failure.empty()) << text::toUtf8(m_failure);
    EXPECT_EQ(TestDevice::readHostFile(temp() / "doc.txt"), original);
    EXPECT_FALSE(std::filesystem::exists(temp() / "doc_txt.zxf"));
}

}  // namespace
}  // namespace zavro::core
