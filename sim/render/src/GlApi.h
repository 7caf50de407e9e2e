#pragma once
// One place that pulls in the OpenGL and EGL declarations for the renderer's own sources.
// glcorearb.h declares only the core profile, so use of anything the 3.3 core context lacks
// fails at compile time instead of at run time. Functions are linked directly from GLVND's
// libGL, whose entry points dispatch to whichever context is current on the thread.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

// Keep X11's headers (and their macros such as None and Bool) out: we never talk to X.
#define EGL_NO_X11 1
#define MESA_EGL_NO_X11_HEADERS 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
