/*
 * Drives the password and settings dialogs through ZCryptGetPasswordDlg on a fresh test device.
 * Each case queues actions with whenIdle, which run once the modal dialog is shown and idle.
 * Nested whenIdle calls reach boxes that a tap opens, and each queued action must close its dialog
 * so that the call returns. Results are kept in locals and checked after the call against the
 * record, the controls' texts and the registry.
 */
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "CipherResources.h"
#include "ProcessSettings.h"
#include "crypt/CipherExports.h"
#include "platform/crypto/CryptoProvider.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "testing/TestDevice.h"

namespace zavro::crypt {
namespace {

using testing::TestDevice;

// The same key that CipherSettings reads and writes, opened here to see what was saved.
constexpr WStringView kSettingsKey = u"Software\\ZAVRO\\Shell\\Encryption";
// Mode values passed to ZCryptGetPasswordDlg.
constexpr int kDecrypt = 0;
constexpr int kEncrypt = 1;

// SetUp reloads processSettings, which would otherwise keep the settings of its first load for the
// whole run.
class CipherDialogsTest : public ::testing::Test {
protected:
    // Each case starts from the defaults of its own fresh device.
    void SetUp() override { processSettings() = CipherSettings::load(); }

    // The window in front: the dialog or message box shown last.
    static ui::WindowHandle front() { return ui::topLevelWindows().front(); }

    static ui::WindowHandle item(ui::WindowHandle dialog, int id) {
        return ui::getDialogItem(dialog, id);
    }

    // The longest text of a box other than its buttons': its message.
    static WString messageOf(ui::WindowHandle box) {
        WString shown;
        for (const ui::WindowHandle child : ui::childWindows(box)) {
            const WString text = ui::getWindowText(child);
            if (text.size() > shown.size())
                shown = text;
        }
        return shown;
    }

    // Reads every entry of a combo box in list order.
    static std::vector<WString> entries(ui::WindowHandle dialog, int combo) {
        std::vector<WString> found;
        const auto count = ui::sendDialogItemMessage(dialog, combo, ui::combobox::msg::GetCount);
        for (ui::LResult i = 0; i < count; ++i) {
            // A fixed buffer of 128 characters, enough for the entry texts checked here.
            char16_t text[128] = {};
            ui::sendDialogItemMessage(dialog, combo, ui::combobox::msg::GetLbText,
                                      static_cast<ui::WParam>(i), ui::toLParam(text));
            found.emplace_back(text);
        }
        return found;
    }

    static WString selected(ui::WindowHandle dialog, int combo) {
        const auto index =
            ui::sendDialogItemMessage(dialog, combo, ui::combobox::msg::GetCurSel);
        // An index of -1 means no selection and gives an empty text.
        return index < 0 ? WString() : entries(dialog, combo).at(static_cast<std::size_t>(index));
    }

    // The tap focuses the field so that the typed keys reach it.
    void typeInto(ui::WindowHandle field, WStringView text) {
        driver.tap(field);
        driver.type(text);
    }

    TestDevice device;
    ui::TestDriver driver;
};

TEST_F(CipherDialogsTest, EncryptDialogClosesOnlyOnAConfirmedPassword) {
    ZCryptPasswordRecord record{};
    record.deleteSource = 0;
    // A baseline, so that only this case's beeps are counted.
    const std::size_t beeps = ui::beepCount();
    bool okAtStart = true;
    bool okAfterEmptying = true;
    std::size_t beepsAfterEmptyPassword = 0;
    bool stayedAfterEmptyPassword = false;
    WString mismatch;
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        const ui::WindowHandle ok = item(dialog, ui::id::Ok);
        okAtStart = ui::isEnabled(ok);
        // OK follows the field being edited: a confirmation alone enables it, and OK with no
        // password beeps and keeps the dialog.
        typeInto(item(dialog, control::Confirmation), u"x");
        // With text only in the confirmation, OK is enabled, but accept finds the password empty
        // and beeps.
        driver.tap(ok);
        beepsAfterEmptyPassword = ui::beepCount() - beeps;
        stayedAfterEmptyPassword = ui::isWindow(dialog);
        driver.tap(item(dialog, control::Confirmation));
        // Backspace empties the confirmation, and the change disables OK again.
        driver.key(ui::vk::Back);
        okAfterEmptying = ui::isEnabled(ok);
        // A confirmation that differs is refused with its message, and the dialog stays.
        typeInto(item(dialog, control::Password), u"secret");
        // A difference in case alone is enough for a mismatch.
        typeInto(item(dialog, control::Confirmation), u"secreT");
        // Queued before the tap: the mismatch box is modal, so this action runs inside the tap
        // below and closes the box.
        ui::whenIdle([&] {
            mismatch = messageOf(front());
            driver.tap(driver.findByText(front(), u"OK"));
        });
        driver.tap(ok);
        // Once both agree, the password and the box's state go into the record.
        driver.tap(item(dialog, control::Confirmation));
        driver.key(ui::vk::Back);
        driver.type(u"t");
        // Toggles the delete box from its unchecked start.
        driver.tap(item(dialog, control::DeleteSource));
        driver.tap(ok);
    });
    // 1 means OK; the checks below run after the dialog has closed.
    EXPECT_EQ(ZCryptGetPasswordDlg(&record, kEncrypt, ui::kNoWindow, nullptr), 1);
    EXPECT_FALSE(okAtStart);
    EXPECT_EQ(beepsAfterEmptyPassword, 1u);
    EXPECT_TRUE(stayedAfterEmptyPassword);
    EXPECT_FALSE(okAfterEmptying);
    EXPECT_EQ(mismatch, u"Подтверждение пароля должено точно соответствовать введенному паролю. ");
    EXPECT_EQ(WStringView(record.password), u"secret");
    EXPECT_EQ(record.deleteSource, 1u);
}

