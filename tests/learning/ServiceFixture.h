// A test world whose app talks to a fresh fake cloud service: hosts and service address pointed at it, no offline mark.
#pragma once

#include "learning/service/ServiceManager.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

class ServiceFixture : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::FakeCloud cloud;

    void SetUp() override {
        cloud.PointAppAtMe();
        ZestLib::ServiceManager::ReloadConfiguration();
    }
};
