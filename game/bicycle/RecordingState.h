#pragma once
// What drives a bicycle's instruction recorder.
namespace game {

enum class RecordingState : int { DoNothing = 0, Record = 1, Playback = 2, AI = 3 };

}  // namespace game
