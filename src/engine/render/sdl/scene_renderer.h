#pragma once
// Draws every active MeshRenderer from the enabled Camera with the highest priority, with one
// directional light and linear fog.
//
// Mesh sizes before the object's scale: box, sphere and cylinder fill the 1×1×1 cube (so a box
// collider of size 1 fits them); capsule 1 across and 2 tall (a capsule collider of radius 0.5,
// height 2); plane 10×10 on the ground (x/z), facing up. All are centred on the object.
#include <epoxy/gl.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace fl {

class Camera;
class SceneManager;
class SceneObject;

// The camera the renderer uses, or null when no camera is on (menus).
Camera* active_camera(const SceneManager& scenes);
// Whether the object is the player or part of it (tag "Player" on it or a parent).
bool belongs_to_player(const SceneObject& object);

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the target and draws the scene. `player_field_of_view` > 0 replaces the field of view
  // of the player's own camera (a setting); other cameras keep theirs.
  void draw(const SceneManager& scenes, int width, int height, float player_field_of_view);

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei vertices = 0;
  };
  void upload(const std::string& name, const std::vector<float>& vertices);

  GLuint program_ = 0;
  GLint u_mvp_ = -1, u_model_view_ = -1, u_normal_ = -1, u_color_ = -1, u_light_ = -1, u_fog_color_ = -1,
        u_fog_range_ = -1;
  std::map<std::string, Mesh> meshes_;
  std::set<std::string> reported_;  // unknown mesh names already logged
};

}  // namespace fl
