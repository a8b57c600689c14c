// The drone's view. Its rig hovers by itself, so there is nothing to add to the base.
#pragma once

#include "dungeon/views/game_element_view_controller.h"

class DroneViewController : public GameElementViewController {};
