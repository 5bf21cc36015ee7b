/*
 * Turns the time of a silent server's last answer into a local-time note, emptying the buffer
 * first so that a server that answers leaves "".
 */
#include "probe/ServerDetails.h"

#include "platform/os/BoundedText.h"

#include <ctime>

void FormatSilenceNote(const ServerDetails& details, char* buffer, std::size_t size) {
    if (!buffer || size == 0)
        return;
    buffer[0] = '\0';
    if (!details.bSilent)
        return;
    const std::time_t t = std::chrono::system_clock::to_time_t(details.lastAnswer);
    std::tm local{};
    localtime_r(&t, &local);
    FormatText(buffer, size, "No answer since %02d:%02d:%02d", local.tm_hour, local.tm_min,
               local.tm_sec);
}
