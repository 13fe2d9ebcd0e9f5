#pragma once

#include <juce_core/juce_core.h>

namespace lorvaneq
{

// The product's id on the maker's server, in the update check's query and in the
// addresses of the manual and download pages.
constexpr const char* makerProductId = "VK3N";

// Base address of the maker's web server: scheme and host, no trailing slash
// (for example "https://www.palisanderacoustic.com"). The update check and the
// editor's web pages append their paths to it. Fixed at build time; only code
// (the tests) can replace it, never a file or the environment. Any thread.
juce::String makerServerAddress();

// makerServerAddress() followed by `pathAndQuery`, which starts with "/".
juce::String makerServerUrl (const juce::String& pathAndQuery);

// Points every later request at another server (the tests' loopback server);
// an empty text goes back to the built-in address. Any thread.
void setMakerServerAddressOverride (const juce::String& baseAddress);

} // namespace lorvaneq
