// Every test binary's start: each test gets the process-wide state the one before it found, worlds or not.
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class RestoreAfterEachTest : public ::testing::EmptyTestEventListener {
    // gtest deletes the test's fixture before OnTestEnd, so fixture destructors have run by then.
    void OnTestStart(const ::testing::TestInfo&) override { saved_ = testing_support::ProcessState::Capture(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (saved_) saved_->Restore();
        saved_.reset();
    }
    std::optional<testing_support::ProcessState> saved_;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RestoreAfterEachTest);
    return RUN_ALL_TESTS();
}
