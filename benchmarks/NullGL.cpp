/*
 * Replaces libepoxy's global function pointers with counting stubs, later puts the saved pointers
 * back, and supplies the clock and the median used with such measurements. Swap is instantiated
 * once per entry point and keeps that slot's saved pointer in a static; kEntryPoints gathers the
 * instantiations so that the NullGL constructor and destructor can walk them. Installs nest
 * through g_installed: the outermost instance alone swaps and restores. The stubs share one
 * counter, which calls() reads.
 */
#include "NullGL.h"

#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <type_traits>

namespace bench {
namespace {

std::uint64_t g_calls = 0;
// Not set back by a new install, so a later NullGL goes on where the last one stopped and does not
// hand out the same names again.
GLuint g_nextName = 0x40000000u;
int g_installed = 0;

// Takes the function pointer type apart so that Call gets the exact signature of the slot it
// fills. One template then serves all the entry points that need neither Names nor Complete.
template <class F> struct Stub;
template <class R, class... A> struct Stub<R (*)(A...)> {
    static R Call(A...) {
        ++g_calls;
        // A zero from glGetError reads as GL_NO_ERROR, and glGetString gives null. Output
        // arguments are not written, so after glGetShaderiv the caller's variable keeps the value
        // it had.
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

// The generating calls need their output filled: a plain Stub would leave the caller's array as it
// was. With n of 3 it writes three consecutive names.
void Names(GLsizei n, GLuint* out) {
    ++g_calls;
    for (GLsizei i = 0; i < n; ++i) out[i] = g_nextName++;
}
// The zero of a plain Stub is what GL returns here on an error, so a caller checking its
// framebuffer would take it for a failure.
GLenum Complete(GLenum) {
    ++g_calls;
    return GL_FRAMEBUFFER_COMPLETE;
}

// Puts `Replacement` in an entry point's slot, or the saved real one back.
template <auto* Slot, std::remove_pointer_t<decltype(Slot)> Replacement =
                          Stub<std::remove_pointer_t<decltype(Slot)>>::Call>
void Swap(bool install) {
    // One per instantiation, hence one per slot. It is null until the first install, so restoring
    // must not come first; a second install without a restore would save the stub as the real
    // function. The count in g_installed keeps that order.
    static std::remove_pointer_t<decltype(Slot)> saved = nullptr;
    if (install) {
        saved = *Slot;
        *Slot = Replacement;
    } else {
        *Slot = saved;
    }
}

// Each entry touches its own slot only, so their order is free. A GL function the game starts to
// call has to be added here, or it would reach the driver carrying names the driver never issued.
constexpr void (*kEntryPoints[])(bool) = {Swap<&epoxy_glActiveTexture>,
                                          Swap<&epoxy_glAttachShader>,
                                          Swap<&epoxy_glBindBuffer>,
                                          Swap<&epoxy_glBindFramebuffer>,
                                          Swap<&epoxy_glBindRenderbuffer>,
                                          Swap<&epoxy_glBindTexture>,
                                          Swap<&epoxy_glBindVertexArray>,
                                          Swap<&epoxy_glBlendEquation>,
                                          Swap<&epoxy_glBlendFuncSeparate>,
                                          Swap<&epoxy_glBlitFramebuffer>,
                                          Swap<&epoxy_glBufferData>,
                                          Swap<&epoxy_glBufferSubData>,
                                          Swap<&epoxy_glCheckFramebufferStatus, Complete>,
                                          Swap<&epoxy_glClear>,
                                          Swap<&epoxy_glClearColor>,
                                          Swap<&epoxy_glCompileShader>,
                                          Swap<&epoxy_glCreateProgram>,
                                          Swap<&epoxy_glCreateShader>,
                                          Swap<&epoxy_glCullFace>,
                                          Swap<&epoxy_glDeleteBuffers>,
                                          Swap<&epoxy_glDeleteFramebuffers>,
                                          Swap<&epoxy_glDeleteProgram>,
                                          Swap<&epoxy_glDeleteRenderbuffers>,
                                          Swap<&epoxy_glDeleteShader>,
                                          Swap<&epoxy_glDeleteTextures>,
                                          Swap<&epoxy_glDeleteVertexArrays>,
                                          Swap<&epoxy_glDepthFunc>,
                                          Swap<&epoxy_glDepthMask>,
                                          Swap<&epoxy_glDisable>,
                                          Swap<&epoxy_glDisableVertexAttribArray>,
                                          Swap<&epoxy_glDrawArrays>,
                                          Swap<&epoxy_glDrawBuffer>,
                                          Swap<&epoxy_glDrawElements>,
                                          Swap<&epoxy_glDrawElementsInstanced>,
                                          Swap<&epoxy_glEnable>,
                                          Swap<&epoxy_glEnableVertexAttribArray>,
                                          Swap<&epoxy_glFinish>,
                                          Swap<&epoxy_glFramebufferRenderbuffer>,
                                          Swap<&epoxy_glFramebufferTexture2D>,
                                          Swap<&epoxy_glFrontFace>,
                                          Swap<&epoxy_glGenBuffers, Names>,
                                          Swap<&epoxy_glGenFramebuffers, Names>,
                                          Swap<&epoxy_glGenRenderbuffers, Names>,
                                          Swap<&epoxy_glGenTextures, Names>,
                                          Swap<&epoxy_glGenVertexArrays, Names>,
                                          Swap<&epoxy_glGetError>,
                                          Swap<&epoxy_glGetIntegerv>,
                                          Swap<&epoxy_glGetProgramInfoLog>,
                                          Swap<&epoxy_glGetProgramiv>,
                                          Swap<&epoxy_glGetShaderInfoLog>,
                                          Swap<&epoxy_glGetShaderiv>,
                                          Swap<&epoxy_glGetString>,
                                          Swap<&epoxy_glGetUniformLocation>,
                                          Swap<&epoxy_glLinkProgram>,
                                          Swap<&epoxy_glPixelStorei>,
                                          Swap<&epoxy_glPolygonOffset>,
                                          Swap<&epoxy_glReadBuffer>,
                                          Swap<&epoxy_glReadPixels>,
                                          Swap<&epoxy_glRenderbufferStorage>,
                                          Swap<&epoxy_glRenderbufferStorageMultisample>,
                                          Swap<&epoxy_glScissor>,
                                          Swap<&epoxy_glShaderSource>,
                                          Swap<&epoxy_glTexImage2D>,
                                          Swap<&epoxy_glTexParameteri>,
                                          Swap<&epoxy_glUniform1f>,
                                          Swap<&epoxy_glUniform1i>,
                                          Swap<&epoxy_glUniform2f>,
                                          Swap<&epoxy_glUniform3f>,
                                          Swap<&epoxy_glUniform4f>,
                                          Swap<&epoxy_glUniformMatrix4fv>,
                                          Swap<&epoxy_glUseProgram>,
                                          Swap<&epoxy_glVertexAttrib4f>,
                                          Swap<&epoxy_glVertexAttribDivisor>,
                                          Swap<&epoxy_glVertexAttribPointer>,
                                          Swap<&epoxy_glViewport>};

} // namespace

NullGL::NullGL() {
    // Tests the value before the increment: a second, nested instance sees 1 and returns, leaving
    // both the stubs and the running count alone.
    if (g_installed++ > 0) return;
    g_calls = 0;
    for (auto swap : kEntryPoints) swap(true);
}

NullGL::~NullGL() {
    // Tests the value after the decrement: the inner of two instances leaves 1 and returns, the
    // outer one reaches 0 and restores the slots.
    if (--g_installed > 0) return;
    for (auto swap : kEntryPoints) swap(false);
}

// The total stays readable after the instance is gone, until the next outermost install zeroes it.
// For one frame's calls, subtract two readings.
std::uint64_t NullGL::calls() {
    return g_calls;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // 2 s and 500,000,000 ns give 2.5. Only the difference of two readings on the same thread is a
    // duration.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Taken by value because nth_element reorders its input. An even count yields the upper of the two
// middle values, not their mean: 240 samples give index 120. No samples give 0.
double Median(std::vector<double> seconds) {
    if (seconds.empty()) return 0;
    std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2),
                     seconds.end());
    return seconds[seconds.size() / 2];
}

} // namespace bench
