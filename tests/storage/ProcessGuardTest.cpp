#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage/SecureWipe.h"

namespace hl {
namespace {

// In a child, so the test process itself stays dumpable for debuggers and sanitizers.
TEST(ForbidMemoryInspection, LeavesTheProcessNotDumpable) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const int before = ::prctl(PR_GET_DUMPABLE);
        const bool done = ForbidMemoryInspection();
        const int after = ::prctl(PR_GET_DUMPABLE);
        ::_exit(before == 1 && done && after == 0 ? 0 : 10 + before * 4 + (done ? 2 : 0) + after);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + before*4 + done*2 + after";
}

} // namespace
} // namespace hl
