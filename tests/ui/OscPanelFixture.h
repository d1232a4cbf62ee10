#pragma once

// The one way tests reach inside an oscillator plate: how its level sketch moves and whether it
// reads its section as on.

#include "ui/controls/OscPanel.h"

class OscPanelFixture
{
public:
    explicit OscPanelFixture(OscPanel& panelToReach)
        : panel(panelToReach)
    {
    }

    const LiveLevelMotion& motion() const { return panel.motion; }
    bool sectionOn() const { return panel.isSectionOn(); }

private:
    OscPanel& panel;
};
