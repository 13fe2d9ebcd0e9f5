#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading and writing the small XML files in the data folder ("Settings.xml",
// "MidiMap.xml") and user-chosen MIDI map files.

// Largest XML file read, in bytes; the files written here are a few kilobytes.
constexpr juce::int64 maxXmlFileBytes = 1024 * 1024;

// Deepest element nesting read; the files written here nest two deep.
constexpr int maxXmlNesting = 32;

// The document element of the XML file at path, parsed whole by juce::XmlDocument, or
// null when the path is empty or not absolute, nothing readable is there, the file is
// larger than maxXmlFileBytes, it is not XML, it nests deeper than maxXmlNesting, or it
// has a document type declaration. The parser would follow a declaration's external
// entities to other files and expand its entities without bound, so such documents are
// refused; none of the files read here ever has one.
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::String& path);

// Writes xml to the file at path with the framework's default text format (UTF-8
// declaration, 60-character line wrap, "\r\n"), creating the folders first. The text
// goes to a temporary file beside the target, which then replaces it, so a failed write
// leaves the old file as it was. Nothing happens for an empty or relative path;
// failures are not reported.
void writeXmlFile (const juce::XmlElement& xml, const juce::String& path);

// Whether the elements of an XML text nest at most maxDepth deep. Counts start and end
// tags outside comments, CDATA sections, processing instructions and quoted attribute
// values; never counts less deep than the parser would recurse.
bool xmlNestingWithin (const juce::String& text, int maxDepth);
