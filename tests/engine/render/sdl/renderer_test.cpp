// The renderer against small scenes whose pixels are known: widget rectangles at several window
// sizes, fills, greyed buttons, canvases that do not draw, cameras by priority, the crosshair,
// particles and point lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/sdl/game_view.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/matrix.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particles.h"
#include "engine/render/sdl/renderer.h"
#include "engine/render/sdl/window.h"
#include "framework/enemy_health.h"
#include "framework/minimap.h"
#include "framework/player_controller.h"
#include "game/state/keys.h"
#include "support/sdl/display.h"
#include "support/sdl/picture_check.h"
#include "support/app_test.h"
#include "renderer_fixture.h"

namespace fl::testing {
namespace {

const char* kWidgets = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "bg", "components": [{"type": "UiRect", "anchor_min": [0, 0, 0], "anchor_max": [1, 1, 0], "offset_min": [0, 0, 0], "offset_max": [0, 0, 0]},
                                  {"type": "Image", "color": [0, 0, 1, 1]}]},
    {"name": "red", "components": [{"type": "UiRect", "anchor_min": [1, 1, 0], "anchor_max": [1, 1, 0], "offset_min": [-300, -200, 0], "offset_max": [-100, -100, 0]},
                                   {"type": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "half", "components": [{"type": "UiRect", "anchor_min": [0, 0, 0], "anchor_max": [0, 0, 0], "offset_min": [100, 100, 0], "offset_max": [300, 200, 0]},
                                    {"type": "Image", "color": [0, 1, 0, 1], "fill": "horizontal", "fill_amount": 0.5}]},
    {"name": "up", "components": [{"type": "UiRect", "anchor_min": [0, 0, 0], "anchor_max": [0, 0, 0], "offset_min": [400, 100, 0], "offset_max": [500, 200, 0]},
                                  {"type": "Image", "color": [0, 1, 0, 1], "fill": "vertical", "fill_amount": 0.25}]},
    {"name": "dial", "components": [{"type": "UiRect", "anchor_min": [0, 0, 0], "anchor_max": [0, 0, 0], "offset_min": [600, 100, 0], "offset_max": [700, 200, 0]},
                                    {"type": "Image", "color": [0, 1, 0, 1], "fill": "radial", "fill_amount": 0.25}]},
    {"name": "locked", "components": [{"type": "UiRect", "anchor_min": [0.5, 0, 0], "anchor_max": [0.5, 0, 0], "offset_min": [-100, 300, 0], "offset_max": [100, 400, 0]},
                                      {"type": "Image", "color": [1, 1, 1, 1]}, {"type": "Button", "interactable": false}]},
    {"name": "label", "components": [{"type": "UiRect", "anchor_min": [0.5, 0.5, 0], "anchor_max": [0.5, 0.5, 0], "offset_min": [-200, -30, 0], "offset_max": [200, 30, 0]},
                                     {"type": "Text", "text": "HELLO", "font_size": 40}]},
    {"name": "no_picture", "components": [{"type": "UiRect", "anchor_min": [0, 1, 0], "anchor_max": [0, 1, 0], "offset_min": [100, -200, 0], "offset_max": [200, -100, 0]},
                                          {"type": "Image", "color": [1, 0, 1, 1], "picture": "no/such_picture"}]},
    {"name": "picture", "components": [{"type": "UiRect", "anchor_min": [0, 1, 0], "anchor_max": [0, 1, 0], "offset_min": [300, -200, 0], "offset_max": [400, -100, 0]},
                                       {"type": "Image", "picture": "promo/brinelantern001"}]}
  ]},
  {"name": "Under", "components": [{"type": "Canvas", "sort_order": -1}], "children": [
    {"name": "cover", "components": [{"type": "Image", "color": [1, 1, 0, 1]}]}]},
  {"name": "Hidden", "components": [{"type": "Canvas", "enabled": false}], "children": [
    {"name": "cover", "components": [{"type": "Image", "color": [1, 1, 0, 1]}]}]}
]})";


