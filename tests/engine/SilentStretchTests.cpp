// A silent voice is moved over its silent stretches in one go instead of sample by sample. These
// tests play the same passages through two voice chains, one that skips silent stretches and one
// that renders every sample, and require the same sound and the same display values.

#include "engine/SilentStretch.h"
#include "engine/VoiceChain.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>

namespace
{
constexpr double rate = 48000.0;
constexpr float pi = 3.14159265358979323846f;

float notePitch(int note)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// One voice chain and everything it works on, driven the way the processor drives it: settings
// and smoother targets once per block, note events at their samples, runs between them. Each
// block's start is a point of the modulation grid, whose interval is the block.
//
// The patch keeps moving while the voice is silent: running oscillators feeding delays (osc 1's
// 250 ms reads a note's start back out of the silence), cutoffs swept as by LFOs (ramping
// smoothers), a pan moving as by a looping envelope, osc 1's level and the accent amount moving
// along the grid's ramps, the filters' drift.
class ChainRig
{
public:
    ChainRig(int blockSize, VoiceChain::Silence silenceChoice)
        : block(blockSize),
          silence(silenceChoice)
    {
        voice.prepare(rate);
        voice.osc1.waveform = 0;
        voice.osc2Enabled = true;
        voice.osc2.waveform = 1;
        voice.osc2Detune = 0.13f;
        voice.subEnabled = true;
        voice.sub.waveform = 2;
        voice.osc1Route = 1;
        voice.osc2Route = 2;
        voice.subRoute = 0;
        voice.filterAEnvMod = 0.5f;
        voice.filterBEnvMod = 0.3f;
        for (DecayEnvelope* e : { &voice.osc1Env, &voice.osc2Env, &voice.subEnv, &voice.ampEnv })
            e->setTimes(0.003f, 0.4f, 0.01f);
        voice.filterAEnv.setTimes(0.002f, 0.08f, 0.05f);
        voice.filterBEnv.setTimes(0.002f, 0.05f, 0.05f);
        voice.osc1Delay.setDelayMs(250.0f);
        voice.osc2Delay.setDelayMs(37.0f);
        limiterLeft.prepare(rate);
        limiterRight.prepare(rate);
        voice.gridRamps.prepare(block);
        // In the order of VoiceChain::Parts: A's cutoff, resonance, drive, B's, sub pan, volume,
        // osc 1 and osc 2 pan.
        const float starts[10] = { 800.0f, 0.3f, 0.4f, 1200.0f, 0.2f, 0.0f, 0.0f, 0.7f, 0.0f, 0.0f };
        for (size_t i = 0; i < smoothers.size(); ++i)
        {
            smoothers[i].reset(static_cast<int>(0.02 * rate));
            smoothers[i].setCurrentAndTargetValue(starts[i]);
        }
    }

    // Renders the next n samples; events[k] acts before the sample at its position (counted from
    // this call's first sample). Returns both channels.
    std::array<std::vector<float>, 2>
    render(int n, const std::vector<std::pair<int, std::function<void(Voice&)>>>& events = {})
    {
        const juce::ScopedNoDenormals noDenormals; // as the processor's blocks run
        std::array<std::vector<float>, 2> out { std::vector<float>(static_cast<size_t>(n)),
                                                std::vector<float>(static_cast<size_t>(n)) };
        juce::AudioBuffer<float> buffer(2, block);
        size_t next = 0;
        for (int start = 0; start < n; start += block)
        {
            const int length = std::min(block, n - start);
            buffer.setSize(2, length, false, false, true);
            startBlock();
            BlockMeters meters;
            int position = 0;
            for (; next < events.size() && events[next].first < start + length; ++next)
            {
                const int at = std::max(0, events[next].first - start);
                renderRun(buffer, position, at, meters);
                position = at;
                events[next].second(voice);
            }
            renderRun(buffer, position, length, meters);
            finishBlock(meters);
            for (size_t ch = 0; ch < 2; ++ch)
                std::copy(buffer.getReadPointer(static_cast<int>(ch)),
                          buffer.getReadPointer(static_cast<int>(ch)) + length, out[ch].begin() + start);
        }
        return out;
    }

    bool envelopesAtRest() const
    {
        for (const auto* e : { &voice.osc1Env, &voice.osc2Env, &voice.subEnv, &voice.filterAEnv,
                               &voice.filterBEnv, &voice.ampEnv })
            if (e->value != 0.0f)
                return false;
        return true;
    }

