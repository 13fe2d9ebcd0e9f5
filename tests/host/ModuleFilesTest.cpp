// What a host finds in the built modules by name, and where the modules keep their files.

#include "HostSupport.h"

#include <vector>

// Checks by name, as a host's loader would, that each built binary exports the entry points a host
// calls; on Windows the VST3 module's init and exit functions are InitDll and ExitDll, elsewhere
// ModuleEntry and ModuleExit.
TEST (ModuleEntryPoints, AreExportedUnderTheirNames)
{
    const struct { juce::File binary; std::vector<const char*> names; } modules[] = {
       #ifdef _WIN32
        { vst3Binary(), { "GetPluginFactory", "InitDll", "ExitDll" } },
       #else
        { vst3Binary(), { "GetPluginFactory", "ModuleEntry", "ModuleExit" } },
       #endif
        { juce::File (LORVANEQ_VST2_MODULE), { "VSTPluginMain" } },
    };

    for (const auto& module : modules)
    {
        juce::DynamicLibrary library;
        // A binary that fails to open ends the whole test here, so the modules after it in the
        // table are not checked.
        ASSERT_TRUE (library.open (module.binary.getFullPathName())) << module.binary.getFullPathName();

        for (const auto* name : module.names)
            EXPECT_NE (library.getFunction (name), nullptr) << module.binary.getFileName() << ": " << name;
    }
}

TEST (ModuleDataFolder, HoldsTheBankOnceAnInstanceWasMade)
{
    HostedModule module (vst3Module);
    ASSERT_TRUE (module.wasFound());
    ASSERT_NE (module.createInstance(), nullptr);

    const auto bank = modulesDataFolder().getChildFile ("LorvaneQ_DefaultBank.QZRBank");
    EXPECT_TRUE (bank.existsAsFile()) << bank.getFullPathName();
    // The expected size is 128 records of 6696 bytes (128 × 6696 = 857088), the record size that
    // storedProgramName in the editor fixture reads the bank with.
    EXPECT_EQ (bank.getSize(), 857088);
}
