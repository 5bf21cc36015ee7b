/*
 * Tries out a short-lived echo socket and keeps only which kind opened.
 */
#include "platform/os/IcmpEcho.h"

#include "platform/os/EchoSocket.h"

std::unique_ptr<CIcmpLibrary> LoadIcmpLibrary() {
    CEchoSocket socket;
    if (!socket.Open())
        return nullptr;
    return std::make_unique<CIcmpLibrary>(socket.IsPingSocket());
}
