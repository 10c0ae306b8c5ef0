// Runs the game's program as a child process for tests of whole runs: its exit code, its standard
// output by lines and its standard error, with the shipped content.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramOutcome {
    int exitCode = -1;               // -1 when the program did not exit by itself
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error
};

// `args` follow the program and the content folder; `prefix` goes before the command (variables
// "NAME=value ", or a command such as setpriv that runs the program). Standard error is kept in
// `errorsFile` while the program runs.
inline ProgramOutcome RunProgram(const std::string& args, const std::filesystem::path& errorsFile,
                                 const std::string& prefix = "") {
    std::string command = prefix + "'" + SPINFORGE_BINARY + "' --content '" + SPINFORGE_SOURCE_DIR + "/content' " +
                          args + " 2>'" + errorsFile.string() + "'";
    ProgramOutcome out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buffer;
    std::string text;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) text += buffer.data();
    int status = ::pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.lines.push_back(line);
    std::ifstream errors(errorsFile);
    out.errors.assign(std::istreambuf_iterator<char>(errors), {});
    return out;
}

}  // namespace testing_support
