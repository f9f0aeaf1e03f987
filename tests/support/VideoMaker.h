#pragma once
// Video files made by the tests and benchmarks themselves with FFmpeg's
// encoders: an AVI (MPEG-4 Part 2) or an MPEG program stream (MPEG-1 video
// with B-frames). Frame i has a moving diagonal pattern and, in its middle, a
// square of one grey level (FrameGrey(i)), by which a test tells frames apart.

#include <string>

namespace kelvo::test {

enum class VideoKind { Avi, Mpeg };

// Writes `frames` frames of width x height at 25 frames a second; false when
// the file could not be written.
bool MakeVideo(const std::string& file, VideoKind kind, int frames, int width = 64, int height = 48);

// The grey level that frame i's middle square shows once decoded (levels
// about 23 apart for i < 11).
int FrameGrey(int index);

}  // namespace kelvo::test
