#pragma once

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "NetBiosStatus.h"
#include "NetSettings.h"
#include "platform/base/WString.h"

// The neighbourhood scan: a thread that sends the node-status query to every address of the
// subnets, pass after pass, and reports each computer that answers.
namespace zavro::core::netscan {

// Told on the scan thread what the scan finds.
class ScanListener {
public:
    virtual ~ScanListener() = default;
    virtual void computerFound(std::uint32_t address, WString name) = 0;
    virtual void passEnded() = 0;
    // The scan could not start (no socket): it ends with no computers.
    virtual void scanFailed() = 0;
};

struct ScanOptions {
    // Where the queries go; tests answer on a port of their own.
    std::uint16_t port = kNetBiosPort;
    std::uint32_t passPauseMs = 100;
    std::uint32_t sendGapMs = 3;
    // Answers must carry it: the low 16 bits of the tick count when the scan started.
    std::uint16_t transaction = 0;
};

// Runs from construction to destruction (or stop()). Stopping sets the thread's stop flag,
// which it sees between sends and answers, and waits for it: the thread never outlives the
// scanner, so nothing it reports to can be gone.
class NetScanner {
public:
    NetScanner(std::vector<Subnet> subnets, ScanListener& listener, ScanOptions options);
    ~NetScanner() { stop(); }
    NetScanner(const NetScanner&) = delete;
    NetScanner& operator=(const NetScanner&) = delete;

    void stop() noexcept;

private:
    void run(std::stop_token stop);

    std::vector<Subnet> m_subnets;
    ScanListener& m_listener;
    ScanOptions m_options;
    std::jthread m_thread;
};

// The connect dialog's reading of the scan: each computer is listed once, the scan stops after
// three passes in a row without a new computer, and shows no computers when none answered by the
// end of the second pass.
class ScanPasses {
public:
    enum class Next { Continue, Stop, NoComputers };

    // Whether the address is new (and so goes into the list).
    bool computerFound(std::uint32_t address);
    Next passEnded();

private:
    std::set<std::uint32_t> m_seen;
    int m_passes = 0;
    int m_passesWithoutNew = 0;
};

}  // namespace zavro::core::netscan
