#pragma once

// Counts the rounds of every running SharedTimer clock from now on, so that a test knows when
// each live view has ticked after a change. It joins each clock with a timer of its own: a
// clock's round calls all its timers in one message, so once this timer has ticked, every view
// on that clock has ticked in the same round. Joining an existing clock starts no framework
// timer and moves no tick. Message thread only.

#include "ui/controls/SharedTimer.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class TimerRounds
{
public:
    TimerRounds() { joinNewClocks(); }

    // A view that starts a timer of a new period during a wait brings a clock to count too.
    void joinNewClocks()
    {
        for (const int period : SharedTimer::runningPeriods())
            if (std::none_of(counters.begin(), counters.end(),
                             [period](const auto& c) { return c->getTimerInterval() == period; }))
                counters.push_back(std::make_unique<RoundCounter>(period));
    }

    // The fewest rounds any clock has run since it was joined (no clock, or resting clocks,
    // which tick no more: no round is missing).
    int fewest() const
    {
        if (SharedTimer::isResting())
            return INT_MAX;
        int least = INT_MAX;
        for (const auto& c : counters)
            least = std::min(least, c->rounds);
        return least;
    }

    // The clocks that have run fewer than `wanted` rounds, for a failure message.
    std::string shortOf(int wanted) const
    {
        std::ostringstream text;
        for (const auto& c : counters)
            if (c->rounds < wanted)
                text << (text.tellp() > 0 ? ", " : "") << "the " << c->getTimerInterval()
                     << " ms timers ticked " << c->rounds << " of " << wanted << " times";
        return text.str();
    }

private:
    struct RoundCounter : SharedTimer
    {
        explicit RoundCounter(int period) { startTimer(period); }
        void timerCallback() override { ++rounds; }
        int rounds = 0;
    };

    std::vector<std::unique_ptr<RoundCounter>> counters;
};
