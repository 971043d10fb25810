/*
 * Looks at the direct entries of a test's folder, not inside subfolders, and judges each by file
 * name alone.
 */
#include "support/expectations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundations/output_file.h"

namespace lexdraft::testing {

void expectNoTemporaries(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_FALSE(isTemporaryOutputName(entry.path().filename().string())) << entry.path();
}

}  // namespace lexdraft::testing
