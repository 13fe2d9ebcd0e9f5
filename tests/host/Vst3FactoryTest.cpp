// Reads the VST3 module's factory directly, as a host's scanner does: the vendor and the
// class ids that hosts store in their projects must stay what they are.

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using GetFactoryFunction = Steinberg::IPluginFactory* (*)();

    // {l1, l2, l3, l4} in the byte order of the VST3 interface on this platform.
    std::string uidBytes (juce::uint32 l1, juce::uint32 l2, juce::uint32 l3, juce::uint32 l4)
    {
        std::string bytes;
        for (const auto word : { l1, l2, l3, l4 })
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back ((char) ((word >> shift) & 0xff));
        return bytes;
    }

    juce::uint32 fourCharacters (const char* code)
    {
        return ((juce::uint32) (juce::uint8) code[0] << 24) | ((juce::uint32) (juce::uint8) code[1] << 16)
             | ((juce::uint32) (juce::uint8) code[2] << 8) | (juce::uint32) (juce::uint8) code[3];
    }
}

TEST (Vst3Factory, NamesTheVendorAndKeepsTheClassIds)
{
    const auto bundle = juce::File (LORVANEQ_VST3_MODULE);
    const auto binary = bundle.getChildFile ("Contents").getChildFile ("x86_64-linux").getChildFile ("Lorvane-Q.so");
    ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();

    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (binary.getFullPathName()));
    const auto getFactory = (GetFactoryFunction) module.getFunction ("GetPluginFactory");
    ASSERT_NE (getFactory, nullptr);

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo;
    ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "PalisanderAcoustic");
    EXPECT_STREQ (factoryInfo.email, "");

    const auto manufacturer = fourCharacters ("Wej0");
    const auto plugin = fourCharacters ("MQZR");
    const struct { const char* category; std::string uid; } expected[] = {
        { "Audio Module Class",         uidBytes (0xABCDEF01, 0x9182FAEB, manufacturer, plugin) },
        { "Component Controller Class", uidBytes (0xABCDEF01, 0x1234ABCD, manufacturer, plugin) },
    };

    ASSERT_GE (factory->countClasses(), 2);
    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo info;
        ASSERT_EQ (factory->getClassInfo (i, &info), Steinberg::kResultOk);
        EXPECT_STREQ (info.name, "Lorvane-Q");
        EXPECT_STREQ (info.category, expected[i].category);
        EXPECT_EQ (std::string (info.cid, sizeof (info.cid)), expected[i].uid) << expected[i].category;
    }

    factory->release();
}
