// A finger or plain HTTP list source: one request to host:port and the
// reply as the text to scan; of an HTTP reply only the body.
#pragma once

#include "sources/SourceRun.h"
#include "sources/StreamExchange.h"

#include <string>

class CPlainSource final : public CSourceRun {
public:
    enum class Reply { Whole, HttpBody };

    // Begins at once (the socket, the lookup); label names the source in
    // "Receiving label ... n".
    CPlainSource(const char* pszHost, unsigned nPort, std::string request, std::string label,
                 const SourceOptions& options = {}, Reply reply = Reply::Whole);

private:
    bool Advance(const Ready& ready, int nBudget) override;
    std::vector<Wait> Waits() const override { return m_exchange.Fds(); }
    bool DueAtOnce() const override { return false; }
    const char* Host() const override { return m_host.c_str(); }
    void Release() override { m_exchange.Close(); }
    std::string Gathered() const override { return m_text; }
    // After each step: the end, or what is worth saying.
    void Settle(std::size_t nBefore);
    void End();

    std::string m_host;
    std::string m_label;
    std::string m_text;
    Reply m_reply;
    bool m_bSaidWaiting = false;
    CStreamExchange m_exchange;
};
