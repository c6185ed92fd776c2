/*
 * Creates a GlDevice and passes its ownership to the caller as a Device.
 */
#include "device/gl/GlDeviceFactory.h"

#include "device/gl/GlDevice.h"

std::unique_ptr<Device> createGlDevice() {
    return std::make_unique<GlDevice>();
}
