// Checks several test programs share.
#pragma once

#include "support/test_support.h"

namespace lexdraft::testing {

// Fails the test for every temporary output file left in the folder.
void expectNoTemporaries(const TempDir& dir);

}  // namespace lexdraft::testing
