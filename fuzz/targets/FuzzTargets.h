// The fuzz targets: each feeds arbitrary bytes to one parser of data that comes from outside the
// program (stored records, content templates and data assets, the configuration asset, input
// scripts, the command line). Whatever the bytes, a target must not crash, hang or trip a
// sanitizer. The libFuzzer programs call them; the tests replay the seed corpora and every input
// that once failed (fuzz/corpus/<target>/, fuzz/regressions/<target>/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

using TargetFn = int (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the folder name of its corpus
    TargetFn run;
};

// Byte 0 picks the stored record (merge grid, owned cores, owned tips, spinner inventory, a bare
// array); the rest is its text, read back the way the game reads it at start.
int StoreRecords(const uint8_t* data, size_t size);
// A content template (object tree) built with the game's components and checked by their rules.
int ContentTemplate(const uint8_t* data, size_t size);
// A data asset of any of the game's data types (byte 0 picks the type when the text names none).
int DataAsset(const uint8_t* data, size_t size);
// The toolkit's configuration asset.
int Config(const uint8_t* data, size_t size);
// An input script, parsed and played for a while.
int InputScript(const uint8_t* data, size_t size);
// A command line: arguments separated by NUL bytes.
int CommandLine(const uint8_t* data, size_t size);

const std::vector<Target>& Targets();

}  // namespace fuzz
