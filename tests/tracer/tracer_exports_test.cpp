// The tracer exports the thirteen entry points and nothing else.

#include "entry_points.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(TracerLibrary, ExportsExactlyTheEntryPoints) {
    const std::string command =
        std::string(ZEMBRA_NM) + " -D --defined-only '" + ZEMBRA_TRACER_PATH + "'";
    std::FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr) << command;
    std::set<std::string> exported;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, output)) {
        std::istringstream fields(buffer);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            exported.insert(name);
    }
    ASSERT_EQ(pclose(output), 0) << command;
    EXPECT_EQ(exported, std::set<std::string>(std::begin(zembra::entryPointNames),
                                              std::end(zembra::entryPointNames)));
}

} // namespace
