/*
 * Serves Qt's queue once; leaving out WaitForMoreEvents keeps an empty queue from blocking.
 */
#include "platform/os/EventPump.h"

#include <QCoreApplication>

void PumpWaitingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
