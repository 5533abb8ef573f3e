/*
 * Hands the log a sink that appends each record to a vector, which a test then reads through
 * records() or contains(). Both sides take the sink's mutex, so code under test may log from other
 * threads meanwhile.
 */
#pragma once
// The log's test sink: installed for one scope, it keeps every record in place of syslog.

#include "Platform/Log/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace rumo::testing {

class RecordingLog {
public:
    RecordingLog()
        : sink_(std::make_shared<Sink>()) {
        sys::Log::setSink(sink_);
    }
    // Sets null, not whichever sink came before, so two of these must not overlap: the first to
    // end stops the recording of the other.
    ~RecordingLog() { sys::Log::setSink(nullptr); }
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    std::vector<sys::LogRecord> records() const {
        std::lock_guard guard(sink_->lock);
        return sink_->records;
    }
    void clear() {
        std::lock_guard guard(sink_->lock);
        sink_->records.clear();
    }
    // Whether a record of that category holds `text`.
    bool contains(std::string_view category, std::string_view text) const {
        // Searches a copy, so the lock is not held while the messages are compared.
        auto all = records();
        return std::any_of(all.begin(), all.end(), [&](const sys::LogRecord& record) {
            return record.category == category && record.message.find(text) != std::string::npos;
        });
    }

private:
    struct Sink final : sys::LogSink {
        void write(const sys::LogRecord& record) override {
            std::lock_guard guard(lock);
            records.push_back(record);
        }
        mutable std::mutex lock;
        std::vector<sys::LogRecord> records;
    };
    std::shared_ptr<Sink> sink_;
};

} // namespace rumo::testing
