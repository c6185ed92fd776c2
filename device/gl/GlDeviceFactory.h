#pragma once

#include "device/Device.h"

#include <memory>

// The OpenGL device behind the Device interface. The game makes its device
// here, so that no GL header reaches the code above the device layer.
std::unique_ptr<Device> createGlDevice();
