// An open window takes the routing lock only when somebody edits a routing: its knobs keep their
// own copies and tick on the published source values alone. Another thread holds the lock while
// the window runs; a window that reached for it would stall its message loop until the holder
// gave up.

#include "EditorFixture.h"

#include "core/ParamIDs.h"
#include "support/LockHolder.h"
#include "support/PeerPaints.h"
#include "support/ProcessorHelpers.h"

#include <gtest/gtest.h>

using EditorFixture::OpenWindow;

namespace
{
TEST(WindowRoutingLock, AnOpenWindowDoesNotTakeTheLockWhileNobodyEdits)
{
    EditorFixture::rememberZoom(100);
    QuarvoAudioProcessor processor;
    testing_support::addKnobRouting(processor, 0, ParamIDs::volume, 0.6f);
    testing_support::addKnobRouting(processor, 2, "filterBCutoff", -0.3f); // on the hidden tab
    OpenWindow open(processor);
    open.show();
    {
        PeerPaints paints(*open.window);
        MessageLoop::settle(paints);

        // Far longer than the ticks below take on a busy machine: only a window that waits for
        // the lock keeps it past this.
        LockHolder holder(processor.modMatrix.lock, 60000);
        // The sources move, so the routed knobs repaint their dots on every tick, and the
        // window paints them.
        for (int tick = 0; tick < 20; ++tick)
        {
            for (auto& value : processor.uiModSourceValue)
                value.store(static_cast<float>(tick % 7) / 7.0f);
            MessageLoop::settle(paints);
        }
        EXPECT_TRUE(holder.release()) << "the window waited for the routing lock";
    }
    open.window->removeFromDesktop();
}
} // namespace
