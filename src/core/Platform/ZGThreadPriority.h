#pragma once

// Lets the calling thread yield to others when cores are scarce: work whose result
// can wait a moment (decoding pictures for showing) behind work that cannot (input
// and painting on the UI thread). Threads it starts afterwards inherit the lower
// priority. Where the system has no per-thread priority it does nothing.
void ZGLowerCurrentThreadPriority(int steps);
