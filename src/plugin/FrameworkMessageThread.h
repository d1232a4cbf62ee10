#pragma once

// Has each new instance keep the framework's own message thread in being for its life
// (core/MessageThreadHold.h). Called by the plug-in's entry point before it makes an instance.
void useFrameworkMessageThread();
