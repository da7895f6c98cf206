#pragma once

// Makes the calling thread give way to the UI thread when both want a core: its nice
// value is raised (Linux keeps one per thread), so decoding in the background never
// holds the window's event loop up on a busy machine. Harmless to call again.
void ZGLowerCurrentThreadPriority();
