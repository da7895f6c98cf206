#pragma once

// Whether the project has changes that were not yet exported. Marking it changed
// also forgets the project's written GIF, so the next export writes a new one.
// Main thread only.
void ZGSetProjectChanged(bool changed);
bool ZGProjectChanged();
