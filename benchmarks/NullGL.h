#pragma once
// GL calls counted, not executed. While a NullGL lives, every GL entry point the game calls goes to a
// stub that only counts, so a timed frame is the game's own work of building and submitting it, not
// the driver's or the software rasteriser's. Names the game asks for (buffers, textures) come from a
// range no driver hands out, so nothing drawn while it lives may be drawn for real afterwards: take
// the real figures first.
//
// The entry points are the ones the program links (`nm -D build/cropline_bench | grep epoxy_gl`);
// NullGL.cpp lists them.
#include <cstdint>
#include <vector>

namespace bench {

class NullGL {
public:
    NullGL();
    ~NullGL();
    NullGL(const NullGL&) = delete;
    NullGL& operator=(const NullGL&) = delete;

    // GL calls made since this one was installed.
    static std::uint64_t calls();
};

// The render benchmarks' clock: CPU seconds of the calling thread, so other work on the machine does not
// count, and the median of the frames timed with it.
double ThreadSeconds();
double Median(std::vector<double> seconds);

} // namespace bench
