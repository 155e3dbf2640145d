#pragma once
// How the windowed game shows a scene beyond the engine's widgets:
// - the minimap: the MapSystem's object is a UI rectangle (its own Image, if any, is the
//   background); the player is a white dot in the middle, facing up, and every blip a dot of its
//   marker's colour at its place within the map's range;
// - the on-screen touch controls, and the buttons that only stand in for keys, are left out:
//   keyboard, mouse and game controller stand in. The minimap sits small in the top right corner
//   and a key shows and hides it; the desktop HUD adds in words what the buttons showed (health
//   boxes and their key, the gun in hand, the objective).
#include <string>
#include <vector>

#include "engine/render/sdl/renderer.h"
#include "engine/ui/layout.h"
#include "framework/marker_set.h"

namespace fl {

class SceneManager;

struct HudOptions {
  bool minimap_shown = true;
  std::string health_box_key = "H";  // as the player bound it
  float ui_scale = 1;                // the player's, over the world; menus keep 1
  fw::MarkerSet marker_set = fw::MarkerSet::Standard;
};

// Whether the view is the player's own (a mission, the range): the mouse can be taken for looking
// and the HUD takes the player's UI scale.
bool player_has_view(const SceneManager& scenes);

// The scene's widgets as the windowed game draws them and the pointer reaches them.
std::vector<UiElement> game_layout(const SceneManager& scenes, float width, float height, const HudOptions& hud = {});
// The frame options of the game's pictures (the minimap drawn among the widgets).
FrameView game_view(const HudOptions& hud = {});
// The scene and the desktop HUD above it.
void draw_game_frame(Renderer& renderer, const SceneManager& scenes, const std::vector<UiElement>& elements,
                     int width, int height, const FrameView& view, const HudOptions& hud = {});
// A picture of the game as someone watching sees it: no pointer, no focus.
void draw_game(Renderer& renderer, const SceneManager& scenes, int width, int height, const HudOptions& hud = {});

void draw_minimap(UiRenderer& ui, const UiElement& element, fw::MarkerSet markers);

}  // namespace fl
