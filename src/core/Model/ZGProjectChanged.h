#pragma once

// Whether the process-wide project has changes that were not yet exported (see
// ZGDataManager::setProjectChanged). Marking it changed also forgets the project's
// written GIF, so the next export writes a new one. Main thread only.
void ZGSetProjectChanged(bool changed);
bool ZGProjectChanged();
