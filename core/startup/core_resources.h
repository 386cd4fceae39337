#pragma once

// The pictures compiled into the core library (core_resources.qrc: ":/core/resources/..."). The
// library is static, so nothing registers them unless a window that shows one calls this first.
void InitCoreResources();
