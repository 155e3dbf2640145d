/*
 * Makes its choice on the first frame: a singleton goes through KeepFirst, while any other object
 * is simply kept, however many there are.
 */
#include "game/state/dont_destroy_on_loader.h"

fw::KeepFirst<DontDestroyOnLoader> DontDestroyOnLoader::thisSingleObject;

void DontDestroyOnLoader::describe(fl::TypeBuilder<DontDestroyOnLoader>& t) {
  t.field("isSingleton", &DontDestroyOnLoader::isSingleton);
}
FL_REGISTER_COMPONENT(DontDestroyOnLoader)

void DontDestroyOnLoader::on_first_frame() {
  if (isSingleton) {
    thisSingleObject.keep(*this);
  } else {
    object().keep_across_loads();
  }
}
