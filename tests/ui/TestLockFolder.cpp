// The windows made here take the single-instance lock; each run of this
// program keeps it in a folder of its own.

#include "TestLockFolder.h"

namespace {
[[maybe_unused]] const bool kOwnLockFolder = UseOwnTestLockFolder();
}  // namespace
