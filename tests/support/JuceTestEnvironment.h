#pragma once

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>

// A JUCE message manager for the whole test program: the parameter tree starts a timer, and
// the plug-in host needs a message thread. Registered once, by including this header.
class JuceTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juceInit.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
};

inline ::testing::Environment* const juceTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new JuceTestEnvironment);
