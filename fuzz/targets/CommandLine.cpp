// The command line comes from whoever starts the program.
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "fuzz/targets/FuzzEngine.h"
#include "fuzz/targets/FuzzTargets.h"

namespace fuzz {

int CommandLine(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"spinforge"};
    std::string text = Text(data, size);
    // With <=, text that ends in a NUL still gives a last empty argument, and empty text gives
    // one: "a\0b" is cut at 1 and 3 into "a" and "b", leaving start at 4. The program name counts
    // towards the 64.
    for (size_t start = 0; start <= text.size() && args.size() < 64;) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    // These pointers lead into args, which must not change until the parse returns.
    for (const std::string& a : args) argv.push_back(a.c_str());
    app::Options options;
    std::ostringstream out, err;
    app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err);
    return 0;
}

}  // namespace fuzz
