// Every input of the fuzz targets' seed corpora, and every input that once made a target fail,
// goes through its target on each test run (under the sanitizers too): none may crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/targets/FuzzTargets.h"
#include "support/GameSlots.h"

namespace {

namespace fs = std::filesystem;

class FuzzCorpusTest : public ::testing::TestWithParam<fuzz::Target> {
protected:
    ~FuzzCorpusTest() override { testing_support::ClearGameSlots(); }
};

TEST_P(FuzzCorpusTest, EveryKeptInputRunsThrough) {
    int inputs = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path folder = fs::path(SPINFORGE_SOURCE_DIR) / "fuzz" / kind / GetParam().name;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes(std::istreambuf_iterator<char>(in), {});
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no seed corpus for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest, testing::ValuesIn(fuzz::Targets()),
                         [](const testing::TestParamInfo<fuzz::Target>& info) { return std::string(info.param.name); });

}  // namespace