// Log lines that contain `part`.
int logged(const std::string& part) {
  int n = 0;
  for (auto& line : log().lines()) n += line.find(part) != std::string::npos;
  return n;
}

struct WindowSize {
  int width, height;
};

class WidgetLayout : public RendererTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(WidgetLayout, WidgetsLandWhereTheirRectsSay) {
  add_scene("widgets", kWidgets);
  start("widgets");
  run_frames(1);
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height), s = h / 720;
  RgbaImage img = draw(GetParam().width, GetParam().height);
  const Rgb blue{0, 0, 255};

  // Anchored to the top-right corner, offsets scaled with the height.
  EXPECT_TRUE(near(pixel(img, w - 200 * s, h - 150 * s), {255, 0, 0}));
  EXPECT_TRUE(near(pixel(img, w - 300 * s - 3, h - 150 * s), blue));
  EXPECT_TRUE(near(pixel(img, w - 100 * s + 3, h - 150 * s), blue));
  // Half filled from the left.
  EXPECT_TRUE(near(pixel(img, 150 * s, 150 * s), {0, 255, 0}));
  EXPECT_TRUE(near(pixel(img, 250 * s, 150 * s), blue));
  // A quarter filled from the bottom, and a quarter turn clockwise from the top.
  EXPECT_TRUE(near(pixel(img, 450 * s, 110 * s), {0, 255, 0}));
  EXPECT_TRUE(near(pixel(img, 450 * s, 150 * s), blue));
  EXPECT_TRUE(near(pixel(img, 675 * s, 175 * s), {0, 255, 0}));
  EXPECT_TRUE(near(pixel(img, 625 * s, 175 * s), blue));
  EXPECT_TRUE(near(pixel(img, 675 * s, 125 * s), blue));
  // A button that cannot be pressed is greyed: 55% of its colour at 70% over the blue.
  EXPECT_TRUE(near(pixel(img, w / 2, 350 * s), {98, 98, 175}));
  // A missing picture leaves the plain colour; a real one shows something over the background.
  EXPECT_TRUE(near(pixel(img, 150 * s, h - 150 * s), {255, 0, 255}));
  EXPECT_EQ(logged("missing picture: no/such_picture ("), 1) << "one log line for the missing picture";
  EXPECT_FALSE(near(pixel(img, 350 * s, h - 150 * s), blue, 10));
  // The text draws white pixels inside its rectangle.
  int white = 0;
  for (float x = w / 2 - 200 * s; x < w / 2 + 200 * s; ++x)
    for (float y = h / 2 - 30 * s; y < h / 2 + 30 * s; ++y)
      if (auto p = pixel(img, x, y); p.r > 200 && p.g > 200 && p.b > 200) ++white;
  EXPECT_GT(white, 100 * s * s);
  // Neither the canvas below (sort order -1) nor the disabled one shows its yellow.
  for (auto [x, y] : {std::pair{2.0f, 2.0f}, {w - 3, h - 3}, {w / 2, h / 2 + 100 * s}})
    EXPECT_TRUE(near(pixel(img, x, y), blue)) << "at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WidgetLayout,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1920, 1080}, WindowSize{1000, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

const char* kCameras = R"({"objects": [
  {"name": "Player", "tag": "Player", "position": [0, 1, -10], "children": [
    {"name": "view", "components": [{"type": "Camera", "priority": 0}]}]},
  {"name": "mission_camera", "position": [0, 1, -10], "rotation": [0, 180, 0], "components": [{"type": "Camera", "priority": 5}]},
  {"name": "red_box", "position": [0, 1, 0], "scale": [3, 3, 3], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1]}]},
  {"name": "green_ball", "position": [0, 1, -20], "scale": [3, 3, 3], "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [0, 1, 0, 1]}]}
]})";