    bool voiceIsSilent() const
    {
        if (!envelopesAtRest())
            return false;
        for (const auto* f :
             { &voice.filterALeft, &voice.filterARight, &voice.filterBLeft, &voice.filterBRight })
            for (const float s : f->stage)
                if (s != 0.0f)
                    return false;
        return true;
    }

    Voice voice;
    SimpleLimiter limiterLeft, limiterRight;
    std::array<VoiceChain::Smoother, 10> smoothers;
    std::atomic<float> published[4] {};
    float followers[4] {};
    // The block's meters as the processor publishes them.
    float outputLevelDb = -100.0f;
    float gainReductionDb = 0.0f;

private:
    static constexpr size_t filterACutoff = 0, filterBCutoff = 3, osc1Pan = 8;

    struct BlockMeters
    {
        float peakBefore = 0.0f, peakAfter = 0.0f, lowestGain = 1.0f;
        VoiceChain::Memo memo;
    };

    // The moving targets, once per block as the processor sets them from its modulation sources.
    void startBlock()
    {
        VoiceChain::beginRampInterval(voice, parts());
        const float t = static_cast<float>(static_cast<double>(blocksDone++) * block / rate);
        setTarget(smoothers[filterACutoff],
                  800.0f * (1.0f + 0.4f * std::sin(2.0f * pi * 1.7f * t))); // filter A cutoff
        setTarget(smoothers[filterBCutoff],
                  1200.0f * (1.0f - 0.3f * std::floor(std::fmod(t * 3.0f, 2.0f)))); // filter B
        setTarget(smoothers[osc1Pan], 0.5f * std::sin(2.0f * pi * 0.8f * t));       // osc 1 pan
        voice.accentAmount = 0.5f + 0.3f * std::sin(2.0f * pi * 0.5f * t);
        voice.osc1Level = 0.6f + 0.35f * std::sin(2.0f * pi * 2.3f * t);
    }

    static void setTarget(VoiceChain::Smoother& s, float target)
    {
        if (target != s.getTargetValue())
            s.setTargetValue(target);
    }

    VoiceChain::Parts parts()
    {
        return { limiterLeft,  limiterRight, smoothers[0], smoothers[1], smoothers[2],
                 smoothers[3], smoothers[4], smoothers[5], smoothers[6], smoothers[7],
                 smoothers[8], smoothers[9], published[0], published[1], published[2],
                 published[3], followers[0], followers[1], followers[2], followers[3] };
    }

    void renderRun(juce::AudioBuffer<float>& buffer, int from, int to, BlockMeters& m)
    {
        VoiceChain::renderRun(voice, parts(), buffer, from, to, { m.peakBefore, m.peakAfter, m.lowestGain },
                              m.memo, silence);
    }

    void finishBlock(const BlockMeters& m)
    {
        outputLevelDb = 20.0f * std::log10(std::max(0.000001f, m.peakAfter));
        gainReductionDb = VoiceChain::gainReductionDb(m.lowestGain);
    }

    int block;
    VoiceChain::Silence silence;
    long blocksDone = 0;
};

using Events = std::vector<std::pair<int, std::function<void(Voice&)>>>;

std::function<void(Voice&)> freshNote(int note, bool accented)
{
    return [note, accented](Voice& v) {
        v.startFresh(notePitch(note));
        v.setAccent(accented);
    };
}

std::function<void(Voice&)> legatoNote(int note, bool accented)
{
    return [note, accented](Voice& v) {
        v.glideTo(notePitch(note));
        v.setAccent(accented);
    };
}

void release(Voice& v)
{
    v.release();
}

struct Pair
{
    ChainRig skipping;
    ChainRig rendering;

    explicit Pair(int blockSize)
        : skipping(blockSize, VoiceChain::Silence::skip),
          rendering(blockSize, VoiceChain::Silence::render)
    {
    }

    // Renders the same samples and events through both; the largest difference between them.
    float render(int numSamples, const Events& events = {})
    {
        const auto a = skipping.render(numSamples, events);
        const auto b = rendering.render(numSamples, events);
        float worst = 0.0f;
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < a[ch].size(); ++i)
            {
                worst = std::max(worst, std::abs(a[ch][i] - b[ch][i]));
                if (ch == 0)
                    peak = std::max(peak, std::abs(a[ch][i]));
            }
        return worst;
    }

    float peak = 0.0f;
};

