/*
 * Keeps a bounded, mutex-guarded text log of protocol lines joined by CRLF. Each change sets a
 * refresh flag that takeRefresh clears while returning the text, and append also tells an optional
 * observer.
 */
#include "ftp/ProtocolLog.h"

#include "platform/text/CodePage.h"

namespace zavro::ftp {

void ProtocolLog::clear() {
    const std::scoped_lock lock(m_mutex);
    m_text.clear();
    m_refreshPending = true;
}

void ProtocolLog::append(std::string_view line) {
    append(text::decode(text::CodePage::Oem, line));
}

void ProtocolLog::append(WStringView line) {
    line = line.substr(0, line.find_first_of(u"\r\n"));
    const std::scoped_lock lock(m_mutex);
    if (!m_text.empty())
        m_text += u"\r\n";
    m_text += line;
    if (m_text.size() > kCapacity) {
        // Drop whole lines from the front.
        const std::size_t excess = m_text.size() - kCapacity;
        // If kCapacity were 100 and the text 130 characters, excess is 30 and the cut runs through
        // the first CRLF at or after index 30; without one, exactly the excess goes, possibly
        // mid-line.
        const std::size_t cut = m_text.find(u"\r\n", excess);
        m_text.erase(0, cut == WString::npos ? excess : cut + 2);
    }
    m_refreshPending = true;
    // The observer is called while m_mutex is held.
    if (m_observer != nullptr)
        m_observer->lineAdded(line);
}

WString ProtocolLog::text() const {
    const std::scoped_lock lock(m_mutex);
    return m_text;
}

bool ProtocolLog::refreshPending() const {
    const std::scoped_lock lock(m_mutex);
    return m_refreshPending;
}

WString ProtocolLog::takeRefresh() {
    const std::scoped_lock lock(m_mutex);
    m_refreshPending = false;
    return m_text;
}

void ProtocolLog::setObserver(Observer* observer) {
    const std::scoped_lock lock(m_mutex);
    m_observer = observer;
}

}  // namespace zavro::ftp