TEST_F(RendererTest, TheEnabledCameraWithTheHighestPriorityGivesTheView) {
  add_scene("cameras", kCameras);
  start("cameras");
  run_frames(1);
  RgbaImage img = draw(1280, 720);
  Rgb centre = pixel(img, 640, 360);
  EXPECT_GT(centre.g, centre.r + 40) << "the mission camera looks away from the red box";
  Rgb sky = pixel(img, 5, 715);
  EXPECT_GT(sky.b, sky.r + 50) << "blue sky behind the scene";
  EXPECT_TRUE(near(pixel(img, 646, 360), pixel(img, 646, 300), 40)) << "no crosshair on a mission camera";

  object("mission_camera")->get_component<Camera>()->set_enabled(false);
  img = draw(1280, 720);
  centre = pixel(img, 640, 360);
  EXPECT_GT(centre.r, centre.g + 60);
  Rgb cross = pixel(img, 646, 360);
  EXPECT_GT(cross.r + cross.g + cross.b, 3 * 200) << "the player's own view has a crosshair";
}

// The player's crosshair look and brightness: the picture is scaled before the crosshair and
// canvases go on it.
TEST_F(RendererTest, TheCrosshairTakesThePlayersLookAndBrightnessScalesTheWorldOnly) {
  add_scene("cameras", kCameras);
  start("cameras");
  object("mission_camera")->get_component<Camera>()->set_enabled(false);
  run_frames(1);
  auto frame = [&](const FrameView& view) {
    OffscreenTarget target(1280, 720);
    renderer_->draw(app->scenes(), {}, 1280, 720, view);
    return Renderer::read_pixels(1280, 720);
  };
  FrameView view;
  view.crosshair = {CrosshairStyle::Dot, {0, 1, 0, 1}, 1};
  RgbaImage dot = frame(view);
  EXPECT_TRUE(near(pixel(dot, 640, 360), {0, 255, 0}, 10)) << "a green dot in the middle";
  Rgb box = pixel(dot, 660, 300);
  EXPECT_TRUE(near(pixel(dot, 646, 360), box, 30)) << "no arm of a cross";

  view.crosshair.style = CrosshairStyle::None;
  view.brightness = 0.5f;
  RgbaImage dark = frame(view);
  EXPECT_TRUE(near(pixel(dark, 640, 360), pixel(dark, 660, 300), 20)) << "no crosshair at all";
  Rgb half = pixel(dark, 660, 300);
  EXPECT_NEAR(half.r, box.r / 2, 4);
  view.brightness = 1.5f;
  Rgb bright = pixel(frame(view), 660, 300);
  EXPECT_NEAR(bright.r, std::min(255, box.r * 3 / 2), 4);
}


