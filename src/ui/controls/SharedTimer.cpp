#include "ui/controls/SharedTimer.h"

#include <algorithm>
#include <map>
#include <vector>

// One framework timer for all SharedTimers of one period; it lives while any of them runs.
class SharedTimer::Clock : public std::enable_shared_from_this<Clock>, private juce::Timer
{
public:
    explicit Clock(int periodMs)
        : period(periodMs)
    {
        if (!resting())
            startTimer(period);
    }

    ~Clock() override { stopTimer(); }

    int getPeriod() const { return period; }
    void add(SharedTimer* timer) { timers.push_back(timer); }

    // During a round the place is only emptied, so that the round's loop stays valid.
    void remove(SharedTimer* timer)
    {
        const auto found = std::find(timers.begin(), timers.end(), timer);
        if (found == timers.end())
            return;
        if (roundsRunning > 0)
            *found = nullptr;
        else
            timers.erase(found);
    }

    // The running clock of a period, made when none runs.
    static std::shared_ptr<Clock> forPeriod(int periodMs)
    {
        auto& clock = clocks()[periodMs];
        if (auto running = clock.lock())
            return running;
        auto made = std::make_shared<Clock>(periodMs);
        clock = made;
        return made;
    }

    static std::vector<int> runningPeriods()
    {
        std::vector<int> periods;
        if (resting())
            return periods;
        for (const auto& [period, clock] : clocks())
            if (!clock.expired())
                periods.push_back(period);
        return periods;
    }

    static bool& resting()
    {
        static bool rest = false;
        return rest;
    }

    static void setResting(bool shouldRest)
    {
        if (resting() == shouldRest)
            return;
        resting() = shouldRest;
        for (auto& clock : liveClocks())
        {
            if (shouldRest)
                clock->stopTimer();
            else
                clock->startTimer(clock->period);
        }
    }

    static void tickAllNow()
    {
        for (auto& clock : liveClocks())
            clock->tick();
    }

private:
    static std::vector<std::shared_ptr<Clock>> liveClocks()
    {
        std::vector<std::shared_ptr<Clock>> live;
        for (const auto& [period, clock] : clocks())
            if (auto running = clock.lock())
                live.push_back(running);
        return live;
    }

    void timerCallback() override { tick(); }

    void tick()
    {
        // A callback may stop the last timer of this period; the clock outlives the round.
        const auto keepAlive = shared_from_this();

        // Timers started during the round tick from the next one on, as framework timers do.
        // Rounds nest only if a callback runs a message loop of its own; places are freed once the
        // outermost round is over.
        ++roundsRunning;
        const size_t count = timers.size();
        for (size_t i = 0; i < count; ++i)
            if (auto* timer = timers[i])
                timer->timerCallback();
        if (--roundsRunning == 0)
            timers.erase(std::remove(timers.begin(), timers.end(), nullptr), timers.end());
    }

    static std::map<int, std::weak_ptr<Clock>>& clocks()
    {
        static std::map<int, std::weak_ptr<Clock>> byPeriod;
        return byPeriod;
    }

    const int period;
    std::vector<SharedTimer*> timers;
    int roundsRunning = 0;
};

SharedTimer::~SharedTimer()
{
    stopTimer();
}

void SharedTimer::startTimer(int periodMs)
{
    periodMs = std::max(1, periodMs);
    if (sharedClock != nullptr && sharedClock->getPeriod() == periodMs)
        return;
    stopTimer();
    sharedClock = Clock::forPeriod(periodMs);
    sharedClock->add(this);
}

void SharedTimer::stopTimer()
{
    if (sharedClock == nullptr)
        return;
    sharedClock->remove(this);
    sharedClock.reset();
}

std::vector<int> SharedTimer::runningPeriods()
{
    return Clock::runningPeriods();
}

void SharedTimer::setResting(bool shouldRest)
{
    Clock::setResting(shouldRest);
}

bool SharedTimer::isResting()
{
    return Clock::resting();
}

void SharedTimer::tickAllNow()
{
    Clock::tickAllNow();
}

int SharedTimer::getTimerInterval() const
{
    return sharedClock != nullptr ? sharedClock->getPeriod() : 0;
}
