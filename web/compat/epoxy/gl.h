// The renderer's OpenGL header in the browser build: WebGL 2 is OpenGL ES 3.0, which is the subset
// the renderer uses (its shaders have a "#version 300 es" form).
#pragma once
#include <GLES3/gl3.h>