const char* kColumnOnTheGround = R"({"objects": [
  {"name": "eye", "position": [0, 30, 0], "components": [{"type": "Camera", "field_of_view": 40}]},
  {"name": "ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.8, 0.8, 0.8, 1]}]},
  {"name": "column", "position": [0, 3, 0], "scale": [2, 6, 2], "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})";

// Seen from straight above: the ground on the far side of a tall box from the sun is in its
// shadow, the ground on the near side is lit, and both at the same distance from the box.
TEST_F(RendererTest, ABoxCastsItsShadowAwayFromTheSun) {
  add_scene("shadow", kColumnOnTheGround);
  start("shadow");
  run_frames(1);
  SceneObject& eye = *object("eye");
  eye.transform.set_rotation(Quat::look_rotation({0, -1, 0}, {0, 0, 1}));
  for (Quality q : {Quality::Low, Quality::High}) {
    renderer_->scene().set_quality(q);
    RgbaImage img = draw(640, 360);
    auto [sx, sy] = on_screen(eye, {2, 0, 1.5f}, 640, 360);
    auto [lx, ly] = on_screen(eye, {-2, 0, -1.5f}, 640, 360);
    int shade = brightness(pixel(img, sx, sy)), lit = brightness(pixel(img, lx, ly));
    EXPECT_LT(shade * 10, lit * 7) << "quality " << static_cast<int>(q) << ": shadow " << shade << ", lit " << lit;
  }
}

// A floor seen from above takes its own colour under the eye, however far its corners reach into
// the fog (a 300 m plane has every corner there).
TEST_F(RendererTest, APlaneSeenFromAboveIsDrawnInItsColour) {
  add_scene("floor", R"({"objects": [
    {"name": "eye", "position": [0, 3, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "floor", "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.9, 0.1, 0.1, 1]}]}]})");
  start("floor");
  run_frames(1);
  for (float size : {1.0f, 30.0f}) {
    object("floor")->transform.local_scale = Vec3{size, 1, size};
    for (Quality q : {Quality::Low, Quality::High}) {
      renderer_->scene().set_quality(q);
      Rgb c = pixel(draw(320, 180), 160, 90);
      EXPECT_GT(c.r, 2 * c.g) << "size " << size << ", quality " << static_cast<int>(q);
      EXPECT_GT(c.r, 2 * c.b) << "size " << size << ", quality " << static_cast<int>(q);
    }
  }
}

TEST_F(RendererTest, ParticlesAndPointLightsShowAndAWallHidesWhatIsBehindIt) {
  add_scene("effects", R"({"objects": [
    {"name": "eye", "position": [0, 1, 0], "components": [{"type": "Camera", "field_of_view": 60}]},
    {"name": "wall", "position": [0, 1, 6], "scale": [30, 12, 0.5], "components": [
      {"type": "MeshRenderer", "mesh": "box", "color": [0.35, 0.35, 0.35, 1]}]},
    {"name": "lamp", "position": [-2, 1, 5], "components": [{"type": "PointLight", "range": 3, "intensity": 4}]},
    {"name": "sparks", "components": [{"type": "ParticleSystem", "additive": true}]}]})");
  start("effects");
  run_frames(1);
  auto& sparks = get<ParticleSystem>("sparks");
  Particle glow;
  glow.size = glow.end_size = 1;
  glow.life = 100;
  glow.start_color = glow.end_color = {1, 0.5f, 0.1f, 1};
  glow.position = {2, 1, 5};
  sparks.add(glow);
  glow.position = {0, 3, 8};  // behind the wall
  sparks.add(glow);
  SceneObject& eye = *object("eye");
  RgbaImage img = draw(640, 360);
  auto at = [&](const Vec3& p) {
    auto [x, y] = on_screen(eye, p, 640, 360);
    return pixel(img, x, y);
  };
  Rgb lit = at({-2, 1, 5.75f}), plain = at({0, -1, 5.75f}), spark = at({2, 1, 5}), hidden = at({0, 3, 8});
  EXPECT_GT(brightness(lit), brightness(plain) + 40) << "the lamp lights the wall near it";
  EXPECT_GT(spark.r, plain.r + 80) << "the particle adds its orange";
  EXPECT_GT(spark.r, spark.b + 60);
  Rgb rim = at({2.35f, 1, 5});  // 0.7 of the way out: a soft disc adds about half there
  EXPECT_GT(rim.g, plain.g + 10) << "the particle's rim still shows";
  EXPECT_GT(spark.g, rim.g + 20) << "the particle fades towards its rim (it is blended, not a flat disc)";
  EXPECT_TRUE(near(hidden, at({1.5f, 3, 8}), 12)) << "the one behind the wall is not seen";
}

// Closed meshes are drawn front faces only: a red shell hides the green box inside it whichever
// way its triangles turn (box one way, sphere the other, a mirrored box), and a sheet, which has
// no inside, still shows from below.
TEST_F(RendererTest, ClosedMeshesHideTheirInsidesAndSheetsShowFromBothSides) {
  add_scene("shells", R"({"objects": [
    {"name": "eye", "position": [0, 1, 0], "components": [{"type": "Camera", "field_of_view": 60}]},
    {"name": "box", "position": [-3, 1, 8], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1]}]},
    {"name": "ball", "position": [0, 1, 8], "scale": [2.5, 2.5, 2.5], "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [1, 0, 0, 1]}]},
    {"name": "mirrored", "position": [3, 1, 8], "scale": [-2, 2, 2], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1]}]},
    {"name": "in_box", "position": [-3, 1, 8], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0, 1, 0, 1]}]},
    {"name": "in_ball", "position": [0, 1, 8], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0, 1, 0, 1]}]},
    {"name": "in_mirrored", "position": [3, 1, 8], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0, 1, 0, 1]}]},
    {"name": "ceiling", "position": [0, 4, 8], "scale": [3, 1, 3], "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0, 0, 1, 1]}]}]})");
  start("shells");
  run_frames(1);
  SceneObject& eye = *object("eye");
  RgbaImage img = draw(640, 360);
  for (const char* shell : {"box", "ball", "mirrored"}) {
    auto [x, y] = on_screen(eye, object(shell)->transform.position(), 640, 360);
    Rgb c = pixel(img, x, y);
    EXPECT_GT(c.r, c.g + 40) << shell << ": its near side is drawn over what is inside";
  }
  auto [x, y] = on_screen(eye, {0, 4, 12}, 640, 360);
  Rgb above = pixel(img, x, y);
  EXPECT_GT(above.b, above.r + 40) << "the sheet overhead is drawn from below";
}

