#pragma once

#include "ui/controls/StepGridLayout.h"

// Where the sequencer is playing, as the step grid shows it. Pure: the grid feeds in the clock's
// published `running` and `currentStep`.
namespace StepPlayPosition
{
// The step being played (0..63), or -1 while the clock is stopped or has yet to reach a step.
inline int playedStep(bool running, int currentStep)
{
    return running && currentStep >= 0 ? currentStep : -1;
}

// The page that holds the step being played, or -1 for none or a page the grid does not have.
inline int playedPage(int step)
{
    const int page = step >= 0 ? step / StepGridLayout::stepsPerPage : -1;
    return page < StepGridLayout::pageCount ? page : -1;
}

// The position 0..15 on `page` of the step being played, or -1 when that step is on another page.
inline int positionOnPage(int step, int page)
{
    return step >= 0 && step / StepGridLayout::stepsPerPage == page ? step % StepGridLayout::stepsPerPage
                                                                    : -1;
}
} // namespace StepPlayPosition
