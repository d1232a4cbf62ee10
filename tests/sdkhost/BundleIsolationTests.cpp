// The bundle's library in a process with other copies of itself, and after a host lets it go.
// The library exports its entry points alone, so that a second copy of the bundle (another version
// installed under another path) binds to nothing of the first one's: each copy has its own
// framework, windows, timers and state. It stays loaded once loaded, on purpose: the process's X
// error handler is one chain, and a handler put in after one copy's (another copy's, another
// plug-in's, the host's) keeps calling it. After ModuleExit nothing of it runs.

#include "BundleCopy.h"
#include "DynamicSymbols.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "ReopenedProject.h"
#include "UiLoop.h"
#include "ViewPicture.h"

#include "support/HostXErrors.h"
#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace
{
struct Hosted
{
    explicit Hosted(const PluginModule& module)
        : instance(recorder, module)
    {
    }

    EditRecorder recorder;
    PluginInstance instance;
};

// The view of `hosted` in a window of the host's, the size the view asks for, shown in front.
bool openWindow(Hosted& hosted, UiLoop& loop, const XlibAtRunTime& x)
{
    if (!hosted.instance.openView(loop, x))
        return false;
    const auto size = hosted.instance.viewSize();
    x.resize(hosted.instance.hostWindow(), static_cast<unsigned>(size.getWidth()),
             static_cast<unsigned>(size.getHeight()));
    x.raise(hosted.instance.hostWindow());
    return loop.runUntil([&] { return showsSomething(pictureOf(x, hosted.instance)); });
}

// The names of the process's threads, one line each.
std::string threadsOfTheProcess()
{
    std::string names;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(thread.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names += name + "\n";
    }
    return names;
}

int count(const std::string& lines)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
}

// Files, sockets (the X connection) and pipes the process has open.
int openDescriptors()
{
    const std::filesystem::directory_iterator descriptors("/proc/self/fd");
    return static_cast<int>(std::distance(begin(descriptors), end(descriptors)));
}

// Whether the process still has the library loaded.
bool stillLoaded(const std::string& library)
{
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

int probe(void*, void*)
{
    return 0;
}

// The process's X error handler as it stands.
XlibAtRunTime::ErrorHandler processErrorHandler(const XlibAtRunTime& x)
{
    const auto current = x.setErrorHandler(&probe);
    x.setErrorHandler(current);
    return current;
}

// Whether an X error of the host's own connection reaches the host's handler, through whatever
// handlers stand in front of it: the host destroys a window twice.
bool aHostErrorReachesTheHost(const XlibAtRunTime& x)
{
    const int before = HostXErrors::count();
    const auto window = x.newWindow();
    x.destroy(window);
    x.destroy(window);
    const auto reached = HostXErrors::reached();
    const auto lastLine = reached.substr(reached.rfind('\n', reached.size() - 2) + 1);
    return HostXErrors::count() == before + 1 && lastLine.rfind("the host's own connection", 0) == 0;
}

const auto decay = PluginInstance::idOf("decay");
} // namespace

TEST(SdkHostBundleIsolation, TheLibraryExportsItsEntryPointsAndResourceLookupsAloneAndStaysLoaded)
{
    const DynamicSymbols library(ZELKOR_VST3_LIBRARY);
    ASSERT_TRUE(library.read) << ZELKOR_VST3_LIBRARY;
    std::set<std::string> names;
    std::string unique;
    for (const auto& symbol : library.defined)
    {
        names.insert(symbol.name);
        if (symbol.binding == STB_GNU_UNIQUE)
            unique += " " + symbol.name;
    }
    EXPECT_EQ(unique, "") << "one definition for the whole process";
    const std::set<std::string> entryPoints { "GetPluginFactory", "ModuleEntry", "ModuleExit",
                                              "_ZN10BinaryData16getNamedResourceEPKcRi",
                                              "_ZN10BinaryData32getNamedResourceOriginalFilenameEPKc" };
    EXPECT_EQ(names, entryPoints);
    EXPECT_TRUE(library.staysLoaded);
}

