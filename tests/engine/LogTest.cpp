// The engine's log from several threads at once (content loads beside the window's start-up):
// every line arrives whole and counted, in a sink and in the capture.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

TEST(LogTest, LinesWrittenFromSeveralThreadsArriveWholeAndCounted) {
    engine::Log log;
    log.SetStderrEnabled(false);
    log.StartCapture();
    std::vector<std::string> sunk;
    log.AddSink([&sunk](engine::LogLevel, std::string_view text) { sunk.emplace_back(text); });
    constexpr int kThreads = 4, kLines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i) log.Error("writer " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (std::thread& w : writers) w.join();
    EXPECT_EQ(log.errorCount(), kThreads * kLines);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), kThreads * kLines);
    ASSERT_EQ(sunk.size(), size_t{kThreads * kLines});
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(log.Count("writer " + std::to_string(t) + " line "), kLines);
    for (const std::string& line : sunk) EXPECT_EQ(line.rfind("writer ", 0), 0u) << line;
}