// What stands still is drawn into the sun's picture once and kept: the shadow still follows its
// box when the box moves after standing a long while, and goes when the box goes, while a post
// that never moves keeps its shadow throughout.
TEST_F(RendererTest, AShadowFollowsItsBoxWhenItMovesAndGoesWithIt) {
  std::string scene = kColumnOnTheGround;
  scene.insert(scene.rfind("]}"), R"(,
  {"name": "post", "position": [-6, 3, 0], "scale": [2, 6, 2], "components": [{"type": "MeshRenderer", "mesh": "box"}]})");
  add_scene("shadow", scene);
  start("shadow");
  run_frames(1);
  SceneObject& eye = *object("eye");
  eye.transform.set_rotation(Quat::look_rotation({0, -1, 0}, {0, 0, 1}));
  SceneObject& column = *object("column");
  object("ground")->transform.local_scale = Vec3{4, 1, 4};
  renderer_->scene().set_quality(Quality::Low);
  auto shaded = [&](const RgbaImage& img, float x) {
    auto [sx, sy] = on_screen(eye, {x + 2, 0, 1.5f}, 640, 360);
    auto [lx, ly] = on_screen(eye, {x - 2, 0, -1.5f}, 640, 360);
    return brightness(pixel(img, sx, sy)) * 10 < brightness(pixel(img, lx, ly)) * 7;
  };
  for (int i = 0; i < 40; ++i) draw(640, 360);  // long enough to count as standing still
  EXPECT_TRUE(shaded(draw(640, 360), 0));
  column.transform.local_position = Vec3{6, 3, 0};
  RgbaImage moved = draw(640, 360);
  EXPECT_TRUE(shaded(moved, 6)) << "the shadow went with the box";
  EXPECT_FALSE(shaded(moved, 0)) << "and left the ground it was on";
  EXPECT_TRUE(shaded(moved, -6)) << "the post's shadow stays while the box moves";
  column.transform.local_position = Vec3{16, 3, 0};
  RgbaImage moved_on = draw(640, 360);
  EXPECT_TRUE(shaded(moved_on, 16)) << "the shadow keeps up with the box";
  EXPECT_FALSE(shaded(moved_on, 6)) << "and is gone from where it was a frame ago";
  EXPECT_TRUE(shaded(moved_on, -6));
  for (int i = 0; i < 40; ++i) draw(640, 360);
  column.set_active(false);
  EXPECT_FALSE(shaded(draw(640, 360), 16)) << "no shadow once the box is gone";
}

