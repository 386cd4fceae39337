#pragma once

#include <QString>

// The workstation's network name, which a server workstation writes into client.ini for its
// clients (host part of their connection string) and which marks each workstation's basket.
QString ComputerName();
