#pragma once

// The motion of a live waveform display: the level it shows, eased toward the published level
// (quick to rise, slow to fall), and the phase it scrolls by. Advanced once per 33 ms tick by
// the oscillator panels and the MASTER plate.
struct LiveLevelMotion
{
    float smoothedLevel = 0.0f;
    float wavePhase = 0.0f;

    // 200 pi: the phase starts again from 0 (not wrapped) once it passes this.
    static constexpr float phaseLimit = 628.31854f;

    // Below this level the sketch is flat and fully dim: scrolling it changes no pixel.
    static constexpr float quietLevel = 0.001f;

    // One tick. Returns whether the sketch looks different afterwards.
    bool advance(float target) noexcept { return advance(smoothedLevel, wavePhase, target); }

    // The same for a display that keeps the two values itself.
    static bool advance(float& shownLevel, float& phase, float target) noexcept
    {
        const float before = shownLevel;
        shownLevel += (target - shownLevel) * (target > shownLevel ? 0.5f : 0.15f);
        phase += 0.35f;
        if (phase > phaseLimit)
            phase = 0.0f;
        return before > quietLevel || shownLevel > quietLevel;
    }
};