// A moving caster out of sight can still throw its shadow into view: a small box high above the
// ground behind the picture's edge, its shadow on the ground in the middle of it.
TEST_F(RendererTest, AShadowFromOutOfViewStillFallsInIt) {
  std::string scene = kColumnOnTheGround;
  scene.insert(scene.rfind("]}"), R"(,
  {"name": "bird", "position": [0, 20, -13], "components": [{"type": "MeshRenderer", "mesh": "box"}]})");
  add_scene("shadow", scene);
  start("shadow");
  run_frames(1);
  SceneObject& eye = *object("eye");
  eye.transform.set_rotation(Quat::look_rotation({0, -1, 0}, {0, 0, 1}));
  object("ground")->transform.local_scale = Vec3{4, 1, 4};
  renderer_->scene().set_quality(Quality::Low);
  SceneObject& bird = *object("bird");
  auto [bx, by] = on_screen(eye, bird.transform.position(), 640, 360);
  ASSERT_TRUE(bx < 0 || bx >= 640 || by < 0 || by >= 360) << "the box itself is out of view";
  RgbaImage img;
  for (int i = 0; i < 3; ++i) {  // moving: drawn into the sun's picture every frame
    bird.transform.local_position = Vec3{0.01f * static_cast<float>(i), 20, -13};
    img = draw(640, 360);
  }
  // Straight away from the sun from 20 m up: 8 m along x and 6 m along z.
  auto [sx, sy] = on_screen(eye, {8, 0, -7}, 640, 360);
  auto [lx, ly] = on_screen(eye, {5, 0, -7}, 640, 360);
  EXPECT_LT(brightness(pixel(img, sx, sy)) * 10, brightness(pixel(img, lx, ly)) * 7);
}

// Mean brightness step between neighbouring pixels over the middle of a picture: near 0 for a
// smooth shading, larger for a surface with detail.
double local_contrast(const RgbaImage& img) {
  double sum = 0, n = 0;
  for (int y = img.height / 4; y < img.height * 3 / 4; ++y)
    for (int x = img.width / 4; x < img.width * 3 / 4; ++x) {
      auto fx = static_cast<float>(x), fy = static_cast<float>(y);
      sum += std::abs(brightness(pixel(img, fx, fy)) - brightness(pixel(img, fx + 1, fy)));
      ++n;
    }
  return sum / n;
}

TEST_F(RendererTest, ATexturedSurfaceIsNotFlat) {
  add_scene("ground", R"({"objects": [
    {"name": "eye", "position": [0, 3, -6], "rotation": [30, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "plain", "scale": [4, 1, 4], "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.5, 0.6, 0.4, 1]}]},
    {"name": "textured", "scale": [4, 1, 4], "active": false, "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "ground_grass", "color": [1, 1, 1, 1]}]}]})");
  start("ground");
  run_frames(1);
  double plain = local_contrast(draw(640, 360));
  object("plain")->set_active(false);
  object("textured")->set_active(true);
  run_frames(1);
  double textured = local_contrast(draw(640, 360));
  EXPECT_LT(plain, 1) << "an untextured plane is smooth";
  EXPECT_GT(textured, 2) << "plain " << plain << ", textured " << textured;
}

// A model made by another tool (tests/fixtures/models: centimetres, lying on its back, stood up
// by its node's matrix) stands 1.8 m tall in its own unnamed material's picture, red above its
// middle and blue below, whether the picture is inside the file or beside it.
TEST_F(RendererTest, AModelFromAnotherToolStandsAtItsSizeInItsOwnPicture) {
  ModelLibrary::shipped().set_player_folder(std::filesystem::path(FIRELINE_SOURCE_DIR) / "tests" / "fixtures" / "models");
  for (const char* model : {"foreign_figure", "foreign_figure_external"}) {
    add_scene(model, fmt::format(R"({{"objects": [
      {{"name": "eye", "position": [0, 0.9, -4], "components": [{{"type": "Camera", "field_of_view": 60}}]}},
      {{"name": "wall", "position": [0, 2, 6], "scale": [30, 12, 0.5], "components": [
        {{"type": "MeshRenderer", "mesh": "box", "color": [0.5, 0.5, 0.5, 1]}}]}},
      {{"name": "figure", "position": [0.3, 0, 0], "components": [{{"type": "MeshRenderer", "model": "{}"}}]}}]}})",
                                 model));
    start(model);
    run_frames(1);
    const RgbaImage img = draw(640, 360);
    // 180 / tan(30°) pixels a metre at 1 m; the figure's face is 3.75 m from the eye.
    const float per_metre = 180 / std::tan(30 * 3.14159265f / 180) / 3.75f;
    auto at = [&](float right, float up) { return pixel(img, 320 + right * per_metre, 180 + up * per_metre); };
    const Rgb upper = at(0, 0.45f), lower = at(0, -0.45f);
    EXPECT_TRUE(upper.r > 2 * upper.g && upper.r > 2 * upper.b) << model << ": red above the middle, not " << upper.r << "," << upper.g << "," << upper.b;
    EXPECT_TRUE(lower.b > 2 * lower.r && lower.b > lower.g) << model << ": blue below, not " << lower.r << "," << lower.g << "," << lower.b;
    for (const Rgb& wall : {at(0, 1.2f), at(0.6f, 0), at(-0.6f, 0)})
      EXPECT_TRUE(std::abs(wall.r - wall.b) < 30 && std::abs(wall.r - wall.g) < 30)
          << model << ": the grey wall above the head and beside the figure, not " << wall.r << "," << wall.g << "," << wall.b;
  }
  ModelLibrary::shipped().set_player_folder({});
}

