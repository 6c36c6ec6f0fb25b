// The tracer exports the thirteen entry points and nothing else.

#include "device/entry_points.h"
#include "tests/support/exported_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(TracerLibrary, ExportsExactlyTheEntryPoints) {
    EXPECT_EQ(zembra::testing::exportedNames(ZEMBRA_NM, ZEMBRA_TRACER_PATH),
              std::set<std::string>(std::begin(zembra::device::entryPointNames),
                                    std::end(zembra::device::entryPointNames)));
}

} // namespace
