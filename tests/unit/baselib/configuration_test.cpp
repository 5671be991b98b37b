/*
 * Checks how the configuration component keeps the CA file path and the force-trust value, and
 * what it logs when the path is missing. Most tests build a component of their own and read the
 * log through the shared sink. The last one inspects the process-wide instance, so it relies on
 * nothing else in the test program having changed that instance first.
 */
#include "BaseLib/Configuration.h"
#include "BaseLib/ConfigurationComponent.h"

#include "LogSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace VQBaseLib;

namespace {

class ConfigurationTest : public ::testing::Test {
protected:
    // Log level and sink outlive a single test: this undoes a level lowered by an earlier test and
    // discards lines it left behind.
    void SetUp() override {
        Log::SetLogLevel(kLogDetail);
        sink.take();
    }
    baselib_test::LogSink& sink = baselib_test::LogSink::install();
};

} // namespace

// Without a CA path the answer is "", with two hints logged at level 5.
TEST_F(ConfigurationTest, MissingCAPathIsEmptyAndExplained) {
    ConfigurationComponent configuration;
    EXPECT_STREQ("", configuration.GetCAFileFullPath());
    auto lines = sink.take();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Because you use HTTPS to connect server, so you need call "
              "sConfiguration.SetCAFileFullPath to set CA file path.",
              lines[0].message);
    EXPECT_EQ("You can copy CA file from [\"trunk/cert/OstrivanCA.pem\"] to  your project.",
              lines[1].message);
    for (const auto& line : lines) {
        EXPECT_EQ(kLogDetail, line.level);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check that leaves the source line number open.
        EXPECT_EQ(0u, line.sender.rfind("GetCAFileFullPath[LINE:", 0)) << line.sender;
    }

    // One below the hints' level, so they are filtered out while the returned path stays the same.
    Log::SetLogLevel(4);
    EXPECT_STREQ("", configuration.GetCAFileFullPath());
    EXPECT_TRUE(sink.take().empty());
}

// The stored path is a copy of the caller's text; setting null removes it again.
TEST_F(ConfigurationTest, StoresACopyOfThePath) {
    ConfigurationComponent configuration;
    char path[] = "/data/ca.pem";
    configuration.SetCAFileFullPath(path);
    // Overwrites the caller's array in place; a component that had kept the pointer would now
    // return this text. Its 11 characters and terminator fit the 13-byte array.
    std::strcpy(path, "/changed/xx");
    EXPECT_STREQ("/data/ca.pem", configuration.GetCAFileFullPath());
    configuration.SetCAFileFullPath("/other.pem");
    EXPECT_STREQ("/other.pem", configuration.GetCAFileFullPath());
    EXPECT_TRUE(sink.take().empty());

    configuration.SetCAFileFullPath(nullptr);
    EXPECT_STREQ("", configuration.GetCAFileFullPath());
    // The sink was emptied just before, so both hints come from the call after the reset.
    EXPECT_EQ(2u, sink.take().size());
}

// Force trust starts at 0 and keeps what is set.
TEST_F(ConfigurationTest, ForceTrustIsStored) {
    ConfigurationComponent configuration;
    EXPECT_EQ(0, configuration.GetForceTrust());
    configuration.SetForceTrust(1);
    EXPECT_EQ(1, configuration.GetForceTrust());
}

// The process has one configuration, built empty on first use.
TEST_F(ConfigurationTest, InstanceIsOneEmptyComponent) {
    Configuration* configuration = Configuration::Instance();
    ASSERT_NE(nullptr, configuration);
    EXPECT_EQ(configuration, Configuration::Instance());
    // The cast yields null for any other implementation, which pins the concrete type behind the
    // interface.
    EXPECT_NE(nullptr, dynamic_cast<ConfigurationComponent*>(configuration));
    EXPECT_STREQ("", configuration->GetCAFileFullPath());
    EXPECT_EQ(0, configuration->GetForceTrust());
}
