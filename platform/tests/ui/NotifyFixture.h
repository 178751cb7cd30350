#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Messages.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui::testing {

// A full-screen parent window for controls that report with msg::Notify: every notification is
// kept (its code and a copy of its record, read while it is alive) and answered by `reply`.
class NotifyFixture : public ::testing::Test {
protected:
    using Reply = std::function<LResult(NotifyHeader&)>;

    void SetUp() override {
        current() = this;
        registerClass({u"NotifyParent", parentProc, 0, 0, Brush::system(color::Window)});
        parent = createWindow({u"NotifyParent", u"", style::Visible, 0, {0, 0, 480, 600}});
    }
    void TearDown() override { current() = nullptr; }

    WindowHandle control(WStringView className, std::uint32_t style, Rect rect, int id = 1) {
        return createWindow(
            {className, {}, style | style::Child | style::Visible, 0, rect, parent, id});
    }

    // Called with each notification; what it records is up to the test.
    std::function<void(NotifyHeader&)> record;
    Reply reply;
    std::vector<std::uint32_t> codes;

    [[nodiscard]] std::size_t countOf(std::uint32_t code) const {
        return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
    }

    TestDriver driver;
    WindowHandle parent = kNoWindow;

private:
    static NotifyFixture*& current() {
        static NotifyFixture* fixture = nullptr;
        return fixture;
    }

    static LResult parentProc(WindowHandle w, std::uint32_t message, WParam wParam,
                              LParam lParam) noexcept {
        NotifyFixture* f = current();
        if (f && message == msg::Notify) {
            auto& header = *fromLParam<NotifyHeader>(lParam);
            f->codes.push_back(header.code);
            if (f->record)
                f->record(header);
            return f->reply ? f->reply(header) : 0;
        }
        return defWindowProc(w, message, wParam, lParam);
    }
};

}  // namespace zavro::ui::testing
