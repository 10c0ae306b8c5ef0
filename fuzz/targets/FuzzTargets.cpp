/*
 * Pairs each target function with its corpus folder's name, in one table built on the first call
 * and shared by reference.
 */
#include "fuzz/targets/FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& Targets() {
    static const std::vector<Target> kTargets = {
        {"store_records", StoreRecords},   {"content_template", ContentTemplate}, {"data_asset", DataAsset},
        {"config", Config},                {"input_script", InputScript},         {"command_line", CommandLine},
    };
    return kTargets;
}

}  // namespace fuzz