void expectSameDisplay(const ChainRig& a, const ChainRig& b)
{
    for (size_t n = 0; n < 3; ++n)
        EXPECT_NEAR(a.published[n].load(), b.published[n].load(), 1.0e-6f);
    EXPECT_NEAR(a.published[3].load(), b.published[3].load(), 1.0e-6f);
    EXPECT_EQ(a.outputLevelDb, b.outputLevelDb);
    EXPECT_EQ(a.gainReductionDb, b.gainReductionDb);
}

// Differences that the closed forms' rounding can make, far below anything audible.
constexpr float tolerance = 2.0e-5f;
} // namespace

TEST(SilentStretch, NotesAfterALongSilenceSoundAsIfEverySampleHadBeenRendered)
{
    for (const int blockSize : { 512, 100, 7 })
    {
        Pair pair(blockSize);
        const float before = pair.render(24000, { { 10, freshNote(45, true) }, { 9000, release } });
        EXPECT_LT(before, tolerance) << blockSize;

        // Several seconds of silence: the filters settle, and from then on nothing sounds.
        pair.render(48000);
        ASSERT_TRUE(pair.skipping.voiceIsSilent()) << blockSize;
        const float silence = pair.render(5 * 48000 + 333);
        EXPECT_EQ(silence, 0.0f) << blockSize;
        expectSameDisplay(pair.skipping, pair.rendering);

        // A fresh note, a legato one over it, releases: the delayed osc 1 starts with what it
        // played during the silence.
        const float after = pair.render(72000, { { 123, freshNote(52, false) },
                                                 { 20000, legatoNote(57, true) },
                                                 { 30000, legatoNote(52, false) },
                                                 { 41000, release } });
        EXPECT_GT(pair.peak, 0.05f);
        EXPECT_LT(after, tolerance) << blockSize;
        expectSameDisplay(pair.skipping, pair.rendering);
    }
}

// As a sequencer plays it: 6000-sample steps, two gated steps (the first sliding into the second),
// then fourteen silent ones, three times over.
TEST(SilentStretch, GapsOfUngatedStepsSoundAsIfEverySampleHadBeenRendered)
{
    for (const int blockSize : { 512, 129 })
    {
        Pair pair(blockSize);
        float worst = 0.0f;
        bool silentSeen = false;
        for (int step = 0; step < 3 * 16; ++step)
        {
            Events events;
            if (step % 16 == 0)
                events.push_back({ 0, freshNote(36 + step / 16, true) });
            else if (step % 16 == 1)
                events.push_back({ 0, legatoNote(37 + step / 16, false) });
            else if (step % 16 == 2)
                events.push_back({ 0, release });
            worst = std::max(worst, pair.render(6000, events));
            silentSeen = silentSeen || pair.skipping.voiceIsSilent();
        }
        EXPECT_TRUE(silentSeen) << blockSize;
        EXPECT_GT(pair.peak, 0.05f);
        EXPECT_LT(worst, tolerance) << blockSize;
        expectSameDisplay(pair.skipping, pair.rendering);
    }
}

// Once excited, filter B at a resonance of 0.6 keeps oscillating on its own after the release:
// the quiet voice's samples are 0, but the next note meets the ringing filter, which must then be
// exactly where rendering every sample would have left it.
TEST(SilentStretch, RingingFiltersMeetTheNextNoteAsIfEverySampleHadBeenRendered)
{
    for (const int blockSize : { 512, 61 })
    {
        Pair pair(blockSize);
        for (auto* rig : { &pair.skipping, &pair.rendering })
            rig->smoothers[4].setCurrentAndTargetValue(0.6f); // filter B's resonance
        const float note = pair.render(24000, { { 10, freshNote(40, true) }, { 6000, release } });
        EXPECT_LT(note, tolerance) << blockSize;

        const float quiet = pair.render(3 * 48000 + 77);
        ASSERT_TRUE(pair.skipping.envelopesAtRest()) << blockSize;
        ASSERT_FALSE(pair.skipping.voiceIsSilent()) << blockSize; // still ringing
        EXPECT_EQ(quiet, 0.0f) << blockSize;
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ(pair.skipping.voice.filterBLeft.stage[k], pair.rendering.voice.filterBLeft.stage[k]);
            EXPECT_EQ(pair.skipping.voice.filterBRight.stage[k], pair.rendering.voice.filterBRight.stage[k]);
        }
        expectSameDisplay(pair.skipping, pair.rendering);

        const float after = pair.render(24000, { { 100, freshNote(47, false) }, { 12000, release } });
        EXPECT_GT(pair.peak, 0.05f);
        EXPECT_LT(after, tolerance) << blockSize;
        expectSameDisplay(pair.skipping, pair.rendering);
    }
}
