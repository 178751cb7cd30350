#pragma once

#include <mutex>
#include <string_view>

#include "platform/base/WString.h"

// The text of a connection's dialogue with its server, which the connection window shows live
// while the folder command's thread adds to it.
namespace zavro::ftp {

class ProtocolLog {
public:
    // Told of every line added, on the thread that added it.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void lineAdded(WStringView line) noexcept = 0;
    };

    // The most text kept; the oldest lines make room for new ones.
    static constexpr std::size_t kCapacity = 65536;

    void clear();
    // Adds the text up to its first line end, as one line.
    void append(std::string_view line);
    void append(WStringView line);

    // The whole text, lines separated by CR LF.
    [[nodiscard]] WString text() const;
    // Whether lines came since the last takeRefresh(); a window redraws only then.
    [[nodiscard]] bool refreshPending() const;
    // The whole text, clearing the refresh-pending flag.
    [[nodiscard]] WString takeRefresh();

    void setObserver(Observer* observer);

private:
    mutable std::mutex m_mutex;
    WString m_text;
    bool m_refreshPending = false;
    Observer* m_observer = nullptr;
};

}  // namespace zavro::ftp
