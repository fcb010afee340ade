#pragma once
// Registers the audio components with the type registry:
//   AudioSource   fields clip, loop, pitch, volume, playOnEnable, spatialMix, dopplerScale, minDistance,
//                 maxDistance; methods play, stop, playOnce (a clip name)
//   AudioListener no fields
namespace sl {

class TypeRegistry;

void registerAudioTypes(TypeRegistry& registry);

} // namespace sl