TEST_F(RendererTest, AMeshOfAnUnknownKindIsLoggedOnceAndTheRestDraws) {
  add_scene("odd", R"({"objects": [
    {"name": "eye", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
    {"name": "odd", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]},
    {"name": "ball", "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [0, 0, 1, 1]}]}]})");
  start("odd");
  run_frames(1);
  draw(640, 360);
  RgbaImage img = draw(640, 360);
  EXPECT_GT(pixel(img, 320, 180).b, 60);
  EXPECT_EQ(logged("unknown mesh \"teapot\" on \"odd\""), 1);
}

TEST_F(RendererTest, AMissingFontIsLoggedOnceAndTheRestDraws) {
  UiRenderer ui(app->host().assets_dir(), "/no/such/font.ttf");
  OffscreenTarget target(200, 100);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ui.begin(200, 100);
  ui.draw_text("one", 20, {0, 0, 200, 100}, {1, 1, 1, 1}, TextAlign::Center);
  ui.draw_text("two", 30, {0, 0, 200, 100}, {1, 1, 1, 1}, TextAlign::Left);
  ui.draw_rect({50, 25, 150, 75}, {1, 0, 0, 1});
  ui.end();
  RgbaImage img = Renderer::read_pixels(200, 100);
  EXPECT_EQ(logged("missing font: /no/such/font.ttf"), 1);
  EXPECT_TRUE(near(pixel(img, 100, 50), {255, 0, 0}));
}

TEST_F(RendererTest, WithoutACameraOnlyTheUiDrawsOverAPlainBackground) {
  add_scene("menu", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "b", "components": [{"type": "UiRect"}, {"type": "Image", "color": [1, 1, 1, 1]}]}]}]})");
  start("menu");
  run_frames(1);
  RgbaImage img = draw(1280, 720);
  EXPECT_TRUE(near(pixel(img, 640, 360), {255, 255, 255}));
  EXPECT_TRUE(near(pixel(img, 10, 10), {20, 23, 28}));
}

// The map (whatever its own rectangle) is 150×150 at the top-right corner with a range of 50 m: a
// marker 25 m ahead of the player shows half way up from the centre, one behind and out of range
// not at all.
TEST_F(RendererTest, TheMinimapShowsMarkersAroundThePlayer) {
  add_scene("map", R"({"objects": [
    {"name": "Player", "template": "templates/player.json"},
    {"name": "ahead", "position": [0, 0, 25], "components": [{"type": "MapMarker", "color": [1, 0, 0, 1]}]},
    {"name": "far_behind", "position": [0, 0, -80], "components": [{"type": "MapMarker", "color": [0, 1, 0, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "mini_map", "components": [
        {"type": "UiRect", "anchor_min": [1, 1, 0], "anchor_max": [1, 1, 0], "offset_min": [-220, -220, 0], "offset_max": [-20, -20, 0]},
        {"type": "Image", "color": [0, 0, 0, 1]}, {"type": "MapSystem", "range": 50}]}]}]})");
  start("map");
  run_frames(2);
  RgbaImage img = draw(1280, 720);
  const float cx = 1280 - 95, cy = 720 - 95;
  EXPECT_TRUE(near(pixel(img, cx, cy + 37), {255, 0, 0}));
  EXPECT_TRUE(near(pixel(img, cx, cy), {255, 255, 255})) << "the player in the middle";
  EXPECT_TRUE(near(pixel(img, cx, cy - 37), {0, 0, 0}));
  EXPECT_TRUE(near(pixel(img, cx, cy - 70), {0, 0, 0})) << "nothing for a marker out of range";

  object("Canvas/mini_map")->get_component<fw::MapSystem>()->set_enabled(false);
  img = draw(1280, 720);
  EXPECT_TRUE(near(pixel(img, cx, cy + 37), {0, 0, 0})) << "a disabled map shows no blips";
}

