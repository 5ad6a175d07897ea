// The immediate-mode GUI, for OnGUI: controls placed by rectangles in GUI
// coordinates (pixels from the screen's upper left corner, y downwards),
// drawn over everything else at the end of the frame through Dear ImGui.
// Input is the engine's own (mouse, or the first touch in touch builds,
// scripted input included), so a scripted tap presses a GUI button.
//
// A control's identity is its behaviour and its place among that
// behaviour's controls this frame, so a caption may change while it is held.
// A button reports true in the frame its press is released over it.
#pragma once

#include <string_view>

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"

namespace engine {

class Texture;

enum class FontStyle { Normal, Bold };

class GUI {
public:
    static bool Button(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text, FontStyle style);
    static void Box(const Rect& position, std::string_view text);
    static float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue);
    static bool Toggle(const Rect& position, bool value, std::string_view text);
    // The whole texture stretched over the rectangle.
    static void DrawTexture(const Rect& position, Texture* image);

    // Claims a rectangle of this frame's GUI for the pointer, so that a press
    // there belongs to the GUI and not to the scene underneath. A claim holds
    // until the end of the next frame: a panel that stops drawing stops
    // claiming.
    static void CapturePointer(const Rect& position);
    // Whether a screen position (pixels from the lower left corner, as Input
    // gives them) lies in a rectangle claimed this frame or the last.
    static bool IsPointerCaptured(Vector2 screenPosition);
};

// Controls placed one after another: downwards, or rightwards between
// BeginHorizontal and EndHorizontal, inside the screen or an area. Refused
// (an error) in the OnGUI of a behaviour whose useGUILayout is off.
class GUILayout {
public:
    static bool Button(std::string_view text);
    static void Label(std::string_view text);
    static void Box(std::string_view text);
    static float HorizontalSlider(float value, float leftValue, float rightValue);
    static bool Toggle(bool value, std::string_view text);
    static void Space(float pixels);

    static void BeginArea(const Rect& screenRect);
    static void EndArea();
    static void BeginHorizontal();
    static void EndHorizontal();
    static void BeginVertical();
    static void EndVertical();
};

}  // namespace engine
