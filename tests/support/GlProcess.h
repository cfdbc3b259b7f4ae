// Marks a test process that draws through OpenGL (see GlProcess.cpp).
#pragma once

namespace testing_support {
void MarkGlProcess();
}
