/*
 * Static shorthand for the current engine's device volume; it holds no state of its own.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

float AudioListener::volume() { return AudioDevice::current().listenerVolume(); }

void AudioListener::setVolume(float volume) { AudioDevice::current().setListenerVolume(volume); }

}  // namespace engine