TEST(SdkHostBundleIsolation, CopiesOfTheBundleInOneProcessEachWorkOnTheirOwn)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    const HostXErrors hostErrors(x);
    UiLoop loop;
    // The bundle main() loaded, and two copies loaded after it.
    const BundleCopy firstCopy;
    const BundleCopy secondCopy;
    ASSERT_FALSE(firstCopy.library().empty());
    auto first = std::make_unique<PluginModule>(firstCopy.library(), PluginModule::Unload::whenGone);
    const PluginModule second(secondCopy.library(), PluginModule::Unload::whenGone);
    ASSERT_EQ(first->error(), "");
    ASSERT_EQ(second.error(), "");

    // An instance of each, with a window each, opened in that order: each copy's X error handler
    // goes in front of the one before.
    auto ofTheBundle = std::make_unique<Hosted>(PluginModule::loaded());
    auto ofTheFirst = std::make_unique<Hosted>(*first);
    Hosted ofTheSecond(second);
    for (auto* hosted : { ofTheBundle.get(), ofTheFirst.get(), &ofTheSecond })
    {
        ASSERT_TRUE(hosted->instance.made());
        ASSERT_TRUE(openWindow(*hosted, loop, x));
        hosted->instance.startProcessing();
    }
    ofTheFirst->instance.editController().setParamNormalized(decay, 0.25);
    ofTheSecond.instance.editController().setParamNormalized(decay, 0.75);

    // The window of the bundle loaded first closes and its instance goes: the copies' windows go on.
    ofTheBundle->instance.closeView();
    ofTheBundle.reset();
    for (auto* hosted : { ofTheFirst.get(), &ofTheSecond })
    {
        EXPECT_TRUE(followsTheHost(loop, x, hosted->instance))
            << "a copy's window froze when the first bundle's instance went";
        EXPECT_TRUE(showsItsSound(loop, x, hosted->instance))
            << "a copy's window stopped painting when the first bundle's instance went";
    }

    // The host lets the first copy go: its window, its instance, its factory, ModuleExit and
    // dlclose. Its error handler stays behind the second copy's.
    ofTheFirst->instance.closeView();
    EXPECT_NEAR(valueAfterReopening(ofTheFirst->instance, decay), 0.25, 0.01);
    ofTheFirst.reset();
    first.reset();
    EXPECT_TRUE(followsTheHost(loop, x, ofTheSecond.instance))
        << "the second copy's window froze when the first copy was let go";
    EXPECT_TRUE(showsItsSound(loop, x, ofTheSecond.instance))
        << "the second copy's window stopped painting when the first copy was let go";
    EXPECT_TRUE(aHostErrorReachesTheHost(x));
    EXPECT_NEAR(valueAfterReopening(ofTheSecond.instance, decay), 0.75, 0.01);
    ofTheSecond.instance.closeView();
}

TEST(SdkHostBundleIsolation, ALibraryLetGoRunsNothingMoreStaysLoadedAndStartsAgain)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    const HostXErrors hostErrors(x);
    const auto hostsHandler = processErrorHandler(x);
    // A sanitizer starts a thread of its own with the process's first other thread: have it now.
    std::thread([] {}).join();
    const int threadsBefore = count(threadsOfTheProcess());
    const int descriptorsBefore = openDescriptors();
    const BundleCopy copy;
    ASSERT_FALSE(copy.library().empty());

    for (const char* round : { "loaded", "loaded again" })
    {
        SCOPED_TRACE(round);
        {
            const PluginModule module(copy.library(), PluginModule::Unload::whenGone);
            ASSERT_EQ(module.error(), "");
            UiLoop loop;
            Hosted hosted(module);
            ASSERT_TRUE(hosted.instance.made());
            ASSERT_TRUE(openWindow(hosted, loop, x));
            hosted.instance.startProcessing();
            EXPECT_TRUE(followsTheHost(loop, x, hosted.instance));
            EXPECT_TRUE(showsItsSound(loop, x, hosted.instance));
            EXPECT_TRUE(loop.runUntil([&] { return hosted.instance.takePeak() > 0.01f; }));
            hosted.instance.closeView();
        }
        // ModuleExit and dlclose are done: nothing of the library runs, holds a file open or stands
        // in the way of the host's X errors.
        UiLoop waiting;
        EXPECT_TRUE(waiting.runUntil([&] { return count(threadsOfTheProcess()) <= threadsBefore; }))
            << "threads of the library still run among these:\n"
            << threadsOfTheProcess();
        EXPECT_EQ(openDescriptors(), descriptorsBefore);
        EXPECT_EQ(processErrorHandler(x), hostsHandler);
        EXPECT_TRUE(aHostErrorReachesTheHost(x));
        EXPECT_TRUE(stillLoaded(copy.library()));
    }
}

TEST(SdkHostBundleIsolation, AHostErrorReachesTheHostWhicheverCopysWindowOpenedLast)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    const HostXErrors hostErrors(x);
    UiLoop loop;
    const BundleCopy copy;
    ASSERT_FALSE(copy.library().empty());
    const PluginModule other(copy.library(), PluginModule::Unload::whenGone);
    ASSERT_EQ(other.error(), "");
    Hosted ofTheBundle(PluginModule::loaded());
    Hosted ofTheCopy(other);
    ASSERT_TRUE(ofTheBundle.instance.made());
    ASSERT_TRUE(ofTheCopy.instance.made());

    // Each window that opens puts its copy's handler in front again: the bundle's, the copy's, then
    // the bundle's and the copy's once more, each time in front of the other's.
    ASSERT_TRUE(openWindow(ofTheBundle, loop, x));
    ASSERT_TRUE(openWindow(ofTheCopy, loop, x));
    for (auto* reopened : { &ofTheBundle, &ofTheCopy })
    {
        reopened->instance.closeView();
        ASSERT_TRUE(openWindow(*reopened, loop, x));
        EXPECT_TRUE(aHostErrorReachesTheHost(x)) << "the copies' handlers passed the host's error round";
    }
    ofTheBundle.instance.closeView();
    ofTheCopy.instance.closeView();
}