// A shipped mission after its instructions: the player's view of the level with soldiers in it
// and the desktop HUD.
TEST_F(RendererTest, AMissionShowsItsHudAndEnemies) {
  prefs().set(keys::SelectMode, 1);
  prefs().set(keys::SelectLevel, 1);
  start("Mode1");
  const std::string ok = "Canvas/InstructionPanel/OK";
  for (int i = 0; i < 60 * 30 && !active(ok); ++i) run_frames(1);
  ASSERT_TRUE(active(ok)) << "the instructions never offered OK";
  press(ok);
  run_for(1.0);
  ASSERT_EQ(app->scenes().active_scene_name(), "Mode1");
  std::vector<fw::EnemyHealth*> soldiers;
  for (auto& h : app->scenes().live_components())
    if (auto* e = dynamic_cast<fw::EnemyHealth*>(h.get()); e && e->active_and_enabled()) soldiers.push_back(e);
  ASSERT_FALSE(soldiers.empty()) << "no soldier came out";
  // The player steps up to the first soldier he can see from 8 m south of him (the level keeps
  // them out of sight of its start).
  auto* player = fw::PlayerController::current();
  ASSERT_TRUE(player);
  auto seen = std::find_if(soldiers.begin(), soldiers.end(), [&](fw::EnemyHealth* e) {
    const Vec3 chest = e->transform().position() + Vec3{0, 1, 0}, eye = chest + Vec3{0, 0.6f, -8};
    auto hit = app->physics().raycast(eye, (chest - eye).normalized(), 9, LayerMask::of({0}));
    return !hit || hit->distance > fl::distance(eye, chest);
  });
  ASSERT_NE(seen, soldiers.end()) << "no soldier stands in the open";
  player->teleport((*seen)->transform().position() + Vec3{0, 0, -8});
  run_frames(1);
  player->look_at((*seen)->transform().position() + Vec3{0, 1, 0});

  RgbaImage img = draw(1280, 720);
  if (const char* dir = std::getenv("FIRELINE_TEST_PICTURES")) {
    std::string error;
    EXPECT_TRUE(write_png(std::filesystem::path(dir) / "mission.png", img, error)) << error;
  }
  EXPECT_GT(colour_count(img), 30u);
  // The desktop HUD: no touch button (the green +HP stands at the right edge's middle), the
  // health boxes in words under the health bar.
  EXPECT_FALSE(near(pixel(img, 1190, 360), rgb_of(Color{0.2f, 0.65f, 0.3f, 1}), 60)) << "the +HP button is drawn";
  std::set<int> reds;
  for (float x = 20; x < 240; x += 1) reds.insert(pixel(img, x, 720 - 85).r);
  EXPECT_GT(reds.size(), 4u) << "no health box line under the health bar";
  // The soldiers are in the picture: without them, pixels change.
  for (auto* e : soldiers) e->object().set_active(false);
  RgbaImage without = draw(1280, 720);
  int changed = 0;
  for (size_t i = 0; i < img.pixels.size(); i += 4)
    changed += img.pixels[i] != without.pixels[i] || img.pixels[i + 1] != without.pixels[i + 1];
  EXPECT_GT(changed, 200) << "no soldier in view";
}

}  // namespace
}  // namespace fl::testing
