#pragma once
// The log on standard error instead of syslog, one line a message ("dev.rumo: category: message"), for
// running the app where no system log is at hand: RUMO_LOG=stderr. The end-to-end tests read it there.

#include "Platform/Log/Log.h"

namespace rumo::app {

class StderrLogSink : public sys::LogSink {
public:
    void write(const sys::LogRecord& record) override;
};

// Installs the sink when RUMO_LOG is "stderr"; says whether it did.
bool logToStderrIfAsked();

} // namespace rumo::app
