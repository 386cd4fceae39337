/*
 * Returns the host name Qt reports for this machine.
 */
#include "computer_name.h"

#include <QSysInfo>

QString ComputerName() {
    return QSysInfo::machineHostName();
}
