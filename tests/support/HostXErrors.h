#pragma once

// The X error handler of a host that dies of any X error (GTK's, like Xlib's default, ends the
// process), as a test can have it: from construction on, every X error that reaches the process's
// handler is recorded instead, with whether it came from the host's own connection, and the test
// fails on any. Install it before the plug-in's first window opens, as a host installs its handler
// before it loads a plug-in. Xlib has one handler for the whole process, so this is what a
// plug-in's error would reach if it let it through. Message thread.

#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class HostXErrors
{
public:
    explicit HostXErrors(const XlibAtRunTime& hostConnection)
        : host(hostConnection)
    {
        hostDisplay() = host.display();
        recorded().clear();
        previous = host.setErrorHandler(&record);
    }

    ~HostXErrors()
    {
        host.setErrorHandler(previous);
        hostDisplay() = nullptr;
    }

    HostXErrors(const HostXErrors&) = delete;
    HostXErrors& operator=(const HostXErrors&) = delete;

    // Every error so far, one line each; empty when there was none.
    static std::string reached()
    {
        std::ostringstream text;
        for (const auto& e : recorded())
            text << (e.hostsOwn ? "the host's own connection" : "another connection (the plug-in's)")
                 << ": error " << e.errorCode << " from request " << e.requestCode << " on 0x" << std::hex
                 << e.resource << std::dec << "\n";
        return text.str();
    }

    static int count() { return static_cast<int>(recorded().size()); }

private:
    // Xlib's XErrorEvent, field by field.
    struct ErrorEvent
    {
        int type;
        void* display;
        unsigned long resourceId;
        unsigned long serial;
        unsigned char errorCode;
        unsigned char requestCode;
        unsigned char minorCode;
    };

    struct Error
    {
        bool hostsOwn;
        int errorCode;
        int requestCode;
        unsigned long resource;
    };

    static int record(void* display, void* event)
    {
        const auto& e = *static_cast<const ErrorEvent*>(event);
        recorded().push_back({ display == hostDisplay(), e.errorCode, e.requestCode, e.resourceId });
        return 0;
    }

    static std::vector<Error>& recorded()
    {
        static std::vector<Error> errors;
        return errors;
    }

    static void*& hostDisplay()
    {
        static void* display = nullptr;
        return display;
    }

    const XlibAtRunTime& host;
    XlibAtRunTime::ErrorHandler previous = nullptr;
};
