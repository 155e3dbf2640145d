#pragma once
// The minimap as the windowed game shows it: the MapSystem's object is a UI rectangle (its own
// Image, if any, is the background); the player is a white dot in the middle, facing up, and
// every blip a dot of its marker's colour at its place within the map's range.
namespace fl {

class UiRenderer;
struct UiElement;

void draw_minimap(UiRenderer& ui, const UiElement& element);

}  // namespace fl
