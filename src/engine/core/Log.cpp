/*
 * Each line passes, under one lock, to stderr if its level is high enough, then to the sinks in
 * the order they were added, then to the capture; the query methods look only at the capture.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Log() = default;

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(_writing);
    // Counted ahead of the stderr filter, so errors add up even while stderr is off.
    if (level == LogLevel::Error) ++_errorCount;
    if (_stderrEnabled && level >= _stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    for (const Sink& sink : _sinks) sink(level, text);
    if (_capturing) _captured.push_back({level, std::string(text)});
}

bool Log::AddFileSink(const std::string& path) {
    auto file = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*file) return false;
    // std::function needs a copyable callable and a stream cannot be copied, so the sink holds it
    // through a shared_ptr, which keeps the file open as long as the sink exists.
    AddSink([file](LogLevel level, std::string_view text) {
        *file << '[' << LogLevelName(level) << "] " << text << '\n';
        file->flush();
    });
    return true;
}

bool Log::Contains(std::string_view text) const { return Count(text) > 0; }

int Log::Count(std::string_view text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const LogLine& line : _captured) n += line.text.find(text) != std::string::npos;
    return n;
}

int Log::CountLevel(LogLevel level) const {
    int n = 0;
    for (const LogLine& line : _captured) n += line.level == level;
    return n;
}

}  // namespace engine
