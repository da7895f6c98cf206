#pragma once

class QThreadPool;

// The threads for long background jobs that themselves wait for other work: writing
// a GIF, estimating its size. They stay off Qt's global pool because the short jobs
// they wait for (QImage's scaling splits its work onto the global pool) must always
// find a free thread there; with both global threads of a two-core machine taken by
// waiting jobs, a write would never finish.
QThreadPool &ZGLongJobPool();