// The engine uses at most 255 characters: the fields take no more, so the password used is the
// one the user sees, and a cancelled dialog leaves the record as it was.
TEST_F(CipherDialogsTest, FieldsTakeWhatTheEngineUsesAndCancelKeepsTheRecord) {
    struct Case {
        int mode;
        std::vector<int> fields;
    };
    // 300 characters, more than kMaxPassword, so the limit set on the fields cuts the input.
    const WString typed(300, u'a');
    for (const Case& c : {Case{kDecrypt, {control::Password}},
                          Case{kEncrypt, {control::Password, control::Confirmation}}}) {
        SCOPED_TRACE(c.mode);
        ZCryptPasswordRecord record{};
        record.deleteSource = 1;
        bool boxChecked = false;
        ui::whenIdle([&] {
            const ui::WindowHandle dialog = front();
            // The box starts from the record's deleteSource, which is 1 here.
            boxChecked = ui::isDialogButtonChecked(dialog, control::DeleteSource) ==
                         ui::button::kChecked;
            for (const int field : c.fields)
                typeInto(item(dialog, field), typed);
            // Return presses the default button, OK.
            driver.key(ui::vk::Return);
        });
        EXPECT_EQ(ZCryptGetPasswordDlg(&record, c.mode, ui::kNoWindow, nullptr), 1);
        EXPECT_TRUE(boxChecked);
        // Both fields keep the same first kMaxPassword characters, so the confirmation matches and
        // the record gets exactly those.
        EXPECT_EQ(WStringView(record.password), WStringView(typed).substr(0, kMaxPassword));

        ui::whenIdle([&] {
            typeInto(item(front(), control::Password), u"other");
            // Escape cancels: the call returns 0 and the record keeps the earlier password.
            driver.key(ui::vk::Escape);
        });
        EXPECT_EQ(ZCryptGetPasswordDlg(&record, c.mode, ui::kNoWindow, nullptr), 0);
        EXPECT_EQ(WStringView(record.password), WStringView(typed).substr(0, kMaxPassword));
    }
}

