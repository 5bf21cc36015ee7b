// A finger or plain HTTP list source: one request to host:port and the
// whole reply, head and all, as the text to scan.
#pragma once

#include "sources/SourceRun.h"
#include "sources/StreamExchange.h"

#include <string>

class CPlainSource final : public CSourceRun {
public:
    // Begins at once (the socket, the lookup); label names the source in
    // "Receiving label ... n".
    CPlainSource(const char* pszHost, unsigned nPort, std::string request, std::string label,
                 const SourceOptions& options = {});

private:
    bool Advance(const Ready& ready, int nBudget) override;
    std::vector<Wait> Waits() const override { return m_exchange.Fds(); }
    bool DueAtOnce() const override { return false; }
    const char* Host() const override { return m_host.c_str(); }
    void Release() override { m_exchange.Close(); }
    std::string Gathered() const override { return m_text; }
    // After each step: the end, or what is worth saying.
    void Settle(std::size_t nBefore);

    std::string m_host;
    std::string m_label;
    std::string m_text;
    bool m_bSaidWaiting = false;
    CStreamExchange m_exchange;
};
