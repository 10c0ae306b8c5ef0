// The engine's log: three levels, any number of sinks, and a capture that tests read.
// One Log is owned by each Engine; code that has no engine at hand is given a Log&. Lines may be
// written from several threads (content loads beside the window's start-up); each is written whole.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // A fresh log writes warnings and errors to stderr.
    Log();

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Lines below this level are not written to stderr (other sinks and the capture see all).
    void SetStderrLevel(LogLevel level) { _stderrLevel = level; }
    void SetStderrEnabled(bool enabled) { _stderrEnabled = enabled; }
    // Appends every line to a file; returns false when the file cannot be opened.
    bool AddFileSink(const std::string& path);
    void AddSink(Sink sink) { _sinks.push_back(std::move(sink)); }

    // Capture keeps every line in memory so tests can assert the exact messages.
    void StartCapture() { _capturing = true; _captured.clear(); }
    void StopCapture() { _capturing = false; }
    const std::vector<LogLine>& Captured() const { return _captured; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    void ClearCapture() { _captured.clear(); }
    // Errors written since the log was made, captured or not.
    long errorCount() const { return _errorCount; }

private:
    std::recursive_mutex _writing;  // a sink may itself write a line
    std::vector<Sink> _sinks;
    std::vector<LogLine> _captured;
    LogLevel _stderrLevel = LogLevel::Warning;
    bool _stderrEnabled = true;
    bool _capturing = false;
    long _errorCount = 0;
};

}  // namespace engine
