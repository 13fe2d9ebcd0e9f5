#pragma once

#include "ParameterDefinitions.h"

namespace lorvaneq
{

// Where everything sits on the editor's fixed 800 x 430 panel, and the few fixed
// timings of its controls. The background image (resources/) draws the captions and knob
// bodies to match these places. Every child is placed once, by the editor's constructor.
namespace editorlayout
{
    struct Box
    {
        int x, y, width, height;
    };

    struct Place
    {
        int x, y;
    };

    constexpr int editorWidth = 800;
    constexpr int editorHeight = 430;

    // The parameter that the routing button steps and the routing LEDs show.
    constexpr int routingParameter = numParameters - 1;
    // The parameters with a knob: all but the routing.
    constexpr int numKnobs = routingParameter;

    // The knobs, in the order they are set up and stacked: the spring parameters in the top
    // row, the digital ones in the middle row (same column for the same role), the two
    // reverb levels and the dry input at the bottom. Large knobs use the 100 x 100 strip,
    // the others the 70 x 70 one.
    struct KnobPlace
    {
        int parameter;
        bool large;
        int x, y;
    };

    constexpr int knobFrames = 97;

    constexpr KnobPlace knobPlaces[numKnobs] = {
        {  0, false,  55,  85 },   // Spr_LoP
        {  1, false, 135,  85 },   // Spr_HiP
        {  2, true,  228,  70 },   // Spr_Dcy
        {  3, false, 339,  85 },   // Spr_Dmp
        {  4, false, 436,  85 },   // Spr_Tns
        {  5, false, 516,  85 },   // Spr_Tbr
        {  6, false, 596,  85 },   // Spr_Dsp
        {  7, false, 676,  85 },   // Spr_StW
        {  9, false,  55, 197 },   // Dig_LSh
        { 10, false, 135, 197 },   // Dig_HSh
        { 11, true,  228, 182 },   // Dig_Dcy
        { 12, false, 339, 197 },   // Dig_Dmp
        { 13, false, 436, 197 },   // Dig_PDl
        { 14, false, 516, 197 },   // Dig_ERf
        { 15, false, 596, 197 },   // Dig_Dif
        { 16, false, 676, 197 },   // Dig_Rsz
        {  8, false,  55, 314 },   // Spr_Lvl
        { 17, false, 135, 314 },   // Dig_Lvl
        { 18, false, 243, 314 },   // Dry_Inp
    };

    // The program bar: the name and the four 60 x 20 keys.
    constexpr Box programNameLabel { 305, 10, 190, 35 };
    constexpr Place previousButton { 501, 5 };
    constexpr Place nextButton     { 561, 5 };
    constexpr Place writeButton    { 501, 25 };
    constexpr Place fileButton     { 561, 25 };

    // Holding previous or next repeats the step after this delay, then at this interval.
    constexpr int programRepeatDelayMs = 500;
    constexpr int programRepeatIntervalMs = 150;

    // The routing key and its three LEDs (one lit per routing), and the hit pad.
    constexpr Place routingButton { 355, 313 };
    constexpr Place routingLeds   { 408, 313 };
    constexpr int routingLedFrames = 3;
    constexpr Box hitPad { 540, 300, 260, 130 };

    // The level meters: 16 segments, from the bottom 10 green, 4 yellow, 2 red.
    constexpr Box springMeter  {  36, 315, 18, 96 };
    constexpr Box digitalMeter { 206, 315, 18, 96 };
    constexpr Box inputMeter   { 316, 315, 18, 96 };
    constexpr int meterGreenSegments = 10;
    constexpr int meterYellowSegments = 4;
    constexpr int meterRedSegments = 2;

    // The message box: its size, and the distance from each side to its button's outer edge.
    constexpr int dialogWidth = 600;
    constexpr int dialogHeight = 210;
    constexpr int dialogButtonMargin = 150;

    // The two areas of the background (the product badge at the top left, the maker's
    // name at the top right) that open the About screen: inclusive pixel bounds.
    struct HotArea
    {
        int left, top, right, bottom;

        constexpr bool contains (int x, int y) const noexcept
        {
            return x >= left && x <= right && y >= top && y <= bottom;
        }
    };

    constexpr HotArea aboutHotAreas[] = {
        {   5, 5, 244, 44 },
        { 685, 5, 799, 44 },
    };

    // The state mirror's period, and the tool tips' delay.
    constexpr int tickIntervalMs = 50;
    constexpr int toolTipDelayMs = 700;
}

} // namespace lorvaneq
