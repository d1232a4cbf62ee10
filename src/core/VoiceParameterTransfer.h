#pragma once

#include "core/ModRouteTargets.h"
#include "core/RawParameterValues.h"
#include "engine/RoutingSnapshot.h"
#include "engine/VoiceChain.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// Moves the parameters into the voice, its envelopes, the limiters, the smoothers and the delay
// lines; a modulation target through its routings, moved within its normalised range by the
// sources' values. A setting is applied only where its value changes, so that a block or a grid
// point costs little while the parameters stand still.
//
// Contract (audio thread only, but bind; nothing here allocates, locks or waits):
//   construction:   bind(rawValues, targetParameters) once, before any block;
//   prepareToPlay:  forgetApplied(): the voice was prepared, so the next block applies everything;
//   every block:    if (readBlock(routes, sources, tempo)) apply(voice, parts) (a block driver
//                   that holds a quiet voice's silence back catches it up in between);
//   grid points:    VoiceChain::beginRampInterval(voice, parts), then modulate(sources, voice,
//                   parts) with the point's new source values.
// The routes given to readBlock must stay in place until the next readBlock.
class VoiceParameterTransfer
{
public:
    void bind(const RawParameterValues& rawValues,
              const std::array<juce::RangedAudioParameter*, numModRouteTargetChoices>& targetParameters);

    // Reads every parameter the voice takes, and the block's routings, with the sources as the
    // last grid point left them. True when a setting changed since it was last applied.
    bool readBlock(const RoutingSnapshot& routes, const std::array<float, 4>& sources,
                   double blockTempo) noexcept;

    // Applies what readBlock found changed.
    void apply(Voice& voice, const VoiceChain::Parts& parts) noexcept;

    // The routed targets again for the sources' new values, applied where they changed.
    void modulate(const std::array<float, 4>& sources, Voice& voice, const VoiceChain::Parts& parts) noexcept;

    void forgetApplied() noexcept { applied.valid = false; }

    // The note input's pitch offset in semitones: the applied "tune" rounded, halves away from 0.
    int tuneOffset() const noexcept;

    // A target's plain value moved within its normalised range by the routings' shares of the
    // sources, clamped once after the sum; the base value when the sum is not finite. The
    // arithmetic of the target parameter's own conversions, without their function objects, and
    // the same arithmetic as the grid points' (without their memos).
    float modulatedValue(ModTarget target, float base, const RoutingSnapshot::Terms& terms,
                         const float* sources) const noexcept;

private:
    // Everything the voice takes, one value per destination.
    struct Settings
    {
        std::array<float, numModRouteTargetChoices> targets {}; // by target index; 0 unused
        int osc1Waveform = 0, osc2Waveform = 0, subWaveform = 0, subOctaveShift = 0;
        int osc1Route = 0, osc2Route = 0, subRoute = 0;
        bool osc1Enabled = false, osc2Enabled = false, subEnabled = false;
        float osc1DelayMs = 0.0f, osc2DelayMs = 0.0f;
        bool valid = false;
    };

    float modulated(int target, const std::array<float, 4>& sources) noexcept;
    void readPlainSettings(double blockTempo) noexcept;
    static bool samePlainSettings(const Settings& a, const Settings& b) noexcept;
    static void applyPlainSettings(const Settings& s, Voice& voice) noexcept;
    static void applyTarget(int target, float value, Voice& voice, const VoiceChain::Parts& parts) noexcept;
    // A target the grid ramps (GridRamps) at its new value at once, as a block's new settings are:
    // at a grid point it moves along its curve instead.
    static void settleRamp(int target, Voice& voice, const VoiceChain::Parts& parts) noexcept;

    const RawParameterValues* raw = nullptr;
    std::array<const RawParameter*, numModRouteTargetChoices> targetValues {};
    // The targets' ranges as their parameters convert finite values, by target index.
    std::array<juce::NormalisableRange<float>, numModRouteTargetChoices> plainRanges;

    // The block's base values and routings; a routed target's normalised base is worked out
    // again only when its base value moves.
    std::array<float, numModRouteTargetChoices> base {};
    std::array<float, numModRouteTargetChoices> normalisedFor {};
    std::array<float, numModRouteTargetChoices> normalisedBase {};
    std::array<const RoutingSnapshot::Terms*, numModRouteTargetChoices> terms {};
    // Each routed target's last normalised sum and its plain value.
    struct Conversion
    {
        float normalised, plain;
    };
    std::array<Conversion, numModRouteTargetChoices> conversions {};
    std::array<int, numModRouteTargetChoices> routed {};
    int routedCount = 0;

    Settings next, applied;
};