TEST_F(CipherDialogsTest, SettingsRefillAlgorithmsPerProviderAndTheEncryptLineFollows) {
    ZCryptPasswordRecord record{};
    WString lineBefore;
    WString lineAfter;
    bool storedBefore = true;
    WString providerShown;
    WString algorithmShown;
    std::vector<WString> enhanced;
    std::vector<WString> base;
    WString baseChoice;
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        lineBefore = ui::getDialogItemText(dialog, control::AlgorithmLine);
        // The defaults are in use but not written.
        storedBefore = registry::openKey(registry::RootKey::LocalMachine, kSettingsKey).ok();
        ui::whenIdle([&] {
            const ui::WindowHandle settings = front();
            providerShown = selected(settings, control::Provider);
            algorithmShown = selected(settings, control::Algorithm);
            enhanced = entries(settings, control::Algorithm);
            ui::setFocus(item(settings, control::Provider));
            // Up moves the provider selection one entry back, to the Base provider, and that
            // selection change refills the algorithm list.
            driver.key(ui::vk::Up);  // the Base provider
            base = entries(settings, control::Algorithm);
            // The configured RC2 at 128 bits is not an entry here, so the name fallback selects
            // RC2 at 40 bits.
            baseChoice = selected(settings, control::Algorithm);  // RC2 again, by its name
            ui::setFocus(item(settings, control::Algorithm));
            // Down moves from RC2 to DES, which store saves on OK.
            driver.key(ui::vk::Down);
            driver.tap(driver.findByText(settings, u"OK"));
        });
        // The settings dialog's queued actions run inside this tap; after its OK the line is
        // redrawn with DES.
        driver.tap(driver.findByText(dialog, u"Настройки"));
        lineAfter = ui::getDialogItemText(dialog, control::AlgorithmLine);
        // Escape cancels the encrypt dialog, so the call returns 0 while the new settings stay
        // saved.
        driver.key(ui::vk::Escape);
    });
    EXPECT_EQ(ZCryptGetPasswordDlg(&record, kEncrypt, ui::kNoWindow, nullptr), 0);

    // The defaults are the enhanced provider with RC2, its first unflagged algorithm, at 128 bits.
    EXPECT_EQ(lineBefore, u"Algorithm \"RC2\"\n128-bit encryption");
    EXPECT_FALSE(storedBefore);
    EXPECT_EQ(providerShown, crypto::kEnhancedProvider);
    EXPECT_EQ(algorithmShown, u"RC2 (128 bit encryption)");
    EXPECT_EQ(enhanced, (std::vector<WString>{u"RC2 (128 bit encryption)",
                                              u"DES (56 bit encryption)",
                                              u"3DES TWO KEY (112 bit encryption)",
                                              u"3DES (168 bit encryption)"}));
    EXPECT_EQ(base,
              (std::vector<WString>{u"RC2 (40 bit encryption)", u"DES (56 bit encryption)"}));
    EXPECT_EQ(baseChoice, u"RC2 (40 bit encryption)");
    EXPECT_EQ(lineAfter, u"Algorithm \"DES\"\n56-bit encryption");

    // store wrote the registry even though the password dialog was then cancelled.
    const auto key = registry::openKey(registry::RootKey::LocalMachine, kSettingsKey);
    ASSERT_TRUE(key.ok());
    EXPECT_EQ(registry::readString(*key, u"Provider"), crypto::kBaseProvider);
    EXPECT_EQ(registry::readString(*key, u"Algorithm"), u"DES");
    EXPECT_EQ(registry::readDword(*key, u"AlgorithmID"), crypto::alg::Des);
    EXPECT_EQ(registry::readDword(*key, u"Bits"), 56u);
}

// Every control of the three dialogs lies on the screen in both orientations. With
// ZAVRO_SCREENSHOT_DIR set, the dialogs are saved there as PNG files.
TEST_F(CipherDialogsTest, DialogsFitTheScreenInBothOrientations) {
    // When this is unset, no screenshots are saved.
    const char* folder = std::getenv("ZAVRO_SCREENSHOT_DIR");
    struct Shown {
        int mode;
        bool settings;
        const char* name;
    };
    for (const ui::Orientation orientation :
         {ui::Orientation::Portrait, ui::Orientation::Landscape}) {
        ui::setOrientation(orientation);
        const ui::Size screen = ui::screenSize();
        const bool landscape = orientation == ui::Orientation::Landscape;
        for (const Shown shown : {Shown{kDecrypt, false, "crypt-decrypt"},
                                  Shown{kEncrypt, false, "crypt-encrypt"},
                                  Shown{kEncrypt, true, "crypt-settings"}}) {
            SCOPED_TRACE(shown.name);
            ZCryptPasswordRecord record{};
            // Checks every child of the dialog in front against the screen, then closes the dialog
            // with Escape.
            auto check = [&] {
                const ui::WindowHandle dialog = front();
                for (const ui::WindowHandle control : ui::childWindows(dialog)) {
                    const ui::Rect rect = ui::windowRect(control);
                    EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= screen.cx &&
                                rect.bottom <= screen.cy)
                        << text::toUtf8(ui::getWindowText(control));
                }
                if (folder) {
                    const std::string file = std::string(shown.name) +
                                             (landscape ? "-landscape.png" : "-portrait.png");
                    EXPECT_TRUE(ui::saveScreenshot(std::filesystem::path(folder) / file).ok());
                }
                driver.key(ui::vk::Escape);
            };
            ui::whenIdle([&] {
                // The settings case queues check for the settings dialog before tapping its
                // button. check's Escape closes the settings dialog, and the Escape after the tap
                // closes the encrypt dialog.
                if (!shown.settings)
                    return check();
                ui::whenIdle(check);
                driver.tap(driver.findByText(front(), u"Настройки"));
                driver.key(ui::vk::Escape);
            });
            // Every dialog is closed with Escape, so each call returns 0.
            EXPECT_EQ(ZCryptGetPasswordDlg(&record, shown.mode, ui::kNoWindow, nullptr), 0);
        }
    }
}

}  // namespace
}  // namespace zavro::crypt
