/*
 * Couples one plain TCP exchange to the run logic of CSourceRun. The constructor starts the
 * exchange, Advance steps it and gathers the reply, and after both Settle reads the phase to queue
 * a status text or end the run.
 */
#include "sources/PlainSource.h"

#include "sources/HttpResponse.h"
#include "sources/ListText.h"

#include <string>

CPlainSource::CPlainSource(const char* pszHost, unsigned nPort, std::string request,
                           std::string label, const SourceOptions& options, Reply reply)
    : CSourceRun(options), m_host(pszHost ? pszHost : ""), m_label(std::move(label)),
      m_reply(reply) {
    m_exchange.Start(m_host.c_str(), nPort, std::move(request), nullptr);
    // Only a missing socket counts as this machine's failure. A lookup that fails within Start is
    // left to Settle below, which ends the run without a text.
    if (m_exchange.GetFault() == CStreamExchange::Fault::NoSocket) {
        Fail("Unable [" + std::to_string(m_exchange.Errno()) + "] to create socket!", true);
        return;
    }
    Say(m_host + ": connecting ...");
    Settle(0);
}

bool CPlainSource::Advance(const Ready& ready, int nBudget) {
    const std::size_t before = m_text.size();
    const bool bMoved = m_exchange.Step(ready, nBudget, [this](const char* data, int size) {
        AppendListText(m_text, data, static_cast<std::size_t>(size), m_options.nMaxTextBytes);
        // False at the limit stops the receive loop. Settle then ends the run as a success, though
        // the peer has not closed.
        return m_text.size() < m_options.nMaxTextBytes;
    });
    Settle(before);
    return bMoved;
}

void CPlainSource::Settle(std::size_t nBefore) {
    if (!m_bSaidWaiting && m_exchange.Connected()) {
        m_bSaidWaiting = true;
        Say(m_host + ": waiting for response ...");
    }
    if (m_text.size() > nBefore)
        Say("Receiving " + m_label + " ... " + std::to_string(m_text.size()));
    switch (m_exchange.GetPhase()) {
    case CStreamExchange::Phase::Failed:
        // A host that is not found or does not answer leaves the status
        // line at "connecting ...", as it always has.
        Fail();
        break;
    case CStreamExchange::Phase::Closed:
        End();
        break;
    default:
        if (m_text.size() >= m_options.nMaxTextBytes)
            End();
        break;
    }
}

void CPlainSource::End() {
    // This m_text is the class's own; Succeed fills the base's, which Text() returns.
    Succeed(m_reply == Reply::HttpBody ? HttpListBody(m_text) : std::move(m_text));
}
