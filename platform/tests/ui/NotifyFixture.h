#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Messages.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui::testing {

// A full-screen parent for controls that talk through msg::Notify: it keeps every code (and
// lets `record` copy a record while it is alive), answers each notification with `reply`
// (vetoes, display information, accepted edits), and keeps the ids of msg::Command.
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
            {className, u"", style | style::Child | style::Visible, 0, rect, parent, id});
    }

    // The codes recorded so far that are among `wanted` (all when empty).
    [[nodiscard]] std::vector<std::uint32_t> codes(std::vector<std::uint32_t> wanted = {}) const {
        std::vector<std::uint32_t> out;
        for (const std::uint32_t code : recorded) {
            if (wanted.empty() || std::find(wanted.begin(), wanted.end(), code) != wanted.end())
                out.push_back(code);
        }
        return out;
    }
    [[nodiscard]] std::size_t countOf(std::uint32_t code) const {
        return static_cast<std::size_t>(std::count(recorded.begin(), recorded.end(), code));
    }

    TestDriver driver;
    WindowHandle parent = kNoWindow;
    std::vector<std::uint32_t> recorded;
    std::vector<int> commands;  // ids of msg::Command
    std::function<void(NotifyHeader&)> record;
    Reply reply;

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
            f->recorded.push_back(header.code);
            if (f->record)
                f->record(header);
            return f->reply ? f->reply(header) : 0;
        }
        if (f && message == msg::Command)
            f->commands.push_back(loWord(wParam));
        return defWindowProc(w, message, wParam, lParam);
    }
};

}  // namespace zavro::ui::testing
