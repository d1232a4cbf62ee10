#include "core/NaNFollowUp.h"

#include <cmath>

NaNFollowUp::NaNFollowUp(juce::AudioProcessor& processor)
    : parameters(processor.getParameters()),
      marked(std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(juce::jmax(0, parameters.size()))))
{
    for (auto* p : parameters)
        p->addListener(this);
    startTimerHz(checksPerSecond);
}

NaNFollowUp::~NaNFollowUp()
{
    stopTimer();
    for (auto* p : parameters)
        p->removeListener(this);
}

void NaNFollowUp::parameterValueChanged(int parameterIndex, float announced)
{
    if (!std::isnan(announced) || parameterIndex < 0 || parameterIndex >= parameters.size())
        return;
    marked[static_cast<size_t>(parameterIndex)].store(true);
    anyMarked.store(true);
}

void NaNFollowUp::timerCallback()
{
    if (!anyMarked.exchange(false))
        return;
    for (int i = 0; i < parameters.size(); ++i)
        if (marked[static_cast<size_t>(i)].exchange(false))
            parameters[i]->sendValueChangedMessageToListeners(parameters[i]->getValue());
}
