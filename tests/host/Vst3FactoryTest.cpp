// Reads the VST3 module's factory directly, as a host's scanner does: the vendor and the
// class ids that hosts store in their projects must stay what they are.

#include "HostSupport.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using GetFactoryFunction = Steinberg::IPluginFactory* (*)();

    // {l1, l2, l3, l4} in the byte order of the VST3 interface on this platform: four
    // big-endian words, or on Windows the layout of a COM GUID (l1 as a little-endian
    // word, l2 as two little-endian halves, then l3 and l4 big-endian).
    std::string uidBytes (juce::uint32 l1, juce::uint32 l2, juce::uint32 l3, juce::uint32 l4)
    {
        std::string bytes;
        const auto add = [&bytes] (juce::uint32 word, std::initializer_list<int> shifts)
        {
            for (const int shift : shifts)
                bytes.push_back ((char) ((word >> shift) & 0xff));
        };

       #if COM_COMPATIBLE
        add (l1, { 0, 8, 16, 24 });
        add (l2, { 16, 24, 0, 8 });
       #else
        add (l1, { 24, 16, 8, 0 });
        add (l2, { 24, 16, 8, 0 });
       #endif
        add (l3, { 24, 16, 8, 0 });
        add (l4, { 24, 16, 8, 0 });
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
    const auto binary = vst3Binary();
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
