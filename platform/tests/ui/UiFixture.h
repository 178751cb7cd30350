/*
 * Test fixture that registers a window class whose procedure records the command notifications and
 * scroll messages it receives, and creates one visible parent for the controls that control()
 * makes. SetUp publishes the fixture through a function-local static pointer, so the static
 * procedure can reach it. TearDown clears that pointer, and after that the procedure only forwards
 * to default handling. Tests read notifications directly, or per control through codesOf, and read
 * scroll codes with their positions from scrolls.
 */
#pragma once

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Messages.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui::testing {

// A full-screen parent window that records the notifications its controls send.
class UiFixture : public ::testing::Test {
protected:
    struct Notification {
        int id;
        std::uint16_t code;
        friend bool operator==(const Notification&, const Notification&) = default;
    };

    void SetUp() override {
        // Set before the class is registered and the parent created, so notifications that arrive
        // while the parent is being made are already recorded.
        current() = this;
        registerClass({u"NotifySink", sinkProc, 0, 0, Brush::system(color::Window)});
        parent = createWindow({u"NotifySink", u"", style::Visible, 0, {0, 0, 480, 600}});
    }
    void TearDown() override { current() = nullptr; }

    WindowHandle control(WStringView className, std::uint32_t style, Rect rect, int id,
                         WStringView text = {}) {
        // Every control is forced to be a visible child of parent, with id as its identifier, so
        // its notifications reach sinkProc.
        return createWindow(
            {className, text, style | style::Child | style::Visible, 0, rect, parent, id});
    }

    // The notifications of one control.
    [[nodiscard]] std::vector<std::uint16_t> codesOf(int id) const {
        std::vector<std::uint16_t> codes;
        for (const auto& n : notifications) {
            if (n.id == id)
                codes.push_back(n.code);
        }
        return codes;
    }

    TestDriver driver;
    WindowHandle parent = kNoWindow;
    std::vector<Notification> notifications;
    std::vector<std::pair<std::uint16_t, int>> scrolls;  // code, position

private:
    // A function-local static holds one pointer shared by every fixture instance, so only one
    // fixture records at a time.
    static UiFixture*& current() {
        static UiFixture* fixture = nullptr;
        return fixture;
    }

    static LResult sinkProc(WindowHandle w, std::uint32_t message, WParam wParam,
                            LParam lParam) noexcept {
        if (UiFixture* f = current()) {
            if (message == msg::Command)
                f->notifications.push_back({loWord(wParam), hiWord(wParam)});
            // The scroll position comes in the high word as unsigned; the cast to int16_t restores
            // negative positions, so 0xFFFF becomes -1.
            if (message == msg::HScroll || message == msg::VScroll)
                f->scrolls.emplace_back(loWord(wParam), static_cast<std::int16_t>(hiWord(wParam)));
        }
        return defWindowProc(w, message, wParam, lParam);
    }
};

}  // namespace zavro::ui::testing
