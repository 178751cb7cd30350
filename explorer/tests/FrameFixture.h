#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppDescriptor.h"
#include "ExplorerIds.h"
#include "MainFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "testing/KeepScreenshot.h"
#include "testing/TestDevice.h"

// The main window on a test device and a headless screen, with what the tests ask of its list.
namespace zavro::explorer {

// The texts of a list's column, row by row.
inline std::vector<WString> columnTexts(ui::WindowHandle list, int subItem = 0) {
    namespace lv = ui::listview;
    std::vector<WString> texts;
    const auto count = ui::sendMessage(list, lv::msg::GetItemCount);
    for (int index = 0; index < count; ++index) {
        char16_t text[260] = {};
        lv::Item item;
        item.subItem = subItem;
        item.text = text;
        item.textMax = 260;
        ui::sendMessage(list, lv::msg::GetItemText, static_cast<ui::WParam>(index),
                        reinterpret_cast<ui::LParam>(&item));
        texts.emplace_back(text);
    }
    return texts;
}

using zavro::testing::keepScreenshot;

class FrameFixture : public ::testing::Test {
protected:
    using TestDevice = testing::TestDevice;

    void TearDown() override {
        for (ui::WindowHandle window : ui::topLevelWindows())
            ui::destroyWindow(window);
    }

    MainFrame& start(Mode mode = Mode::Explorer, WString path = {}) {
        const ui::WindowHandle window = MainFrame::create(descriptorFor(mode), std::move(path));
        EXPECT_NE(window, ui::kNoWindow);
        driver.waitForIdle();
        return *MainFrame::of(window);
    }

    // Closes the window as the Exit command does.
    void close(MainFrame& frame) {
        const ui::WindowHandle window = frame.window();
        frame.runCommand(command::Exit);
        driver.waitForIdle();
        EXPECT_FALSE(ui::isWindow(window));
    }

    // Clicks a button of a dialog as its tap does.
    static void click(ui::WindowHandle dialog, int id) {
        ui::sendMessage(dialog, ui::msg::Command,
                        static_cast<ui::WParam>(id) | ui::button::notify::Clicked << 16,
                        static_cast<ui::LParam>(ui::getDialogItem(dialog, id)));
    }

    // Runs a command whose modal dialog is answered from inside its loop.
    void withDialog(MainFrame& frame, int command,
                    const std::function<void(ui::WindowHandle)>& answer) {
        bool answered = false;
        ui::whenIdle([&] {
            answered = true;
            answer(ui::getActiveWindow());
        });
        frame.runCommand(command);
        driver.waitForIdle();
        EXPECT_TRUE(answered);
    }

    static std::vector<WString> listNames(const MainFrame& frame) {
        return columnTexts(frame.listWindow());
    }

    static int rowOf(const MainFrame& frame, WStringView name) {
        const auto names = listNames(frame);
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (names[index] == name)
                return static_cast<int>(index);
        }
        return -1;
    }

    // The screen point in the middle of a row's label.
    static ui::Point rowPoint(const MainFrame& frame, int row) {
        namespace lv = ui::listview;
        ui::Rect rect{lv::lvir::Bounds, 0, 0, 0};
        ui::sendMessage(frame.listWindow(), lv::msg::GetItemRect, static_cast<ui::WParam>(row),
                        reinterpret_cast<ui::LParam>(&rect));
        return ui::clientToScreen(frame.listWindow(),
                                  {rect.left + 40, (rect.top + rect.bottom) / 2});
    }

    // Taps a row as a user does (the tap counts once the double-tap time passed).
    void tapRow(const MainFrame& frame, WStringView name) {
        const int row = rowOf(frame, name);
        ASSERT_GE(row, 0) << "no row " << ::testing::PrintToString(std::u16string(name).size());
        driver.tap(rowPoint(frame, row));
        driver.advanceTime(600);
        driver.waitForIdle();
    }

    // Selects exactly these rows, the last one focused.
    void selectRows(const MainFrame& frame, std::initializer_list<WStringView> names) {
        namespace lv = ui::listview;
        lv::Item none;
        none.stateMask = lv::lvis::Selected | lv::lvis::Focused;
        ui::sendMessage(frame.listWindow(), lv::msg::SetItemState, static_cast<ui::WParam>(-1),
                        reinterpret_cast<ui::LParam>(&none));
        for (WStringView name : names) {
            const int row = rowOf(frame, name);
            ASSERT_GE(row, 0);
            lv::Item state;
            state.stateMask = lv::lvis::Selected | lv::lvis::Focused;
            state.state = state.stateMask;
            ui::sendMessage(frame.listWindow(), lv::msg::SetItemState, static_cast<ui::WParam>(row),
                            reinterpret_cast<ui::LParam>(&state));
        }
        driver.waitForIdle();
    }

    TestDevice device;
    ui::TestDriver driver;
};

}  // namespace zavro::explorer
