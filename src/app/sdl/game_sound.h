#pragma once
// The sound of the windowed game: the OpenAL Soft device (silence when there is none) and, once
// a frame, the listener at the active camera.
namespace fl {

class Application;

void open_sound(Application& app);
void update_sound(Application& app);

}  // namespace fl
