// Grid points inside a sounding run: the chain hands the voice back at each point, lets the
// handler change its settings and takes it up again. That must sound exactly as separate runs
// between the points, with the same changes made between them, the ramped ones (GridRamps) along
// their curves.

#include "engine/VoiceChain.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
// At 48 kHz a point falls every 64 samples.
constexpr int interval = 64;

// One voice and everything its chain works on, sounding a note with every source on.
struct Rig
{
    // Both rigs in a test are built identically, so any difference in output comes only from how
    // each one is rendered.
    Rig()
    {
        voice.prepare(rate);
        voice.osc2Enabled = true;
        voice.osc2.waveform = 1;
        voice.subEnabled = true;
        voice.sub.waveform = 2;
        voice.osc2Route = 2;
        voice.subRoute = 0;
        voice.osc1Delay.setDelayMs(5.0f);
        for (DecayEnvelope* e : { &voice.osc1Env, &voice.osc2Env, &voice.subEnv, &voice.ampEnv })
            e->setTimes(0.003f, 0.4f, 0.01f);
        voice.filterAEnv.setTimes(0.002f, 0.08f, 0.05f);
        voice.filterBEnv.setTimes(0.002f, 0.05f, 0.05f);
        limiterLeft.prepare(rate);
        limiterRight.prepare(rate);
        voice.gridRamps.prepare(interval);
        const float starts[10] = { 900.0f, 0.4f, 0.3f, 1500.0f, 0.2f, 0.1f, 0.0f, 0.9f, -0.3f, 0.3f };
        for (size_t i = 0; i < smoothers.size(); ++i)
        {
            // Each smoother ramps over 0.02 s, which is 960 samples at 48 kHz, so a target set at
            // one point is still ramping across many later points.
            smoothers[i].reset(static_cast<int>(0.02 * rate));
            smoothers[i].setCurrentAndTargetValue(starts[i]);
        }
        voice.startFresh(110.0f);
        voice.setAccent(true);
    }

    // This gathers the rig's limiters, smoothers, published levels and followers in the order
    // VoiceChain::Parts takes them, so both rendering paths work on the same objects.
    VoiceChain::Parts parts()
    {
        return { limiterLeft,  limiterRight, smoothers[0], smoothers[1], smoothers[2],
                 smoothers[3], smoothers[4], smoothers[5], smoothers[6], smoothers[7],
                 smoothers[8], smoothers[9], published[0], published[1], published[2],
                 published[3], followers[0], followers[1], followers[2], followers[3] };
    }

    // What a point may change, worked out from its index alone.
    void changeAt(int point)
    {
        // This is called before the new values are assigned, the same way in both rendering paths.
        VoiceChain::beginRampInterval(voice, parts());
        // Every value depends only on the point index, so the handler in the one run and the
        // piecewise loop make identical changes at point k.
        const float k = static_cast<float>(point);
        voice.osc1Level = 0.6f + 0.3f * std::sin(k);
        voice.osc2Detune = 0.2f * std::cos(0.7f * k);
        voice.filterAEnvMod = 0.3f + 0.2f * std::sin(1.3f * k);
        voice.osc2Level = 0.5f + 0.4f * std::cos(0.6f * k);
        voice.subLevel = 0.4f + 0.3f * std::sin(0.8f * k);
        voice.accentAmount = 0.5f + 0.4f * std::sin(0.4f * k);
        voice.setGlideLength(1000.0f + 50.0f * k);
        voice.ampEnv.setTimes(0.003f, 0.3f + 0.01f * k, 0.01f);
        smoothers[0].setTargetValue(900.0f + 400.0f * std::sin(0.5f * k)); // filter A cutoff
        smoothers[8].setTargetValue(0.5f * std::sin(0.9f * k));            // osc 1 pan
        limiterLeft.setThresholdDb(-1.0f - 0.5f * k);
        limiterRight.setThresholdDb(-1.0f - 0.5f * k);
        // Point 3 is sample 192. From there the pitch glides from its current value toward 220 Hz
        // over the length of 1150 set above.
        if (point == 3)
            voice.glideTo(220.0f); // and a glide under way from here on
    }

