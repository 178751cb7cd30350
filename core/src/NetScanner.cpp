/*
 * Runs the neighbourhood scan on a thread of its own. NetScanner's thread opens a UDP socket and
 * hands it to a Scan. Each pass sends the node-status query to every host address and reads
 * answers between sends, reporting named computers to the listener. The stop token is checked
 * between sends and inside each read, so stop() returns quickly. ScanPasses is separate
 * bookkeeping, fed with found addresses and pass ends, that decides when the dialog's scan is
 * over.
 */
#include "NetScanner.h"

#include <algorithm>
#include <array>

#include "platform/net/UdpSocket.h"
#include "platform/sys/Time.h"

namespace zavro::core::netscan {

namespace {

using ::zavro::net::UdpSocket;

class Scan {
public:
    Scan(UdpSocket& socket, const std::vector<Subnet>& subnets, ScanListener& listener,
         const ScanOptions& options, const std::stop_token& stop)
        : m_socket(socket), m_listener(listener), m_options(options), m_stop(stop) {
        for (const Subnet& subnet : subnets)
            m_ranges.push_back(scanRange(subnet));
    }

    void pass() {
        // Each pass starts by listening for passPauseMs, which also catches late answers to the
        // previous pass.
        readAnswers(m_options.passPauseMs);
        // Subnets are walked last to first. With a /24 and the default 3 ms gap, a pass spends at
        // least 254 × 3 ms reading answers.
        for (auto range = m_ranges.rbegin(); range != m_ranges.rend(); ++range) {
            for (std::uint64_t i = 0; i < range->count && !m_stop.stop_requested(); ++i) {
                const auto address = static_cast<std::uint32_t>(range->first + i);
                // A full send buffer or an unreachable address costs this address only.
                static_cast<void>(m_socket.sendTo({address, m_options.port}, m_query));
                readAnswers(m_options.sendGapMs);
            }
        }
    }

private:
    // Reads answers for the given time, or until stopped.
    void readAnswers(std::uint32_t forMs) {
        const std::uint32_t start = sys::tickCount();
        for (;;) {
            // Unsigned subtraction keeps the elapsed time right even when the tick count wraps.
            const std::uint32_t spent = sys::tickCount() - start;
            if (m_stop.stop_requested() || spent >= forMs)
                return;
            // Each wait uses only the time still left, so the whole read never runs past forMs.
            const auto datagram = m_socket.receiveFrom(m_buffer, forMs - spent);
            // A timed-out or failed receive just loops back to check the time and the stop flag.
            if (!datagram)
                continue;
            if (!answersOurQuery(datagram->from))
                continue;
            if (auto name = parseNodeStatus(std::span(m_buffer).first(datagram->size),
                                            m_options.transaction))
                m_listener.computerFound(datagram->from.address, std::move(*name));
        }
    }

    // Only the name service port of an address we asked answers a query.
    bool answersOurQuery(const ::zavro::net::Ipv4Endpoint& from) const {
        // Answers from another port, or from outside every scanned range, are dropped before
        // parsing.
        return from.port == m_options.port &&
               std::any_of(m_ranges.begin(), m_ranges.end(),
                           [&](const AddressRange& range) { return range.contains(from.address); });
    }

    UdpSocket& m_socket;
    ScanListener& m_listener;
    const ScanOptions& m_options;
    const std::stop_token& m_stop;
    std::vector<AddressRange> m_ranges;
    // This relies on m_options being declared earlier, since members are initialised in
    // declaration order.
    const std::array<std::byte, kQuerySize> m_query = nodeStatusQuery(m_options.transaction);
    // Answers longer than a UDP datagram can be do not exist.
    std::array<std::byte, 65536> m_buffer{};
};

}  // namespace

// m_thread is the last member, so the subnets, listener and options are all set before the thread
// starts running.
NetScanner::NetScanner(std::vector<Subnet> subnets, ScanListener& listener, ScanOptions options)
    : m_subnets(std::move(subnets)), m_listener(listener), m_options(options),
      m_thread([this](std::stop_token stop) { run(stop); }) {}

void NetScanner::stop() noexcept {
    // The joinable check makes a second stop, and the destructor after stop(), do nothing.
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

void NetScanner::run(std::stop_token stop) {
    auto socket = UdpSocket::open();
    // Binding to address 0 and port 0 lets the system pick the local address and port.
    if (!socket || !socket->bind({0, 0})) {
        m_listener.scanFailed();
        return;
    }
    Scan scan(*socket, m_subnets, m_listener, m_options, stop);
    while (!stop.stop_requested()) {
        scan.pass();
        // No pass end is reported for a pass cut short by stopping.
        if (!stop.stop_requested())
            m_listener.passEnded();
    }
}

bool ScanPasses::computerFound(std::uint32_t address) {
    // A repeated address neither enters the list nor resets the count of passes without new
    // computers.
    if (!m_seen.insert(address).second)
        return false;
    m_passesWithoutNew = 0;
    return true;
}

ScanPasses::Next ScanPasses::passEnded() {
    ++m_passes;
    ++m_passesWithoutNew;
    // This check comes first: with nothing found, pass 1 gives Continue and pass 2 gives
    // NoComputers.
    if (m_seen.empty() && m_passes >= 2)
        return Next::NoComputers;
    // The counter also counts the pass in which the last computer was found: after a find in pass
    // 1, pass 3 ends with Stop.
    return m_passesWithoutNew >= 3 ? Next::Stop : Next::Continue;
}

}  // namespace zavro::core::netscan
