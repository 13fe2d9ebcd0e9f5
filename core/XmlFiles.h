#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace lorvaneq
{

// Reading and writing the small XML files in the data folder ("Settings.xml",
// "MidiMap.xml") and user-chosen MIDI map files, and parsing XML text from outside (the
// host state) with the same care.

// Largest XML file read, in bytes; the files written here are a few kilobytes.
constexpr juce::int64 maxXmlFileBytes = 1024 * 1024;

// Deepest element nesting read; the files written here nest two deep.
constexpr int maxXmlNesting = 32;

// Most elements a text read may open; the documents written here have fewer than thirty.
constexpr int maxXmlElements = 1024;

// The document element of the XML file at path (see parseXmlText), or null when the
// path is empty or not absolute, nothing readable is there, the file is larger than
// maxXmlFileBytes, or its text does not give a document.
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::String& path);

// Writes xml to the file at path with the framework's default text format (UTF-8
// declaration, 60-character line wrap, "\r\n"), creating the folders first. The text
// goes to a temporary file beside the target, which then replaces it, so a failed write
// leaves the old file as it was. Nothing happens for an empty or relative path.
// True when the whole text reached the file.
bool writeXmlFile (const juce::XmlElement& xml, const juce::String& path);

// The document element of an XML text, parsed whole by juce::XmlDocument, or null when
// the text is not XML or is not safe to hand to that parser (see xmlSafeToParse).
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

// Whether juce::XmlDocument may be given this text. It is not when the text has a
// document type declaration (the parser would follow its external entities to other
// files and expand its entities without bound), when elements nest deeper than maxDepth
// or the text could open more than maxXmlElements (the parser recurses once per level,
// so deep nesting would exhaust the stack), or when "<?" follows the start of the
// document element (the parser loops forever on a processing instruction inside an
// element that text follows). None of the documents this plug-in writes has any of
// these. Nesting is counted on start and end tags outside comments, CDATA sections,
// processing instructions and quoted attribute values; the other two limits look at
// every '<' of the text, since after an error the parser may read a tag's remains as
// content.
bool xmlSafeToParse (const juce::String& text, int maxDepth = maxXmlNesting);

} // namespace lorvaneq