    Voice voice;
    SimpleLimiter limiterLeft, limiterRight;
    std::array<VoiceChain::Smoother, 10> smoothers;
    std::atomic<float> published[4] {};
    float followers[4] {};
    // These metering outputs are passed to every render and compared at the end.
    float peakBefore = 0.0f, peakAfter = 0.0f, lowestGain = 1.0f;
};

struct Handler final : VoiceChain::GridPointHandler
{
    explicit Handler(Rig& r, int stop = -1)
        : rig(r),
          stopAt(stop)
    {
    }

    // The handler records the position, applies the changes for point position / 64 and returns
    // false only at stopAt, which ends the run. With stopAt -1 no point ever matches.
    bool atGridPoint(int position) noexcept override
    {
        positions.push_back(position);
        const int point = position / interval;
        rig.changeAt(point);
        return point != stopAt;
    }

    Rig& rig;
    int stopAt;
    std::vector<int> positions;
};
} // namespace

TEST(VoiceChainGridPoints, APointInsideARunSoundsAsSeparateRunsWithTheChangeBetween)
{
    constexpr int length = 1000; // a run from sample 10 holds the points at 64, 128, ... 960
    // With -1 the run goes to sample 1000; with 6 it stops at the point at sample 384.
    for (const int stopAt : { -1, 6 })
    {
        SCOPED_TRACE(stopAt);
        Rig inOne, inPieces;
        juce::AudioBuffer<float> one(2, length), pieces(2, length);
        one.clear();
        pieces.clear();

        const auto oneParts = inOne.parts();
        Handler handler(inOne, stopAt);
        // The first point is at 64, then every 64 samples; the chain moves points.next past each
        // point it hands over.
        VoiceChain::GridPoints points { interval, interval, &handler };
        VoiceChain::Memo memoOne;
        const int stopped = VoiceChain::renderSoundingRun(
            inOne.voice, oneParts, one, 10, length, { inOne.peakBefore, inOne.peakAfter, inOne.lowestGain },
            memoOne, points);

        const auto pieceParts = inPieces.parts();
        VoiceChain::Memo memoPieces;
        int position = 10;
        // This renders [10, 64), [64, 128) and so on, applying the same changes between pieces.
        // The last piece ends at 1000 and takes no change, just as the one run has no point at
        // 1000.
        for (int at = interval; position < length; at += interval)
        {
            const int end = std::min(at, length);
            VoiceChain::renderRun(inPieces.voice, pieceParts, pieces, position, end,
                                  { inPieces.peakBefore, inPieces.peakAfter, inPieces.lowestGain },
                                  memoPieces, VoiceChain::Silence::render);
            position = end;
            if (end < length)
            {
                inPieces.changeAt(at / interval);
                if (at / interval == stopAt)
                    break;
            }
        }

        // The one run reports where it ended: 1000 when it runs through, 384 when point 6 stops
        // it.
        EXPECT_EQ(stopped, position);
        EXPECT_EQ(handler.positions.front(), interval);
        // After the last point handled, next is one interval further on, e.g. 1024 after the point
        // at 960.
        EXPECT_EQ(points.next, handler.positions.back() + interval);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ(one.getSample(ch, i), pieces.getSample(ch, i)) << ch << " " << i;
        // Internal state must match as well, so that later renders of both rigs continue
        // identically.
        EXPECT_EQ(inOne.voice.currentFreq, inPieces.voice.currentFreq);
        EXPECT_EQ(inOne.voice.ampEnv.value, inPieces.voice.ampEnv.value);
        EXPECT_EQ(inOne.smoothers[0].getCurrentValue(), inPieces.smoothers[0].getCurrentValue());
        EXPECT_EQ(inOne.limiterLeft.gain, inPieces.limiterLeft.gain);
        EXPECT_EQ(inOne.peakAfter, inPieces.peakAfter);
        EXPECT_EQ(inOne.lowestGain, inPieces.lowestGain);
    }
}
